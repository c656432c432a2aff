// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the vocabulary lists see them, on the offscreen
// display: a picture, a text and a tag with no window each answer as what
// they show, the open windows come in tag order, and the recognised text
// is gathered from the pages that have it, the shown page given back.

#include "app/docwindow/vocabularywindows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"

namespace docwindow {
namespace {

// The pages' recognised texts as given; the reads recorded.
struct VocabularyPortsLog : WindowWords {
  std::vector<std::string> calls;
  // A page has recognised text exactly when it has an entry here, even if the entry is empty.
  std::map<int32_t, std::string> pageTexts;
  std::string SelectedWords(int16_t) override { return {}; }
  bool PageHasRecognisedText(int16_t, int32_t page) override { return pageTexts.contains(page); }
  std::string RecognisedTextOfPage(int16_t, int32_t page) override {
    calls.push_back("Read " + std::to_string(page));
    // Indexing adds an empty entry for a page that has none, and that page would then count as
    // recognised. A page must therefore be asked about before it is read.
    return pageTexts[page];
  }
  // Written into the same list as the reads, so a test can see that the shown page is given back
  // after the last of them.
  void RestoreShownPage(int16_t doc) override { calls.push_back("Restore " + std::to_string(doc)); }
};

class VocabularyWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  VocabularyPortsLog ports;
};

TEST_F(VocabularyWindowsTest, EachWindowAnswersAsWhatItShows) {
  // Made before any window is open, so the same object must follow the windows opened later and
  // not keep a list from its start.
  VocabularyWindows vocabulary(*neighbours, ports);
  EXPECT_EQ(vocabulary.ActiveDocTag(), 0) << "no window open";
  const int16_t picture = OpenPicture(3);
  const int16_t essay = OpenText("Once upon a time");
  EXPECT_EQ(vocabulary.ActiveDocTag(), essay);
  struct Case {
    const char* what;
    int16_t doc;
    bool text, open;
    int32_t pages;
    std::string caption;
  };
  // A text counts as one page and a missing window as none. Caption and page count tell an open
  // window from a missing one, while text alone would not: the picture and tag 40 both answer
  // false.
  const std::vector<Case> cases = {
      {"a picture: its pages", picture, false, true, 3, "page.tif"},
      {"a text", essay, true, true, 1, "essay.rtf"},
      {"no window: nothing", 40, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vocabulary.OnTextBox(c.doc), c.text);
    EXPECT_EQ(vocabulary.CaptionName(c.doc), c.caption);
    EXPECT_EQ(vocabulary.TextBox(c.doc) != nullptr, c.open);
    EXPECT_EQ(vocabulary.PageCount(c.doc), c.pages);
    vocabulary.GoToPage(c.doc, 1);
    // Going to a page of a missing window does nothing, so its current page stays 0.
    EXPECT_EQ(vocabulary.CurrentPage(c.doc), c.open ? 1 : 0);
    // These pictures are not recognised: no words.
    EXPECT_EQ(vocabulary.WordCount(c.doc), 0);
    EXPECT_EQ(vocabulary.Word(c.doc, 1).text, "");
    // Returns nothing; the call shows that it may be made for tag 40 too.
    vocabulary.MarkDirty(c.doc);
  }
  EXPECT_FALSE(vocabulary.TextHighlighted(40, 0, 4));
  // Copied into plain pairs so that one comparison covers tags, captions and order together.
  std::vector<std::pair<int16_t, std::string>> open;
  for (const auto& d : vocabulary.OpenDocuments()) open.emplace_back(d.doc, d.caption);
  EXPECT_EQ(open, (std::vector<std::pair<int16_t, std::string>>{{picture, "page.tif"},
                                                                {essay, "essay.rtf"}}));
}

TEST_F(VocabularyWindowsTest, AHighlightInATextIsItsOwnBackground) {
  VocabularyWindows vocabulary(*neighbours, ports);
  // The text without its codes is "plain marked plain", where the marked word takes the places 6
  // to 11. \highlight1 points to the first colour after the empty entry of the colour table.
  const int16_t essay =
      OpenText("{\\colortbl;\\red255\\green255\\blue0;}plain {\\highlight1 marked} plain");
  EXPECT_FALSE(vocabulary.TextHighlighted(essay, 0, 5));
  EXPECT_TRUE(vocabulary.TextHighlighted(essay, 6, 6));
  // The last two numbers are start and length: six characters from 3 are "in mar", of which only
  // the last three are marked. One marked character in the range is enough.
  EXPECT_TRUE(vocabulary.TextHighlighted(essay, 3, 6)) << "partly marked";
}

TEST_F(VocabularyWindowsTest, TheRecognisedTextComesFromThePagesThatHaveIt) {
  VocabularyWindows vocabulary(*neighbours, ports);
  const int16_t picture = OpenPicture(3);
  // Page 2 has no entry. It must neither be read nor leave an empty string between the two texts.
  ports.pageTexts = {{1, "first"}, {3, "third"}};
  EXPECT_EQ(vocabulary.RecognisedPageTexts(picture), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(ports.calls,
            (std::vector<std::string>{"Read 1", "Read 3", "Restore " + std::to_string(picture)}));
  ports.calls.clear();
  EXPECT_TRUE(vocabulary.RecognisedPageTexts(40).empty()) << "no window, no pages";
  // The shown page is given back even when nothing was read, so the port has to accept a tag
  // without a window.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"Restore 40"}));
}

TEST_F(VocabularyWindowsTest, AListIsNotMadeFromADocumentWhileItsWordsAreBeingChanged) {
  VocabularyWindows vocabulary(*neighbours, ports);
  struct Case {
    const char* what;
    bool editingUnderlying;
    int16_t zoneEditor, headerFooterEditor;
    int blocked;
  };
  // The answer is a reason, not a yes or no: 0 lets the list be made and each other number names
  // what is in the way. With all three under way the underlying text wins, so 2 is expected and
  // not 3 or 4.
  const std::vector<Case> cases = {
      {"nothing", false, 0, 0, 0},
      {"underlying text edited", true, 0, 0, 2},
      {"the zone editor open", false, 1, 0, 3},
      {"the header/footer editor open", false, 0, 1, 4},
      {"the underlying text first", true, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three are set for each row, so nothing is carried over from the row before.
    fakes.ocr.editUnderlying = c.editingUnderlying;
    fakes.ocr.zone = c.zoneEditor;
    fakes.ocr.hf = c.headerFooterEditor;
    EXPECT_EQ(vocabulary.DocumentWordsBlocked(), c.blocked);
  }
}

}  // namespace
}  // namespace docwindow
