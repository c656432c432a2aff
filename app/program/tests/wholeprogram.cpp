// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/tests/wholeprogram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/core/errorlog.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/framebars.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/program.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/gamepad/gamepad.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/thread.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/forms/toolbar.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace program::testing {

// Runs the real program in a forked child and lets a test body work it as a user would.
// InWholeProgram makes a home folder and forks; the child sets its environment, starts the program
// with hooks, and builds a ProgramRun once the main window is shown. The body's calls go through
// the frame's ports, dispatcher and bars, and those that act let queued events run before they
// return. After the body the program is told to exit, and the child's exit code carries the result
// back to the test.
ProgramRun::ProgramRun(mainframe::frmMDI& frame, ocrglue::ProgramOcr& recognition,
                       app::Documents& documents, zt::forms::DialogScript& script,
                       zt::gamepad::FakeGamePad& pad, std::string home,
                       zt::appbar::AppBarWindow& appBar)
    : frame_(frame),
      recognition_(recognition),
      documents_(documents),
      script_(script),
      pad_(pad),
      home_(std::move(home)),
      appBar_(appBar) {}

// Writes inside the run's home and answers the full path, ready to be given to Open.
std::string ProgramRun::Write(const std::string& name, const std::string& bytes) {
  const std::string path = home_ + "/" + name;
  zt::testing::WriteFile(path, bytes);
  return path;
}

int16_t ProgramRun::Open(const std::string& path) {
  // The open answers the kind of file it opened; the new window is active.
  const int16_t kind = frame_.Ports().documents.OpenFile(path);
  Settle();
  // A kind of 0 or less means nothing was opened. The answer is then 0 and not the tag of a
  // document that was already active.
  return kind > 0 ? frame_.Ports().documents.ActiveDocTag() : 0;
}

void ProgramRun::Menu(const std::string& id) {
  frame_.Dispatcher().HandleMenuItem(id, "", 0, false);
  Settle();
}

void ProgramRun::Toolbar(const std::string& key) {
  // The shown button, as its click reaches the frame; the key alone when
  // no bar shows it.
  for (zt::forms::ToolBar* bar :
       {&frame_.tlbTB0Large, &frame_.tlbTB0Small, &frame_.tlbTB1Large, &frame_.tlbTB1Small}) {
    zt::forms::ToolButton* button = bar->Button(key);
    if (button && button->Visible() && bar->ButtonClick) {
      // Returns after the click, so the same key is not also sent to the dispatcher below and
      // carried out twice.
      bar->ButtonClick(*button);
      Settle();
      return;
    }
  }
  frame_.Dispatcher().HandleToolbarButton(key);
  Settle();
}

bool ProgramRun::Offered(const std::string& id) { return frame_.BarParts().Enabled(id); }

bool ProgramRun::Checked(const std::string& id) {
  mainframe::FrameCommandBar* bar = frame_.CommandBar();
  auto tool = bar ? bar->Bar().Tools().Find(id) : nullptr;
  // A missing bar or an unknown tool counts as not checked.
  return tool && tool->State() == 1;
}

namespace {

ATX45Lib::TextDocument* ActiveTextBox(mainframe::frmMDI& frame, app::Documents& table) {
  // With no active window the answer is null, which the callers turn into -1 or into doing
  // nothing.
  frmChildDoc* w = docwindow::Window(table, frame.Ports().documents.ActiveDocTag());
  return w ? &w->Text().TextBox() : nullptr;
}

}  // namespace

int32_t ProgramRun::ActiveTextSelStart() {
  ATX45Lib::TextDocument* box = ActiveTextBox(frame_, documents_);
  return box ? box->SelStart() : -1;
}

int32_t ProgramRun::ActiveTextSelLength() {
  ATX45Lib::TextDocument* box = ActiveTextBox(frame_, documents_);
  return box ? box->SelLength() : -1;
}

void ProgramRun::SelectActiveText(int32_t start, int32_t length) {
  ATX45Lib::TextDocument* box = ActiveTextBox(frame_, documents_);
  if (!box) return;
  box->SetSelStart(start);
  box->SetSelLength(length);
  Settle();
}

bool ProgramRun::ButtonShown(const std::string& key) {
  for (zt::forms::ToolBar* bar :
       {&frame_.tlbTB0Large, &frame_.tlbTB0Small, &frame_.tlbTB1Large, &frame_.tlbTB1Small}) {
    const zt::forms::ToolButton* button = bar->Button(key);
    if (button && button->Visible()) return true;
  }
  return false;
}

void ProgramRun::Settle() { zt::forms::Runtime::DoEvents(); }

bool ProgramRun::WaitUntil(const std::function<bool()>& done) {
  // The bound is real time: it only keeps a fault from hanging the test,
  // and is wide, since a loaded two-core machine scans and recognises slowly.
  zt::Clock& real = zt::RealClock();
  // Four minutes in milliseconds, on the real clock, so a test that has put in its own process
  // clock does not stop the count.
  const int64_t until = real.NowMs() + 240000;
  while (!done()) {
    if (real.NowMs() > until) return false;
    // The events are run here because the awaited work needs them to move on; the short sleep
    // after it keeps the loop from taking a whole core.
    zt::forms::Runtime::DoEvents();
    zt::SleepFor(1, real);
  }
  return true;
}

