// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularywizard.h"

#include <gtest/gtest.h>

#include "app/vocabulary/dialoglayout.h"
#include "app/vocabulary/tests/vocabularyfakes.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"

namespace Vocabulary {
namespace {

using namespace testing;

// The words come back sorted, with one entry for spellings that differ in capitals: "The" and
// "the" give "the". The one-letter word "a" is dropped, while an inner hyphen or apostrophe stays
// part of its word.
TEST(VocabularyWizardWordsTest, SortedWithoutDuplicatesLowerCaseWins) {
  std::vector<std::string> words;
  CollectWords(U"The cat and the Cat sat; a cat-flap, don't.", words);
  const std::vector<std::string> want = {"and", "cat", "cat-flap", "don't", "sat", "the"};
  EXPECT_EQ(words, want);
  std::vector<std::string> kept;
  CollectWords(U"the The", kept);
  EXPECT_EQ(kept, std::vector<std::string>{"the"});
  // Only the ranges asked for are taken.
  std::vector<std::string> some;
  // Offsets count from 0, so "green" starts at 4, after "red" and a space; the other two words
  // fail the test and are left out.
  CollectWords(U"red green blue", some, [](int32_t start, int32_t) { return start == 4; });
  EXPECT_EQ(some, std::vector<std::string>{"green"});
}

// Document 2 is active and is the one with a text box; another tag, such as 3, counts as image
// pages, whose words come from pages instead of box.
class WizardDocuments final : public NullVocabularyDocuments {
 public:
  int16_t ActiveDocTag() override { return 2; }
  bool OnTextBox(int16_t doc) override { return doc == 2; }
  ATX45Lib::TextDocument* TextBox(int16_t) override { return &box; }
  std::vector<OpenDocument> OpenDocuments() override { return open; }
  std::vector<std::string> RecognisedPageTexts(int16_t) override { return pages; }
  int DocumentWordsBlocked() override { return blocked; }
  int blocked = 0;
  ATX45Lib::TextDocument box;
  std::vector<OpenDocument> open;
  std::vector<std::string> pages;
};

class SpellingFrame final : public NullVocabularyFrame {
 public:
  // "teh" is the single misspelling, so a test can tell words removed for spelling from words
  // removed as common.
  bool IsWordCorrect(const std::string& word) override { return word != "teh"; }
  ListFolders Folders() override { return folders; }
  ListFolders folders;
};

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::SetReporter([](bool, std::string_view) {});
    frame.folders.commonFiles = zt::testing::MakeTempDir("common");
    // This puts "the" and "and" in the common word file that the removal test relies on.
    WriteList(frame.folders.commonFiles + "/en100.zwl", {{"the", ""}, {"and", ""}});
    // The list has to be in the engine under the name Open passes to Prepare, as Finish is checked
    // by looking for words in it.
    engine.engine.CreateList("New Vocabulary List");
    docs.box.SetText("The cat and the dog sat on teh mat.");
    docs.open = {{2, "Story.rtf"}};
  }
  void TearDown() override { zt::SetReporter(nullptr); }
  // Set docs before calling this: the tests change the documents and then open a fresh wizard to
  // see the effect. A second call replaces the earlier wizard.
  void Open() {
    wizard = std::make_unique<frmVocabularyWizard>(lists);
    wizard->Prepare("New Vocabulary List", "New Vocabulary List", VocabularyListInfo{});
    wizard->Load();
  }
  MemoryRegistry store;
  RealEngine engine;
  SpellingFrame frame;
  WizardDocuments docs;
  NullListMenus menus;
  // Members are built in the order declared, so lists must follow the objects whose addresses it
  // takes. The wizard is built from lists and stands after it, so that it is destroyed first.
  VocabularyLists lists{VocabularyPorts{&store, &engine, &menus, &frame, &docs, &frame, &frame, &frame, &frame, &frame, &docs}};
  std::unique_ptr<frmVocabularyWizard> wizard;
};

TEST_F(WizardTest, FirstPageOffersTheDocumentOrSaysWhyNot) {
  Open();
  EXPECT_EQ(wizard->CreateFromDocumentCaption(), "Create Vocabulary List from \"Story.rtf\"");
  // Next stays off until a way of creating the list is chosen.
  EXPECT_FALSE(wizard->NextEnabled());
  EXPECT_EQ(wizard->AdviceText(), "");
  struct Case {
    int blocked;
    bool noDocuments;
    const char* reason;
  } cases[] = {
      {0, true, "To create a list from an existing document, close the vocabulary list dialogs and open a document."},
      {1, false, "You must wait for scanning to finish before you can create a list from an existing document."},
      {3, false, "You must exit the Zone Editor before you can create a list from an existing document."},
  };
  // A reason appears either because no document is open or because blocked is not 0, so each case
  // sets both.
  for (const Case& c : cases) {
    docs.blocked = c.blocked;
    docs.open = c.noDocuments ? std::vector<VocabularyDocuments::OpenDocument>{}
                              : std::vector<VocabularyDocuments::OpenDocument>{{2, "Story.rtf"}};
    Open();
    EXPECT_EQ(wizard->AdviceText(), c.reason);
  }
  // With two documents open the caption can't name one, so it stops after "from". The last case
  // left blocked at 3, hence the reset.
  docs.open = {{1, "Scan.znd"}, {2, "Story.rtf"}};
  docs.blocked = 0;
  Open();
  EXPECT_EQ(wizard->CreateFromDocumentCaption(), "Create Vocabulary List from");
}

