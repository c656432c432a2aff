// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/spellingcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/spelling/spellingface.h"
#include "app/spelling/tests/fakes.h"
#include "app/spelling/tests/nullports.h"

namespace Spelling {
namespace {

using Cmd = app::CommandId;

// The overrides that log append their own name to ran, CheckDocument with its tag, so a test can
// compare the whole list and catch a wrong, extra or missing call. The two empty overrides leave
// no trace there.
class RecordingSpelling final : public FrameSpelling {
 public:
  void CheckDocument(int16_t doc) override {
    ran.push_back("CheckDocument " + std::to_string(doc));
  }
  void ShowRankedSpelling() override { ran.push_back("ShowRankedSpelling"); }
  void ShowWordSpelling() override { ran.push_back("ShowWordSpelling"); }
  void EditPrivateDictionary() override { ran.push_back("EditPrivateDictionary"); }
  void ShowCorrectionAdd(zt::forms::Form&) override {}
  void SpellCheckTerminate() override {}
  std::vector<std::string> ran;
};

class ActiveDocument final : public testing::NullSpellingDocuments {
 public:
  // A tag other than zero, so that "CheckDocument 3" proves the command asked documents for it.
  int16_t ActiveDocTag() override { return 3; }
};

class SpellingCommandsTest : public ::testing::Test {
 protected:
  SpellingCommandsTest() {
    app::SpeakButtonsOn = true;
    // The one fake frame fills two parameters, so both roles share its status list and its lock.
    AddSpellingCommands(commands, spelling, frame, documents, frame);
  }
  ~SpellingCommandsTest() override { app::SpeakButtonsOn = false; }

  void Run(Cmd id) {
    const app::CommandTarget* run = commands.Find(id);
    // A failed ASSERT leaves only Run, before the null pointer is used; the calling test goes on.
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), "", 0, 0, ""});
  }

  // speech and dialogs stand before commands because members are built in order and the registry's
  // constructor takes both.
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingSpelling spelling;
  testing::FakeFrame frame;
  ActiveDocument documents;
};

TEST_F(SpellingCommandsTest, EachCommandSpeaksAndHandsTheWorkOver) {
  const struct Case {
    Cmd id;
    const char* ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuSpellCheck, "CheckDocument 3", {"Spell checking document"}},
      {Cmd::mnuRankedSpelling, "ShowRankedSpelling", {"Open Ranked Spelling dialog"}},
  };
  for (const Case& c : cases) {
    // Both records start empty for each case, but frame.status is left to collect over the loop:
    // the single empty string expected at the end is the sum of both commands.
    spelling.ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(spelling.ran, (std::vector<std::string>{c.ran})) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
  }
  // Ranked Spelling clears the status bar before its dialog.
  EXPECT_EQ(frame.status, (std::vector<std::string>{""}));
}

TEST_F(SpellingCommandsTest, TheTeachersLockKeepsBothChecksShut) {
  // Set after the commands were added, and Run still finds them: the lock is read when a command
  // runs, and stops it before it speaks.
  frame.spellCheckAllowed = false;
  Run(Cmd::mnuSpellCheck);
  Run(Cmd::mnuRankedSpelling);
  EXPECT_TRUE(spelling.ran.empty());
  EXPECT_TRUE(speech.said.empty());
}

TEST_F(SpellingCommandsTest, FillsOnlySpellingsOwnCommands) {
  std::vector<std::string> filled;
  for (app::Procedure p : commands.Filled()) filled.push_back(p.Name());
  // Sorted so that the registry's own order does not matter; an additional command would still
  // fail the comparison.
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(filled,
            (std::vector<std::string>{"mnuRankedSpelling", "mnuSpellCheck"}));
}

}  // namespace
}  // namespace Spelling
