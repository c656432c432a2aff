// Zandrel Tessaly - GPL-3.0-or-later
// A new user's first start, run as the whole program in a process of its
// own, from an empty home and machine folder, with the program data found
// as a user's build finds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/core/registrysettings.h"
#include "app/network/networkmessage.h"
#include "app/network/tests/scriptedserver.h"
#include "platform/registry/registry.h"
#include "platform/shell/child.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// The environment of a fresh account in home: nothing of the test
// program's own roots, the account's folders only, and the program's data
// found by the program itself.  A web address goes to a stand-in opener,
// which writes it down: nothing a command opens leaves the machine.
std::vector<std::string> FreshAccount(const std::string& home, std::vector<std::string> removed) {
  std::vector<std::string> env = std::move(removed);
  fs::create_directories(home + "/bin");
  zt::testing::WriteFile(home + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$HOME/opened.txt\"\n");
  zt::testing::WriteFile(home + "/bin/x-www-browser", "#!/bin/sh\n");
  for (const char* name : {"/bin/xdg-open", "/bin/x-www-browser"})
    fs::permissions(home + name, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const char* path = std::getenv("PATH");
  env.push_back("PATH=" + home + "/bin:" + (path ? path : "/usr/bin:/bin"));
  env.push_back("BROWSER");
  for (const std::string& entry :
       {"HOME=" + home, "TMPDIR=" + home + "/tmp", "ZT_MACHINE_DIR=" + home + "/machine",
        "ZT_COMMON_DATA_DIR=" + home + "/machine/shared", std::string("QT_QPA_PLATFORM=offscreen"),
        std::string("ZT_AUDIO=silent")})
    env.push_back(entry);
  return env;
}

const std::vector<std::string> kTestRoots = {"ZT_CONFIG_DIR", "ZT_DATA_DIR", "ZT_DOCUMENTS_DIR",
                                             "ZT_TEMP_DIR", "ZT_PROGRAM_DATA_DIR", "ZT_PROGRAM_DIR",
                                             "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

// Runs the program to its end (at most two minutes); its output and errors
// are kept apart.
Outcome RunToEnd(zt::shell::ChildOptions options) {
  const std::string dir = zt::testing::MakeTempDir("run");
  options.outputFile = dir + "/out.txt";
  options.errorFile = dir + "/err.txt";
  zt::shell::Child child;
  Outcome run;
  if (!child.Start(options)) {
    run.err = child.Error();
    return run;
  }
  if (!child.Wait(120000)) child.Terminate();
  run.exitCode = child.ExitCode();
  run.out = zt::testing::ReadFile(options.outputFile);
  run.err = zt::testing::ReadFile(options.errorFile);
  return run;
}

// The program with its answers, in an environment of a fresh account.
Outcome Start(const std::string& home, const std::vector<std::string>& answers,
              const std::vector<std::string>& programArgs = {},
              const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<std::string> args{zt::testing::BuildPath("app/program/zt_firststart_driver")};
  args.insert(args.end(), answers.begin(), answers.end());
  args.push_back("--");
  args.insert(args.end(), programArgs.begin(), programArgs.end());
  std::vector<std::string> removed = kTestRoots;
  removed.push_back("XDG_RUNTIME_DIR");
  std::vector<std::string> environment = FreshAccount(home, removed);
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  return RunToEnd({.args = args, .environment = environment});
}

std::string FreshHome() {
  const std::string home = zt::testing::MakeTempDir("home");
  fs::create_directories(home + "/tmp");
  return home;
}

std::string Read(const std::string& path) { return zt::testing::ReadFile(path); }

// A file of that name anywhere below folder, or "".
std::string Find(const std::string& folder, const std::string& name) {
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.path().filename() == name) return e.path().string();
  }
  return {};
}

std::string LogOf(const std::string& home) {
  const std::string log = Find(home, "ZTessaly.log");
  return log.empty() ? std::string() : Read(log);
}

