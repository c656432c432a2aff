// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularysearch.h"

#include <gtest/gtest.h>

#include "app/core/usersettings.h"
#include "app/vocabulary/tests/vocabularyfakes.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/runtime.h"

namespace Vocabulary {
namespace {

using namespace testing;

// Checks how the search cuts words out of a text. ScanWord returns the word at the position and
// moves the position to where it stopped; an apostrophe, a hyphen or the sign U+00AC between
// letters belongs to the word. In "1-2" the hyphen does not join the digits, so the word is "1",
// while the scan has already passed to 2. At a blank nothing is taken and the position stays.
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
    // Positions count characters and not bytes: U+00AC takes two bytes in UTF-8 but one place
    // here, so "rock", the sign and "and" end at 8.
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
  // Standing on a letter, the skip leaves it and looks for a later one: from "D" at 3 it runs to
  // the end at 4, so a search does not stop at the same word again.
  SkipToLetter(text, pos, 4);
  EXPECT_EQ(pos, 4);
}

// One fake for both kinds of document window: with onText set the search works on the text box,
// otherwise on pages of recognised words.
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
  // Pages and words count from 1, the vectors from 0. There is no range check, so a test must fill
  // pages before it turns onText off.
  int32_t WordCount(int16_t) override { return static_cast<int32_t>(pages[page - 1].size()); }
  PageWord Word(int16_t, int32_t i) override { return pages[page - 1][i - 1]; }
  int32_t SelectStart(int16_t) override { return start; }
  int32_t SelectLength(int16_t) override { return length; }
  void SetSelection(int16_t, int32_t s, int32_t l) override { start = s, length = l; }
  // Both ways of selecting end in the same two fields, so a test reads the result there whichever
  // was used.
  void SelectImageWords(int16_t, int32_t s, int32_t l) override { start = s, length = l; }
  int32_t YScroll(int16_t) override { return scroll; }
  void SetYScroll(int16_t, int32_t y) override { scroll = y; }

  int16_t doc = 1;
  bool onText = true, dirty = false;
  ATX45Lib::TextDocument box;
  std::vector<std::vector<PageWord>> pages;
  int32_t page = 1, start = 1, length = 0, scroll = 0;
};

// Tests of the search dialog on one small list. "dogs" names "dog" and "puppies" as related words,
// of which "dog" has its own entry and "puppies" none; "their" leads to "there".
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::SetReporter([](bool, std::string_view) {});
    // The list is saved by an engine of its own and then loaded through the registry. It is "w"
    // while being made, but the lists call it "Words" after its file.
    const std::string user = zt::testing::MakeTempDir("user");
    FORESELLibCtl::Predictor p;
    p.CreateList("w");
    p.AddListEntry("w", "dogs", "more than one dog", "dog\npuppies\n", 0);
    p.AddListEntry("w", "dog", "a pet", "", 0);
    p.AddListEntry("w", "their", "of them", "there\n", 0);
    p.AddListEntry("w", "example", "", "", 0);
    // SaveList returns 0 on failure. Stopping here keeps a missing file from showing up as a
    // puzzling error in a search.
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
  VocabularyLists lists{VocabularyPorts{&store, &engine, &menus, &frame, &docs, &frame, &frame, &frame, &frame, &frame, &docs}};
  std::unique_ptr<frmVocabularySearch> dialog;
};

TEST_F(SearchTest, FindNextFromListWalksTheTextAndStopsAtTheEnd) {
  docs.box.SetText("It is the dogs' bone, their dog.");
  docs.box.SetSelStart(0);
  // The command's prefix is accepted in either case; the other tests write it "VLSearch_".
  ASSERT_TRUE(dialog->PrepareSearch("vlsearch_Words"));  // nothing selected: the first find runs
  EXPECT_EQ(dialog->Caption(), "Words");
  EXPECT_EQ(frame.usage.back(), "335 Words, file: Story.rtf");
  // The word is found without its apostrophe, since a closing apostrophe is passed over by the
  // scan.
  EXPECT_EQ(Selected(), "dogs");
  // The items are the found word and then its related words: "dogs", "dog", "puppies". A related
  // word shows the definition of its own entry, or nothing if it has none.
  ASSERT_EQ(dialog->Items().size(), 3u);
  EXPECT_EQ(dialog->Items()[1].word, "dog");
  EXPECT_EQ(dialog->Items()[1].definition, "a pet");
  EXPECT_EQ(dialog->Items()[2].definition, "");
  EXPECT_EQ(dialog->FindNextWordButton().Caption(), "&Find Next \"dogs\"");
  dialog->cmdFindNextFromListClick();
  // Finds follow the order of the text, not of the list: "bone" is skipped as it is not listed.
  EXPECT_EQ(Selected(), "their");
  dialog->cmdFindNextFromListClick();
  EXPECT_EQ(Selected(), "dog");
  dialog->cmdFindNextFromListClick();
  EXPECT_EQ(dialog->StatusText(), "Hit end of document.");
  EXPECT_EQ(Selected(), "dog");  // the selection before the command
}

