// Zandrel Tessaly - GPL-3.0-or-later
// Picture files: page counts, loading and saving pages, the pixel copy,
// and damaged, oversized or mutated TIFF and PDF files.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <random>

#include "outside/ocr/glyphor.h"
#include "outside/ocr/imagefiles.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/tests/recordingsink.h"
#include "outside/ocr/tests/scriptedbackend.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/testing/testroots.h"

namespace zt::ocr {
namespace {

void Le16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Le32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An uncompressed 1-bit TIFF whose header claims width x height.
std::string TiffClaiming(uint32_t width, uint32_t height) {
  std::string s = "II*";
  s += '\0';
  Le32(s, 8);
  const uint16_t entries = 9;
  Le16(s, entries);
  const auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    Le16(s, tag);
    Le16(s, type);
    Le32(s, 1);
    Le32(s, value);
  };
  const uint32_t data = 8 + 2 + entries * 12 + 4;
  entry(256, 4, width);
  entry(257, 4, height);
  entry(258, 3, 1);
  entry(259, 3, 1);
  entry(262, 3, 0);
  entry(273, 4, data);
  entry(277, 3, 1);
  entry(278, 4, height);
  entry(279, 4, 16);
  Le32(s, 0);
  s += std::string(16, '\0');
  return s;
}

// A one-page PDF with the given media box, in points.
std::string PdfOfSize(int width, int height) {
  std::string body = "%PDF-1.4\n";
  std::vector<std::size_t> at;
  const auto object = [&](const std::string& text) {
    at.push_back(body.size());
    body += std::to_string(at.size()) + " 0 obj\n" + text + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
         std::to_string(height) + "] >>");
  const std::size_t xref = body.size();
  body += "xref\n0 4\n0000000000 65535 f \n";
  for (std::size_t o : at) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    body += line;
  }
  body += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return body;
}

int32_t ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

class PictureFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Damaged files make leptonica and libtiff talk; the test needs only
    // their answers.
    setMsgSeverity(L_SEVERITY_NONE);
    leptSetStderrHandler([](const char*) {});
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
  }
  void SetUp() override { dir_ = zt::testing::MakeTempDir("pictures"); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  Glyphor control_{{std::make_shared<testing::ScriptedBackend>()}};
};

TEST_F(PictureFiles, PageCountsOfTiffPdfAndUnreadableFiles) {
  testing::WriteTiff(Path("three.tif"), 100, 80, 3);
  testing::WritePdf(Path("two.pdf"), 2);
  zt::testing::WriteFile(Path("junk.pdf"), "%PDF-1.4 and nothing else");
  zt::testing::WriteFile(Path("text.txt"), "just some words");
  EXPECT_EQ(control_.PageCount(Path("three.tif")), 3);
  EXPECT_EQ(control_.PageCount(Path("two.pdf")), 2);
  EXPECT_EQ(control_.PageCount(Path("junk.pdf")), 0);
  EXPECT_EQ(control_.PageCount(Path("text.txt")), 0);
  EXPECT_EQ(control_.PageCount(Path("missing.tif")), 0);
  EXPECT_EQ(control_.PageCount(dir_), 0);
  // A PDF whose first page was drawn is counted from that drawing; the
  // same file written anew is counted anew.
  auto page = control_.Pages().Add(1);
  page->Image().LoadImage(Path("two.pdf"), 1, 1);
  EXPECT_EQ(control_.PageCount(Path("two.pdf")), 2);
  testing::WritePdf(Path("two.pdf"), 3);
  EXPECT_EQ(control_.PageCount(Path("two.pdf")), 3);
  page->Image().LoadImage(Path("two.pdf"), 1, 1);
  testing::WritePdf(Path("two.pdf"), 1);
  EXPECT_EQ(control_.PageCount(Path("two.pdf")), 1);
}

TEST_F(PictureFiles, PagesZeroAndOneAreTheFirstAndSaveImageWritesOnePage) {
  testing::WriteTiff(Path("three.tif"), 100, 80, 3);
  auto page = control_.Pages().Add(1);
  OcrImage& image = page->Image();
  image.LoadImage(Path("three.tif"), 1, 0);
  EXPECT_EQ(image.Width(), 100);
  image.LoadImage(Path("three.tif"), 1, 1);
  EXPECT_EQ(image.Width(), 100);
  image.LoadImage(Path("three.tif"), 1, 3);
  EXPECT_EQ(image.Width(), 102);
  EXPECT_EQ(image.BitsPerPixel(), 1);
  EXPECT_EQ(image.Resolution(), 300);
  EXPECT_EQ(ErrorNumberOf([&] { image.LoadImage(Path("three.tif"), 1, 4); }), kErrNoSuchPage);
  EXPECT_EQ(image.Width(), 102);  // a failed load keeps the image
  EXPECT_FALSE(image.ErrorText().empty());
  EXPECT_EQ(page->ErrorText(), image.ErrorText());

  image.SaveImage(Path("out.tif"));
  EXPECT_EQ(control_.PageCount(Path("out.tif")), 1);
  EXPECT_EQ(control_.BitsPerPixel(Path("out.tif"), 1), 1);
  image.SaveImage(Path("out.tif"));  // replaced whole
  EXPECT_EQ(control_.PageCount(Path("out.tif")), 1);
}