// The log without the one line a machine without a working desktop speech
// service gets at every start (its voices are not listed, and it says why).
std::string ProblemsOf(const std::string& home) {
  std::string out;
  std::size_t start = 0;
  const std::string log = LogOf(home);
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    if (line.find("The desktop speech service cannot be reached") == std::string::npos) out += line + "\n";
    start = end + 1;
  }
  return out;
}

TEST(FirstStart, ANewUserOfASharedMachineLogsOnAndGetsTheMasterSettingsAndTheTemplate) {
  const std::string home = FreshHome();
  // The machine's shared document tree makes the shared layout.
  fs::create_directories(home + "/Documents/Zandrel Educational Systems/Zandrel Tessaly");
  const Outcome run = Start(home, {"name=Ann", "box=6", "box=1"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("folder layout:     shared"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("program user:      ANN"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("is not on file.  Add?"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Unable to create"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("answers left over"), std::string::npos) << run.err;
  // The user's folder got the template; the settings came from the master.
  const std::string docs = home + "/Documents/Zandrel Educational Systems/Zandrel Tessaly";
  EXPECT_FALSE(Find(docs, "Welcome.txt").empty()) << run.out;
  const std::string settings = Find(home, "ANNZTessalySettings.zqs");
  ASSERT_FALSE(settings.empty());
  EXPECT_NE(Read(settings).find("FontName=Arial"), std::string::npos);
  // Nothing went wrong on the way.
  EXPECT_EQ(ProblemsOf(home).find("Assertion failed"), std::string::npos) << LogOf(home);

  // The second start knows the user: no question.
  const Outcome again = Start(home, {"name=Ann", "box=1"});
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("program user:      ANN"), std::string::npos) << again.out;
  EXPECT_EQ(again.err.find("Add?"), std::string::npos) << again.err;
}

TEST(FirstStart, AFreshAccountLogsOnAsItselfWithoutAQuestion) {
  // Not even a documents or data folder yet.
  const std::string home = FreshHome();
  const Outcome run = Start(home, {"box=1"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("folder layout:     per account"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("Unable to create"), std::string::npos) << run.err;
  EXPECT_FALSE(Find(home + "/Documents/Zandrel Tessaly", "Welcome.txt").empty()) << run.out;
  const std::string settings = Find(home + "/.local/share", "ZTessalySettings.zqs");
  ASSERT_FALSE(settings.empty()) << run.out;
  EXPECT_NE(Read(settings).find("ReadUnit=Sentence"), std::string::npos);
  EXPECT_EQ(ProblemsOf(home).find("Assertion failed"), std::string::npos) << LogOf(home);
}

TEST(FirstStart, AnOpenedTextDocumentEnablesItsCommands) {
  // The command sets read what the document windows say of the active
  // document.  A start without a file shows the welcome document and the
  // tip of the day, so a document is active there too.
  const std::string tools = "tools=mnuSelectAll,mnuSave,mnuClose,mnuFind";
  const std::string home = FreshHome();
  const Outcome empty = Start(home, {"box=1", tools});
  ASSERT_EQ(empty.exitCode, 0) << empty.out << empty.err;
  for (const char* on : {"tool mnuClose: on", "tool mnuFind: on"})
    EXPECT_NE(empty.err.find(on), std::string::npos) << on << "\n" << empty.err;

  const std::string text = home + "/Essay.rtf";
  zt::testing::WriteFile(text, "{\\rtf1\\ansi Rivers carry water to the sea.}");
  const Outcome open = Start(home, {tools}, {text});
  ASSERT_EQ(open.exitCode, 0) << open.out << open.err;
  for (const char* on : {"tool mnuSelectAll: on", "tool mnuSave: on", "tool mnuClose: on"})
    EXPECT_NE(open.err.find(on), std::string::npos) << on << "\n" << open.err;
}

// Commands that rightly change nothing the dispatch sees in one of its
// states (no document, a text, a recognised page), with the reason.
const std::map<std::string, std::string> kNoVisibleEffect = {
    {"mnuUndo", "nothing to undo yet"},
    {"mnuCascade", "no document: no window to arrange"},
    {"mnuTileHorizontal", "no document: no window to arrange"},
    {"mnuTileVertical", "no document: no window to arrange"},
    {"mnuArrangeIcons", "no minimised window to arrange"},
    {"mnuSave", "the document is unchanged: it is saved as it is"},
    {"tlbSave", "the document is unchanged: it is saved as it is"},
    {"mnuDecreaseWordSpacing", "the words are one space apart already"},
    {"mnuReadContinuous", "the reading mode already chosen"},
    {"mnuViewFitToTextWidth", "a page opens fitted to its text's width"},
    {"mnuFirstPage", "a document of one page"},
    {"mnuLastPage", "a document of one page"},
    {"mnuNextPage", "a document of one page"},
    {"mnuPreviousPage", "a document of one page"},
    // The desktop's browser shows the page (the stand-in opener here).
    {"mnuLookupInEncarta", "opens the word's search page in the browser"},
    // A popup menu's commands act on what the menu was opened over: a
    // toolbar, a selected annotation, a document window (none is open in
    // the state without a document, so its menu cannot be opened).
    {"mnuToolbarPopupTB0Large", "the toolbar popup's own command"},
    {"mnuReadPausePopup", "no document window to open its popup over"},
    {"mnuAnnPopupCut", "no annotation selected"},
    {"mnuAnnPopupCopy", "no annotation selected"},
    {"mnuAnnPopupPaste", "no annotation selected"},
    {"mnuAnnPopupSticky", "no annotation selected"},
    {"mnuAnnPopupFixedWidth", "no annotation selected"},
    {"mnuAnnPopupAutoWidth", "no annotation selected"},
    {"mnuAnnPopupText", "no annotation selected"},
    {"mnuAnnPopupDelete", "no annotation selected"},
    {"mnuAnnPopupMove", "no annotation selected"},
    {"mnuAnnPopupSize", "no annotation selected"},
};

// Every command the menus and toolbars offer answers the user, run through
// the whole program from each of three states, put back before each
// command: no document open, a text active with the caret at its second
// line, and a recognised page of words active with the caret on a word.
// It does its work, opens its window or says why not, and changes
// something the user could see (or is named above with the reason it
// cannot).  None ends in the program log alone, and none says it is not
// available.  The machine has no scanner: scanning says so.
TEST(FirstStart, EveryOfferedCommandAnswersWithNoDocumentATextAndARecognisedPage) {
  const std::string home = FreshHome();
  const std::string text = home + "/Words.txt";
  zt::testing::WriteFile(text, "One two three.\nFour five six.\nSeven eight nine.\n");
  // Their log lines go with an answer the user sees: a save asked while the
  // page is still recognised waits for it, a turned page is a change.
  const std::set<std::string> logOnly = {"Wait for OCR to finish before saving file.",
                                         "MarkDirty and Editing not enabled."};
  // SANE with no backend: no scanner of the machine's is ever asked.
  const std::string noScanner = zt::testing::MakeTempDir("sane");
  zt::testing::WriteFile(noScanner + "/dll.conf", "");
  // The named commands that did change nothing in some state.
  std::set<std::string> namedAndEffectless;
  struct State {
    std::string name, file;
  };
  // The page is drawn by the program's run itself, its lines in a font of
  // the program's own.
  for (const State& state : {State{"none", ""}, State{"text", text}, State{"page", ""}}) {
    SCOPED_TRACE(state.name);
    std::vector<std::string> answers = {"box=1", "dispatch=" + state.name};
    if (!state.file.empty()) answers.push_back("open=" + state.file);
    // Every command runs once, scanning and conversion too: the libraries
    // they load and let go at exit leave blocks the leak checker can no
    // longer name, so this run leaves leaks to the other tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const Outcome run = Start(home, answers, {},
                              {"ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0",
                               "SANE_CONFIG_DIR=" + noScanner});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("did not open"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("would not close"), std::string::npos) << run.err;
    std::istringstream lines(run.out);
    std::string line, command;
    std::vector<std::string> silent, unavailable, noEffect;
    int ran = 0, ranInState = -1;
    bool shown = false, changed = false;
    auto effectless = [&] {
      if (command.empty() || shown || changed) return;
      const std::string id = command.substr(command.rfind(' ') + 1);
      if (kNoVisibleEffect.count(id))
        namedAndEffectless.insert(id);
      else
        noEffect.push_back(command);
    };
    auto judge = [&](const std::vector<std::string>& logged) {
      if (command.empty() || shown) return;
      for (const std::string& l : logged) {
        bool known = false;
        for (const std::string& k : logOnly) known = known || l.find(k) != std::string::npos;
        if (!known) silent.push_back(command + ": " + l);
      }
    };
    std::vector<std::string> logged;
    while (std::getline(lines, line)) {
      if (line.rfind("command ", 0) == 0) {
        judge(logged);
        effectless();
        logged.clear();
        command.clear();
        changed = false;
        if (line.find(": not offered") != std::string::npos) continue;
        command = line.substr(0, line.find(':'));
        shown = line.find("boxes=0 windows=0") == std::string::npos;
        ++ran;
      } else if (line.rfind("  log ", 0) == 0) {
        logged.push_back(line);
      } else if (line.rfind("  changed ", 0) == 0) {
        changed = true;
      } else if (line.rfind("  box ", 0) == 0 && line.find("not available yet") != std::string::npos) {
        unavailable.push_back(command);
      } else if (line.rfind("state " + state.name + ": ", 0) == 0) {
        // "state <name>: <n> of <m> commands ran with it active"
        std::istringstream counts(line.substr(line.find(':') + 1));
        int of = 0;
        std::string word;
        counts >> ranInState >> word >> of;
        EXPECT_EQ(ranInState, of) << line;
      }
    }
    judge(logged);
    effectless();
    EXPECT_GT(ran, state.name == "none" ? 80 : 150);
    // Every command started from the state itself.
    EXPECT_EQ(ranInState, ran) << "the driver's closing line is missing or counts otherwise";
    std::string effectlessList;
    for (const std::string& c : noEffect) effectlessList += " " + c.substr(c.rfind(' ') + 1);
    EXPECT_TRUE(noEffect.empty()) << "enabled, and nothing the user could see changed:" << effectlessList;
    EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
    EXPECT_TRUE(unavailable.empty()) << ::testing::PrintToString(unavailable);
  }
  // A command named above that changes something in every state (or is
  // no longer offered where it cannot) leaves the list.
  std::string stale;
  for (const auto& [id, reason] : kNoVisibleEffect)
    if (!namedAndEffectless.count(id)) stale += " " + id;
  EXPECT_TRUE(stale.empty()) << "named without need:" << stale;
}

// The program as cmake --install lays it out finds its data beside itself.
TEST(FirstStart, AnInstalledProgramFindsItsDataInItsPrefix) {
  const std::string prefix = zt::testing::MakeTempDir("prefix");
  const Outcome install = RunToEnd({.args = {ZT_CMAKE, "--install", zt::roots::BuildTreeDir(), "--prefix", prefix,
                                         "--component", "Unspecified"}});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  EXPECT_TRUE(fs::exists(prefix + "/share/applications/zandrel-tessaly.desktop"));
  const std::string home = FreshHome();
  // "-x": the main window ends the run as soon as it is up.
  const Outcome run = RunToEnd({.args = {prefix + "/bin/zandrel-tessaly", "-x"},
                           .environment = FreshAccount(home, kTestRoots)});
  const std::string& text = run.out;
  EXPECT_EQ(run.exitCode, 0) << text << run.err;
  EXPECT_NE(text.find("program data:      " + prefix + "/share/zandrel-tessaly"), std::string::npos)
      << text;
}

// The button lines of one stage of the driver's "bars" report: key and
// enabled state per bar, and the bars' button counts.
struct BarStage {
  std::vector<std::pair<std::string, std::string>> buttons;  // bar, key
  std::vector<bool> enabled;
  std::vector<std::pair<std::string, int>> counts;
  bool Enabled(const std::string& key, bool& found) const {
    bool all = true;
    found = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i].second != key) continue;
      found = true;
      all = all && enabled[i];
    }
    return all;
  }
  bool Disabled(const std::string& key, bool& found) const {
    bool none = true;
    found = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i].second != key) continue;
      found = true;
      none = none && !enabled[i];
    }
    return none;
  }
};

