// Zandrel Tessaly - GPL-3.0-or-later
// The spelling dialogs on the offscreen window system, answered from
// scripts.
#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/spelling/frmcorrectionadd.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/frmrankspell.h"
#include "app/spelling/frmspelling.h"
#include "app/spelling/spellingdialogs.h"
#include "app/spelling/spellingtext.h"
#include "app/spelling/tests/fakes.h"
#include "controls/replacelist/cswaplexctrl.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/uiloop.h"

namespace Spelling {
namespace {

using testing::FakeWindow;
using testing::Rig;
using zt::forms::Form;
namespace user = zt::forms::user;
constexpr int16_t kDoc = FakeWindow::kDoc;

// Keeps the order of the list, so the comparisons below test the sorting too.
std::vector<std::string> Items(SpellingControls::WordListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

TEST(CorrectionDialog, DrivesTheCheckWordByWord) {
  Rig rig;
  frmCorrectSpell dialog(*rig.check);
  // Puts the real form in place of the rig's scripted view; it has to be done before the check
  // starts.
  rig.check->SetCorrectionView(&dialog);
  rig.window.SetTextPages({"Teh cat recieve Teh dog Zorblat wrng end."});
  zt::forms::DialogScript script;
  // The script runs inside DoSpellCheck, while the form is modal. Each press has moved the check
  // on to its next stop by the time it returns, so the following lines can read the new word at
  // once.
  script.OnModal([&](Form&) {
    EXPECT_EQ(dialog.Caption(), "Spelling Correction");
    EXPECT_EQ(dialog.TextOrig.Text(), "Teh");
    EXPECT_TRUE(dialog.TextOrig.Locked());
    EXPECT_FALSE(dialog.DictionaryFrame.Visible());
    dialog.TextReplace.SetText("The");
    user::Press(dialog.ChangeAllButton);
    EXPECT_EQ(dialog.TextOrig.Text(), "recieve");
    EXPECT_EQ(dialog.TextReplace.Text(), "receive");
    EXPECT_TRUE(dialog.IgnoreButton.Default());
    user::Press(dialog.ChangeButton);
    EXPECT_EQ(dialog.TextOrig.Text(), "Zorblat");  // the second "Teh" went without asking
    user::Press(dialog.DictionaryButton);
    EXPECT_TRUE(dialog.DictionaryFrame.Visible());
    EXPECT_FALSE(dialog.CorrectionFrame.Visible());
    EXPECT_EQ(dialog.Caption(), "Private Spelling Dictionary");
    EXPECT_EQ(dialog.DictNewWord.Text(), "Zorblat");
    user::Press(dialog.DictAddButton);
    EXPECT_EQ(Items(dialog.WordList), std::vector<std::string>{"Zorblat"});
    EXPECT_EQ(dialog.DictNewWord.Text(), "");
    user::Press(dialog.DictDoneButton);  // back, and the word is checked again: now right
    EXPECT_TRUE(dialog.CorrectionFrame.Visible());
    EXPECT_EQ(dialog.TextOrig.Text(), "wrng");
    user::Press(dialog.DoneButton);
  });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(rig.window.PageText(1), "The cat receive The dog Zorblat wrng end.");
  // The seven run from "Teh" to "wrng", where Done was pressed; "end" was not reached. "Zorblat"
  // counts once though it was checked twice. The three changes are both "Teh" and "recieve".
  EXPECT_EQ(rig.frame.LastStatus(), "7 words were checked and 3 were changed.");
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmCorrectSpell"});
  // The place of the dialog is held by the check, so it can still be read after the form is
  // unloaded.
  EXPECT_GE(rig.check->SpellDialogPosition().top, 0);
}

TEST(CorrectionDialog, TheLastMisspellingEndsTheCheckAndClosesIt) {
  Rig rig;
  frmCorrectSpell dialog(*rig.check);
  rig.check->SetCorrectionView(&dialog);
  rig.window.SetTextPages({"one fooo-barr two"});
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    EXPECT_EQ(Items(dialog.ReplaceList), std::vector<std::string>{kNoSuggestionsEntry});
    // The placeholder is an ordinary entry that can be picked, so picking it must not copy its
    // text into the replacement box.
    dialog.ReplaceList.SetListIndex(0);  // the placeholder changes nothing
    EXPECT_EQ(dialog.TextReplace.Text(), "");
    EXPECT_FALSE(dialog.ReadButton.Enabled());
    user::Press(dialog.ChangeButton);  // an empty replacement changes nothing
    EXPECT_TRUE(dialog.Loaded());
    // Only "two" is left after this and it is spelled right, so the check ends and closes the
    // dialog without Done.
    user::Press(dialog.SkipAllButton);
  });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(rig.frame.LastStatus(), "3 words were checked and 0 were changed.");
}

// The frame's checks share one correction dialog, made at the first; the
// private dictionary opens in it; each is modal, the modal depth raised.
TEST(SpellingDialogs, OneCorrectionDialogServesEveryCheckAndTheDictionary) {
  Rig rig;
  SpellingDialogs dialogs(*rig.check);
  zt::forms::DialogScript script;
  std::vector<Form*> shown;
  std::vector<int> depths;
  // Keeps the address of each form shown, to prove below that it is one and the same object, and
  // the modal depth while it is up.
  const auto record = [&](Form& form) {
    EXPECT_NE(dynamic_cast<frmCorrectSpell*>(&form), nullptr);
    shown.push_back(&form);
    depths.push_back(app::ModalDialogDepth());
  };
  // The depth is taken first and compared relatively, so the test does not depend on it being zero
  // here.
  const int depth = app::ModalDialogDepth();
  for (int check = 0; check < 2; ++check) {
    rig.window.SetTextPages({"one wrng two"});
    // Queued before each call, because CheckDocument does not return until the modal form is gone.
    script.OnModal(record);
    dialogs.CheckDocument(kDoc);
  }
  script.OnModal(record);
  dialogs.EditPrivateDictionary();
  // Has to stop the test on failure, as the next lines index into the list.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_EQ(shown[2], shown[0]);
  EXPECT_EQ(depths, (std::vector<int>{depth + 1, depth + 1, depth + 1}));
  EXPECT_EQ(app::ModalDialogDepth(), depth);
}

// Alt with a label's underlined letter goes to the box beside the label,
// in both views of the correction dialog and in Add Correction.
TEST(SpellingDialogs, TheLabelsAccessKeysLeadToTheirBoxes) {
  constexpr int kAlt = 4;
  Rig rig;
  frmCorrectSpell dialog(*rig.check);
  rig.check->SetCorrectionView(&dialog);
  rig.window.SetTextPages({"one wrng two"});
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    // Pairs each access key with the box that must get the focus; the reference member avoids
    // copying a control.
    const struct {
      int key;
      zt::forms::Control& box;
    } keys[] = {{'T', dialog.TextReplace}, {'U', dialog.ReplaceList}};
    for (const auto& k : keys) {
      user::PressKey(dialog, k.key, kAlt);
      EXPECT_TRUE(k.box.IsWindowFocus()) << static_cast<char>(k.key);
    }
    // The other two keys belong to the dictionary view, so they are tried only after switching to
    // it.
    user::Press(dialog.DictionaryButton);
    const struct {
      int key;
      zt::forms::Control& box;
    } dictionaryKeys[] = {{'S', dialog.WordList}, {'W', dialog.DictNewWord}};
    for (const auto& k : dictionaryKeys) {
      user::PressKey(dialog, k.key, kAlt);
      EXPECT_TRUE(k.box.IsWindowFocus()) << static_cast<char>(k.key);
    }
    // Done in the dictionary view only leads back to the correction view. "wrng" is still wrong
    // there, so a second Done is needed to end the check.
    user::Press(dialog.DictDoneButton);
    user::Press(dialog.DoneButton);
  });
  rig.check->DoSpellCheck(kDoc, true);
  // The ampersand marks the letter after it as the access key, which is why T leads to
  // TextReplace.
  EXPECT_EQ(dialog.Label2.Caption(), "Change &To");

  frmCorrectionAdd add(*rig.check);
  script.OnModal([&](Form&) {
    user::PressKey(add, 'W', kAlt);
    EXPECT_TRUE(add.txtWith.IsWindowFocus());
    user::PressKey(add, 'R', kAlt);
    EXPECT_TRUE(add.txtReplace.IsWindowFocus());
    user::Press(add.cmdCancel);
  });
  add.Show(true);
}

