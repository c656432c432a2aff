// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularysearch.h"

#include <gtest/gtest.h>

#include "app/vocabulary/tests/vocabularyfakes.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/runtime.h"

namespace Vocabulary {
namespace {

using namespace testing;

TEST(VocabularyWordScanTest, WordsJoinersAndSkips) {
  struct Case {
    const char* text;
    int32_t start;
    const char* word;
    int32_t after;  // where the scan stops
  } cases[] = {
      {"don't go", 0, "don't", 5},
      {"well-known", 0, "well-known", 10},
      {"rock\u00ACand", 0, "rock\u00ACand", 8},
      {"1-2", 0, "1", 2},
      {"dogs' bone", 0, "dogs", 5},  // the apostrophe is passed, not taken
      {"'tis", 0, "'tis", 4},
      {"3D", 0, "3D", 2},
      {" x", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u32string text = zt::text::Decode(c.text);
    int32_t pos = c.start;
    EXPECT_EQ(ScanWord(text, pos, static_cast<int32_t>(text.size())), c.word);
    EXPECT_EQ(pos, c.after);
  }
  // Skipping passes digits: "3D" after a blank is scanned from its letter.
  const std::u32string text = U"a 3D";
  int32_t pos = 1;
  SkipToLetter(text, pos, 4);
  EXPECT_EQ(pos, 3);
  pos = 3;
  SkipToLetter(text, pos, 4);
  EXPECT_EQ(pos, 4);
}

class TextWindow final : public NullVocabularyDocuments {
 public:
  int16_t ActiveDocTag() override { return doc; }
  std::string CaptionName(int16_t) override { return "Story.rtf"; }
  bool OnTextBox(int16_t) override { return onText; }
  bool IsEditable(int16_t) override { return true; }
  ATX45Lib::TextDocument* TextBox(int16_t) override { return &box; }
  void MarkDirty(int16_t) override { dirty = true; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPage(int16_t) override { return page; }
  void GoToPage(int16_t, int32_t p) override { page = p; }
  int32_t WordCount(int16_t) override { return static_cast<int32_t>(pages[page - 1].size()); }
  PageWord Word(int16_t, int32_t i) override { return pages[page - 1][i - 1]; }
  int32_t SelectStart(int16_t) override { return start; }
  int32_t SelectLength(int16_t) override { return length; }
  void SetSelection(int16_t, int32_t s, int32_t l) override { start = s, length = l; }
  void SelectImageWords(int16_t, int32_t s, int32_t l) override { start = s, length = l; }
  int32_t YScroll(int16_t) override { return scroll; }
  void SetYScroll(int16_t, int32_t y) override { scroll = y; }

  int16_t doc = 1;
  bool onText = true, dirty = false;
  ATX45Lib::TextDocument box;
  std::vector<std::vector<PageWord>> pages;
  int32_t page = 1, start = 1, length = 0, scroll = 0;
};

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::SetReporter([](bool, std::string_view) {});
    const std::string user = zt::testing::MakeTempDir("user");
    FORESELLibCtl::Predictor p;
    p.CreateList("w");
    p.AddListEntry("w", "dogs", "more than one dog", "dog\npuppies\n", 0);
    p.AddListEntry("w", "dog", "a pet", "", 0);
    p.AddListEntry("w", "their", "of them", "there\n", 0);
    p.AddListEntry("w", "example", "", "", 0);
    ASSERT_NE(p.SaveList("w", user + "/Words.zwl"), 0);
    store.values = {{"VocabularyListCount", "1"}, {"VocabularyList1", user + "/Words.zwl 2"}};
    lists.VLLoadLists(false);
    dialog = std::make_unique<frmVocabularySearch>(lists);
  }
  void TearDown() override { zt::SetReporter(nullptr); }
  std::string Selected() { return docs.box.SelText(); }
  MemoryRegistry store;
  RealEngine engine;
  RecordingFrame frame;
  TextWindow docs;
  NullListMenus menus;
  VocabularyLists lists{VocabularyPorts{&store, &engine, &menus, &frame, &docs}};
  std::unique_ptr<frmVocabularySearch> dialog;
};

TEST_F(SearchTest, FindNextFromListWalksTheTextAndStopsAtTheEnd) {
  docs.box.SetText("It is the dogs' bone, their dog.");
  docs.box.SetSelStart(0);
  ASSERT_TRUE(dialog->PrepareSearch("vlsearch_Words"));  // nothing selected: the first find runs
  EXPECT_EQ(dialog->Caption(), "Words");
  EXPECT_EQ(frame.usage.back(), "335 Words, file: Story.rtf");
  EXPECT_EQ(Selected(), "dogs");
  ASSERT_EQ(dialog->Items().size(), 3u);
  EXPECT_EQ(dialog->Items()[1].word, "dog");
  EXPECT_EQ(dialog->Items()[1].definition, "a pet");
  EXPECT_EQ(dialog->Items()[2].definition, "");
  EXPECT_EQ(dialog->FindNextWordButton().Caption(), "&Find Next \"dogs\"");
  dialog->cmdFindNextFromListClick();
  EXPECT_EQ(Selected(), "their");
  dialog->cmdFindNextFromListClick();
  EXPECT_EQ(Selected(), "dog");
  dialog->cmdFindNextFromListClick();
  EXPECT_EQ(dialog->StatusText(), "Hit end of document.");
  EXPECT_EQ(Selected(), "dog");  // the selection before the command
}

TEST_F(SearchTest, SelectionIsTrimmedAndCheckedAgainstTheList) {
  docs.box.SetText("See (their), and Their theirs.");
  docs.box.SetSelStart(4);
  docs.box.SetSelLength(8);
  ASSERT_TRUE(dialog->PrepareSearch("VLSearch_Words"));
  EXPECT_EQ(Selected(), "their");
  EXPECT_EQ(dialog->FindNextWordButton().Caption(), "&Find Next \"their\"");
  // Whole words without regard to case: "Their" is found, "theirs" is not.
  dialog->cmdFindNextWordClick();
  EXPECT_EQ(docs.box.SelStart(), 17);
  dialog->cmdFindNextWordClick();
  EXPECT_EQ(dialog->StatusText(), "Hit end of document.");
  EXPECT_EQ(docs.box.SelStart(), 17);

  docs.box.SetSelStart(0);
  docs.box.SetSelLength(3);
  ASSERT_TRUE(dialog->PrepareSearch("VLSearch_Words"));
  EXPECT_EQ(dialog->StatusText(), "\"See\" not in Words.");
  EXPECT_FALSE(dialog->FindNextWordButton().Enabled());
  EXPECT_FALSE(dialog->InsertButton().Enabled());
}

TEST_F(SearchTest, ReplacePutsTheChosenWordInPlace) {
  docs.box.SetText("The dogs ran.");
  docs.box.SetSelStart(4);
  docs.box.SetSelLength(4);
  ASSERT_TRUE(dialog->PrepareSearch("VLSearch_Words"));
  dialog->cmdInsertClick();  // the same word: nothing changes, nothing is logged
  EXPECT_FALSE(docs.dirty);
  EXPECT_EQ(frame.usage.size(), 1u);
  dialog->entryListClick(2);
  dialog->cmdInsertClick();
  EXPECT_EQ(docs.box.Text(), "The puppies ran.");
  EXPECT_TRUE(docs.dirty);
  EXPECT_EQ(frame.usage.back(), "336 Words, replace dogs with puppies");
}

TEST_F(SearchTest, ImagePagesJoinHyphensAndComeBackAtTheEnd) {
  docs.onText = false;
  docs.pages = {{{"An", 1}, {"exam-", 2}, {"ple", 3}, {"dogs", -1}}, {{"(dog),", 1}}};
  docs.start = 1, docs.length = 0, docs.scroll = 300;
  ASSERT_TRUE(dialog->PrepareSearch("VLSearch_Words"));
  EXPECT_EQ(docs.start, 2);
  EXPECT_EQ(docs.length, 2);
  EXPECT_EQ(dialog->Items()[0].word, "example");
  dialog->cmdFindNextFromListClick();  // the note's word is passed over
  EXPECT_EQ(docs.page, 2);
  EXPECT_EQ(dialog->Items()[0].word, "dog");
  dialog->cmdFindNextFromListClick();
  EXPECT_EQ(dialog->StatusText(), "Hit end of document.");
  EXPECT_EQ(docs.page, 2);
  EXPECT_EQ(docs.start, 1);
  EXPECT_FALSE(dialog->FindNextFromListButton().Enabled());
}

TEST_F(SearchTest, WordChoiceHandsBackTheChosenWord) {
  EXPECT_FALSE(dialog->PrepareWordChoice("", "Words"));
  ASSERT_TRUE(dialog->PrepareWordChoice("their", "Words"));
  EXPECT_FALSE(dialog->FindNextFromListButton().Visible());
  EXPECT_EQ(dialog->InsertButton().Caption(), "&Insert \"their\"");
  dialog->entryListClick(1);
  EXPECT_EQ(dialog->InsertButton().Caption(), "&Insert \"there\"");
  EXPECT_EQ(frame.messages.size(), 0u);
  dialog->cmdInsertClick();
  EXPECT_EQ(dialog->chosenWord(), "there");
}

}  // namespace
}  // namespace Vocabulary
