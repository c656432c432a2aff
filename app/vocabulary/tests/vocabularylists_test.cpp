// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/vocabularylists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/vocabulary/tests/vocabularyfakes.h"
#include "outside/richtext/textdocument.h"

namespace Vocabulary {
namespace {

using namespace testing;

// Fixture for loading lists: a test writes files with List, puts records for them in store.values,
// and loads. It then looks at the engine, the menus and the frame, which are the same objects that
// lists works on.
class ListsTest : public ::testing::Test {
 protected:
  // The user's lists and the factory lists get separate folders, so a test can tell a list set up
  // from the factory folder from one the user already had.
  void SetUp() override {
    user = zt::testing::MakeTempDir("user");
    frame.folders.userSettings = user;
    frame.folders.commonFiles = zt::testing::MakeTempDir("common");
  }
  // The file is written by a separate engine, so the list is not yet loaded in the fixture's
  // engine. The returned path is the start of a registry record.
  std::string List(const std::string& name, const std::vector<std::pair<std::string, std::string>>& words) {
    const std::string path = user + "/" + name + ".zwl";
    WriteList(path, words);
    return path;
  }
  std::string user;
  MemoryRegistry store;
  RealEngine engine;
  RecordingMenus menus;
  RecordingFrame frame;
  NullVocabularyDocuments noDocuments;
  // This must stay below the members whose addresses it takes. The frame fills six of the ports
  // and noDocuments two.
  VocabularyLists lists{VocabularyPorts{&store, &engine, &menus, &frame, &noDocuments, &frame, &frame, &frame, &frame, &frame, &noDocuments}};
};

TEST_F(ListsTest, LoadsRegisteredListsIntoEngineTableAndMenus) {
  const std::string animals = List("Animals", {{"cat", "a small pet"}, {"dog", ""}});
  const std::string plants = List("Plants", {{"fern", "green"}, {"cat", "a grass"}});
  // The count covers five numbers, but VocabularyList3 is absent. Of the four records present, one
  // is too short and one repeats the name "Animals", so two lists load; a gap or a bad record
  // doesn't stop those after it.
  store.values = {{"VocabularyListCount", "5"},
                  {"VocabularyList1", animals + " 2"},            // Find menu only
                  {"VocabularyList2", "short"},                   // too short
                  {"VocabularyList4", plants + " 13 m"},
                  {"VocabularyList5", user + "/other/Animals.zwl 15"}};  // a second "Animals"
  lists.VLLoadLists(false);
  ASSERT_EQ(lists.LoadedLists().size(), 2u);
  EXPECT_TRUE(lists.ListsLoaded());
  EXPECT_EQ(engine.engine.IsListLoaded("Animals"), 1);
  // Animals, recorded with 2, gets just a Find entry, and Plants, recorded with 13, just a
  // Highlight entry.
  const std::vector<std::pair<std::string, std::string>> entries = {{"VLSearch_Animals", "Find Menu"},
                                                                      {"VLHighlight_Plants", "Highlight Menu"}};
  EXPECT_EQ(menus.entries, entries);
  EXPECT_TRUE(menus.shown[app::CommandId::mnuVLHighlightSeparator]);
  // Only lists marked for the prediction window answer it.
  EXPECT_EQ(lists.VLWordPredictionColor("CAT"), 13);
  // Both lists hold "cat". Animals is not marked for prediction, so its "a small pet" is passed
  // over and Plants answers.
  EXPECT_EQ(lists.VLWordPredictionHelpString("cat"), "a grass");
  // "dog" is in Animals alone, so no list answers for it.
  EXPECT_EQ(lists.VLWordPredictionHelpListName("dog"), "");
  EXPECT_EQ(lists.VLWordPredictionHelpListName(""), "");
  // A second load does nothing; unloading empties engine and menus.
  lists.VLLoadLists(false);
  EXPECT_EQ(menus.entries.size(), 2u);
  lists.VLUnloadAll();
  EXPECT_TRUE(menus.entries.empty());
  EXPECT_EQ(engine.engine.IsListLoaded("Animals"), 0);
  EXPECT_FALSE(lists.ListsLoaded());
}

// With true, VLLoadLists fills the menus and leaves the engine empty. It still checks that the
// files exist: the two entries are the Find and Highlight entries of Animals, and Gone.zwl gets
// none.
TEST_F(ListsTest, MenusOnlyLoadChecksFilesAndLeavesTheEngine) {
  const std::string animals = List("Animals", {{"cat", ""}});
  store.values = {{"VocabularyListCount", "2"},
                  {"VocabularyList1", animals + " 6 g"},
                  {"VocabularyList2", user + "/Gone.zwl 6 g"}};
  lists.VLLoadLists(true);
  EXPECT_EQ(menus.entries.size(), 2u);
  EXPECT_EQ(engine.engine.IsListLoaded("Animals"), 0);
  lists.VLUnloadAll();  // nothing was loaded into the engine: the menus stay
  EXPECT_EQ(menus.entries.size(), 2u);
  // The full load after a menus-only load brings the list into the engine without adding its menu
  // entries a second time.
  lists.VLLoadLists(false);
  EXPECT_EQ(menus.entries.size(), 2u);
  EXPECT_EQ(lists.LoadedLists().size(), 1u);
}

TEST_F(ListsTest, DamagedForeignAndNonUtf8FilesAreRefusedAndKeptAsRecords) {
  const std::string good = List("Good", {{"cat", ""}});
  // The header promises two lines but one follows. The next file lacks the header altogether, and
  // in the third the byte E9 followed by a tab is not valid UTF-8.
  zt::testing::WriteFile(user + "/Damaged.zwl", "Zandrel Tessaly word list\nformat 1 lines 2 crc 00000000\ncat\t\t\n");
  zt::testing::WriteFile(user + "/Foreign.zwl", "PK\x03\x04 not a list");
  zt::testing::WriteFile(user + "/Latin.zwl", "Zandrel Tessaly word list\nformat 1 lines 1 crc 00000000\ncaf\xe9\t\t\n");
  store.values = {{"VocabularyListCount", "4"},
                  {"VocabularyList1", user + "/Damaged.zwl 15"},
                  {"VocabularyList2", user + "/Foreign.zwl 15"},
                  {"VocabularyList3", user + "/Latin.zwl 15"},
                  {"VocabularyList4", good + " 15"}};
  // The good list comes last on purpose: it must load although three files before it are refused.
  lists.VLLoadLists(false);
  ASSERT_EQ(lists.LoadedLists().size(), 1u);
  EXPECT_EQ(lists.LoadedLists()[0].name, "Good");
  ASSERT_EQ(lists.RefusedLists().size(), 3u);
  for (const RefusedList& r : lists.RefusedLists()) EXPECT_FALSE(r.problem.empty()) << r.info.name;
  // Refusing a file leaves its record as it was, so the list stays registered and can load again
  // once the file is put right.
  EXPECT_EQ(store.values["VocabularyList1"], user + "/Damaged.zwl 15");
}

// The store starts without a count, and that is what makes the first load set up the factory
// lists. One factory file exists here, so the count becomes 1. The list is named "Homophone II",
// not after the file it came from.
TEST_F(ListsTest, FirstLoadSetsUpTheFactoryListsOnce) {
  WriteList(frame.folders.commonFiles + "/HomophoneEnglishII.zwl", {{"there", ""}});
  lists.VLLoadLists(true);
  EXPECT_EQ(store.values["VocabularyListCount"], "1");
  ASSERT_EQ(lists.LoadedLists().size(), 1u);
  EXPECT_EQ(lists.LoadedLists()[0].name, "Homophone II");
  std::filesystem::remove(user + "/Homophone II.zwl");
  // The factory file holds "there" and this one "their", so finding "their" after the second load
  // shows that the user's file was not overwritten.
  WriteList(user + "/Homophone II.zwl", {{"their", ""}});
  lists.VLLoadLists(false);  // finds the count: the user's file stays
  EXPECT_EQ(engine.engine.IsInList("Homophone II", "their"), 1);
}

// ---- highlighting a list's words ------------------------------------------

class HighlightDocuments final : public NullVocabularyDocuments {
 public:
  int16_t ActiveDocTag() override { return 1; }
  std::string CaptionName(int16_t) override { return "Story.rtf"; }
  bool OnTextBox(int16_t) override { return onText; }
  bool IsEditable(int16_t) override { return editable; }
  ATX45Lib::TextDocument* TextBox(int16_t) override { return &box; }
  // Records what is selected at the moment of the call, so the tests see exactly what the run
  // selected. Image words are numbered from 1: start 1 and length 2 on page 1 take the first two
  // words and give "exam- ple ".
  void Highlight(int16_t, int16_t colour) override {
    if (onText) {
      highlighted.push_back(box.SelText());
    } else {
      std::string words;
      for (int32_t i = start; i < start + length; ++i) words += pages[page - 1][i - 1].text + " ";
      highlighted.push_back(words);
    }
    colours.push_back(colour);
  }
  void MarkDirty(int16_t) override { dirty = true; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPage(int16_t) override { return page; }
  void GoToPage(int16_t, int32_t p) override { page = p; }
  int32_t WordCount(int16_t) override { return static_cast<int32_t>(pages[page - 1].size()); }
  PageWord Word(int16_t, int32_t i) override { return pages[page - 1][i - 1]; }
  int32_t SelectStart(int16_t) override { return start; }
  int32_t SelectLength(int16_t) override { return length; }
  void SetSelection(int16_t, int32_t s, int32_t l) override { start = s, length = l; }
  int32_t YScroll(int16_t) override { return scroll; }
  void SetYScroll(int16_t, int32_t y) override { scroll = y; }

  bool onText = true, editable = true, dirty = false;
  ATX45Lib::TextDocument box;
  std::vector<std::string> highlighted;
  std::vector<int16_t> colours;
  std::vector<std::vector<PageWord>> pages;
  // Page and start count from 1, and a length of 0 means that nothing is selected.
  int32_t page = 1, start = 1, length = 0, scroll = 0;
};

class HighlightTest : public ListsTest {
 protected:
  void SetUp() override {
    // The base must run first, since List writes into the user folder that it makes.
    ListsTest::SetUp();
    store.values = {{"VocabularyListCount", "1"},
                    {"VocabularyList1", List("Homophones", {{"there", ""}, {"their", ""}, {"example", ""},
                                                             {"X-ray", ""}, {"word", ""}}) + " 4 c"}};
  }
  HighlightDocuments docs;
  // A second VocabularyLists over the same store, engine, menus and frame, but with documents that
  // have content. The highlighting tests must use run, because lists sees no document.
  VocabularyLists run{VocabularyPorts{&store, &engine, &menus, &frame, &docs, &frame, &frame, &frame, &frame, &frame, &docs}};
};

TEST_F(HighlightTest, TextBoxWordsAreHighlightedAsWholeWords) {
  run.VLLoadLists(false);
  docs.box.SetText("Their dog is there. Theirs is not; (word), there!");
  docs.box.SetSelStart(5);
  // The prefix is in lower case here and in mixed case in the other tests; both are accepted.
  run.VLHighlightMenuClick("vlhighlight_Homophones");
  // The matches are grouped by the list's words in alphabetical order, not by place in the text:
  // both "there" come before "(word)", although the second one follows it. "Theirs" is not a
  // match, capitals are ignored, and the brackets stay outside the selection.
  const std::vector<std::string> found = {"Their", "there", "there", "word"};
  EXPECT_EQ(docs.highlighted, found);
  EXPECT_EQ(docs.colours, std::vector<int16_t>(4, 11));
  EXPECT_EQ(frame.messages.back(), "4 Homophones occurrences found.");
  EXPECT_EQ(frame.usage.back(), "334 Homophones, file: Story.rtf");
  EXPECT_TRUE(docs.dirty);
  // Highlighting moves the selection from match to match, so the caret has to be put back at 5
  // afterwards.
  EXPECT_EQ(docs.box.SelStart(), 5);
  EXPECT_EQ(docs.box.SelLength(), 0);
  EXPECT_FALSE(run.HighlightRunning());
  // The hourglass over the windows while the words are highlighted.
  EXPECT_EQ(frame.pointers, (std::vector<int>{11, -1}));
}

TEST_F(HighlightTest, MessagesProgressAndReadOnlyDocuments) {
  run.VLLoadLists(false);
  std::string text;
  for (int i = 0; i < 250; ++i) text += "there ";
  docs.box.SetText(text);
  run.VLHighlightMenuClick("VLHighlight_Homophones");
  EXPECT_EQ(frame.messages.back(), "250 Homophones occurrences found.");
  // Progress is reported at each full hundred, so 250 matches give two messages. RecordingFrame
  // drops text set while the line is held, so their arrival also shows that the hold was off when
  // they were set.
  const std::vector<std::string> progress = {"100 words highlighted. Hit <ESC> to cancel.",
                                             "200 words highlighted. Hit <ESC> to cancel."};
  EXPECT_EQ(frame.status, progress);
  EXPECT_FALSE(frame.statusHeld) << "the run lets the status line go";

  docs.box.SetText("nothing here");
  run.VLHighlightMenuClick("VLHighlight_Homophones");
  EXPECT_EQ(frame.messages.back(), "No Homophones occurrences found.");

  // In a document that can't be edited the click ends without a message, yet it is still logged:
  // this is the third click and the third usage entry.
  docs.editable = false;
  frame.messages.clear();
  run.VLHighlightMenuClick("VLHighlight_Homophones");
  EXPECT_TRUE(frame.messages.empty());
  EXPECT_EQ(frame.usage.size(), 3u);
  // Unknown lists and other ids do nothing.
  run.VLHighlightMenuClick("VLHighlight_");
  // The second id names a loaded list, but its prefix belongs to the Find menu, so no highlighting
  // starts and the usage count stays at 3.
  run.VLHighlightMenuClick("VLSearch_Homophones");
  EXPECT_EQ(frame.usage.size(), 3u);
}

TEST_F(HighlightTest, ImagePagesJoinHyphenatedWordsAndSkipNotes) {
  run.VLLoadLists(false);
  docs.onText = false;
  // "exam-" and "ple" join to match "example", and "X-" and "ray" match "X-ray" with its hyphen
  // kept. "(word)," matches without its punctuation. The last "there" has -1 and is skipped, and
  // the "exam-" that ends page 2 has no second half to join.
  docs.pages = {{{"exam-", 1}, {"ple", 2}, {"X-", 3}, {"ray", 4}, {"(word),", 5}, {"there", -1}},
                {{"one", 1}, {"their", 2}, {"exam-", 3}}};
  // Starting on page 2 with a selection and a scroll position makes the run go to page 1 and come
  // back, so the checks below can tell whether the view was restored.
  docs.page = 2, docs.start = 2, docs.scroll = 700;
  run.VLHighlightMenuClick("VLHighlight_Homophones");
  // Image pages are worked through in reading order, unlike the text box, where matches are
  // grouped by word.
  const std::vector<std::string> found = {"exam- ple ", "X- ray ", "(word), ", "their "};
  EXPECT_EQ(docs.highlighted, found);
  EXPECT_EQ(frame.messages.back(), "4 Homophones occurrences found.");
  EXPECT_EQ(docs.page, 2);
  EXPECT_EQ(docs.start, 2);
  EXPECT_EQ(docs.length, 0);
  EXPECT_EQ(docs.scroll, 700);
}

TEST_F(HighlightTest, EscapeInterruptsTheRun) {
  run.VLLoadLists(false);
  docs.onText = false;
  docs.pages.assign(3, std::vector<PageWord>(120, PageWord{"there", 1}));
  // RecordingFrame calls this from DoEvents, so the interrupt arrives in the middle of the run, as
  // a key press would. The call returns true because a run is going on.
  frame.onEvents = [&] { EXPECT_TRUE(run.vocabularyHighlightInterrupt(true)); };
  run.VLHighlightMenuClick("VLHighlight_Homophones");
  // There are 360 matches on three pages, but the run stops at 100, before the end of page 1's
  // 120. Matches already highlighted stay and are counted in the message.
  EXPECT_EQ(docs.highlighted.size(), 100u);
  EXPECT_EQ(frame.messages.back(), "100 Homophones occurrences found (interrupted).");
  EXPECT_EQ(docs.page, 1);
  // The run is over, so there is nothing left to interrupt and the same call now returns false.
  EXPECT_FALSE(run.vocabularyHighlightInterrupt(true));
}

}  // namespace
}  // namespace Vocabulary