// The first dialog of a run opens centred on the screen, not on the work
// area a desktop panel leaves.
TEST(CorrectionDialog, FirstOpensCentredOnTheScreen) {
  Rig rig;
  // A work area with edges of its own, to tell centring on the screen from centring on what a
  // panel leaves.
  rig.frame.area = {900, 600, 6000, 9000};
  frmCorrectSpell dialog(*rig.check);
  rig.check->SetCorrectionView(&dialog);
  rig.window.SetTextPages({"Teh end."});
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    // Window places are whole pixels.
    EXPECT_NEAR(dialog.Left(), zt::forms::Runtime::ScreenWidthTwips() / 2 - dialog.Width() / 2, 15);
    // The 15 twips allowed are one pixel at 96 to the inch (1440 / 96).
    EXPECT_NEAR(dialog.Top(), zt::forms::Runtime::ScreenHeightTwips() / 2 - dialog.Height() / 2,
                15);
    user::Press(dialog.DoneButton);
  });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmCorrectSpell"});
}

// PlaceOffWord changes left and top in place. Where the dialog covers the word it goes to the side
// that needs the shortest move and has room in the work area. The last two arguments are the
// bottom and then the right edge of that area, here 11520 and 15360.
TEST(CorrectionDialog, MovesOffTheWord) {
  // A dialog of 4000 x 3000 at (3000, 3000) on a work area of 15360 x 11520.
  struct Case {
    TwipsRect word;
    int32_t left, top;
  } cases[] = {
      {{0, 0, 0, 0}, 3000, 3000},                // no rectangle
      {{100, 100, 200, 200}, 3000, 3000},        // not covered
      {{3500, 3500, 4000, 3800}, 3000, 3800},    // below is nearest
      {{6500, 5000, 7500, 5400}, 2500, 3000},    // left of it
      {{3100, 3100, 6900, 5900}, 3000, 5900},    // right 3900 = below 2900: below wins by distance
      {{4000, 5000, 5000, 5500}, 3000, 2000},    // above
      {{3000, 3500, 3300, 3800}, 3300, 3000},    // right of it
  };
  // Third case: below means top 3800, a move of 800; right means left 4000, a move of 1000; left
  // would need -500 and has no room. So below wins. In the fifth case above (top 100) and below
  // (top 5900) are both 2900 away, and below is taken.
  for (const Case& c : cases) {
    int32_t left = 3000, top = 3000;
    PlaceOffWord(left, top, 4000, 3000, c.word.left, c.word.top, c.word.right, c.word.bottom, 0, 0, 11520, 15360);
    EXPECT_EQ(left, c.left) << c.word.left << "," << c.word.top;
    EXPECT_EQ(top, c.top) << c.word.left << "," << c.word.top;
  }
  // Equal distances right and left: right.
  int32_t left = 5000, top = 0;
  // Right is 6500 - 5000 = 1500 and left is 5000 - 3500 = 1500. Below would end at 400 + 1000 =
  // 1400, past the bottom at 1100, and above would start at -800.
  PlaceOffWord(left, top, 2000, 1000, 5500, 200, 6500, 400, 0, 0, 1100, 15360);
  EXPECT_EQ(left, 6500);
  // No side has room: it stays and covers the word.
  left = 0, top = 0;
  // Below would end at 3050 with the bottom at 3010, right at 4050 with the edge at 4010, and the
  // other two sides would start below zero.
  PlaceOffWord(left, top, 4000, 3000, 5, 5, 50, 50, 0, 0, 3010, 4010);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
}