// The status line ("Hit end of document.", a word not in the list) is
// read where the student sees it: along the bottom edge, at any size.
TEST_F(SearchTest, StatusLineLiesAlongTheBottomAtEverySize) {
  docs.box.SetText("dogs");
  ASSERT_TRUE(dialog->PrepareSearch("VLSearch_Words"));
  EXPECT_EQ(StatusBarOffTheBottom(*dialog, "StatusBar", {{7425, 3570}, {9900, 4800}, {6000, 2800}}), "");
}

TEST_F(SearchTest, SelectionIsTrimmedAndCheckedAgainstTheList) {
  docs.box.SetText("See (their), and Their theirs.");
  // Characters 4 to 11 are "(their),"; the bracket and the comma are trimmed off before the word
  // is looked up.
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
  // A find that comes to nothing leaves the selection at the last hit, "Their" at 17.
  EXPECT_EQ(docs.box.SelStart(), 17);

  docs.box.SetSelStart(0);
  docs.box.SetSelLength(3);
  // The same dialog is prepared a second time, so the word and the buttons of the first search
  // must not linger.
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
  // The items count from 0, the found word first: 2 is "puppies".
  dialog->entryListClick(2);
  dialog->cmdInsertClick();
  EXPECT_EQ(docs.box.Text(), "The puppies ran.");
  EXPECT_TRUE(docs.dirty);
  EXPECT_EQ(frame.usage.back(), "336 Words, replace dogs with puppies");
}

TEST_F(SearchTest, ImagePagesJoinHyphensAndComeBackAtTheEnd) {
  docs.onText = false;
  // "exam-" and "ple" are words 2 and 3 and join to "example", hence a selection of two words from
  // 2. The brackets and comma around "dog" on page 2 are ignored. With length 0 nothing is
  // selected, so preparing already makes the first find.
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
  // The failed find returns to the page and word where it began, here "(dog)," as word 1 of page
  // 2.
  EXPECT_EQ(docs.page, 2);
  EXPECT_EQ(docs.start, 1);
  EXPECT_FALSE(dialog->FindNextFromListButton().Enabled());
}

TEST_F(SearchTest, WordChoiceHandsBackTheChosenWord) {
  // Without a word there is nothing to choose from, and the dialog must not be shown.
  EXPECT_FALSE(dialog->PrepareWordChoice("", "Words"));
  ASSERT_TRUE(dialog->PrepareWordChoice("their", "Words"));
  // In this mode the word comes from the caller and not from a document, so there is no text to
  // search on through.
  EXPECT_FALSE(dialog->FindNextFromListButton().Visible());
  EXPECT_EQ(dialog->InsertButton().Caption(), "&Insert \"their\"");
  dialog->entryListClick(1);
  EXPECT_EQ(dialog->InsertButton().Caption(), "&Insert \"there\"");
  EXPECT_EQ(frame.messages.size(), 0u);
  dialog->cmdInsertClick();
  // Insert leaves the choice here for the caller to fetch.
  EXPECT_EQ(dialog->chosenWord(), "there");
}

