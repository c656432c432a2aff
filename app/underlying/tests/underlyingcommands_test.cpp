// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/underlyingcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/underlying/tests/nullports.h"

namespace underlying {
namespace {

using Cmd = app::CommandId;

// Checks that each underlying-text command id runs its own procedure. The recorder appends a word
// per call to log; the test registers the commands, finds each by id, runs it and compares the
// log.
class RecordingText final : public testing::NullFrameUnderlyingText {
 public:
  void EditUnderlyingTextCommand() override { log.push_back("edit"); }
  void ChangeUnderlyingWordCommand() override { log.push_back("change"); }
  std::vector<std::string> log;
};

TEST(UnderlyingCommands, TheEntriesReachTheEditModeAndTheChangeOfAWord) {
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingText text;
  AddUnderlyingCommands(commands, text);
  for (const auto& [id, op] : std::vector<std::pair<Cmd, const char*>>{
           {Cmd::mnuEditUnderlyingText, "edit"},
           {Cmd::mnuEditReplaceWord, "change"},
       }) {
    // Cleared on each pass, so the comparison below proves that exactly one procedure ran, and the
    // right one.
    text.log.clear();
    const app::CommandTarget* run = commands.Find(id);
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), "", 0, 0, ""});
    EXPECT_EQ(text.log, std::vector<std::string>{op}) << app::CommandName(id);
  }
  // Catches an entry registered beyond the two in the table, which the loop alone wouldn't notice.
  EXPECT_EQ(commands.Filled().size(), 2u);
}

}  // namespace
}  // namespace underlying