TEST(PrivateDictionary, OpenedAloneAddsDeletesAndReads) {
  Rig rig;
  frmCorrectSpell dialog(*rig.check);
  rig.check->SpellCheckInit();
  // Added in an order that is not sorted. The list must show them sorted without regard to case;
  // by character code "Mid" and "Zeta" would come before "alpha".
  for (const char* w : {"Zeta", "alpha", "Mid"}) rig.check->Engine().AddWord(w);
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    EXPECT_TRUE(dialog.DictionaryOnly());
    EXPECT_EQ(dialog.DictNewWord.Text(), "");
    EXPECT_EQ(Items(dialog.WordList), (std::vector<std::string>{"alpha", "Mid", "Zeta"}));
    EXPECT_FALSE(dialog.DictRemoveButton.Enabled());
    EXPECT_FALSE(dialog.DictAddButton.Enabled());
    // A digit inside makes the word invalid: it is refused with a message and the list stays as it
    // was.
    dialog.DictNewWord.SetText("w0rd");
    user::Press(dialog.DictAddButton);
    EXPECT_EQ(rig.frame.messages.back(), "The word \"w0rd\" is not a valid word.");
    dialog.DictNewWord.SetText("alpha");
    user::Press(dialog.DictAddButton);  // listed twice, as the list does not test
    EXPECT_EQ(dialog.WordList.ListCount(), 4);
    // The list is now alpha, alpha, Mid, Zeta, so 2 and 3 are the last two.
    dialog.WordList.SetSelected(2, true);
    dialog.WordList.SetSelected(3, true);
    EXPECT_TRUE(dialog.DictRemoveButton.Enabled());
    user::Press(dialog.DictReadButton);
    // Each word is put after a space, hence the one in front.
    EXPECT_EQ(rig.speech.said.back(), " Mid Zeta");
    dialog.WordList.SetSelected(0, true);
    // The answer has to be set before the press, as the question is asked and answered within it.
    rig.frame.answer = 2;  // Cancel
    user::Press(dialog.DictRemoveButton);
    EXPECT_EQ(rig.frame.messages.back(), "3 words will be deleted.");
    EXPECT_EQ(dialog.WordList.ListCount(), 4);
    rig.frame.answer = 1;
    // The selection outlived the cancelled question, so entries 0, 2 and 3 go and one "alpha"
    // stays.
    user::Press(dialog.DictRemoveButton);
    EXPECT_EQ(Items(dialog.WordList), std::vector<std::string>{"alpha"});
    EXPECT_FALSE(dialog.DictRemoveButton.Enabled());
    user::Press(dialog.DictDoneButton);
  });
  dialog.EditPrivateDictionary();
  EXPECT_FALSE(dialog.Loaded());
  // Deleting one of the two "alpha" entries takes the word out of the engine, so no user word is
  // left there.
  EXPECT_EQ(rig.check->Engine().UserWords(), std::vector<std::string>{});
}

