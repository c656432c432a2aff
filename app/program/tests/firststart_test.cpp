// Zandrel Tessaly - GPL-3.0-or-later
// A new user's first start, run as the whole program in a process of its
// own, from an empty home and machine folder, with the program data found
// as a user's build finds it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/testroots.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

std::string Drain(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// The program with its answers, in an environment of a fresh account.
Outcome Start(const std::string& home, const std::vector<std::string>& answers,
          const std::vector<std::string>& programArgs = {}) {
  std::vector<std::string> args{ZT_FIRSTSTART_DRIVER};
  args.insert(args.end(), answers.begin(), answers.end());
  args.push_back("--");
  args.insert(args.end(), programArgs.begin(), programArgs.end());
  int out[2], err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    // Nothing of the test program's own roots: the account's folders only,
    // and the program's data found by the program itself.
    for (const char* v : {"ZT_CONFIG_DIR", "ZT_DATA_DIR", "ZT_DOCUMENTS_DIR", "ZT_TEMP_DIR",
                          "ZT_PROGRAM_DATA_DIR", "ZT_PROGRAM_DIR", "XDG_DATA_HOME",
                          "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
      ::unsetenv(v);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    ::setenv("ZT_MACHINE_DIR", (home + "/machine").c_str(), 1);
    ::setenv("ZT_COMMON_DATA_DIR", (home + "/machine/shared").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("ZT_AUDIO", "silent", 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome run;
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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

// The program as cmake --install lays it out finds its data beside itself.
TEST(FirstStart, AnInstalledProgramFindsItsDataInItsPrefix) {
  const std::string prefix = zt::testing::MakeTempDir("prefix");
  {
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(ZT_CMAKE, ZT_CMAKE, "--install", ZT_BUILD_DIR, "--prefix", prefix.c_str(),
              "--component", "Unspecified", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_TRUE(fs::exists(prefix + "/share/applications/zandrel-tessaly.desktop"));
  const std::string home = FreshHome();
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    for (const char* v : {"ZT_CONFIG_DIR", "ZT_DATA_DIR", "ZT_DOCUMENTS_DIR", "ZT_TEMP_DIR",
                          "ZT_PROGRAM_DATA_DIR", "ZT_PROGRAM_DIR", "XDG_DATA_HOME",
                          "XDG_CONFIG_HOME"})
      ::unsetenv(v);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    ::setenv("ZT_MACHINE_DIR", (home + "/machine").c_str(), 1);
    ::setenv("ZT_COMMON_DATA_DIR", (home + "/machine/shared").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("ZT_AUDIO", "silent", 1);
    const std::string program = prefix + "/bin/zandrel-tessaly";
    // "-x": the main window ends the run as soon as it is up.
    ::execl(program.c_str(), program.c_str(), "-x", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  const std::string text = Drain(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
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

}  // namespace
