// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularylistedit.h"

#include <gtest/gtest.h>

#include "app/vocabulary/tests/vocabularyfakes.h"
#include "app/vocabulary/vocabularylists.h"
#include "platform/core/errors.h"
#include "platform/forms/buttons.h"
#include "platform/forms/listview.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"

namespace Vocabulary {
namespace {

using namespace testing;

// Tests of the list editor on an engine list "l" of two entries, one with a definition and related
// words and one bare, opened under the caption "Fruit". The tests call the dialog's handlers
// directly, then look both at its controls and at the engine, since an edit is written straight
// into the engine's list.
class ListEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    // The reporter is silenced for the length of a test; TearDown must take it off again or it
    // would outlive this test.
    zt::SetReporter([](bool, std::string_view) {});
    engine.engine.CreateList("l");
    engine.engine.AddListEntry("l", "apple", "a fruit", "pear\nplum\n", 0);
    engine.engine.AddListEntry("l", "cherry", "", "", 0);
    dialog = std::make_unique<frmVocabularyListEdit>(lists);
    options.predict = true;
    options.clr = 12;
    dialog->Prepare("l", "Fruit", options, false, {});
  }
  void TearDown() override { zt::SetReporter(nullptr); }
  // The engine holds the place of the walk: NextRelatedWord takes no list or word, so another
  // FirstRelatedWord in between would derail it. An empty word ends the walk.
  std::string Related(const std::string& word) {
    std::string out;
    for (auto r = engine.engine.FirstRelatedWord("l", word); !r.empty(); r = engine.engine.NextRelatedWord()) {
      out += r + " ";
    }
    return out;
  }
  MemoryRegistry store;
  RealEngine engine;
  RecordingFrame frame;
  NullListMenus menus;
  NullVocabularyDocuments docs;
  // The ports are plain pointers to the fakes declared above, so these must stay declared before
  // the lists, and the dialog after them, for members are destroyed in reverse order.
  VocabularyLists lists{VocabularyPorts{&store, &engine, &menus, &frame, &docs, &frame, &frame, &frame, &frame, &frame, &docs}};
  VocabularyListInfo options;
  std::unique_ptr<frmVocabularyListEdit> dialog;
};

TEST_F(ListEditTest, OpensWithTheEntriesCountAndAYellowSwatch) {
  EXPECT_EQ(dialog->Caption(), "Fruit");
  EXPECT_EQ(dialog->entry().ListCount(), 2);
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "2 words.");
  EXPECT_EQ(dialog->Options().clr, 14);  // 12 is none of the six
  EXPECT_TRUE(dialog->optColor(0).Value());
  EXPECT_EQ(dialog->predictCheck().Value(), 1);
  EXPECT_EQ(dialog->cmdNew().Caption(), "Add");
  EXPECT_FALSE(dialog->cmdNew().Enabled());
  EXPECT_FALSE(dialog->cmdDelete().Enabled());
  // Entries count from 1 and related word boxes from 0: entry 1 is "apple", box 1 its second word.
  dialog->entryClick(1);
  EXPECT_EQ(dialog->definitionTextBox().Text(), "a fruit");
  EXPECT_EQ(dialog->relatedWordBox(1).Text(), "plum");
  EXPECT_EQ(dialog->cmdNew().Caption(), "Replace");
}

TEST_F(ListEditTest, TypingFindsTheEntryAndReplaceStoresTheNewSpelling) {
  // The lookup ignores the outer blanks and the case, yet the capital still counts as a new
  // spelling, which is why Replace is enabled.
  dialog->wordTextBox().SetText(" Apple ");
  EXPECT_EQ(dialog->definitionTextBox().Text(), "a fruit");
  EXPECT_EQ(dialog->cmdNew().Caption(), "Replace");
  EXPECT_TRUE(dialog->cmdNew().Enabled());
  // Boxes may be left with gaps: box 0 is emptied and box 5 filled, so "pear" goes, "plum" stays
  // and the trimmed "quince" follows it.
  dialog->relatedWordBox(0).SetText("");
  dialog->relatedWordBox(5).SetText(" quince ");
  dialog->cmdNewClick();
  EXPECT_TRUE(dialog->VLlistChanged);
  EXPECT_EQ(dialog->entry().ItemText(1), "Apple");
  EXPECT_EQ(Related("apple"), "plum quince ");
  dialog->wordTextBox().SetText("Apple");
  EXPECT_FALSE(dialog->cmdNew().Enabled());  // the same spelling: nothing to replace

  // A word between two entries is added in its place; the shown fields go with it.
  dialog->wordTextBox().SetText("banana");
  EXPECT_EQ(dialog->cmdNew().Caption(), "Add");
  EXPECT_TRUE(dialog->cmdNew().Enabled());
  EXPECT_EQ(dialog->definitionTextBox().Text(), "a fruit");
  dialog->cmdNewClick();
  EXPECT_EQ(dialog->entry().ItemText(2), "banana");
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "3 words.");
  std::string definition;
  EXPECT_NE(engine.engine.ListHelpText("l", "banana", definition), 0);
  EXPECT_EQ(definition, "a fruit");
}

TEST_F(ListEditTest, DeleteAndTheWaysOut) {
  dialog->entryClick(2);
  dialog->cmdDeleteClick();
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "1 word.");
  EXPECT_EQ(engine.engine.IsInList("l", "cherry"), 0);
  // No click comes between the two deletes: after "cherry" goes, the dialog must have moved on to
  // "apple" by itself.
  dialog->cmdDeleteClick();
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "0 words.");
  EXPECT_TRUE(dialog->VLlistChanged);

  // The close box after changes asks: Cancel stays, No drops, Yes keeps.
  struct Case {
    int answer;
    bool cancelled, accepted;
  } cases[] = {{2, true, false}, {7, false, false}, {6, false, true}};
  for (const Case& c : cases) {
    frame.answers = {c.answer};
    bool cancel = false;
    dialog->OnQueryUnload(cancel, 0);
    EXPECT_EQ(cancel, c.cancelled) << c.answer;
    EXPECT_EQ(dialog->Accepted(), c.accepted) << c.answer;
  }
  EXPECT_EQ(frame.messages.back(), "You have made changes to \"Fruit\". Do you want to save your changes?");

  // OK with a typed entry adds it first; one the engine refuses keeps the dialog open.
  dialog->Prepare("l", "Fruit", options, true, {100, 200, 7500, 8500});
  dialog->wordTextBox().SetText(std::string(120, 'x'));
  dialog->cmdSaveClick();
  EXPECT_FALSE(dialog->Accepted());
  EXPECT_EQ(frame.messages.back(), "\"" + std::string(120, 'x') + "\" cannot be added to the list.");
  dialog->cmdPreviousClick();
  EXPECT_TRUE(dialog->wizardPreviousHit);
  EXPECT_FALSE(dialog->VLlistChanged);
}

}  // namespace
}  // namespace Vocabulary