// Runs Add Correction against a real replacement list in a temporary folder. The rig's check has
// no such list of the test's own, so the fixture builds a second check from the same ports with
// only the corrections port exchanged.
class AddCorrectionTest : public ::testing::Test {
 protected:
  struct Corrections : CorrectionList {
    swaplex::CSwaplexCtrl list;
    std::string path;
    void InitSrCorrect() override {
      int32_t count = 0;
      // Creates the list at the first call only: once it has a file name, later calls leave it and
      // its entries alone.
      if (list.FileName().empty()) list.CreateReplList(path, false, count);
    }
    swaplex::CSwaplexCtrl& srCorrect() override { return list; }
  };
  AddCorrectionTest() {
    corrections.path = zt::testing::MakeTempDir("srp") + "/English Corrections.srp";
    // A copy, so the ports of the rig's own check are not touched.
    SpellingPorts ports = rig.check->Ports();
    ports.corrections = &corrections;
    check = std::make_unique<SpellCheck>(ports, rig.prefs);
    // The second check needs the dictionary folder set for itself; the question about "cat"
    // depends on its words.
    check->SetLexiconFolders({testing::kDictionaries});
  }
  // Fills the boxes, presses OK, and tells what was said.
  std::string Add(const std::string& word, const std::string& with, bool caseSensitive = false) {
    frmCorrectionAdd dialog(*check);
    zt::forms::DialogScript script;
    std::string said;
    bool open = false;
    script.OnModal([&](Form&) {
      // Every dialog is a new one, so the case box starts unticked whatever the call before it
      // chose.
      EXPECT_EQ(dialog.chkCase.Value(), 0);
      dialog.txtReplace.SetText(word);
      dialog.txtWith.SetText(with);
      dialog.chkCase.SetValue(caseSensitive ? 1 : 0);
      // Messages pile up over the calls of a test. Comparing the count keeps an older message from
      // being taken for this one's.
      const std::size_t before = rig.frame.messages.size();
      user::Press(dialog.cmdOK);
      if (rig.frame.messages.size() > before) said = rig.frame.messages.back();
      open = dialog.Loaded();
      // A refused entry leaves the dialog open; it is cancelled here so that Show can return.
      if (open) user::Press(dialog.cmdCancel);
    });
    dialog.Show(true);
    return said + (open ? " [open]" : "");
  }
  // Gives "-" for a word without an entry, which differs from any replacement expected here, the
  // no-break space included.
  std::string Replacement(const std::string& word) {
    auto m = corrections.list.MultiFind(word);
    return m ? m->Replacement : "-";
  }
  // The check holds pointers into the rig and the corrections. Members are destroyed in reverse
  // order, so it has to stay declared after both.
  Rig rig;
  Corrections corrections;
  std::unique_ptr<SpellCheck> check;
};