TEST_F(PictureFiles, BitsPerPixelAndThePixelCopy) {
  testing::WriteTiff(Path("grey.tif"), 10, 3, 1, 8);
  testing::WriteTiff(Path("colour.tif"), 5, 2, 1, 24);
  testing::WriteTiff(Path("bw.tif"), 13, 2, 1, 1);
  EXPECT_EQ(control_.BitsPerPixel(Path("grey.tif"), 1), 8);
  EXPECT_EQ(control_.BitsPerPixel(Path("colour.tif"), 0), 24);
  EXPECT_EQ(control_.BitsPerPixel(Path("missing.tif"), 1), 0);
  auto page = control_.Pages().Add(1);
  OcrImage& image = page->Image();

  image.LoadImage(Path("colour.tif"), 1, 1);
  PagePicture p = image.Picture();
  EXPECT_EQ(p.bitsPerPixel, 24);
  ASSERT_EQ(p.pixels.size(), 2u * 16u);  // 15 bytes padded to 16
  EXPECT_EQ(p.pixels[0], 0x80);          // blue, green, red
  EXPECT_EQ(p.pixels[1], 0x40);
  EXPECT_EQ(p.pixels[2], 0x20);

  image.LoadImage(Path("bw.tif"), 1, 1);
  p = image.Picture();
  ASSERT_EQ(p.pixels.size(), 2u * 4u);
  // Blank white: no bit set, the padding clear.
  EXPECT_EQ(p.pixels, std::vector<uint8_t>(8, 0));
  uint8_t small[4];
  EXPECT_EQ(ErrorNumberOf([&] { image.CopyPixels(small, sizeof small); }), errnum::kInvalidCall);
}

// A PDF page without colour is drawn in grey and made black where the grey
// is under 128: every pixel of rows whose last word is full, part full or
// alone, the first pixel the leftmost.
TEST(ThresholdGrey, BlackIsUnder128AtEveryPixelOfTheRow) {
  std::mt19937 random(5);
  for (const int32_t width : {1, 7, 31, 32, 33, 64, 95, 2550}) {
    const int32_t height = 3, stride = width + 5;
    std::string grey(static_cast<std::size_t>(stride) * height, '\0');
    for (std::size_t i = 0; i < grey.size(); ++i) {
      // The edges either side of the limit, and anything.
      static const unsigned char kEdges[] = {0, 127, 128, 255};
      grey[i] = static_cast<char>(i % 3 == 0 ? kEdges[random() % 4] : random() % 256);
    }
    const detail::PixPtr pix = detail::ThresholdGrey(grey.data(), width, height, stride);
    ASSERT_TRUE(pix) << width;
    ASSERT_EQ(pixGetDepth(pix.get()), 1);
    int32_t wrong = 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        l_uint32 set = 0;
        pixGetPixel(pix.get(), x, y, &set);
        const bool dark = static_cast<unsigned char>(grey[y * stride + x]) < 128;
        wrong += dark != (set == 1);
      }
    }
    EXPECT_EQ(wrong, 0) << width;
  }
}

TEST_F(PictureFiles, APdfPageIsRenderedAt300DpiInBlackAndWhiteOrColour) {
  testing::WritePdf(Path("bw.pdf"), 1);
  testing::WritePdf(Path("colour.pdf"), 1, true);
  auto page = control_.Pages().Add(1);
  page->Image().LoadImage(Path("bw.pdf"), 1, 1);
  EXPECT_EQ(page->Image().Width(), 2550);
  EXPECT_EQ(page->Image().Height(), 3300);
  EXPECT_EQ(page->Image().BitsPerPixel(), 1);
  page->Image().LoadImage(Path("colour.pdf"), 1, 1);
  EXPECT_EQ(page->Image().BitsPerPixel(), 24);
  EXPECT_EQ(control_.BitsPerPixel(Path("colour.pdf"), 1), 24);
}

// A PDF page's drawing given up stops at the next of its passes.
TEST_F(PictureFiles, APdfPageAskedToStopStopsBetweenItsPasses) {
  testing::WritePdf(Path("stop.pdf"), 1);
  const detail::FileData file = detail::ReadPictureFile(Path("stop.pdf"));
  const std::atomic<bool> stop{true};
  try {
    detail::DecodePage(file, 0, 300, nullptr, &stop);
    ADD_FAILURE() << "drawn";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), kErrCancelled);
  }
  const std::atomic<bool> go{false};
  EXPECT_TRUE(detail::DecodePage(file, 0, 300, nullptr, &go));
}

