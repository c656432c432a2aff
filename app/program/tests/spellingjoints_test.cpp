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
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/textboxevents.h"
#include "app/options/frmoptions.h"
#include "app/options/writingpanes.h"
#include "app/program/tests/wholeprogram.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/spellcheck.h"
#include "outside/richtext/atx45.h"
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
std::vector<std::string> DialogSuggestions(ProgramRun& run, const std::string& text,
                                           const std::string& file = "Essay.rtf") {
  std::vector<std::string> shown;
  run.Script().OnModal([&](zt::forms::Form& form) {
    auto& dialog = dynamic_cast<frmCorrectSpell&>(form);
    for (int i = 0; i < dialog.ReplaceList.ListCount(); ++i) shown.push_back(dialog.ReplaceList.List(i));
    zt::forms::user::Press(dialog.IgnoreButton);
  });
  EXPECT_GT(run.Open(run.Write(file, "{\\rtf1\\ansi " + text + "}")), 0);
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

// Words joined by a slash are each checked; addresses and times are not
// words: the check shows only the misspelling.
TEST(SpellingJoints, WordsWithInnerPunctuationAreNotMisspellings) {
  InWholeProgram([](ProgramRun& run) {
    const std::string text =
        "Copy and/or change it, AND/OR sell it, on the I/O port at 11:30 or 9:05:30; see "
        "<https://www.gnu.org/licenses/>, www.gnu.org/philosophy/why-not-lgpl.html or /usr/share/doc, "
        "and write to licensing@fsf.org about the mispelled word.";
    std::vector<std::string> asked;
    run.Script().OnModal([&](zt::forms::Form& form) {
      auto& dialog = dynamic_cast<frmCorrectSpell&>(form);
      while (dialog.Loaded() && asked.size() < 20) {
        asked.push_back(dialog.TextOrig.Text());
        zt::forms::user::Press(dialog.IgnoreButton);
      }
    });
    const int16_t doc = run.Open(run.Write("Notice.txt", text));
    ASSERT_GT(doc, 0);
    run.Menu("mnuSpellCheck");
    EXPECT_EQ(asked, std::vector<std::string>{"mispelled"});
  });
}

TEST(SpellingJoints, AWordBeforeAFullStopGetsTheWordsOwnSuggestions) {
  InWholeProgram([](ProgramRun& run) {
    app::Settings.SpellingLimitSuggestions = false;
    const std::vector<std::string> inside = DialogSuggestions(run, "Her bisunes grew fast.", "Inside.rtf");
    // A stop at the very end of the text ends the word without being tried.
    const std::vector<std::string> atTheEnd = DialogSuggestions(run, "It was her bisunes. It grew.", "End.rtf");
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(inside.front(), "business");
    EXPECT_EQ(atTheEnd, inside);
  });
}

TEST(SpellingJoints, AWordWithCapitalsIsOfferedAndReplacedInItsCapitals) {
  InWholeProgram([](ProgramRun& run) {
    app::Settings.SpellingLimitSuggestions = false;
    struct Case {
      const char* file;
      const char* text;
      const char* first;
      const char* changed;
    } cases[] = {
        {"First.rtf", "Thay went home.", "They", "They went home."},
        {"All.rtf", "THAY WENT HOME.", "THEY", "THEY WENT HOME."},
    };
    for (const Case& c : cases) {
      std::vector<std::string> shown;
      run.Script().OnModal([&](zt::forms::Form& form) {
        auto& dialog = dynamic_cast<frmCorrectSpell&>(form);
        for (int i = 0; i < dialog.ReplaceList.ListCount(); ++i) shown.push_back(dialog.ReplaceList.List(i));
        zt::forms::user::Press(dialog.ChangeButton);  // the first suggestion, in the Change To box
        if (dialog.Loaded()) zt::forms::user::Press(dialog.DoneButton);
      });
      const int16_t doc = run.Open(run.Write(c.file, std::string("{\\rtf1\\ansi ") + c.text + "}"));
      ASSERT_GT(doc, 0);
      run.Menu("mnuSpellCheck");
      ASSERT_FALSE(shown.empty()) << c.text;
      EXPECT_EQ(shown.front(), c.first);
      EXPECT_EQ(docwindow::Window(run.Documents(), doc)->Text().TextBox().Text(), c.changed);
    }
  });
}

// With spelling checked as the student types, a footnote opened in its
// pane has its misspellings marked once the pane has the focus.
TEST(SpellingJoints, AnOpenedFootnotesMisspellingsAreMarked) {
  InWholeProgram([](ProgramRun& run) {
    run.Script().OnModal([](zt::forms::Form& form) {
      auto& options = dynamic_cast<frmOptions&>(form);
      options.ShowTab(Options::kSpellCheck);
      options.PaneAs<Options::SpellCheckPane>(Options::kSpellCheck).chkAutoSpell.SetValue(1);
      zt::forms::user::Press(options.cmdOptionsOK);
    });
    run.Menu("mnuOptions");
    ASSERT_EQ(run.Script().PendingModalActions(), 0);
    const int16_t doc = run.Open(run.Write("Rivers.rtf", "{\\rtf1\\ansi Rivers carry water.}"));
    ASSERT_GT(doc, 0);
    frmChildDoc& w = *docwindow::Window(run.Documents(), doc);
    ASSERT_TRUE(w.Text().autoSpellEnabled);
    run.SelectActiveText(15, 0);  // in "water"
    run.Menu("mnuNote");
    ASSERT_TRUE(w.Text().TextBox2Visible());
    w.Text().TextBox2().SetText("Water runs dwn the hill.");
    run.Menu("mnuRemoveNote");
    ASSERT_FALSE(w.Text().TextBox2Visible());
    app::Settings.ReadNoteWhenOpened = false;
    w.Text().TextBox1().SetFocus();  // the student clicks back into the text
    run.Settle();
    run.SelectActiveText(16, 0);
    w.TextEvents().DblClick(1);
    run.Settle();
    ASSERT_TRUE(w.Text().TextBox2Visible());
    ATX45Lib::ATX45& pane = w.Text().TextBox2();
    const auto marked = [&](int32_t start, int32_t length) {
      pane.SetSelect(false);
      pane.SetSelStart(start);
      pane.SetSelLength(length);
      const bool on = pane.FontUserMark1() == ATX45Lib::kTrue;
      pane.SetSelect(false);
      return on;
    };
    EXPECT_TRUE(marked(11, 3)) << pane.Text();  // "dwn"
    EXPECT_FALSE(marked(0, 5));                 // "Water"
    EXPECT_TRUE(pane.HasFocus()) << "the pane keeps the focus";
  });
}

}  // namespace