// The order matters: the second "rn" is refused because the first was saved. "[open]" marks the
// answers after which the dialog stays for another try.
TEST_F(AddCorrectionTest, Cases) {
  EXPECT_EQ(Add("", "x"), "You must specify a word to replace. [open]");
  EXPECT_EQ(Add("two words", "x"), "Spaces are not allowed in the \"Replace\" field. [open]");
  // A space at the end is not trimmed away but refused like one in the middle.
  EXPECT_EQ(Add("tehx ", "x"), "Spaces are not allowed in the \"Replace\" field. [open]");
  EXPECT_EQ(Add("rn", "m"), "A permanent replacement has been saved.");
  EXPECT_EQ(Replacement("rn"), "m");
  EXPECT_EQ(Add("rn", "n"), "There is already a replacement for this word. [open]");
  EXPECT_EQ(Add("qqz", ""), "A permanent replacement has been saved.");
  // An empty replacement is stored as a no-break space.
  EXPECT_EQ(Replacement("qqz"), "\xC2\xA0");
  EXPECT_EQ(Add("vvx", "a b"), "A permanent replacement has been saved.");
  // Spaces inside a replacement are stored as no-break spaces. The literal is split because a hex
  // escape takes in every hex digit that follows, and "b" is one.
  EXPECT_EQ(Replacement("vvx"), "a\xC2\xA0" "b");
  EXPECT_EQ(Add("zzq", "zzq"), "The word and its replacement are identical.");
  rig.frame.answer = 7;  // No: a word of the dictionary stays open
  EXPECT_EQ(Add("cat", "dog"), "The word is in the dictionary. Do you want to permanently replace it? [open]");
  rig.frame.answer = 6;
  EXPECT_EQ(Add("cat", "dog"), "A permanent replacement has been saved.");
}

// The dialog does its counting in steps on the event loop, and the manual clock lets a test drive
// them. The loop uses the clock and the scope uses the loop, so the three have to be declared in
// this order.
class RankedDialogTest : public ::testing::Test {
 protected:
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  zt::testing::ScopedUiLoop ui{&loop};
  Rig rig;
};

TEST_F(RankedDialogTest, TabulatesRecordsActionsAndAppliesThemOnOk) {
  rig.window.SetTextPages({"Teh alot recieve Teh cat", "recieve alot dog recieve", "Teh recieve alot recieve"});
  frmRankSpell dialog(*rig.check);
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    EXPECT_EQ(dialog.lblStatus.Caption(), "Misspellings in your document are being tabulated. Please wait.");
    EXPECT_FALSE(dialog.DoneButton.Enabled());
    EXPECT_TRUE(dialog.cmdCancel.Enabled());
    // Nothing is tabulated until time moves on, so the checks above still see the waiting state
    // with Done disabled.
    for (int i = 0; i < 6; ++i) loop.AdvanceTime(10);
    // The rows count from 1 and the columns from 0: word, count, action, replacement. "recieve"
    // occurs 1 + 2 + 2 = 5 times; "alot" and "Teh" tie at 3, and "alot" comes first.
    ASSERT_EQ(dialog.lvMisspellings.RowCount(), 3);
    EXPECT_EQ(dialog.lvMisspellings.Cell(1, 0), "recieve");
    EXPECT_EQ(dialog.lvMisspellings.Cell(1, 1), "5");
    EXPECT_EQ(dialog.lvMisspellings.Cell(2, 0), "alot");
    EXPECT_EQ(dialog.lvMisspellings.Cell(3, 0), "Teh");
    // Of 13 words only "cat" and "dog" are right: 2 / 13 = 15.38 percent.
    EXPECT_EQ(dialog.lblStatus.Caption(),
              "15.38 percent of the words in this document were spelled correctly. There are 3 different "
              "misspelled words.");
    EXPECT_EQ(dialog.TextOrig.Text(), "recieve");
    EXPECT_EQ(dialog.TextReplace.Text(), "receive");
    EXPECT_FALSE(dialog.cmdApply.Enabled());
    // Only records the action in the row and moves on to the next one; the document is not changed
    // before Done.
    user::Press(dialog.ChangeAllButton);
    EXPECT_EQ(dialog.lvMisspellings.Cell(1, 2), "Change All");
    EXPECT_EQ(dialog.lvMisspellings.Cell(1, 3), "receive");
    EXPECT_EQ(dialog.lvMisspellings.SelectedRow(), 2);
    EXPECT_EQ(rig.frame.LastStatus(), "Change All action specified for recieve");
    // An empty replacement would delete the word throughout, so the dialog asks first. After No
    // the row stays selected and has no action.
    dialog.TextReplace.SetText("");
    rig.frame.answer = 7;  // No: the row keeps no action
    user::Press(dialog.ChangeAllButton);
    EXPECT_EQ(dialog.lvMisspellings.SelectedRow(), 2);
    EXPECT_EQ(rig.frame.LastStatus(), "No action specified for alot");
    rig.frame.answer = 6;
    user::Press(dialog.ChangeAllButton);  // Yes: deleted throughout
    EXPECT_EQ(dialog.lvMisspellings.Cell(2, 2), "Change All");
    EXPECT_EQ(dialog.lvMisspellings.Cell(2, 3), "");
    user::Press(dialog.SkipAllButton);
    EXPECT_EQ(dialog.lvMisspellings.SelectedRow(), 1);  // after the last, the first
    EXPECT_TRUE(dialog.cmdApply.Enabled());
    user::Press(dialog.DoneButton);
  });
  dialog.Show(true);
  EXPECT_FALSE(dialog.Loaded());
  // Deleting "alot" leaves the spaces on both sides of it, hence two in a row. "Teh" stays, as it
  // was only put on the skip-all list.
  EXPECT_EQ(rig.window.PageText(1), "Teh  receive Teh cat");
  EXPECT_EQ(rig.window.PageText(2), "receive  dog receive");
  EXPECT_TRUE(rig.check->IsOnSkipAllList("Teh", 9));
}