// A PDF page that carries text is read from its text layer, in the
// rendered page's pixels, and never goes to the engine; one that carries
// only a picture of text is recognised.
TEST_F(PictureFiles, APdfPageWithTextGivesItsOwnWordsAndOneWithoutIsRecognised) {
  testing::WritePdf(Path("text.pdf"), 2);
  testing::WritePdf(Path("picture.pdf"), 1, false, false, true);
  auto engine = std::make_shared<testing::ScriptedBackend>();
  engine->orientation = 90;
  engine->blocks = {testing::TextBlock(OcrRect{30, 80, 600, 140}, {{"Scripted", "words"}})};
  Glyphor control({engine});
  testing::RecordingSink sink;
  control.SetEventSink(&sink);
  auto page = control.Pages().Add(1);
  const auto words = [&] {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= page->WordCount(); ++n) out.push_back(page->GetWordN(n)->Text());
    return out;
  };
  const auto run = [&](int16_t tasks) {
    sink.done = 0;
    while (tasks != 0) {
      page->AsyncMultipleTasks(tasks, false);
      ASSERT_TRUE(sink.WaitDone());
      sink.done = 0;
    }
  };

  page->Image().LoadImage(Path("text.pdf"), 1, 2);
  run(task::kOrientation | task::kDeskew | task::kLayout | task::kRecognize);
  EXPECT_EQ(words(), (std::vector<std::string>{"Page", "2", "of", "the", "test", "file"}))
      << page->ErrorText();
  EXPECT_EQ(page->RotationAngle(), 0);
  ASSERT_EQ(page->Regions().Count(), 1);
  EXPECT_EQ(page->Regions().Item(1)->Lines().Count(), 1);
  const OcrRect first = page->GetWordN(1)->Rect();
  EXPECT_NEAR(first.left, 30, 6);
  EXPECT_LT(first.top, 120 - 25);
  EXPECT_GT(first.bottom, 120 - 3);
  EXPECT_LT(first.bottom, 120 + 25);
  for (int32_t n = 2; n <= page->WordCount(); ++n) {
    EXPECT_GT(page->GetWordN(n)->Rect().left, page->GetWordN(n - 1)->Rect().right);
  }
  int32_t chars = 0, illegible = 0, suspect = 0, broken = 0, touched = 0;
  page->GetStatistics(chars, illegible, suspect, broken, touched);
  EXPECT_EQ(chars, 18);
  // Inside a template rectangle only the words within it.
  page->Template().Clear();
  page->Template().Add(1, first.left - 2, first.top - 2, page->GetWordN(2)->Rect().right + 2,
                       first.bottom + 2);
  run(task::kRecognize);
  EXPECT_EQ(words(), (std::vector<std::string>{"Page", "2"}));
  EXPECT_TRUE(engine->Requests().empty());

  page->Template().Clear();
  page->Image().LoadImage(Path("picture.pdf"), 1, 1);
  run(task::kLayout | task::kRecognize);
  EXPECT_EQ(words(), (std::vector<std::string>{"Scripted", "words"}));
  EXPECT_EQ(engine->Requests().size(), 1u);
}

// The words of a PDF page reach from their line's highest ink to its
// lowest, as a recognised line's do.  The text layer gives the font's
// boxes, taller than its letters: the boxes of lines set close overlapped,
// and a heading standing alone above its paragraph showed no more gap to
// it than the paragraph's own lines, so that it was read as the start of
// the paragraph's first sentence.
TEST_F(PictureFiles, APdfPagesWordsHaveTheHeightOfTheirLinesInk) {
  // A 14-point heading and 14-point lines 1.1 of their size apart.
  testing::WriteSetPdf(Path("headed.pdf"), {{"The Water Cycle", 360, 58, true},
                                            {"Water moves from the sea to the sky.", 500, 58},
                                            {"The sun warms the ocean and water rises.", 564, 58},
                                            {"High in the air the vapour cools.", 628, 58}});
  testing::RecordingSink sink;
  control_.SetEventSink(&sink);
  auto page = control_.Pages().Add(1);
  page->Image().LoadImage(Path("headed.pdf"), 1, 1);
  int16_t tasks = task::kLayout | task::kRecognize;
  while (tasks != 0) {
    sink.done = 0;
    page->AsyncMultipleTasks(tasks, false);
    ASSERT_TRUE(sink.WaitDone());
  }
  const PagePicture picture = page->Image().Picture();
  ASSERT_EQ(picture.bitsPerPixel, 1);
  const std::size_t stride = (static_cast<std::size_t>(picture.width) + 31) / 32 * 4;
  const auto inkInRow = [&](int32_t y, const OcrRect& r) {
    for (int32_t x = r.left; x <= r.right; ++x) {
      if (picture.pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) / 8] &
          (0x80 >> (x % 8)))
        return true;
    }
    return false;
  };
  std::vector<OcrRect> lines;
  for (const auto& region : page->Regions()) {
    for (const auto& line : region->Lines()) {
      const OcrRect r = line->Rect();
      SCOPED_TRACE(line->Words().Item(1)->Text());
      EXPECT_TRUE(inkInRow(r.top, r) && inkInRow(r.bottom, r));
      EXPECT_FALSE(inkInRow(r.top - 1, r) || inkInRow(r.bottom + 1, r));
      for (const auto& word : line->Words()) {
        EXPECT_EQ(word->Rect().top, r.top);
        EXPECT_EQ(word->Rect().bottom, r.bottom);
      }
      lines.push_back(r);
    }
  }
  ASSERT_EQ(lines.size(), 4u);
  // Below the heading a gap well above the paragraph's own.
  EXPECT_GT(lines[2].top - lines[1].bottom, 0);
  EXPECT_GT(lines[1].top - lines[0].bottom, 3 * (lines[2].top - lines[1].bottom));
}

