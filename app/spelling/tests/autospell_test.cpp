// Zandrel Tessaly - GPL-3.0-or-later
// Spell-as-you-type: switching, and the marks kept right while typing.
#include "app/spelling/autospell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/spelling/tests/fakes.h"
#include "platform/core/text.h"

namespace Spelling {
namespace {

using testing::FakeWindow;
using testing::Rig;

// The box as text with each marked character run in [brackets].
std::string Marks(ATX45Lib::TextDocument& box) {
  // The marks are read by selecting one character after another, which moves the user's selection,
  // so it is kept here and put back at the end.
  const int32_t start = box.SelStart(), length = box.SelLength();
  const std::u32string text = zt::text::Decode(box.Text());
  std::string out;
  bool open = false;
  for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
    box.SetSelect(false);
    box.SetSelStart(i);
    box.SetSelLength(1);
    const bool marked = box.FontUserMark1() != 0;
    // A bracket is written where the flag changes. With characters 0 to 2 of "teh cat" marked, "["
    // comes at i = 0 and "]" at i = 3, before the blank, which gives "[teh] cat".
    if (marked != open) out += marked ? "[" : "]";
    open = marked;
    zt::text::AppendUtf8(out, text[static_cast<std::size_t>(i)]);
  }
  // A run that reaches the end of the text meets no further change, so its bracket is closed here,
  // as in "good [wrod]".
  if (open) out += "]";
  box.SetSelect(false);
  // Tests go on typing at the caret after a call of Marks, and some compare SelStart, so both
  // depend on this.
  box.SetSelStart(start);
  box.SetSelLength(length);
  return out;
}

class AutoSpellTest : public ::testing::Test {
 protected:
  // The rig is declared before spell because members are built in that order and spell is made
  // from the rig's check.
  AutoSpellTest() : spell(*rig.check) {
    rig.check->SpellCheckInit();
    spell.SetOn(true);
  }
  // Types text at the caret, calling the hooks as the window does: the
  // box's change notice of each character, then its key's release.
  void Type(const std::string& text) {
    for (char32_t c : zt::text::Decode(text)) {
      std::string s;
      zt::text::AppendUtf8(s, c);
      // Taken before the insertion, this is the position the new character will have, which the
      // change notice reports.
      const int32_t at = box().SelStart();
      box().SetSelText(s);
      // Start plus length lies behind the new character whether the box leaves it selected or not,
      // so the next one follows it.
      box().SetSelStart(box().SelStart() + box().SelLength());
      spell.WindowCharacterTyped(FakeWindow::kDoc, at);
      spell.WindowKeyUp(FakeWindow::kDoc, c == U'\r' ? 13 : static_cast<int>(c));
    }
  }
  // Needs a caret above 0. The key's release goes straight to the box's hook, with no notice of a
  // typed character.
  void Backspace() {
    box().SetSelStart(box().SelStart() - 1);
    box().SetSelLength(1);
    box().SetSelText("");
    spell.autoSpellKeyUp(box(), 8);
  }
  // Moves the caret and reports it. Tests that call SetSelStart themselves move it without this
  // notice, so no word is checked for being left.
  void Caret(int32_t position) {
    box().SetSelStart(position);
    spell.WindowCaretMoved(FakeWindow::kDoc);
  }
  ATX45Lib::TextDocument& box() { return rig.window.box; }