TEST_F(WizardTest, StatusBarLiesAlongTheBottomAtEverySize) {
  Open();
  // The helper returns the sizes and places that went wrong, so comparing with "" prints them when
  // the test fails. The sizes include one larger and one smaller than the first.
  EXPECT_EQ(StatusBarOffTheBottom(*wizard, "StatusBar1", {{7215, 8220}, {9000, 9600}, {6400, 7400}}), "");
}

TEST_F(WizardTest, DocumentWordsThenCommonAndMisspelledWordsSetAside) {
  Open();
  wizard->ChooseCreateHow(1);
  EXPECT_TRUE(wizard->NextEnabled());
  wizard->cmdNextClick();
  ASSERT_EQ(wizard->WizardStep(), 3);
  EXPECT_EQ(wizard->FoundWordsText(), "All words from \"Story.rtf\".");
  // The sentence has nine words, but "The" and "the" share an entry, which leaves eight.
  const std::vector<std::string> all = {"and", "cat", "dog", "mat", "on", "sat", "teh", "the"};
  EXPECT_EQ(wizard->Words(), all);
  EXPECT_EQ(wizard->WordCountText(), "8 words.");

  // "and" and "the" go because they are in en100.zwl, "teh" because it is misspelled: 8 - 3 = 5
  // words stay.
  wizard->SetRemoveOptions(true, true, 0);
  wizard->cmdPowerRemoveClick();
  const std::vector<std::string> kept = {"cat", "dog", "mat", "on", "sat"};
  EXPECT_EQ(wizard->Words(), kept);
  EXPECT_EQ(wizard->RemovedWords().size(), 3u);

  // ">>" and "<<" move the selected words.
  wizard->wordsListBox().SetSelected(0, true);
  // Row 0 is "cat". Once it has moved out, "dog" takes row 0 and is selected, so repeated clicks
  // can work down the list.
  wizard->cmdRmWordClick();
  EXPECT_EQ(wizard->Words().front(), "dog");
  EXPECT_TRUE(wizard->wordsListBox().Selected(0));
  // The row is found by its text, and the others are deselected, so that "cat" alone moves back
  // whatever the order of the removed words.
  for (int i = 0; i < wizard->removedWordsListBox().ListCount(); ++i) {
    wizard->removedWordsListBox().SetSelected(i, wizard->removedWordsListBox().List(i) == "cat");
  }
  wizard->cmdAddWordClick();
  // The returned word goes back to its sorted place at the front, not to the end.
  EXPECT_EQ(wizard->Words(), kept);

  wizard->Finish("/somewhere/Words.zwl");
  EXPECT_EQ(wizard->ListPath(), "/somewhere/Words.zwl");
  // A kept word has reached the engine's list and a removed one has not.
  EXPECT_EQ(engine.engine.IsInList("New Vocabulary List", "sat"), 1);
  EXPECT_EQ(engine.engine.IsInList("New Vocabulary List", "the"), 0);
  wizard->Unload();
  EXPECT_EQ(engine.engine.IsListLoaded("tmp/en100.zwl"), 0);
}

TEST_F(WizardTest, ImagePagesGiveTheirRecognisedWords) {
  docs.open = {{3, "Scan.znd"}};
  docs.pages = {"Dinosaurs lived long ago.", "Fossils of dinosaurs"};
  Open();
  wizard->ChooseCreateHow(1);
  wizard->cmdNextClick();
  std::vector<std::string> got = wizard->Words();
  // The two pages hold seven words, and "Dinosaurs" and "dinosaurs" merge across them, leaving
  // six. Sorted, "ago" comes first and "dinosaurs" second.
  EXPECT_EQ(got.size(), 6u);
  EXPECT_EQ(got[1], "dinosaurs");  // the lower-case spelling wins
}

}  // namespace
}  // namespace Vocabulary

namespace Vocabulary {
namespace {

TEST(VocabularyDialogLayoutTest, GrowthMovesAndWidensByRule) {
  zt::forms::Runtime::Start();
  zt::forms::Form form("f");
  form.Resize(6000, 4000);
  auto& right = form.Add<zt::forms::ListBox>("a");
  right.Move(3000, 600, 2000, 1000);
  auto& bottom = form.Add<zt::forms::ListBox>("b");
  bottom.Move(1200, 3000, 600, 300);
  DialogLayout layout;
  // The form will grow by 1000 across and 500 down. Half the width goes to moving this box, 3000 +
  // 500 = 3500, and half to widening it, 2000 + 500 = 2500; its height takes the full 500.
  layout.Add(right, kMoveRightHalf | kGrowWidthHalf | kGrowHeight);
  // The left edge keeps its share of the width, 1200 * 7000 / 6000 = 1400, while the top moves
  // down by the full 500 to 3500.
  layout.Add(bottom, kMoveProportional | kMoveDown);
  // Places are whole pixels (15 twips).
  layout.Capture(form);
  form.Resize(7000, 4500);
  layout.Apply(form);
  EXPECT_NEAR(right.Left(), 3500, 15);
  EXPECT_NEAR(right.Width(), 2500, 15);
  EXPECT_NEAR(right.Height(), 1500, 15);
  EXPECT_NEAR(bottom.Left(), 1400, 15);
  EXPECT_NEAR(bottom.Top(), 3500, 15);
  form.Resize(5000, 4500);  // below the captured width: nothing moves
  layout.Apply(form);
  // The box keeps the place from the last Apply; it doesn't go back to the captured 3000.
  EXPECT_NEAR(right.Left(), 3500, 15);
  EXPECT_FALSE(layout.Enlarged(form));
}

}  // namespace
}  // namespace Vocabulary