struct BadFile {
  const char* name;
  std::function<std::string()> bytes;
  int32_t error;
};

class BadPictureFile : public PictureFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPictureFile, GivesAnErrorTextAndKeepsTheImage) {
  testing::WriteTiff(Path("good.tif"), 50, 40);
  zt::testing::WriteFile(Path("bad"), GetParam().bytes());
  auto page = control_.Pages().Add(1);
  page->Image().LoadImage(Path("good.tif"), 1, 1);
  EXPECT_EQ(ErrorNumberOf([&] { page->Image().LoadImage(Path("bad"), 1, 1); }), GetParam().error);
  EXPECT_FALSE(page->Image().ErrorText().empty());
  EXPECT_EQ(page->Image().Width(), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictureFile,
    ::testing::Values(
        BadFile{"HugeTiff", [] { return TiffClaiming(100000, 100000); }, kErrImageTooLarge},
        BadFile{"TooManyPixelsTiff", [] { return TiffClaiming(20000, 20000); }, kErrImageTooLarge},
        BadFile{"TiffCutShort", [] { return TiffClaiming(100, 100).substr(0, 60); },
                kErrFileUnreadable},
        BadFile{"HugePdfPage", [] { return PdfOfSize(20000, 20000); }, kErrImageTooLarge},
        BadFile{"BrokenPdf", [] { return std::string("%PDF-1.7\n1 0 obj <<"); },
                kErrFileUnreadable},
        BadFile{"NotAPicture", [] { return std::string(64, 'x'); }, kErrFileUnreadable}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PictureFiles, AFifoIsRefusedWithoutBlocking) {
  const std::string fifo = Path("fifo.tif");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto page = control_.Pages().Add(1);
  EXPECT_EQ(ErrorNumberOf([&] { page->Image().LoadImage(fifo, 1, 1); }), kErrFileUnreadable);
  EXPECT_EQ(control_.PageCount(fifo), 0);
}

// Mutated and cut TIFF and PDF files: every read ends in a page or an
// error, never a crash or a read past the bytes (run under ASan).
TEST_F(PictureFiles, MutatedFilesNeverCrash) {
  testing::WriteTiff(Path("seed.tif"), 120, 60, 2, 1);
  testing::WriteTiff(Path("seedgrey.tif"), 30, 20, 1, 8);
  testing::WritePdf(Path("seed.pdf"), 1, false, true);
  std::mt19937 rng(20260422);
  auto page = control_.Pages().Add(1);
  struct Seed {
    std::string bytes;
    int rounds;
  };
  const Seed seeds[] = {{zt::testing::ReadFile(Path("seed.tif")), 600},
                        {zt::testing::ReadFile(Path("seedgrey.tif")), 400},
                        {zt::testing::ReadFile(Path("seed.pdf")), 120}};
  const std::string target = Path("mutant");
  for (const Seed& seed : seeds) {
    for (int round = 0; round < seed.rounds; ++round) {
      std::string s = seed.bytes;
      if (round % 10 == 0) {
        s = s.substr(0, rng() % s.size());
      } else {
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) s[rng() % s.size()] = static_cast<char>(rng());
      }
      zt::testing::WriteFile(target, s);
      (void)control_.PageCount(target);
      (void)control_.BitsPerPixel(target, 1);
      try {
        page->Image().LoadImage(target, 1, 1 + static_cast<int>(round % 2));
      } catch (const Error&) {
        // refused: the answer for a damaged file
      }
    }
  }
}

}  // namespace
}  // namespace zt::ocr
