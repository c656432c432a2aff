// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/documentprinting.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>  // std::abort
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/headlessview.h"
#include "app/frameface/statusline.h"
#include "app/scanocr/recognisedpages.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace {

using namespace Printing;

// A window's text box and its print copy.
struct FakeText final : TextToPrint {
  ATX45Lib::TextDocument text, printCopy;
  ATX45Lib::TextDocument& TextBox() override { return text; }
  ATX45Lib::TextDocument& TextBoxPrint() override { return printCopy; }
};

// A window of a text or page-image document that prints only lists.
struct FakePrintDocument {
  app::DocModel model{1, std::make_unique<app::HeadlessDocView>(), [] { return 1; }};
  FakeText text;
  bool pageImages = false;
};

class ListOnlyWindow final : public PrintWindow {
 public:
  explicit ListOnlyWindow(FakePrintDocument& d) : d_(d) {}
  app::DocModel* Model() const override { return &d_.model; }
  app::ChildDocData* Data() const override { return nullptr; }
  std::string GetMyCaptionName() const override { return "Caption"; }
  bool IsDisplayingPicture() const override { return d_.pageImages; }
  TextToPrint& Text() override { return d_.text; }
  Docuvant::CDocuvantCtrl& ImageControlPrint() override { std::abort(); }

 private:
  FakePrintDocument& d_;
};

// A page-image document of pages pages in the store, each its picture.
struct FakeImageDocument {
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> stored = store.CreateDocument();
  app::DocModel model{1, std::make_unique<app::HeadlessDocView>(), [] { return 1; }};
  Docuvant::CDocuvantCtrl control{Docuvant::MakeAnnotationKinds()};
  FakeText text;
  std::string g4;  // the pages' Group 4 code, as their TIFF files keep it
};

class ImageWindow final : public PrintWindow {
 public:
  explicit ImageWindow(FakeImageDocument& d) : d_(d) {}
  app::DocModel* Model() const override { return &d_.model; }
  app::ChildDocData* Data() const override { return nullptr; }
  std::string GetMyCaptionName() const override { return "Caption"; }
  bool IsDisplayingPicture() const override { return true; }
  TextToPrint& Text() override { return d_.text; }
  Docuvant::CDocuvantCtrl& ImageControlPrint() override { return d_.control; }

 private:
  FakeImageDocument& d_;
};

// The windows' recognised pages, each load and release recorded.
struct FakeRecognisedPages final : OCR::RecognisedPages {
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t) const override { return nullptr; }
  void LoadDocumentOCRPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override {
    calls.push_back({doc, page});
  }
  void ReleaseOCRPage(int16_t doc) override { calls.push_back({doc, nullptr}); }
  // (document, page loaded; null for a release)
  std::vector<std::pair<int16_t, std::shared_ptr<zt::docstore::Page>>> calls;
};

// A 1-bit page of 96 x 64 pixels at 300 dpi with a black bar, Group 4.
std::string G4Page(const std::string& path, std::string& code) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  // Leaves code untouched and returns no bytes. The fixture notices through its check that g4 is
  // not empty.
  if (!t) return {};
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 96);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 64);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  // All 64 rows go into one strip, so strip 0 alone holds the whole page's code.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // 96 pixels at one bit each are 12 bytes, with no padding bits.
  std::vector<uint8_t> row(12);
  for (uint32_t y = 0; y < 64; ++y) {
    // Rows 20 to 29 are all ones, which is black because the photometric tag says that zero is
    // white.
    std::fill(row.begin(), row.end(), uint8_t(y >= 20 && y < 30 ? 0xff : 0));
    TIFFWriteScanline(t, row.data(), y, 0);
  }
  TIFFClose(t);
  // Opened again to read the strip raw, that is, still compressed. These are the bytes that the
  // PDF file is later searched for.
  t = TIFFOpen(path.c_str(), "r");
  code.resize(static_cast<std::size_t>(TIFFRawStripSize(t, 0)));
  TIFFReadRawStrip(t, 0, code.data(), static_cast<tmsize_t>(code.size()));
  TIFFClose(t);
  // The whole TIFF file, header and tags included, is what the store gets; code holds only the
  // compressed strip inside it.
  return zt::files::ReadFile(path).value_or("");
}

