// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/lockcommands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/magnifierswitch.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/modalneighbours.h"
#include "app/modes/frmlockfeatures.h"
#include "app/modes/tests/modesfixture.h"
#include "app/modes/tests/nullmodes.h"
#include "platform/core/errors.h"
#include "platform/forms/dialogscript.h"
#include "platform/registry/registry.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

using zt::forms::Form;

// Reading, the prediction window, the document windows and the
// magnifier, logged.
class RecordingPorts final : public modes_test::NullLockCommandPorts,
                             public app::MagnifierSwitch {
 public:
  // Keeps a reference, so the vector must outlive this object; the fixture declares log before
  // ports for that reason.
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  bool IsReading() override { return reading; }
  void StopReading() override { log_.push_back("StopReading"); }
  // Logged whether or not prediction is on; the returned value decides if ShowWindowWhileOn
  // follows once the window has closed.
  bool HideWindowWhileOn() override {
    log_.push_back("HidePredictionWindow");
    return predicting;
  }
  void ShowWindowWhileOn() override { log_.push_back("ShowPredictionWindow"); }
  int16_t ActiveDocTag() override { return doc; }
  void FocusDocument(int16_t d) override {
    // Logged before the throw, so a test can see that focus was tried even when the window has
    // gone.
    log_.push_back("FocusDocument " + std::to_string(d));
    if (windowGone) throw zt::Error(5, "the window has gone");
  }
  bool MagnifySpokenWordOn() override { return magnifying; }
  void ToggleMagnifySpokenWord() override {
    magnifying = !magnifying;
    log_.push_back(magnifying ? "magnifier on" : "magnifier off");
  }
  bool reading = false, predicting = false, windowGone = false, magnifying = false;
  Form* MainWindow() override { return owner; }
  int16_t doc = 0;
  Form* owner = nullptr;

 private:
  std::vector<std::string>& log_;
};

class LockCommandTest : public modes_test::ModesTest {
 protected:
  LockCommandTest() {
    zt::registry::RegistryControl::Reset();
    // The starting category and the speech switch are globals, set here so that a test does not
    // depend on what ran before it.
    app::LockFeaturesLastCategory = 1;
    app::SpeakButtonsOn = true;
    // One object fills the five ports, since RecordingPorts has the four bases of
    // NullLockCommandPorts plus MagnifierSwitch; their calls therefore land in one log in the
    // order made.
    app::AddLockCommands(commands, window, {ports, ports, ports, ports, ports});
  }
  ~LockCommandTest() override {
    app::SpeakButtonsOn = false;
    zt::registry::RegistryControl::Reset();
  }
  // Lock Features from its menu entry; during runs while the window shows,
  // which then closes as by its close box.
  void Run(std::function<void(frmLockFeatures&)> during) {
    // The handler is set before the command runs, because the command returns after the window has
    // closed. An ASSERT that fails inside it leaves the handler alone, skipping during, and the
    // rest of the test still runs.
    script.OnModal([this, during](Form& f) {
      log.push_back("shown " + f.Name());
      EXPECT_EQ(app::ModalDialogDepth(), 1);
      ASSERT_TRUE(window.Showing());
      during(static_cast<frmLockFeatures&>(f));
    });
    // Looked up in the registry rather than called directly, so the entry made by AddLockCommands
    // is tested too.
    const app::CommandTarget* run = commands.Find(app::CommandId::mnuMachineOptions);
    ASSERT_NE(run, nullptr);
    (*run)(app::CommandCall{"mnuMachineOptions", "", 0, 0, ""});
  }
  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  zt::testing::RecordedNotices notices;
  app::testing::SpeechRecorder speech;
  std::vector<std::string> log;
  RecordingPorts ports{log};
  app::LockFeaturesWindow window{modes, speech};
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
};

TEST_F(LockCommandTest, TheWindowShowsWithReadingStoppedAndPredictionOutOfTheWay) {
  ports.reading = true;
  ports.predicting = true;
  ports.magnifying = true;  // off while the window shows, on again after
  ports.doc = 2;
  // The window stands over the main window, out of the task bar.
  Form main("frmMDI");
  ports.owner = &main;
  Run([this, &main](frmLockFeatures& w) {
    EXPECT_EQ(w.Owner(), &main);
    // The key layer's Ctrl+Tab turns the categories while it shows.
    const std::string first = w.Caption();
    window.TurnTab(false);
    EXPECT_NE(w.Caption(), first);
    window.TurnTab(true);
    EXPECT_EQ(w.Caption(), first);
  });
  // Reading, magnifier and prediction are dealt with before the window shows; the last two are put
  // back after it closes, the magnifier at the very end. StopReading has no counterpart: reading
  // is not started again.
  EXPECT_EQ(
      log, (std::vector<std::string>{"StopReading", "magnifier off", "HidePredictionWindow",
                                     "shown frmLockFeatures", "ShowPredictionWindow",
                                     "FocusDocument 2", "magnifier on"}));
  // An ASSERT, as front() on an empty vector is undefined.
  ASSERT_FALSE(speech.said.empty());
  EXPECT_EQ(speech.said.front(), "Showing options");  // then the window speaks its own
  EXPECT_FALSE(window.Showing());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  window.TurnTab(false);  // closed: nothing to turn
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(LockCommandTest, WhatWasNotThereIsNotAskedAndAGoneWindowIsNoError) {
  // HidePredictionWindow is logged although prediction is off: the call is made regardless, and
  // its false answer suppresses the showing afterwards. IsReading false and document tag 0 keep
  // StopReading and FocusDocument out of the log.
  Run([](frmLockFeatures&) {});
  // Not reading, prediction off, no document.
  EXPECT_EQ(log, (std::vector<std::string>{"HidePredictionWindow", "shown frmLockFeatures"}));
  log.clear();
  ports.doc = 3;
  // FocusDocument logs and then throws error 5; the two empty lists and the depth of 0 below show
  // that the error goes no further and the modal count is still taken down.
  ports.windowGone = true;
  Run([](frmLockFeatures&) {});
  EXPECT_EQ(log, (std::vector<std::string>{"HidePredictionWindow", "shown frmLockFeatures",
                                           "FocusDocument 3"}));
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

}  // namespace
