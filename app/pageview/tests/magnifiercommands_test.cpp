// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/magnifiercommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/pageview/tests/nullpageview.h"

namespace pageview {
namespace {

// Keeps a real on/off state, so the command run twice sees the magnifier off, then on.
class RecordingMagnifier final : public testing::NullFrameMagnifier {
 public:
  explicit RecordingMagnifier(std::vector<std::string>& log) : log_(log) {}
  bool MagnifySpokenWordOn() override { return on; }
  void ToggleMagnifySpokenWord() override {
    // Flipped before logging, so the entry names the new state.
    on = !on;
    log_.push_back(on ? "magnifier loaded" : "magnifier unloaded");
  }
  bool on = false;

 private:
  // The test's own log, shared with PreparingFrame so that the order of calls across both objects
  // shows. It must outlive them.
  std::vector<std::string>& log_;
};

class PreparingFrame final : public testing::NullMagnifierCommandFrame {
 public:
  explicit PreparingFrame(std::vector<std::string>& log) : log_(log) {}
  void PrepareForCommand() override { log_.push_back("prepare"); }

 private:
  std::vector<std::string>& log_;
};

// Each run prepares the page, says what it is about to do, then toggles.
TEST(MagnifierCommands, MagnifySpokenWordSaysWhatItIsAboutToDo) {
  // A program-wide switch, turned on so that the command speaks, and put back at the end for the
  // tests that follow.
  app::SpeakButtonsOn = true;
  std::vector<std::string> log;
  RecordingMagnifier magnifier{log};
  PreparingFrame frame{log};
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  AddMagnifierCommands(commands, magnifier, frame);
  const app::CommandTarget* run = commands.Find(app::CommandId::mnuViewMagnifySpokenWord);
  ASSERT_NE(run, nullptr);
  // The first run finds the magnifier off and the second finds it on, so the words name the state
  // being entered.
  for (const char* said : {"Magnifying spoken word", "Not magnifying spoken word"}) {
    log.clear();
    speech.said.clear();
    (*run)(app::CommandCall{});
    // Comparing the whole log also catches a toggle before the preparation or a second toggle.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "prepare", magnifier.on ? "magnifier loaded" : "magnifier unloaded"}));
    EXPECT_EQ(speech.said, std::vector<std::string>{said});
  }
  // AddMagnifierCommands must fill this one command and no other.
  EXPECT_EQ(commands.Filled().size(), 1u);
  app::SpeakButtonsOn = false;
}

}  // namespace
}  // namespace pageview