std::map<std::string, BarStage> Stages(const std::string& out) {
  std::map<std::string, BarStage> stages;
  std::istringstream lines(out);
  std::string line, stage;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, bar, key;
    words >> kind;
    if (kind == "when") {
      words >> stage;
    } else if (kind == "button") {
      int on = 0;
      words >> bar >> key >> on;
      stages[stage].buttons.emplace_back(bar, key);
      stages[stage].enabled.push_back(on != 0);
    } else if (kind == "bar") {
      int n = 0;
      words >> bar >> n;
      stages[stage].counts.emplace_back(bar, n);
    }
  }
  return stages;
}

// A new user's two button bars hold the catalogue's buttons, and the
// command states of the modes reach them through the program's wiring.
TEST(FirstStart, ANewUsersButtonBarsAreFilledAndFollowTheCommandStates) {
  const std::string home = FreshHome();
  const Outcome run = Start(home, {"box=1", "bars"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  auto stages = Stages(run.out);
  ASSERT_EQ(stages.count("shown"), 1u) << run.out;
  ASSERT_EQ(stages["shown"].counts.size(), 2u) << run.out;
  for (const auto& [bar, n] : stages["shown"].counts) EXPECT_GT(n, 5) << bar;

  bool found = false;
  const BarStage& none = stages["nodocument"];
  EXPECT_TRUE(none.Enabled("tlbOpen", found)) << run.out;
  EXPECT_TRUE(found) << run.out;
  EXPECT_TRUE(none.Disabled("tlbSave", found)) << run.out;
  EXPECT_TRUE(found);
  EXPECT_TRUE(none.Disabled("tlbPrint", found)) << run.out;

  EXPECT_TRUE(stages["saveon"].Enabled("tlbSave", found)) << run.out;
  EXPECT_TRUE(found);
  EXPECT_TRUE(stages["saveoff"].Disabled("tlbSave", found)) << run.out;
  EXPECT_TRUE(found);
  EXPECT_EQ(ProblemsOf(home).find("Assertion failed"), std::string::npos) << LogOf(home);
}

TEST(FirstStart, CancellingTheUserNameEndsCleanly) {
  const std::string home = FreshHome();
  fs::create_directories(home + "/Documents/Zandrel Educational Systems/Zandrel Tessaly");
  const Outcome run = Start(home, {"cancel"});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("No program user was logged on"), std::string::npos) << run.out;
}

// The virtual printer starts the program for an account whose home folder
// is gone, with the home the password file names: no folder can hold the
// account's documents, so no user name could ever be taken.  The program
// says what is wrong, naming the home folder and the file it was given,
// and ends, instead of asking for a name again and again with a box that
// spoke of an account that may not change its settings.
TEST(FirstStart, AnAccountWhoseHomeFolderIsGoneIsToldSoAndTheProgramEnds) {
  const std::string home = FreshHome();
  // Below a plain file: not even an administrator's run can make it.
  zt::testing::WriteFile(home + "/moved", "");
  const std::string gone = home + "/moved/home";
  const std::string printout = home + "/tmp/Printout.tif";
  zt::testing::WriteFile(printout, "a printout");
  Outcome run = Start(home, {"box=1"}, {printout}, {"HOME=" + gone});
  std::replace(run.err.begin(), run.err.end(), '\r', ' ');  // the box wraps long lines
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("box: Zandrel Tessaly cannot start: the home folder of your account, \"" +
                         gone + "\", does not exist"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("\"" + printout + "\" was not opened"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("may not change its settings"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("answers left over"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("no folder for its documents"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(printout)) << "the printout stays where it was";
}

// A classroom start against our own scripted server: the student logs on
// in the network log-on window, the server serves preferences, a toolbar
// set and the teacher's locks, sends a message, then drops the
// connection; the program goes on with its local files.
TEST(FirstStart, AClassroomStartLogsOnThroughTheServerAndFallsBackWhenItGoes) {
  using namespace NetworkConstants;
  using NetworkModule::testing::Replies;
  using NetworkModule::testing::ScriptedServer;
  using NetworkModule::testing::ServedRequest;
  ScriptedServer server;
  server.On(kServerOption, [](const ServedRequest& r) {
    return Replies{ScriptedServer::Ack(r, r.Field(3) == "UserLogon" ? "0" : "True")};
  });
  server.Answer(kServerVersion, "10.0");
  server.Answer(kUserList, "Student2\xC2\xA6Student1");
  server.On(kReadPref, [](const ServedRequest& r) {
    const bool fontSize = r.Field(4).rfind("FontSize\xC2\xB0", 0) == 0;
    return Replies{"202\xC2\xA7" + r.slot + "\xC2\xA7Student1\xC2\xB0" + (fontSize ? "18" : "~")};
  });
  server.Answer(kToolbarSetExists, "True");
  server.Answer(kToolbarSetRequests, "Study");
  server.Answer(kTextMessages, "Hand in your essays");
  // Reading aloud locked; the lock's password in field 21.
  server.Answer(kFeatureLocks,
                "0\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0"
                "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0"
                "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0" "1\xC2\xB0"
                "Teach3rPass\xC2\xB0" "1");
  server.DropAfter(kTextMessages);

  const std::string home = FreshHome();
  fs::create_directories(home + "/machine");
  const std::string machineDb = home + "/machine/registry.db";
  {
    zt::registry::RegistryControl machine(machineDb, home + "/tmp/user.db");
    machine.CreateKey(machine.MachineRoot(), varModule::SettingsKey("Installed"))
        .SetValue("ServerName", "127.0.0.1");
    machine.CreateKey(machine.MachineRoot(), varModule::SettingsKey("Network"))
        .SetValue("PortNumber", std::to_string(server.Port()));
  }
  // The display's notice, then the set's and the message's.
  const Outcome run = Start(home, {"network=STUDENT1", "box=1", "box=1", "box=1"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The name took the server's letter case.
  EXPECT_NE(run.out.find("program user:      Student1"), std::string::npos) << run.out;

  std::vector<ServedRequest> seen = server.Requests();
  auto first = [&](int code) -> const ServedRequest* {
    for (const ServedRequest& r : seen)
      if (r.code == code) return &r;
    return nullptr;
  };
  for (int code : {kServerVersion, kUserList, kLogOn, kLogOnDetail, kReadPref, kFeatureLocks,
                   kToolbarSetRequests, kToolbarSetExists, kTextMessages})
    EXPECT_NE(first(code), nullptr) << code;
  ASSERT_NE(first(kLogOn), nullptr);
  EXPECT_EQ(first(kLogOn)->Field(2), "Student1");
  ASSERT_NE(first(kReadPref), nullptr);
  EXPECT_EQ(first(kReadPref)->Field(2), "Student1");
  ASSERT_NE(first(kToolbarSetExists), nullptr);
  EXPECT_EQ(first(kToolbarSetExists)->Field(3), "Study");
  // The set and the message were announced.
  // (The box wraps its lines.)
  EXPECT_NE(run.err.find("load the toolbar set \"Study\"."), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("box: Message from Network Engine: Hand in your"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("answers left over"), std::string::npos) << run.err;
  // The server's locks were applied and kept on the machine.
  {
    zt::registry::RegistryControl machine(machineDb, home + "/tmp/user.db");
    EXPECT_EQ(machine.OpenKey(machine.MachineRoot(), varModule::SettingsKey("TestTaking"))
                  .Value("ReadingEnabled"),
              "False");
  }
  // After the drop nothing more went to the server, not even the log-off;
  // the settings the close writes went to the local file.
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(seen.back().code, kTextMessages);
  const std::string settings = Find(home + "/.local/share", "ZTessalySettings.zqs");
  ASSERT_FALSE(settings.empty()) << run.out;
  EXPECT_NE(Read(settings).find("MainWindowWidth="), std::string::npos);
  // No password reaches the log.
  EXPECT_EQ(LogOf(home).find("Teach3rPass"), std::string::npos) << LogOf(home);
}

}  // namespace