// The word, its spelling by the voice with a mark before each letter, the
// word again unless the definition begins by saying it, mark 222, and the
// definition with a mark before each word.
TEST_F(SearchTest, HelpIsSpokenWithMarksInTheVoicesSpelling) {
  // These entries go into the loaded list in memory; the file is not touched.
  FORESELLibCtl::Predictor& p = lists.Engine();
  p.AddListEntry("Words", "it's", "it is", "", 0);
  p.AddListEntry("Words", "cow", "cow: a farm animal", "", 0);
  struct Case {
    const char* word;
    bool dectalk;
    // A mark's number is a place in the text. Spelling starts at 2 and each letter takes 3 places
    // with its comma and blank: 2, 5, 8. "apostrophe" has ten letters and a blank but no comma, so
    // the next mark is 8 + 11 = 19. In the definition the number is where the word starts, counted
    // from 0: in "a pet", "pet" is at 2. The last mark is the length plus 1, here 6.
    const char* spoken;
  } cases[] = {
      {"dog", false,
       "dog, \\mrk=2\\ d, \\mrk=5\\ o, \\mrk=8\\ g, \\mrk=11\\  dog. \\mrk=222\\ a \\mrk=2\\ pet "
       "\\mrk=6\\ "},
      {"dog", true,
       "dog. \\mrk=2\\ d, \\mrk=5\\ o, \\mrk=8\\ g, \\mrk=11\\  dog. \\mrk=222\\ a \\mrk=2\\ pet "
       "\\mrk=6\\ "},
      {"it's", false,
       "it's, \\mrk=2\\ i, \\mrk=5\\ t, \\mrk=8\\ apostrophe \\mrk=19\\ s, \\mrk=22\\  it's. "
       "\\mrk=222\\ it "
       "\\mrk=3\\ is \\mrk=6\\ "},
      // The definition says the word first: it is not said again.
      {"cow", false,
       "cow, \\mrk=2\\ c, \\mrk=5\\ o, \\mrk=8\\ w, \\mrk=222\\ cow: \\mrk=5\\ a \\mrk=7\\ farm "
       "\\mrk=12\\ "
       "animal \\mrk=19\\ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    frame.dectalk = c.dectalk;
    frame.spoken.clear();
    ASSERT_TRUE(dialog->PrepareWordChoice(c.word, "Words"));
    dialog->entryListClick(0);
    ASSERT_EQ(frame.spoken.size(), 1u);
    EXPECT_EQ(frame.spoken[0], c.spoken);
    EXPECT_TRUE(dialog->FollowsSpeech());
    dialog->stopSpeaking();
    EXPECT_FALSE(dialog->FollowsSpeech());
  }
}

// The marks colour the spelled letter in the entry list, then each word of
// the definition as it is spoken; the final mark ends the help.
TEST_F(SearchTest, TheSpokenLetterAndWordAreColoured) {
  ASSERT_TRUE(dialog->PrepareWordChoice("dogs", "Words"));  // "dogs", "dog", "puppies"
  dialog->entryListClick(1);
  ASSERT_EQ(frame.spoken.size(), 1u);
  ATX45Lib::ATX45& entries = dialog->entryList();
  ATX45Lib::ATX45& help = dialog->wordHelp();
  const int32_t word = ATX45Lib::ColourOfNumber(app::Settings.WordColorNumber);
  const int32_t section = ATX45Lib::ColourOfNumber(app::Settings.SectionColorNumber);
  const int32_t normal = ATX45Lib::ColourOfNumber(app::Settings.BackgroundColorNumber);
  // The box tells the colour of its selection, so one character is selected and the old selection
  // put back. Without that, the later check that "dog" is still selected would fail.
  auto colourAt = [](ATX45Lib::ATX45& box, int32_t at) {
    const int32_t s0 = box.SelStart(), l0 = box.SelLength();
    box.SetSelect(false);
    box.SetSelStart(at);
    box.SetSelLength(1);
    const int32_t c = box.FontBackColor();
    box.SetSelStart(s0);
    box.SetSelLength(l0);
    return c;
  };
  // Starting the help stops whatever spoke before, and that notice arrives after the new help has
  // begun. Taken for its own end, it would finish the help before the first letter.
  dialog->vocabularySpeechStopped();  // the end of the speech stopped for it: passed over
  EXPECT_TRUE(dialog->SpeakingWordPart());
  // The paragraph end counts as two characters: 4 + 2 = 6.
  const int32_t dog = 6;  // "dogs" and a paragraph end come first
  EXPECT_EQ(colourAt(entries, dog + 2), section);
  for (int letter = 0; letter < 3; ++letter) {
    // Marks 2, 5 and 8 stand for letters 0, 1 and 2, so the spoken range runs from 6 to 7, then 7
    // to 8, then 8 to 9.
    dialog->vocabularyBookmark(2 + 3 * letter);
    EXPECT_EQ(dialog->SpokenStart(), dog + letter);
    EXPECT_EQ(dialog->SpokenEnd(), dog + letter + 1);
  }
  EXPECT_EQ(colourAt(entries, dog + 2), word);
  // A letter already spoken falls back to the section colour, so one letter at a time stands out.
  EXPECT_EQ(colourAt(entries, dog + 1), section);
  EXPECT_EQ(colourAt(entries, 0), normal);
  // Mark 222 switches from the spelling to the definition and stands for its first word as well,
  // which is why no mark 0 is needed. The entry list loses its colours at this point.
  dialog->vocabularyBookmark(222);  // the definition "a pet"
  EXPECT_FALSE(dialog->SpeakingWordPart());
  EXPECT_EQ(dialog->SpokenStart(), 0);
  EXPECT_EQ(dialog->SpokenEnd(), 1);
  EXPECT_EQ(colourAt(help, 0), word);
  EXPECT_EQ(colourAt(help, 3), section);
  EXPECT_EQ(colourAt(entries, dog + 2), normal);
  // The same number meant the first letter before mark 222; now it is place 2 of "a pet". A mark
  // can be read only together with SpeakingWordPart.
  dialog->vocabularyBookmark(2);
  EXPECT_EQ(dialog->SpokenStart(), 2);
  EXPECT_EQ(colourAt(help, 3), word);
  EXPECT_EQ(colourAt(help, 0), section);
  // 6 is the length of "a pet" plus 1, past the last word, so it colours nothing and ends the
  // help.
  dialog->vocabularyBookmark(6);  // the final mark
  EXPECT_FALSE(dialog->FollowsSpeech());
  EXPECT_EQ(colourAt(help, 3), normal);
  EXPECT_EQ(entries.SelText(), "dog");  // the chosen item stays selected
  // The end of the text it stopped comes later still: nothing is stopped
  // again, whatever speaks by then.
  const int stops = frame.stops;
  dialog->vocabularySpeechStopped();
  dialog->vocabularyBookmark(2);
  EXPECT_EQ(frame.stops, stops);
  EXPECT_EQ(colourAt(help, 0), normal);
}

}  // namespace
}  // namespace Vocabulary
