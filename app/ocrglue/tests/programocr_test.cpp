// Zandrel Tessaly - GPL-3.0-or-later
// The program's road from a picture opened to the words the reading engine
// reads: the document window, the page view, the background queue and
// tesseract, on the offscreen display.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/twopage.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrpage.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

// Runs what the program's loop runs, window events among them (the paint
// a file's next page waits for), until done holds or timeoutMs pass.
bool RunAsTheProgram(const std::function<bool()>& done, int timeoutMs) {
  return zt::testing::RunLoopUntil(
      zt::EventLoop::Ui(),
      [&] {
        zt::forms::Runtime::DoEvents();
        return done();
      },
      timeoutMs);
}

// A bilevel Group 4 TIFF of a rendered page, as a scanner gives it.
std::string BilevelTiff(const std::string& png, const std::string& tif) {
  PIX* pix = pixRead(png.c_str());
  PIX* bw = pix ? pixConvertTo1(pix, 128) : nullptr;
  if (bw) {
    pixSetResolution(bw, 300, 300);
    pixWrite(tif.c_str(), bw, IFF_TIFF_G4);
  }
  pixDestroy(&bw);
  pixDestroy(&pix);
  return tif;
}

// A colour TIFF of the same page: its white turned light blue.
std::string ColourTiff(const std::string& png, const std::string& tif) {
  PIX* pix = pixRead(png.c_str());
  PIX* rgb = pix ? pixConvertTo32(pix) : nullptr;
  PIX* tinted = rgb ? pixSnapColor(nullptr, rgb, 0xffffff00, 0xc0d8ff00, 40) : nullptr;
  if (tinted) {
    pixSetResolution(tinted, 300, 300);
    pixWrite(tif.c_str(), tinted, IFF_TIFF_LZW);
  }
  pixDestroy(&tinted);
  pixDestroy(&rgb);
  pixDestroy(&pix);
  return tif;
}

class ProgramOcrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    user_ = roots_.Base() + "/user";
    temp_ = roots_.Base() + "/temp";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(temp_);
    parts_ = std::make_unique<Parts>(user_, temp_);
    zt::SetReporter([this](bool, std::string_view text) { reports_.emplace_back(text); });
  }
  void TearDown() override {
    parts_.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }

  // The windows, the page view and recognition as the program joins them.
  struct NoThumbnails : ThumbnailModule::ViewThumbnails {
    void ShowThumbnails(int16_t) override {}
    void ApplyThumbnailSize(int16_t, int16_t) override {}
  };
  struct Parts {
    // The table first, over the test's folders, with what the documents ask
    // of the parts: the windows below are made over it.
    // The documents queue their pages with recognition, as in the program.
    struct Ports final : doctest::NullDocPorts {
      explicit Ports(ocrglue::ProgramOcr& o) : ocr(o) {}
      bool ImageQueueBusy() override { return ocr.ImageQueueBusy(); }
      bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
        return ocr.ReadCurrentPage(tag, first, colour);
      }
      bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                         const std::string& colour) override {
        return ocr.ReadAddedPage(tag, page, colour);
      }
      bool QueueOpenedFile(int16_t tag, const std::string& path, bool deleteWhenDone) override {
        return ocr.QueueOpenedFile(tag, path, deleteWhenDone);
      }
      bool BringInQueuedPages(int16_t tag, int32_t through) override {
        return ocr.BringInQueuedPages(tag, through);
      }
      bool IsDocInFileQueue(int16_t tag) override { return ocr.IsDocInFileQueue(tag); }
      ocrglue::ProgramOcr& ocr;
    } services{ocr};
    app::ScopedDocuments table;
    app::Documents& docs = *table;
    // The page view first: its site is handed to the parts below.
    pageview::testing::NullFrameControls pageViewFrame;
    // The window state the page view and the windows share.
    docwindow::WindowState windowState;
    pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                       pageViewFrame, windowState, programNeighbours};
    Reading::testing::NullReadingParts noReading;
    ocrglue::WindowReadingPage readingPage{pageView.Site()};
    Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                    noReading, noReading.voices, noReading.modes, readingPage, nullptr, nullptr};
    NoThumbnails thumbnails;
    ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site()};
    std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
        pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
    docwindow::TestDocWindowPorts neighbours{
        docs,
        docwindow::DocWindowPortSet{pageViewSeam.get(), &reading.WindowReadingPorts(), nullptr,
                                    nullptr, &ocr.WindowReadingPorts()},
        windowState};
    docwindow::DocumentWindows windows{neighbours, nullptr};
    pageview::testing::NullPageViewProgramParts programNeighbours;
    Parts(const std::string& user, const std::string& temp) : table(services, user, temp) {
    }
  };

  zt::testing::ScopedRoots roots_;
  std::string user_, temp_;
  std::unique_ptr<Parts> parts_;
  std::vector<std::string> reports_;
};