TEST_F(RankedDialogTest, NoMisspellingsClosesAndCancelAppliesNothing) {
  rig.window.SetTextPages({"the cat", "a dog"});
  {
    frmRankSpell dialog(*rig.check);
    zt::forms::DialogScript script;
    script.OnModal([&](Form&) {
      for (int i = 0; i < 4; ++i) loop.AdvanceTime(10);
      // With nothing to list, the dialog unloads itself at the end of the tabulation and no button
      // is pressed.
      EXPECT_FALSE(dialog.Loaded());
    });
    dialog.Show(true);
    EXPECT_EQ(rig.frame.LastStatus(), "There are no spelling errors in your document.");
  }
  rig.window.SetTextPages({"teh cat"});
  frmRankSpell dialog(*rig.check);
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    for (int i = 0; i < 3; ++i) loop.AdvanceTime(10);
    // Add, too, is only recorded. After Cancel the word must still be wrong, which the last line
    // tests.
    user::Press(dialog.AddButton);
    user::Press(dialog.cmdCancel);
  });
  dialog.Show(true);
  EXPECT_EQ(rig.frame.LastStatus(), "Cancelled");
  EXPECT_FALSE(rig.check->IsWordCorrect("teh"));
}

// The access keys of the three labels take the keyboard to the box or
// list beside each.
TEST_F(RankedDialogTest, TheLabelsAccessKeysLeadToTheirBoxes) {
  rig.window.SetTextPages({"Teh cat recieve"});
  frmRankSpell dialog(*rig.check);
  zt::forms::DialogScript script;
  script.OnModal([&](Form&) {
    for (int i = 0; i < 3; ++i) loop.AdvanceTime(10);
    ASSERT_GT(dialog.lvMisspellings.RowCount(), 0);
    const struct {
      int key;
      const char* focused;
    } cases[] = {{'W', "frmRankSpell.TextOrig"}, {'T', "frmRankSpell.TextReplace"},
                 {'U', "frmRankSpell.ReplaceList"}};
    for (const auto& c : cases) {
      // The focus goes back to the list before each key, so that a key without effect cannot pass
      // on the focus left by the one before.
      user::Focus(dialog.lvMisspellings);
      user::PressKey(dialog, c.key, 4);  // Alt
      EXPECT_EQ(user::FocusedControl(), c.focused) << static_cast<char>(c.key);
    }
    user::Press(dialog.cmdCancel);
  });
  dialog.Show(true);
}