std::vector<std::string> ProgramRun::LogLines() {
  const std::string text =
      zt::files::ReadFile(LexicalModule::GetLogFilePath()).value_or(std::string());
  std::vector<std::string> lines;
  // Splits at line ends and drops empty lines: "a\n\nb" gives "a" and "b". Text after the last
  // line end is kept as a line too.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

namespace {

// The roots the test main moved, which a fresh account does not have.
const char* const kTestRoots[] = {"ZT_CONFIG_DIR",   "ZT_DATA_DIR",    "ZT_DOCUMENTS_DIR",
                                  "ZT_TEMP_DIR",     "ZT_PROGRAM_DIR", "XDG_DATA_HOME",
                                  "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};

// The child's whole life: a fresh account, the program, the body; its
// exit code says whether the body failed.
[[noreturn]] void RunChild(const std::string& home, const std::function<void(ProgramRun&)>& body,
                           const ProgramStart& start) {
  // Cleared before the new values are set, so the program works out its folders from the fresh
  // home and not from the test's roots.
  for (const char* name : kTestRoots) ::unsetenv(name);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("TMPDIR", (home + "/tmp").c_str(), 1);
  ::setenv("ZT_MACHINE_DIR", (home + "/machine").c_str(), 1);
  ::setenv("ZT_COMMON_DATA_DIR", (home + "/machine/shared").c_str(), 1);
  ::setenv("ZT_PROGRAM_DATA_DIR", zt::testing::SourcePath("data").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("ZT_AUDIO", "silent", 1);
  // Applied after the defaults, so a test can replace them. The split is at the first equals sign:
  // "A=b=c" sets A to "b=c", and an entry without one is passed over.
  for (const std::string& entry : start.environment) {
    const std::size_t eq = entry.find('=');
    if (eq != std::string::npos)
      ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
  if (start.beforeStart) start.beforeStart();
  zt::forms::DialogScript script;
  if (start.startAnswers) start.startAnswers(script);
  bool shown = false;
  program::RunHooks hooks;
  hooks.speechService = start.speechService;
  zt::gamepad::FakeGamePad* pad = nullptr;
  // The program takes ownership of the pad; the bare pointer kept here lets the body work it while
  // the program runs.
  hooks.gamePads = [&pad] {
    auto fake = std::make_unique<zt::gamepad::FakeGamePad>();
    pad = fake.get();
    return fake;
  };
  ocrglue::ProgramOcr* recognition = nullptr;
  app::Documents* documents = nullptr;
  zt::appbar::AppBarWindow* appBar = nullptr;
  // Keeps the addresses of the program's parts. frameShown uses them without a check, so this hook
  // and gamePads must have run before the window is shown.
  hooks.partsMade = [&recognition, &documents, &appBar](program::ProgramParts parts) {
    recognition = &parts.recognition;
    documents = &parts.documents;
    appBar = &parts.appBar;
  };
  hooks.frameShown = [&](mainframe::frmMDI& frame) {
    shown = true;
    zt::forms::Runtime::DoEvents();
    ProgramRun run(frame, *recognition, *documents, script, *pad, home, *appBar);
    // An exception is turned into a failure here, so it does not pass through the program's own
    // code and the exit below still takes place.
    try {
      body(run);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the body threw: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "the body threw";
    }
    // What the body changed is not kept.
    for (int i = 0; i < 8; ++i) script.AnswerMessage(7);
    // A program that stays after its exit (a window kept by the answer to
    // a question) would run on with nobody at the screen to close it: the
    // run fails with the question instead, and ends there, its windows
    // still open.
    std::function<void()> shutdown = frame.tmrShutdown.Tick;
    // The program's own tick is kept and called first; the check after it sees whether the frame
    // is still loaded.
    frame.tmrShutdown.Tick = [&frame, &script, shutdown] {
      shutdown();
      if (!frame.Loaded()) return;
      const auto& shown = script.Messages();
      ADD_FAILURE() << "the program stayed after its exit"
                    << (shown.empty() ? std::string()
                                      : ", after \"" + shown.back().text + "\" answered " +
                                            std::to_string(shown.back().answer));
      // _exit does not flush the C streams, so the failure text has to be written out before it.
      std::fflush(nullptr);
      ::_exit(1);
    };
    frame.Dispatcher().ExitCommand();
  };
  std::vector<std::string> args{"zandrel-tessaly"};
  args.insert(args.end(), start.args.begin(), start.args.end());
  std::vector<char*> argv;
  // Done once args is complete, since adding to it later could move the strings and leave these
  // pointers dangling. The null at the end is what main's argv has as well.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = program::RunProgram(static_cast<int>(args.size()), argv.data(), hooks);
  if (!shown) ADD_FAILURE() << "the main window never came up (exit " << rc << ")";
  std::fflush(nullptr);
  ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace

void InWholeProgram(const std::function<void(ProgramRun&)>& body, const ProgramStart& start) {
  const std::string home = zt::testing::MakeTempDir("home");
  std::filesystem::create_directories(home + "/tmp");
  // Flushed before the fork, or text still in the buffers would be written by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // RunChild does not return, so the child never goes on with the rest of the test.
  if (child == 0) RunChild(home, body, start);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has not exited in this sense, so a crash fails the test as well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the program run failed (its failures are written above)";
}

}  // namespace program::testing
