// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/predictioncommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/prediction/predictionface.h"

namespace WPModule {
namespace {

using Cmd = app::CommandId;

// Stands in for the prediction windows and records which calls the registered commands make.
// AddPredictionCommands fills a registry with this object as target; the test finds each command
// by its id, runs it and compares the recorded call and the spoken text.
class RecordingPrediction final : public FramePrediction {
 public:
  void ToggleWordPrediction() override {
    // The state really flips, since the spoken text depends on what WordPredictionOn answers after
    // the switch.
    on = !on;
    ran.push_back("ToggleWordPrediction");
  }
  bool WordPredictionOn() override { return on; }
  void RMBTrain() override { ran.push_back("RMBTrain"); }
  bool WPInterruptTraining() override { return false; }
  bool PredictionWindowHasFocus() override { return false; }
  void ShowListManager() override {}
  void UnloadWordPrediction() override {}
  bool HideWindowWhileOn() override { return false; }
  void ShowWindowWhileOn() override {}
  bool on = false;
  std::vector<std::string> ran;
};

TEST(PredictionCommands, TheSwitchSaysTheNewStateAndTheTrainingSpeaksFirst) {
  // A global switch, turned off again at the end for the tests that follow.
  app::SpeakButtonsOn = true;
  RecordingPrediction prediction;
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  AddPredictionCommands(commands, prediction);
  const struct Case {
    Cmd id;
    const char* ran;
    const char* said;
  } cases[] = {
      {Cmd::mnuWordPrediction, "ToggleWordPrediction", "Word prediction mode enabled"},
      {Cmd::mnuWordPrediction, "ToggleWordPrediction", "Word prediction mode disabled"},
      {Cmd::mnuRMBWPTrain, "RMBTrain", "Training word prediction"},
  };
  // The cases share one prediction object and depend on their order: the first run switches on,
  // the second off again.
  for (const Case& c : cases) {
    prediction.ran.clear();
    speech.said.clear();
    const app::CommandTarget* run = commands.Find(c.id);
    ASSERT_NE(run, nullptr);
    (*run)(app::CommandCall{});
    EXPECT_EQ(prediction.ran, (std::vector<std::string>{c.ran})) << c.said;
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said}));
  }
  // Exactly these two commands may be filled.
  EXPECT_EQ(commands.Filled().size(), 2u);
  app::SpeakButtonsOn = false;
}

}  // namespace
}  // namespace WPModule