// A hyphen or a not sign (U+00AC, C2 AC in UTF-8) before a line break joins the two parts, even
// over several breaks. A line break without one ends the word. A hyphen with nothing before it is
// kept as the word itself and joins nothing.
TEST(WordSpelling, FirstWordOfTheSelection) {
  struct Case {
    const char* selection;
    const char* word;
  } cases[] = {{"  exam-\r\nple  more", "example"}, {"two words", "two"}, {"", ""},
               {"line\r\nbreak", "line"},        {"a-\nb", "ab"}, {"-\nb", "-"},      {"x\xC2\xAC\r\n\r\ny", "xy"}};
  for (const Case& c : cases) EXPECT_EQ(frmSpelling::FirstWordOf(c.selection), c.word) << c.selection;
}

TEST(WordSpelling, SaysTheWordItsLettersAndTheWordAndShowsEachLetter) {
  Rig rig;
  frmSpelling dialog(*rig.check);
  dialog.Load();
  EXPECT_EQ(dialog.WordBox.Text(), "");  // no selection: nothing said
  EXPECT_TRUE(rig.speech.said.empty() || rig.speech.said.back() == "<stop>");
  // The quotes round the word are dropped, while the apostrophe inside stays.
  dialog.SpellWord("\"don't\"");
  EXPECT_EQ(dialog.WordBox.Text(), "don't");
  // Each mark's number grows by the length of the text between it and the next, tags left out: "d,
  // " takes 2 to 5, "apostrophe " takes 11 to 22, "t, " takes 22 to 25.
  EXPECT_EQ(rig.speech.said.back(),
            "don't \\Pau=350\\ , \\mrk=2\\ d, \\mrk=5\\ o, \\mrk=8\\ n, \\mrk=11\\ apostrophe \\mrk=22\\ t, "
            "\\mrk=25\\ , \\mrk=27\\  \\Pau=350\\ don't");
  EXPECT_TRUE(dialog.SpellingWordActive());
  dialog.SpellingBookmark(2);
  EXPECT_EQ(dialog.ATX.Text(), "d");
  // A mark moves the display one step on whatever its number, here 0. With the first one that
  // makes seven marks for a word of five letters: steps 1 to 5 show letters, step 6 the whole
  // word, and the seventh changes nothing.
  for (int i = 0; i < 6; ++i) dialog.SpellingBookmark(0);
  EXPECT_EQ(dialog.SpelledLetterIndex(), 6);  // never beyond the word's length + 1
  EXPECT_EQ(dialog.ATX.Text(), "don't");
  dialog.SpellWord("don't");
  // A new word starts again before its first letter.
  EXPECT_EQ(dialog.SpelledLetterIndex(), 0);
  EXPECT_EQ(rig.frame.events, (std::vector<std::string>{"310:don't", "310:don't"}));
  dialog.Unload();
  EXPECT_FALSE(dialog.SpellingWordActive());
}

// "Word Spelling" spells the selected word while it shows, modal, the
// marks going to it; once it has gone they go nowhere, its speech is
// over and the document has the focus back.
TEST(WordSpelling, LivesWhileItShowsAndHandsTheFocusBack) {
  Rig rig;
  rig.window.selectedWord = "cat";
  SpellingDialogs dialogs(*rig.check);
  zt::forms::DialogScript script;
  const int depth = app::ModalDialogDepth();
  script.OnModal([&](Form& form) {
    auto* dialog = dynamic_cast<frmSpelling*>(&form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(app::ModalDialogDepth(), depth + 1);
    EXPECT_EQ(dialog->WordBox.Text(), "cat");
    // Goes through SpellingDialogs, which passes the mark to the dialog now showing.
    dialogs.Bookmark(2);
    EXPECT_EQ(dialog->ATX.Text(), "c");
    EXPECT_NE(rig.speech.said.back(), "<closed>");
  });
  dialogs.ShowWordSpelling();
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmSpelling"});
  EXPECT_EQ(app::ModalDialogDepth(), depth);
  // The speech is closed by the time the call returns, but not while the dialog was up, as tested
  // inside the script.
  EXPECT_EQ(rig.speech.said.back(), "<closed>");
  EXPECT_EQ(rig.window.focused, std::vector<int16_t>{kDoc});
  dialogs.Bookmark(2);  // no dialog: nothing happens
}

}  // namespace
}  // namespace Spelling