// The illegible character in force when the control is made, and one the
// settings hand on afterwards, are what the control writes for a glyph it
// cannot read.
TEST_F(ProgramOcrTest, TheIllegibleCharacterHandedOnReachesTheControl) {
  const std::string kept = app::Settings.IllegibleCharacter;
  app::Settings.IllegibleCharacter = "#";
  zt::ocr::Glyphor& control = parts_->ocr.Control();
  EXPECT_EQ(control.IllegibleCharacter(), "#");
  parts_->ocr.SetIllegibleCharacter("~");
  EXPECT_EQ(control.IllegibleCharacter(), "~");
  app::Settings.IllegibleCharacter = kept;
}

// A scanned page and a colour picture: each is recognised in the
// background into its window, its recognition stored in the page, and the
// engine's words are those on the picture, in the shown picture's pixels
// (half the page's for the 150-dpi colour picture).
TEST_F(ProgramOcrTest, APictureOpenedIsRecognisedIntoItsWindow) {
  const auto rendered = zt::ocr::testing::RenderTextPage(
      user_ + "/page.png", {"Reading aloud helps every student,", "one word after another."});
  struct Case {
    std::string path;
    bool colour;
  } cases[] = {
      {BilevelTiff(rendered.path, user_ + "/scan.tif"), false},
      {ColourTiff(rendered.path, user_ + "/colour.tif"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_GT(parts_->windows.OpenDocument(c.path), 0);
    const int16_t tag = parts_->docs.ActiveDocTag();
    frmChildDoc* w = docwindow::Window(parts_->docs, tag);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(RunAsTheProgram(
        [&] { return w->Data()->Fields.NumOcrPage > 0 && !parts_->ocr.ImageQueueBusy(); }, 60000));
    EXPECT_TRUE(parts_->docs.Doc(tag)->CurrentPage()->ContainsOCRInfo());
    EXPECT_EQ(w->Page().Displaying150DPIColor(), c.colour);

    const Reading::ReadingPage page = ocrglue::ReadingPageOf(*w);
    ASSERT_TRUE(page.recognised);
    ASSERT_EQ(page.words.size(), rendered.words.size());
    const auto ocr = parts_->ocr.PagePool().PoolPage(w->Data()->Fields.NumOcrPage);
    ASSERT_TRUE(ocr);
    for (std::size_t i = 0; i < page.words.size(); ++i) {
      EXPECT_EQ(page.words[i].text, rendered.words[i].text);
      const ::VirWord v = w->Ports().Ocr().Layer().VirGetWordN(tag, ocr, static_cast<int32_t>(i + 1));
      EXPECT_EQ(page.words[i].left, c.colour ? OCR::HalveToEven(v.Left) : v.Left);
      EXPECT_EQ(page.words[i].bottom, c.colour ? OCR::HalveToEven(v.Bottom) : v.Bottom);
    }
    EXPECT_FALSE(page.lines.empty());
  }
}

// A multi-page TIFF and a PDF opened for recognition fill their documents
// one page at a time, each page recognised before the next comes, while
// the window shows the first and stays on it.
TEST_F(ProgramOcrTest, AMultiPageFileBecomesARecognisedDocumentPageByPage) {
  PIXA* pages = pixaCreate(5);
  for (int i = 1; i <= 5; ++i) {
    const auto rendered = zt::ocr::testing::RenderTextPage(
        user_ + "/p" + std::to_string(i) + ".png",
        {"Page number " + std::to_string(i) + " of the book,", "read it aloud."}, 1600, 700);
    PIX* pix = pixRead(rendered.path.c_str());
    PIX* bw = pixConvertTo1(pix, 128);
    pixSetResolution(bw, 300, 300);
    pixaAddPix(pages, bw, L_INSERT);
    pixDestroy(&pix);
  }
  const std::string tif = user_ + "/five.tif";
  ASSERT_EQ(pixaWriteMultipageTiff(tif.c_str(), pages), 0);
  PIXA* three = pixaCreate(3);
  for (int i = 0; i < 3; ++i) pixaAddPix(three, pixaGetPix(pages, i, L_CLONE), L_INSERT);
  const std::string pdf = user_ + "/three.pdf";
  ASSERT_EQ(pixaConvertToPdf(three, 300, 1.0, L_G4_ENCODE, 0, "three", pdf.c_str()), 0);
  pixaDestroy(&three);
  pixaDestroy(&pages);

  for (const auto& [path, count] : {std::pair<std::string, int>{tif, 5}, {pdf, 3}}) {
    SCOPED_TRACE(path);
    ASSERT_GT(parts_->windows.OpenDocument(path), 0);
    const int16_t tag = parts_->docs.ActiveDocTag();
    app::DocModel* doc = parts_->docs.Doc(tag);
    ASSERT_NE(doc, nullptr);
    // The file is queued: its pages come after the opening returned.
    EXPECT_TRUE(parts_->ocr.IsDocInFileQueue(tag));
    EXPECT_LT(doc->CurrentSection->Pages()->Count(), count);
    ASSERT_TRUE(RunAsTheProgram(
        [&] { return !parts_->ocr.IsDocInFileQueue(tag) && !parts_->ocr.ImageQueueBusy(); }, 120000));
    const auto section = doc->CurrentSection->Pages();
    ASSERT_EQ(section->Count(), count);
    // Each page went in in its turn with the words of its own picture,
    // whichever engine read it ahead.
    zt::ocr::Glyphor& control = parts_->ocr.Control();
    for (int32_t p = 1; p <= count; ++p) {
      ASSERT_TRUE(section->Item(p)->ContainsOCRInfo()) << "page " << p;
      const auto stored = control.Pages().AddFromStream(control.Pages().Count() + 1,
                                                        section->Item(p)->OCRStream()->Read());
      ASSERT_GE(stored->WordCount(), 3) << "page " << p;
      EXPECT_EQ(stored->GetWordN(3)->Text(), std::to_string(p));
      control.Pages().Remove(control.Pages().PositionOf(stored.get()));
    }
    EXPECT_EQ(control.PagesWorkedAhead(), 0);
    EXPECT_EQ(doc->CurrentPage()->PageNumber(), 1);
    // The page shown reads the words of its own picture.
    const Reading::ReadingPage shown =
        ocrglue::ReadingPageOf(*docwindow::Window(parts_->docs, tag));
    ASSERT_TRUE(shown.recognised);
    ASSERT_GE(shown.words.size(), 3u);
    EXPECT_EQ(shown.words[2].text, std::to_string(doc->CurrentPage()->PageNumber()));
  }
}

// An open book scanned in one pass: recognised as one page, cut at the
// gutter its zones show, and replaced by its two pages, each recognised.
TEST_F(ProgramOcrTest, ATwoPageSpreadBecomesItsLeftAndRightPages) {
  const auto left = zt::ocr::testing::RenderTextPage(
      user_ + "/left.png", {"Left page words here,", "more of the left page,", "and the end."}, 1100, 900);
  const auto right = zt::ocr::testing::RenderTextPage(
      user_ + "/right.png", {"Right side text goes", "on the second page", "of this book."}, 1100, 900);
  PIX* l = pixRead(left.path.c_str());
  PIX* r = pixRead(right.path.c_str());
  // Facing pages: a wide gutter, and the right page's lines half a line
  // lower, as two pages of a book lie.
  PIX* spread = pixCreate(3000, 1000, 1);
  pixSetAll(spread);
  pixClearAll(spread);
  PIX* lb = pixConvertTo1(l, 128);
  PIX* rb = pixConvertTo1(r, 128);
  pixRasterop(spread, 0, 0, 1100, 900, PIX_SRC, lb, 0, 0);
  pixRasterop(spread, 1900, 60, 1100, 900, PIX_SRC, rb, 0, 0);
  pixSetResolution(spread, 300, 300);
  const std::string tif = user_ + "/spread.tif";
  ASSERT_EQ(pixWrite(tif.c_str(), spread, IFF_TIFF_G4), 0);
  for (PIX* p : {l, r, lb, rb, spread}) pixDestroy(&p);

  ocrglue::TwoPageState& twoPage = parts_->ocr.TwoPage().state;
  twoPage = {true, true, false};
  ASSERT_GT(parts_->windows.OpenDocument(tif), 0);
  const int16_t tag = parts_->docs.ActiveDocTag();
  app::DocModel* doc = parts_->docs.Doc(tag);
  ASSERT_TRUE(RunAsTheProgram(
      [&] {
        return !twoPage.pending && !parts_->ocr.IsDocInFileQueue(tag) &&
               !parts_->ocr.ImageQueueBusy() &&
               doc->CurrentSection->Pages()->Count() == 2 &&
               doc->CurrentSection->Pages()->Item(2)->ContainsOCRInfo();
      },
      120000))
      << "pending " << twoPage.pending << " done "
      << twoPage.splitDone << " pages " << doc->CurrentSection->Pages()->Count()
      << " files " << parts_->ocr.IsDocInFileQueue(tag) << " items " << parts_->ocr.PageQueue().NumQueueItems();
  const auto pages = doc->CurrentSection->Pages();
  ASSERT_EQ(pages->Count(), 2);
  EXPECT_TRUE(pages->Item(1)->ContainsOCRInfo());
  // The page shown is the left one, with the left page's words only.
  const Reading::ReadingPage shown = ocrglue::ReadingPageOf(*docwindow::Window(parts_->docs, tag));
  ASSERT_TRUE(shown.recognised);
  ASSERT_FALSE(shown.words.empty());
  EXPECT_EQ(shown.words.front().text, "Left");
  for (const auto& w : shown.words) EXPECT_NE(w.text, "Right");
}

}  // namespace