// Each reading moves the clock on by step.
class SteppingClock final : public zt::Clock {
 public:
  int64_t NowMs() const override { return now += step; }
  bool WaitFor(std::unique_lock<std::mutex>&, std::condition_variable&, int64_t,
               const std::function<bool()>& done) override {
    return done();
  }
  mutable int64_t now = 0;
  int64_t step = 0;
};

// Document tag 1 has the window; the notes record the pages asked for.
// The status bar and the passes of the loop's events are counted.
class FakeDocumentPrintPorts final : public DocumentPrintPorts,
                                     public PrintPictures,
                                     public app::StatusLine,
                                     public NotesToPrint,
                                     public PrintedLists {
 public:
  FakeDocumentPrintPorts() {
    loop.SetPump([this] { ++events; });
  }
  PrintWindow* Window(int16_t doc) override {
    if (doc == 1) return &listWindow;
    return doc == 3 ? &imageWindow : nullptr;
  }
  bool LoadColourPicture(int16_t, zt::docstore::Page&) override { return false; }
  bool LoadPictureFile(int16_t doc, const std::string& path) override {
    return doc == 3 && images.control.SetPictureFromFile(path) >= 0;
  }
  std::vector<PrintHighlight> HighlightBoxes(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {
    return {};
  }
  bool PageContainsColour(zt::docstore::Page&) override { return false; }
  std::string RenderViaMemorySetting() override { return ""; }
  bool WhiteText() override { return false; }
  // The name the user gives in the dialog: as offered, or chosen.
  std::string ChoosePdfFile(const std::string& suggested) override {
    offered = suggested;
    return chosen.value_or(suggested);
  }
  void RemoveFile(const std::string& path) override { removed.push_back(path); }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  std::string StatusText() override { return status.empty() ? std::string() : status.back(); }
  void ReportFailure(const std::string& text) override { failures.push_back(text); }

  std::vector<PrintNote> PrintedNotes(int16_t, int32_t from, int32_t to) override {
    // The range is noted here and in both list routines below, so a test sees which pages were
    // asked for whichever way the printing takes. PrintedHighlights alone notes none.
    ranges.emplace_back(from, to);
    return {{"a note", 3, from, {}}};
  }
  std::vector<PrintedHighlight> PrintedHighlights(int16_t, int32_t from, int32_t to) override {
    return {{from, "highlighted words", 1}};
  }
  void PrintedNotesList(int16_t, int32_t from, int32_t to, ATX45Lib::TextDocument& list) override {
    ranges.emplace_back(from, to);
    list.SetText("Page 2\r\nFootnote 1\r\na note\r\n");
  }
  void PrintedHighlightsList(int16_t, int32_t from, int32_t to,
                             ATX45Lib::TextDocument& list) override {
    ranges.emplace_back(from, to);
    list.SetText("Page 2\r\nhighlighted words\r\n");
  }

  FakePrintDocument document;
  FakeImageDocument images;  // tag 3
  ListOnlyWindow listWindow{document};
  ImageWindow imageWindow{images};
  std::vector<std::string> removed, status;
  SteppingClock clock;
  zt::EventLoop loop{&clock};
  int events = 0;
  std::string offered;
  std::optional<std::string> chosen;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  std::vector<std::string> failures;
};

class DocumentPrintingTest : public ::testing::Test {
 protected:
  Target Pdf(const std::string& name) { return {"", dir + "/" + name}; }
  FakeDocumentPrintPorts ports;
  PrintSettings settings;
  FakeRecognisedPages recognised;
  DocumentPrinting printing{ports, ports, ports, ports.loop, ports, ports, settings, recognised};
  std::string dir = zt::testing::MakeTempDir("documentprinting");
};

TEST_F(DocumentPrintingTest, ThePdfFileIsOfferedUnderTheDocumentsName) {
  struct Case {
    const char* file;
    const char* offered;
  };
  // Only the last extension is replaced: "notes.v2.rtf" keeps its ".v2". A name without one gains
  // ".pdf", and an unnamed document offers an empty name.
  const Case cases[] = {
      {"/home/me/essay.znd", "/home/me/essay.pdf"},
      {"/home/me/notes.v2.rtf", "/home/me/notes.v2.pdf"},
      {"plain", "plain.pdf"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ports.document.model.strFormFile = c.file;
    printing.AskPdfFile(1);
    EXPECT_EQ(ports.offered, c.offered);
  }
  // Set to something else first, so the empty string below shows that the question was asked, with
  // no name to offer.
  ports.offered = "unchanged";
  printing.AskPdfFile(2);
  EXPECT_EQ(ports.offered, "") << "no window, no name";
}

// A name given without an extension is a PDF file's; any other stands.
TEST_F(DocumentPrintingTest, ANameWithoutAnExtensionBecomesAPdfFile) {
  struct Case {
    const char* chosen;
    const char* file;
  };
  // The extension is looked for in the file's name alone: the dot in the folder "me.d" does not
  // count, so "Scan" there still gains ".pdf". The case of a given ".PDF" is kept.
  const Case cases[] = {
      {"/home/me/Scan", "/home/me/Scan.pdf"},
      {"/home/me/Scan.pdf", "/home/me/Scan.pdf"},
      {"/home/me/Scan.PDF", "/home/me/Scan.PDF"},
      {"/home/me/notes.v2", "/home/me/notes.v2"},
      {"/home/me.d/Scan", "/home/me.d/Scan.pdf"},
      {"", ""},  // cancelled
  };
  ports.document.model.strFormFile = "/home/me/Scan.tif";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ports.chosen = c.chosen;
    EXPECT_EQ(printing.AskPdfFile(1), c.file);
  }
}

// A text document's highlights are the whole document's; a page-image
// document prints the pages asked for, and so do the notes of either.
TEST_F(DocumentPrintingTest, TheListsPrintThePagesAskedForButATextsHighlightsAreWhole) {
  struct Case {
    const char* what;
    bool pageImages, highlights;
    std::pair<int32_t, int32_t> asked;
  };
  // The call below asks for pages 2 to 3 in each case. Only the highlights of a text widen that to
  // 1 to 99999999, an end beyond any real page.
  const Case cases[] = {
      {"highlights of a text", false, true, {1, 99999999}},
      {"highlights of page images", true, true, {2, 3}},
      {"notes of a text", false, false, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ports.ranges.clear();
    ports.document.pageImages = c.pageImages;
    const Target target = Pdf(std::string(c.what) + ".pdf");
    const bool printed = c.highlights ? printing.PrintHighlights(1, target, true, 2, 3, 1)
                                      : printing.PrintAllNotes(1, target, true, 2, 3, 1);
    EXPECT_TRUE(printed) << printing.Failure();
    // Checked with ASSERT because the next line reads the first entry. One entry also means the
    // list was gathered in a single request.
    ASSERT_EQ(ports.ranges.size(), 1u);
    EXPECT_EQ(ports.ranges[0], c.asked);
    EXPECT_TRUE(zt::files::ReadFile(target.pdfFile).has_value());
  }
  EXPECT_TRUE(ports.failures.empty());
}

// Adds to the fixture a stored document of three pages, all with the same small picture, reached
// through tag 3.
class ImagePrintingTest : public DocumentPrintingTest {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    const std::string picture = G4Page(dir + "/page.tif", ports.images.g4);
    // An empty code would make the search for it in the PDF file meaningless, so the test stops
    // here if the TIFF file could not be made.
    ASSERT_FALSE(ports.images.g4.empty());
    for (int i = 0; i < 3; ++i)
      ports.images.stored->RootSection()->Pages()->Add()->SetTextPicture(picture);
    // Points the model at the section that holds the three pages, since the stored document and
    // the model are otherwise separate objects here.
    ports.images.model.CurrentSection = ports.images.stored->RootSection();
  }
  int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character after a hit, so overlapping hits count too. The text looked for
    // must not be empty, as that would match at each position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The store's pictures go into the PDF file as their code, with no copy
// of a page in a file of its own between.
TEST_F(ImagePrintingTest, StoredPagesGoIntoThePdfFileAsTheyAreKept) {
  const Target target = Pdf("pages.pdf");
  ASSERT_TRUE(printing.PrintImageDocument(3, target, {})) << printing.Failure();
  const std::string pdf = zt::files::ReadFile(target.pdfFile).value_or("");
  // The blank after "/Page" matters: without it the page tree's "/Type /Pages" would be counted as
  // a page.
  EXPECT_EQ(Count(pdf, "/Type /Page "), 3);
  // The compressed bytes must stand unchanged in the file, once for each of the three pages,
  // although the pages share one picture.
  EXPECT_EQ(Count(pdf, ports.images.g4), 3);
  EXPECT_TRUE(ports.removed.empty()) << ports.removed.size() << " page files were written";
}

// Reading the marks of a recognised page other than the shown one takes
// the window's place in the pool; once printed the window has its own
// page's recognition again.  Pages without recognition leave it alone.
TEST_F(ImagePrintingTest, TheShownPagesRecognitionComesBackAfterOtherPagesMarks) {
  auto pages = ports.images.stored->RootSection()->Pages();
  const auto shown = pages->Item(1);
  ports.images.model.SetCurrentPage(shown);
  ASSERT_TRUE(printing.PrintImageDocument(3, Pdf("plain.pdf"), {})) << printing.Failure();
  EXPECT_TRUE(recognised.calls.empty());
  for (int32_t i = 1; i <= pages->Count(); ++i) pages->Item(i)->SetContainsOCRInfo(true);
  ASSERT_TRUE(printing.PrintImageDocument(3, Pdf("recognised.pdf"), {})) << printing.Failure();
  using Call = std::pair<int16_t, std::shared_ptr<zt::docstore::Page>>;
  EXPECT_EQ(recognised.calls, (std::vector<Call>{{3, nullptr}, {3, shown}}));
}

// Into a PDF file, each page's status stands for a moment before the
// next replaces it, and the window's events run once the print has gone
// on for a moment; what comes after the pages always shows.
TEST_F(ImagePrintingTest, PageStatusesAndEventsArePacedAndTheEndAlwaysShows) {
  struct Case {
    const char* what;
    int64_t step;
    std::vector<std::string> shown;
    int events;
  };
  const Case cases[] = {
      {"pages in a moment", 0, {"Printing page 1, please wait...", ""}, 0},
      {"slow pages",
       1000,
       {"Printing page 1, please wait...", "Printing page 2, please wait...",
        "Printing page 3, please wait...", ""},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ports.status.clear();
    ports.events = 0;
    ports.clock.step = c.step;
    ASSERT_TRUE(printing.PrintImageDocument(3, Pdf("paced.pdf"), {})) << printing.Failure();
    EXPECT_EQ(ports.status, c.shown);
    EXPECT_EQ(ports.events, c.events);
  }
}

// Tag 2 has no window. The routines answer false before they open the target, so no file appears
// either.
TEST_F(DocumentPrintingTest, NoWindowPrintsNothing) {
  EXPECT_FALSE(printing.PrintTextDocument(2, Pdf("none.pdf"), true, 1));
  EXPECT_FALSE(printing.PrintHighlights(2, Pdf("none.pdf"), true, 1, 1, 1));
  EXPECT_FALSE(zt::files::ReadFile(dir + "/none.pdf").has_value());
}

}  // namespace
