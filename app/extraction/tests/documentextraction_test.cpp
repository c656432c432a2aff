// Zandrel Tessaly - GPL-3.0-or-later
// Extraction over the document windows: a text document's whole text into
// a new document beside it (or nothing, for a protected or empty one or
// when no new document can be made), and the notes redrawn in every open
// window that has its data once new default note options are offered.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/tests/nullspeech.h"
#include "app/documents/formats/formatsface.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "app/extraction/documentextraction.h"
#include "app/extraction/tests/nullports.h"
#include "app/scanocr/recognisedpages.h"
#include "app/spelling/windowspelling.h"
#include "app/textedit/textboxmodule.h"
#include "app/notes/notequeries.h"
#include "outside/richtext/textdocument.h"

namespace Extraction {
namespace {

// An open window: its data, its text box and the times its shown notes
// took its note options again.
struct TestWin final : ExtractionWindow, ExtractionText, ExtractionNotes {
  // Empty until a test fills it, so a window made by the map alone counts as one without its data.
  std::unique_ptr<app::ChildDocData> data;
  ATX45Lib::TextDocument box;
  int noteLooks = 0;
  app::ChildDocData* Data() const override { return data.get(); }
  bool IsDisplayingPicture() const override { return false; }
  // The window plays its own text and notes parts, so these return the object itself and a test
  // can read everything from one place.
  ExtractionText& Text() override { return *this; }
  ExtractionNotes& Notes() override { return *this; }
  ATX45Lib::TextDocument& TextBox() override { return box; }
  void UpdateStickyOrTextNoteFontAndColor() override { ++noteLooks; }
};

// No window holds a recognised page.
struct NoRecognisedPages final : OCR::RecognisedPages {
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t) const override { return nullptr; }
  void LoadDocumentOCRPage(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {}
  void ReleaseOCRPage(int16_t) override {}
};

// Stands in for all the ports the extraction needs and notes what was marked dirty, focused, tiled
// or shown as busy. Apart from layerHost, each slot of Owners is this same object.
class TestExtractionPorts final : public ExtractionPorts,
                                  public ExtractionDocuments,
                                  public ExtractionReading,
                                  public PageMarks,
                                  public fileFormats::NewTextDocuments,
                                  public TextBoxModule::BusyPointers,
                                  public Spelling::SpellingStart {
 public:
  ExtractionOwners Owners() { return {*this, *this, *this, layerHost, *this, *this}; }
  // Adding a window to a std::map leaves references to the others valid, so a test may hold the
  // source's box while NewTextFile adds tag 9.
  std::map<int16_t, TestWin> wins;
  int16_t active = 0, next = 0;  // next: the tag a new document takes (0: none)
  std::vector<int16_t> dirty, focused, tiled;
  // An unknown tag gives null instead of creating a window, as indexing the map would.
  ExtractionWindow* Window(int16_t doc) override {
    auto it = wins.find(doc);
    return it == wins.end() ? nullptr : &it->second;
  }
  int16_t ActiveDocTag() override { return active; }
  std::string GetMyCaptionName(int16_t) override { return "Doc"; }
  void FocusDocument(int16_t doc) override { focused.push_back(doc); }
  void MarkDirty(int16_t doc) override { dirty.push_back(doc); }
  // The tags come out in ascending order, the order of the map.
  std::vector<int16_t> OpenDocs() override {
    std::vector<int16_t> out;
    for (const auto& [tag, w] : wins) out.push_back(tag);
    return out;
  }
  bool CacheHSN(int16_t, bool) override { return true; }
  int16_t NewTextFile() override {
    // Indexing the map is what opens the window. With next at 0 nothing is added, and the 0
    // returned tells the caller that no document could be made.
    if (next > 0) wins[next];
    return next;
  }
  void TileBeside(int16_t, int16_t made) override { tiled.push_back(made); }
  void RestoreShownPage(int16_t) override {}
  void StopReadingIfActive() override {}
  void ResetReadingString(bool) override {}
  ReadingParagraphs ParagraphsOf(int16_t, OCR::WordLayer&) override { return {}; }
  OCR::testing::FakeWordLayerPorts layerHost;
  void LockStatusText(bool) override {}
  void ShowHourglass(bool busy) override { pointers.push_back(busy); }
  std::vector<bool> pointers;
  uint32_t Rgb(int16_t) override { return 0; }
  void autoSpellStartDocument(int16_t) override {}
  void DisplayWarning(const std::string&, const std::string&, const std::string&) override {}
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  PrefFileModule::PrefFiles prefs;
};

// Answers every question about notes with nothing, so the extractions in these tests do not depend
// on stored notes.
class NoStoredNotes final : public Notes::NoteQueries {
 public:
  std::vector<Notes::NoteInfo> PageNotes(int16_t) override { return {}; }
  std::vector<Notes::NoteInfo> StoredPageNotes(int16_t, int32_t) override { return {}; }
  std::optional<Notes::NoteInfo> NoteById(int16_t, int32_t) override { return std::nullopt; }
};

// A document in an open-documents table of its own (with a headless
// view), as the source of an extraction.
struct SourceDoc {
  // The order of these members matters: docs is built on ports, and tag is taken from docs.
  doctest::NullDocPorts ports;
  app::Documents docs{ports};
  int16_t tag = docs.GetNewDocumentIndex();
  // Runs before the members are destroyed, so the table still exists when its document is
  // unloaded.
  ~SourceDoc() { docs.Unload(tag); }
  app::DocModel& Model() { return *docs.Doc(tag); }
};

// The count is that of the source text, 10 characters for "Two words.", and is returned even when
// no new document can be made. A protected or empty source gives 0 and makes nothing.
TEST(DocumentExtraction, TextDocumentIntoANewDocumentBesideIt) {
  struct Case {
    const char* text;
    bool copyProtected;
    int16_t next;  // the new document's tag, 0: none can be made
    int32_t extracted;
    bool made;
  };
  const Case cases[] = {
      {"Two words.", false, 9, 10, true},
      {"Two words.", true, 9, 0, false},
      {"", false, 9, 0, false},
      {"Two words.", false, 0, 10, false},
  };
  for (const Case& c : cases) {
    SourceDoc doc;
    doc.Model().CopyProtected = c.copyProtected;
    TestExtractionPorts n;
    NullExtractionFrame frame;
    NoStoredNotes notes;
    n.active = doc.tag;
    n.next = c.next;
    ATX45Lib::TextDocument& source = n.wins[doc.tag].box;
    source.SetText(c.text);
    // A selection away from the start, so a walk that moved it and did not put it back would show.
    // The values are read back from the box, so the check compares what it really holds.
    source.SetSelStart(4);
    source.SetSelLength(2);
    const int32_t start = source.SelStart(), length = source.SelLength();
    app::testing::SpeechRecorder speech;
    NoRecognisedPages noPages;
    DocumentExtraction extraction(doc.docs, n, n.Owners(), n, frame, notes, speech, noPages);
    // Only the last flag, primary text, is set.
    EXPECT_EQ(extraction.ExtractText(false, false, true), c.extracted) << c.text << c.copyProtected << c.next;
    EXPECT_EQ(n.dirty, c.made ? std::vector<int16_t>{9} : std::vector<int16_t>{});
    // The new document is focused exactly when it is marked dirty, and neither happens without
    // one.
    EXPECT_EQ(n.focused, n.dirty);
    EXPECT_EQ(source.SelStart(), start);
    EXPECT_EQ(source.SelLength(), length);
    if (c.made) {
      // Looked up only when a document was made, since indexing would otherwise create an empty
      // window 9.
      ATX45Lib::TextDocument& made = n.wins[9].box;
      EXPECT_EQ(made.Text(), c.text);
      // 1440 twips are one inch.
      EXPECT_EQ(made.PageMarginTop(), 1440);
      EXPECT_EQ(made.SelStart(), 0);
      EXPECT_EQ(n.tiled, std::vector<int16_t>{9});
    }
  }
}

// A highlights extraction shows the hourglass while it runs, found or not.
TEST(DocumentExtraction, HighlightsAreExtractedUnderTheHourglass) {
  SourceDoc doc;
  TestExtractionPorts n;
  NullExtractionFrame frame;
  NoStoredNotes notes;
  n.active = doc.tag;
  n.wins[doc.tag].box.SetText("Plain words.");
  app::testing::SpeechRecorder speech;
  NoRecognisedPages noPages;
  DocumentExtraction extraction(doc.docs, n, n.Owners(), n, frame, notes, speech, noPages);
  // Nothing is highlighted, so the count is 0, yet the pointer must still be set back: the check
  // below wants one true followed by one false.
  EXPECT_EQ(extraction.ExtractHighlights(), 0);
  EXPECT_EQ(n.pointers, (std::vector<bool>{true, false}));
}

TEST(DocumentExtraction, NewNoteDefaultsRedrawEveryWindowWithData) {
  SourceDoc doc;
  app::testing::NullDocDataPorts window;
  TestExtractionPorts n;
  NullExtractionFrame frame;
  NoStoredNotes notes;
  // The data is built on the document's model and the window ports, both declared before n, so n
  // and the data in it are destroyed first.
  n.wins[1].data = std::make_unique<app::ChildDocData>(doc.Model(), window);
  n.wins[2];  // a window still without its data
  app::testing::SpeechRecorder speech;
  NoRecognisedPages noPages;
  DocumentExtraction extraction(doc.docs, n, n.Owners(), n, frame, notes, speech, noPages);
  // Window 2 has no data and must be passed over; only window 1 takes its note options again.
  extraction.OfferToWindows(n.wins[1].data->NoteOptions().Values());
  EXPECT_EQ(n.wins[1].noteLooks, 1);
  EXPECT_EQ(n.wins[2].noteLooks, 0);
}

}  // namespace
}  // namespace Extraction
