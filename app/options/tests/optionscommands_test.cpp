// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/optionscommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/magnifierswitch.h"
#include "app/frameface/messagebox.h"
#include "app/options/tests/nulloptions.h"
#include "platform/core/errors.h"

namespace Options {
namespace {

// Runs the registered mnuOptions command against fakes and checks the order of what it does around
// showing the dialog. The fakes write a line for each step into one log owned by the fixture, so a
// single vector comparison covers both which steps ran and their sequence. Each test sets the
// state the ports report, calls Run, then compares the log. Spoken text is captured apart from the
// log, by the speech recorder.
class RecordingOptions final : public testing::NullFrameOptions {
 public:
  explicit RecordingOptions(std::vector<std::string>& log) : log_(log) {}
  void ShowOptions() override { log_.push_back("frmOptions.Show"); }

 private:
  std::vector<std::string>& log_;
};

class RecordingPorts final : public testing::NullOptionsCommandNeighbours,
                             public app::MagnifierSwitch {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  bool IsReading() override { return reading; }
  void StopReading() override { log_.push_back("StopReading"); }
  bool HideWindowWhileOn() override {
    // The entry is written only when there was a window to hide, and the same answer goes back to
    // the command, which brings the window back after the dialog only on true.
    if (predicting) log_.push_back("frmWordPrediction.Hide");
    return predicting;
  }
  void ShowWindowWhileOn() override { log_.push_back("frmWordPrediction.ShowOnTop"); }
  // Asked for as the main window is activated again; this test has none.
  zt::forms::Form* MainWindow() override {
    // Logged although the result is null, so the tests can pin the moment of reactivation: after
    // the dialog and before the document gets the focus.
    log_.push_back("main window");
    return nullptr;
  }
  int16_t ActiveDocTag() override { return doc; }
  void FocusDocument(int16_t d) override {
    // Throws before logging, so a failed focus leaves no FocusDocument entry behind.
    if (windowGone) throw zt::Error(91, "the window has gone");
    log_.push_back("FocusDocument " + std::to_string(d));
  }
  bool MagnifySpokenWordOn() override { return magnifying; }
  void ToggleMagnifySpokenWord() override {
    magnifying = !magnifying;
    log_.push_back(magnifying ? "magnifier on" : "magnifier off");
  }
  bool reading = false;
  bool predicting = false;
  bool magnifying = false;
  bool windowGone = false;
  // With 0 the command asks for no focus, which is why the prediction test expects nothing after
  // the window steps.
  int16_t doc = 0;

 private:
  std::vector<std::string>& log_;
};

class OptionsCommandsTest : public ::testing::Test {
 protected:
  OptionsCommandsTest() {
    // This flag is global, not part of the fixture, so the destructor puts it back to false for
    // whatever test runs next.
    app::SpeakButtonsOn = true;
    // The same object goes in twice: once turned into the four neighbour ports by the inherited
    // conversion, once as the magnifier switch.
    AddOptionsCommands(commands, options, ports, ports);
  }
  ~OptionsCommandsTest() override { app::SpeakButtonsOn = false; }
  void Run() {
    // Emptied on every call, so a test that runs the command twice sees only the latest run's
    // steps and speech.
    log.clear();
    speech.said.clear();
    const app::CommandTarget* run = commands.Find(app::CommandId::mnuOptions);
    ASSERT_NE(run, nullptr);
    (*run)(app::CommandCall{"mnuOptions", "", 0, 0, ""});
  }

  // Declared ahead of the two fakes that keep references to it, so it is built before them and
  // outlives them.
  std::vector<std::string> log;
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingOptions options{log};
  RecordingPorts ports{log};
};

// The prediction window is out of the dialog's way only while it is on.
TEST_F(OptionsCommandsTest, TheDialogShowsWithThePredictionWindowOutOfItsWay) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "prediction on" : "prediction off");
    ports.predicting = on;
    Run();
    if (on) {
      EXPECT_EQ(log, (std::vector<std::string>{"frmWordPrediction.Hide", "frmOptions.Show",
                                               "main window", "frmWordPrediction.ShowOnTop"}));
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{"frmOptions.Show", "main window"}));
    }
    EXPECT_EQ(speech.said, std::vector<std::string>{"Showing options"});
  }
}

// The spoken-word magnifier is off while the dialog shows, and on again
// once the document has the keys back.
TEST_F(OptionsCommandsTest, TheMagnifierIsOffWhileTheDialogShows) {
  ports.magnifying = true;
  ports.doc = 2;
  Run();
  // The toggle flips true to false, then back to true; the second flip must follow FocusDocument
  // 2.
  EXPECT_EQ(log, (std::vector<std::string>{"magnifier off", "frmOptions.Show", "main window",
                                           "FocusDocument 2", "magnifier on"}));
  EXPECT_TRUE(ports.magnifying);
}

// Reading stops before the dialog; the active document takes the keys
// again after it, and a window that went away meanwhile is no error.
TEST_F(OptionsCommandsTest, ReadingStopsAndTheDocumentGetsTheFocusBack) {
  ports.reading = true;
  ports.doc = 2;
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{"StopReading", "frmOptions.Show", "main window",
                                           "FocusDocument 2"}));
  ports.windowGone = true;
  EXPECT_NO_THROW(Run());
  // The focus attempt threw before it could log, so the reactivation step is the last entry left.
  EXPECT_EQ(log.back(), "main window");
  EXPECT_EQ(commands.Filled().size(), 1u);
}

}  // namespace
}  // namespace Options