  Rig rig;
  AutoSpell spell;
};

TEST_F(AutoSpellTest, TypingMarksAWordWhenItsSeparatorIsTyped) {
  rig.window.SetTextPages({""});
  Type("teh");
  EXPECT_EQ(Marks(box()), "teh");  // nothing while the word is typed
  Type(" cat ");
  EXPECT_EQ(Marks(box()), "[teh] cat ");
  // The mark covers the comma too, and a return ends a word as a blank does.
  Type("recieve,");
  Type("\r");
  EXPECT_EQ(Marks(box()), "[teh] cat [recieve,]\r");
}

// The marks after each key: a word being typed waits for its separator,
// a marked word is checked again at every key.
TEST_F(AutoSpellTest, AWordIsCheckedAtItsSeparatorAndAMarkedOneAtEveryKey) {
  // The text typed first sets up the marks, then the keys go in at the caret, with one expected
  // state in marks for each key.
  struct Case {
    const char* what;
    const char* typedFirst;
    int32_t caret;
    const char* keys;
    std::vector<std::string> marks;
  };
  // In "btiful " the caret stands after the b, so the keys give "betiful", "beatiful" and
  // "beautiful", and the mark goes with the third. "frxiend" stays unmarked because the word
  // carried no mark when the x came.
  const Case cases[] = {
      {"a wrong word", "", 0, "frend ", {"f", "fr", "fre", "fren", "frend", "[frend] "}},
      {"a full stop", "", 0, "dogg. ", {"d", "do", "dog", "dogg", "dogg.", "[dogg.] "}},
      {"a mending letter", "frend ", 2, "i", {"friend "}},
      {"into a marked word", "btiful ", 1, "eau", {"[betiful] ", "[beatiful] ", "beautiful "}},
      {"a wrong letter into a right word", "friend ", 2, "x", {"frxiend "}},
  };
  for (const Case& c : cases) {
    rig.window.SetTextPages({""});
    Type(c.typedFirst);
    box().SetSelStart(c.caret);
    std::vector<std::string> marks;
    // This walks bytes, so the keys of a case must be ASCII; a longer character would reach Type
    // in pieces.
    for (char k : std::string(c.keys)) {
      Type(std::string(1, k));
      marks.push_back(Marks(box()));
    }
    EXPECT_EQ(marks, c.marks) << c.what;
  }
}

TEST_F(AutoSpellTest, CorrectingAMarkedWordUnmarksItAtTheRightKey) {
  rig.window.SetTextPages({""});
  Type("recieve ");
  EXPECT_EQ(Marks(box()), "[recieve] ");
  // The two backspaces take the e and the i and leave the caret at 3 in "recve". Typing e and i
  // there gives "receve" and then "receive", so the mark must last until the second key.
  box().SetSelStart(5);  // after "recie"
  Backspace();
  Backspace();
  EXPECT_EQ(Marks(box()), "[recve] ");
  Type("e");
  EXPECT_EQ(Marks(box()), "[receve] ");
  Type("i");
  EXPECT_EQ(Marks(box()), "receive ");
  // A wrong letter typed into an unmarked word marks nothing yet.
  Type("x");
  EXPECT_EQ(Marks(box()), "receixve ");
}

TEST_F(AutoSpellTest, ABlankTypedInsideAMarkedWordRechecksBothHalves) {
  rig.window.SetTextPages({""});
  Type("thecat ");
  EXPECT_EQ(Marks(box()), "[thecat] ");
  // The blank splits the word into "the" and "cat". Rechecking just the half before the caret
  // would leave the mark on "cat".
  box().SetSelStart(3);
  Type(" ");
  EXPECT_EQ(Marks(box()), "the cat ");
}

TEST_F(AutoSpellTest, LeavingAWordChecksIt) {
  rig.window.SetTextPages({""});
  Type("teh");
  Caret(1);  // still in the word: nothing
  EXPECT_EQ(Marks(box()), "teh");
  // Set without the notice, so "teh" is still unchecked until the blank typed next ends it. "wrng"
  // gets no separator and is marked by the caret's move to 0.
  box().SetSelStart(3);
  Type(" fine wrng");
  Caret(0);
  EXPECT_EQ(Marks(box()), "[teh] fine [wrng]");
  EXPECT_EQ(box().SelStart(), 0);  // the user's caret is given back
  rig.window.SetTextPages({"good wrod"});
  // Position 9 is the end of the text, right behind "wrod", which gets the mark; position 2 lies
  // in "good", which stays plain.
  spell.autoSpellLostFocus(box(), 9);
  spell.autoSpellLostFocus(box(), 2);
  EXPECT_EQ(Marks(box()), "good [wrod]");
}

TEST_F(AutoSpellTest, PasteAndCutRecheckTheWordsTheyTouch) {
  rig.window.SetTextPages({"the catt and"});
  box().SetSelStart(8);
  box().SetSelText("x sat wrng ");
  // The pasted text has 11 characters, so it runs from 8 to 19. The range begins inside "cattx",
  // yet the whole word must be marked.
  spell.autoSpellRecheckRange(box(), 8, 19);
  EXPECT_EQ(Marks(box()), "the [cattx] sat [wrng]  and");
  // A cut joins two words.
  rig.window.SetTextPages({"the cat dog"});
  // Position 7 is the blank between "cat" and "dog"; without it the caret stands inside "catdog".
  box().SetSelStart(7);
  box().SetSelLength(1);
  box().SetSelText("");
  spell.autoSpellRecheckWordKeepSel(box(), 7);
  EXPECT_EQ(Marks(box()), "the [catdog]");
  spell.autoSpellRecheckRange(box(), 0, 0);  // nothing
}

// A cut may join two words or mend one: the word left at the caret is
// checked again whether it carried the mark or not.
TEST_F(AutoSpellTest, ACutRechecksTheWordAtTheCaret) {
  struct Case {
    const char* page;
    int32_t from, length;
    const char* marks;
  };
  // Character 5 of the first page is the blank after "big", so two unmarked words join into a
  // wrong one. Character 4 of the second is an r too many, so a marked word becomes right.
  const Case cases[] = {
      {"a big red hat", 5, 1, "a [bigred] hat"},
      {"my frriend", 4, 1, "my friend"},
  };
  for (const Case& c : cases) {
    rig.window.SetTextPages({c.page});
    // Marks the page before the cut, so that "frriend" carries its mark when it is mended.
    spell.autoSpellStartDocument(FakeWindow::kDoc);
    box().SetSelStart(c.from);
    box().SetSelLength(c.length);
    box().SetSelText("");
    spell.WindowRecheckWordKeepSel(FakeWindow::kDoc, box().SelStart());
    EXPECT_EQ(Marks(box()), c.marks) << c.page;
  }
}

TEST_F(AutoSpellTest, AnEmptyTextChecksNothing) {
  rig.window.SetTextPages({""});
  spell.autoSpellKeyUp(box(), 32);
  spell.autoSpellCaretMoved(box());
  spell.autoSpellLostFocus(box(), 0);
  EXPECT_EQ(box().Text(), "");
}

TEST_F(AutoSpellTest, SwitchingOnQueuesAndTheFocusMarks) {
  rig.window.SetTextPages({"teh cat"});
  spell.autoSpellEnableAll();
  EXPECT_TRUE(rig.window.autoEnabled);
  EXPECT_TRUE(rig.window.autoQueued);
  // Enabling sets the two flags and leaves the text as it is; the marks come with
  // autoSpellStartDocument, which also clears the queue flag.
  EXPECT_EQ(Marks(box()), "teh cat");
  spell.autoSpellStartDocument(FakeWindow::kDoc);
  EXPECT_FALSE(rig.window.autoQueued);
  EXPECT_EQ(Marks(box()), "[teh] cat");
  box().SetSelStart(5);
  spell.autoSpellDisableAll();
  EXPECT_FALSE(rig.window.autoEnabled);
  EXPECT_EQ(Marks(box()), "teh cat");
  EXPECT_EQ(box().SelStart(), 5);
}

TEST_F(AutoSpellTest, TheUsersSwitchTurnsEveryWindowAndIsKept) {
  rig.window.SetTextPages({"teh cat"});
  // Reads the stored preference rather than the switch, so the test sees that SwitchEverywhere
  // saves the choice as well as applying it.
  auto kept = [this] {
    return rig.prefs.GetFromPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck");
  };
  spell.SwitchEverywhere(false);
  EXPECT_FALSE(spell.On());
  EXPECT_FALSE(rig.window.autoQueued);
  EXPECT_EQ(kept(), "False");
  spell.SwitchEverywhere(true);
  EXPECT_TRUE(spell.On());
  EXPECT_TRUE(rig.window.autoQueued);
  EXPECT_EQ(kept(), "True");
  spell.autoSpellStartDocument(FakeWindow::kDoc);
  EXPECT_EQ(Marks(box()), "[teh] cat");
  spell.SwitchEverywhere(false);
  EXPECT_FALSE(rig.window.autoEnabled);
  EXPECT_EQ(Marks(box()), "teh cat");
  EXPECT_EQ(kept(), "False");
}

TEST_F(AutoSpellTest, ImageReadOnlyAndLockedWindowsGetNoMarks) {
  rig.window.SetTextPages({"teh cat"});
  rig.window.editable = false;
  spell.autoSpellQueueCheck(FakeWindow::kDoc);
  EXPECT_FALSE(rig.window.autoQueued);
  spell.autoSpellStartDocument(FakeWindow::kDoc);
  EXPECT_FALSE(rig.window.autoEnabled);
  EXPECT_EQ(Marks(box()), "teh cat");
  // Editable again, so that the page image alone is the reason for refusing the marks.
  rig.window.editable = true;
  rig.window.image = true;
  spell.autoSpellStartDocument(FakeWindow::kDoc);
  EXPECT_FALSE(rig.window.autoEnabled);
  spell.WindowKeyUp(FakeWindow::kDoc, ' ');  // a page image has no box to mark
  spell.WindowRecheckRange(FakeWindow::kDoc, 0, 7);
  EXPECT_EQ(Marks(box()), "teh cat");
  // The teacher's lock wins over the setting.
  rig.prefs.SaveToPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck", "True");
  rig.frame.autoSpellAllowed = false;
  spell.LoadAutoSpellSetting();
  EXPECT_FALSE(spell.On());
  rig.frame.autoSpellAllowed = true;
  spell.LoadAutoSpellSetting();
  EXPECT_TRUE(spell.On());
}

}  // namespace
}  // namespace Spelling
