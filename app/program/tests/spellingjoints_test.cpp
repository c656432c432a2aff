// Zandrel Tessaly - GPL-3.0-or-later
// Spelling's joints in the whole program: the suggestions of the
// correction dialog, weighed by the shipped word frequencies and limited by
// the children's word list that word prediction loads from the shipped
// common files.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/program/tests/wholeprogram.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/spellcheck.h"
#include "outside/spelling/dialogcontrols.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// The words of the shipped list, read past its two header lines.
std::set<std::string> ChildWords(const std::string& path) {
  std::ifstream in(path);
  std::set<std::string> words;
  std::string line;
  for (int n = 0; std::getline(in, line); ++n)
    if (n >= 2) words.insert(line.substr(0, line.find('\t')));
  return words;
}

// The suggestions the correction dialog lists for the one misspelling of
// the text, the dialog left by Skip (which ends the check).
std::vector<std::string> DialogSuggestions(ProgramRun& run, const std::string& text) {
  std::vector<std::string> shown;
  run.Script().OnModal([&](zt::forms::Form& form) {
    auto& dialog = dynamic_cast<frmCorrectSpell&>(form);
    for (int i = 0; i < dialog.ReplaceList.ListCount(); ++i) shown.push_back(dialog.ReplaceList.List(i));
    zt::forms::user::Press(dialog.IgnoreButton);
  });
  EXPECT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi " + text + "}")), 0);
  run.Menu("mnuSpellCheck");
  return shown;
}

TEST(SpellingJoints, LimitSuggestionsKeepsTheShippedChildrensWords) {
  InWholeProgram([](ProgramRun& run) {
    const std::set<std::string> children =
        ChildWords(app::Paths.CommonFilesFolder + "/" + Spelling::kChildListFile);
    ASSERT_GT(children.size(), 500u);
    app::Settings.SpellingLimitSuggestions = true;
    const std::vector<std::string> shown = DialogSuggestions(run, "It ran home becaus it was late.");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "because");
    for (const std::string& s : shown) EXPECT_EQ(children.count(s), 1u) << s;
  });
}

TEST(SpellingJoints, TheFirstSuggestionIsTheWordMeantNotTheNearestWord) {
  InWholeProgram([](ProgramRun& run) {
    app::Settings.SpellingLimitSuggestions = false;
    // hunspell alone offers "beaus" first.
    const std::vector<std::string> shown = DialogSuggestions(run, "It ran home becaus it was late.");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "because");
  });
}

// Esc leaves the check where it stopped: the misspelt word is no longer
// selected, so the next letter typed goes in before it rather than
// replacing it.
TEST(SpellingJoints, EscFromTheCheckLeavesTheMisspeltWordUnselected) {
  InWholeProgram([](ProgramRun& run) {
    bool selected = false;
    run.Script().OnModal([&](zt::forms::Form& form) {
      selected = run.ActiveTextSelLength() == 6;
      zt::forms::user::PressKey(form, 27);
    });
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi It ran home becaus it was late.}")), 0);
    run.Menu("mnuSpellCheck");
    ASSERT_TRUE(selected) << "the check showed the word selected";
    EXPECT_EQ(run.ActiveTextSelLength(), 0);
    EXPECT_EQ(run.ActiveTextSelStart(), 12);
  });
}

}  // namespace
