// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TESTS_WHOLEPROGRAM_H
#define APP_PROGRAM_TESTS_WHOLEPROGRAM_H

// The whole program as the user meets it, for a test: every part made by
// the composition root, on the offscreen display, in a fresh account of
// its own, in a child process of the test (so no run inherits another's
// state).  The body runs once the main window is up; the user's answers
// to message boxes and modal windows go through the run's DialogScript.
// A failure in the body fails the calling test; the program then exits as
// by File > Exit with every question answered No.
//
//   InWholeProgram([](ProgramRun& run) {
//     const int16_t doc = run.Open(run.Write("Essay.rtf", "{\\rtf1 Rivers.}"));
//     run.Menu("mnuSelectAll");
//     EXPECT_EQ(run.ActiveTextSelLength(), 7);
//   });

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/program/program.h"

namespace mainframe {
class frmMDI;
}
namespace zt::forms {
class DialogScript;
}
namespace zt::gamepad {
class FakeGamePad;
}
namespace app {
class Documents;
}
namespace ocrglue {
class ProgramOcr;
}
namespace zt::appbar {
class AppBarWindow;
}

namespace program::testing {

class ProgramRun {
 public:
  ProgramRun(mainframe::frmMDI& frame, ocrglue::ProgramOcr& recognition, app::Documents& documents,
             zt::forms::DialogScript& script, zt::gamepad::FakeGamePad& pad, std::string home,
             zt::appbar::AppBarWindow& appBar);

  mainframe::frmMDI& Frame() { return frame_; }
  // The program's recognition, as the program made it.
  ocrglue::ProgramOcr& Recognition() { return recognition_; }
  // The program's open-documents table.
  app::Documents& Documents() { return documents_; }
  zt::forms::DialogScript& Script() { return script_; }
  // The run's game pad, plugged in: what it is made to report reaches the
  // program as a real pad's events do.
  zt::gamepad::FakeGamePad& Pad() { return pad_; }
  // The account's home folder.
  const std::string& Home() const { return home_; }
  // Read the Web's floating app bar, as the student presses it.
  zt::appbar::AppBarWindow& AppBar() { return appBar_; }

  // A file of the test's own in the home folder; its path.
  std::string Write(const std::string& name, const std::string& bytes);
  // Opens a file into a document window as File > Open does: its tag, or
  // 0 when it did not open.
  int16_t Open(const std::string& path);
  // A menu command or toolbar button as the user picks it, then the
  // events it posted.
  void Menu(const std::string& id);
  void Toolbar(const std::string& key);
  // Whether the user can pick a command (its menu entry or button is
  // enabled and shown), and whether its entry is checked.
  bool Offered(const std::string& id);
  bool Checked(const std::string& id);
  // The text box of the active document window: its selection, and a
  // selection made there as the user makes it (the caret at start).
  int32_t ActiveTextSelStart();
  int32_t ActiveTextSelLength();
  void SelectActiveText(int32_t start, int32_t length);
  // Whether a button of that key shows on one of the frame's toolbars.
  bool ButtonShown(const std::string& key);
  // Lets the program's pending events run.
  void Settle();
  // Runs the program's events until done() holds, as a user waits for a
  // window or a page; false when it never does (a bound of a minute keeps
  // a fault from hanging the test).
  bool WaitUntil(const std::function<bool()>& done);
  // The program log's lines written since the run began.
  std::vector<std::string> LogLines();

 private:
  mainframe::frmMDI& frame_;
  ocrglue::ProgramOcr& recognition_;
  app::Documents& documents_;
  zt::forms::DialogScript& script_;
  zt::gamepad::FakeGamePad& pad_;
  std::string home_;
  zt::appbar::AppBarWindow& appBar_;
};

struct ProgramStart {
  // The program's own command line.
  std::vector<std::string> args;
  // NAME=VALUE entries added to the fresh account's environment.
  std::vector<std::string> environment;
  // The user's answers to what the start shows before the main window
  // (a log-on window, a notice).
  std::function<void(zt::forms::DialogScript&)> startAnswers;
  // Runs in the child, in the fresh account, before the program starts:
  // machine settings, a server of the test's own for the program to meet.
  std::function<void()> beforeStart;
  // How the program's voices connect to the desktop speech service
  // (empty: the libspeechd client).
  SpeechServiceConnector speechService;
};

void InWholeProgram(const std::function<void(ProgramRun&)>& body, const ProgramStart& start = {});

}  // namespace program::testing

#endif  // APP_PROGRAM_TESTS_WHOLEPROGRAM_H
