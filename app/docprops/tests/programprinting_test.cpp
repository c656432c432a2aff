// Zandrel Tessaly - GPL-3.0-or-later
// What the print options read of the document and ask of its neighbours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/docprops/programprinting.h"
#include "app/docprops/tests/nullports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/docfixture.h"

namespace {

using Range = std::pair<int32_t, int32_t>;

// The notes and lists keep the pages they were asked for; the highlight
// setup the flavours it was opened in.
struct Neighbours final : Printing::NullNotesToPrint,
                          Printing::NullPrintedLists,
                          Printing::NullHighlightSetup {
  std::vector<Printing::PrintNote> PrintedNotes(int16_t, int32_t from, int32_t to) override {
    asked.emplace_back(from, to);
    return notes;
  }
  std::vector<Printing::PrintedHighlight> PrintedHighlights(int16_t, int32_t from,
                                                            int32_t to) override {
    asked.emplace_back(from, to);
    return highlights;
  }
  void ShowHighlightOptions(int16_t flavor) override { flavors.push_back(flavor); }

  std::vector<Printing::PrintNote> notes;
  std::vector<Printing::PrintedHighlight> highlights;
  std::vector<Range> asked;
  std::vector<int16_t> flavors;
};

class ProgramPrintingTest : public doctest::DocTest {
 protected:
  int16_t OpenDoc(int pages) {
    const std::string path = MakeZnd("doc" + std::to_string(++made_) + ".znd", pages);
    return fileModule::OpenFile(Docs(), path) > 0 ? Docs().ActiveDocTag() : 0;
  }

  Printing::NullPrintPictures pictures;
  Neighbours neighbours;
  DocProps::NullDocPropsCommandFrame frame;
  DocProps::NullStatusLine status;
  DocProps::NullPrintingModes modes;
  DocProps::NullSpeechPorts speech;
  Printing::NullRecognisedPages recognised;
  Printing::ProgramPrinting printing{pictures,   neighbours, frame,  status, neighbours,
                                     neighbours, modes,      Docs(), speech, recognised};

 private:
  int made_ = 0;
};

// The dialog's page facts: a tag that is no open document reads as a
// first page without an offset.
TEST_F(ProgramPrintingTest, PageFactsAreTheDocumentsOwn) {
  const int16_t tag = OpenDoc(3);
  ASSERT_GT(tag, 0);
  Doc(tag).nPageOffset = -2;
  struct Case {
    int16_t doc;
    int32_t current, offset;
  };
  const Case cases[] = {{tag, 1, -2}, {0, 1, 0}, {static_cast<int16_t>(tag + 5), 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(printing.CurrentPage(c.doc), c.current);
    EXPECT_EQ(printing.PageOffset(c.doc), c.offset);
  }
  EXPECT_EQ(printing.PageCount(tag), 3);
  EXPECT_FALSE(printing.ShowsPageImages(tag)) << "no window shows its pages";
}

// Whether Notes and Highlighted Text can be chosen is asked of the whole
// document, never of the pages the dialog's range holds.
TEST_F(ProgramPrintingTest, NotesAndHighlightsAreLookedForOnEveryPage) {
  EXPECT_FALSE(printing.HasPrintableNotes(1));
  EXPECT_FALSE(printing.HasHighlights(1));
  neighbours.notes.push_back({"a note", 3, 2, {}});
  neighbours.highlights.push_back({2, "highlighted words", 1});
  EXPECT_TRUE(printing.HasPrintableNotes(1));
  EXPECT_TRUE(printing.HasHighlights(1));
  EXPECT_EQ(neighbours.asked, std::vector<Range>(4, Range{1, 99999999}));
}

// "Highlight Setup" opens the highlight options for printing, not for
// extraction.
TEST_F(ProgramPrintingTest, HighlightSetupOpensThePrintFlavour) {
  printing.ShowHighlightOptions();
  EXPECT_EQ(neighbours.flavors, std::vector<int16_t>{1});
}

}  // namespace
