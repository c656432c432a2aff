// Zandrel Tessaly - GPL-3.0-or-later
// A page decoded ahead is handed over only for the page and the file it
// was read from, never once the file changed; work split in bands ends,
// and fails, as it would in one piece.
#include "controls/pageimage/image/decodeahead.h"
#include "controls/pageimage/image/bilevelgray.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/splitwork.h"
#include "controls/pageimage/image/tests/imagetesting.h"
#include "platform/core/files.h"
#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZNDImage {
namespace {

using testing::ToRows;

// A page of noise, so that two pages of one seed only are alike.
void WritePage(const std::string& path, int bits, unsigned seed) {
  ImageRef page(MakeImage(bits, 61, 23, 300));
  std::mt19937 random(seed);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 61; ++x)
      page->SetPixel(x, y, bits == 1 ? random() % 2 : random() & 0xFFFFFF);
  CDiskFile file(path, CDiskFile::Mode::Create);
  page->SaveAsTIFF(file);
}

std::vector<std::string> Decoded(const std::string& path) {
  ImageRef image(CreateImageFromFileName(path.c_str(), 0, 0));
  return ToRows(image.get());
}

class DecodeAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = zt::testing::MakeTempDir("decodeahead");
    page = dir + "/page.tif";
    WritePage(page, 1, 1);
  }
  void TearDown() override {
    DropDecodedAhead();
    DropKeptDecoded();
  }
  std::string dir, page;
};

TEST_F(DecodeAheadTest, TheSamePageOfTheSameFileIsHandedOverOnce) {
  const std::vector<std::string> want = Decoded(page);
  DecodeAhead(page, 0);
  ImageRef ahead(TakeDecodedAhead(page, 0));
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ToRows(ahead.get()), want);
  EXPECT_EQ(TakeDecodedAhead(page, 0), nullptr);
  // Through the reader of files, as the page view asks for it.
  DecodeAhead(page, 0);
  EXPECT_EQ(Decoded(page), want);
  EXPECT_EQ(TakeDecodedAhead(page, 0), nullptr);
}

TEST_F(DecodeAheadTest, OtherPagesFilesAndDropsGetNothing) {
  const std::string other = dir + "/other.tif";
  WritePage(other, 1, 2);
  DecodeAhead(page, 0);
  EXPECT_TRUE(IsDecodingAhead(page, 0));
  EXPECT_FALSE(IsDecodingAhead(page, 1));
  EXPECT_FALSE(IsDecodingAhead(other, 0));
  EXPECT_EQ(TakeDecodedAhead(page, 1), nullptr);
  EXPECT_EQ(TakeDecodedAhead(other, 0), nullptr);
  // A new request lets go of the page before it.
  DecodeAhead(other, 0);
  EXPECT_EQ(TakeDecodedAhead(page, 0), nullptr);
  EXPECT_FALSE(IsDecodingAhead(page, 0));
  ImageRef taken(TakeDecodedAhead(other, 0));
  ASSERT_TRUE(taken);
  EXPECT_FALSE(IsDecodingAhead(other, 0));
  EXPECT_EQ(ToRows(taken.get()), Decoded(other));
  DecodeAhead(page, 0);
  DropDecodedAhead();
  EXPECT_FALSE(IsDecodingAhead(page, 0));
  EXPECT_EQ(TakeDecodedAhead(page, 0), nullptr);
}

TEST_F(DecodeAheadTest, AChangedOrReplacedFileIsReadAgain) {
  const std::string replacement = dir + "/new.tif";
  WritePage(replacement, 1, 3);
  const std::vector<std::string> replaced = Decoded(replacement);
  // Replaced under its name and rewritten in place, each while its old
  // content may be decoding or decoded already.
  for (const bool rename : {true, false}) {
    WritePage(page, 1, 1);
    DecodeAhead(page, 0);
    if (rename) {
      ASSERT_EQ(std::rename(replacement.c_str(), page.c_str()), 0);
    } else {
      WritePage(page, 1, 3);
    }
    EXPECT_EQ(Decoded(page), replaced) << rename;
    WritePage(replacement, 1, 3);
  }
}

TEST_F(DecodeAheadTest, PagesThatAreNotBilevelOrCannotBeReadAreLeftToTheReader) {
  const std::string colour = dir + "/colour.tif";
  WritePage(colour, 24, 4);
  DecodeAhead(colour, 0);
  EXPECT_EQ(TakeDecodedAhead(colour, 0), nullptr);
  ImageRef read(CreateImageFromFileName(colour.c_str(), 0, 0));
  EXPECT_EQ(read->GetBitsPerPixel(), 24);
  const std::string missing = dir + "/missing.tif";
  DecodeAhead(missing, 0);
  EXPECT_EQ(TakeDecodedAhead(missing, 0), nullptr);
  EXPECT_THROW(CreateImageFromFileName(missing.c_str(), 0, 0), CFileException);
}

// A page handed to its view as it is shown is zoomed ahead as the page
// shown before it was first zoomed, when it has that page's size: the zoom
// it hands over is its own, after a page that could not be read too, and
// a reader of the bits alone reads the file itself.
TEST_F(DecodeAheadTest, APageShownAheadIsZoomedAsThePageBeforeAndOnlyFromItsOwnBits) {
  const ZoomRequest asked{{0, 0, 61, 23}, 50, 2};
  auto zoomOf = [&](CImage& image) {
    return ToRows(ImageRef(image.Zoom(asked.area, asked.percent, asked.quality)).get());
  };
  // As the page view shows a page it reads itself.
  auto readZoom = [&](const std::string& path) {
    ImageRef bits(CreateImageFromFileName(path.c_str(), 0, 0));
    ImageRef gray(MakeBilevelGray(bits.get(), true));
    return zoomOf(*gray);
  };
  auto bitsOf = [](CImage* shown) { return ToRows(ImageRef(shown->ConvertToBW(true)).get()); };
  std::vector<std::string> pages;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    pages.push_back(dir + "/shown" + std::to_string(seed) + ".tif");
    WritePage(pages.back(), 1, seed);
  }
  const std::string damaged = dir + "/damaged.tif";
  {
    const std::string bytes = *zt::files::ReadFile(pages[0]);
    ASSERT_EQ(zt::files::ReplaceFile(damaged, bytes.substr(0, bytes.size() / 2)),
              zt::files::ReplaceResult::kOk);
  }
  const std::string wide = dir + "/wide.tif";
  {
    ImageRef page(MakeImage(1, 97, 23, 300));
    for (int x = 0; x < 97; x += 3) page->SetPixel(x, x % 23, 1);
    CDiskFile file(wide, CDiskFile::Mode::Create);
    page->SaveAsTIFF(file);
  }
  DecodeAhead(pages[0], 0);
  ImageRef first(TakeShownAhead(pages[0], 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(bitsOf(first.get()), Decoded(pages[0]));
  EXPECT_EQ(zoomOf(*first), readZoom(pages[0]));
  DecodeAhead(damaged, 0);
  EXPECT_EQ(TakeShownAhead(damaged, 0), nullptr);
  for (const std::string& next : {pages[1], pages[2], wide}) {
    DecodeAhead(next, 0);
    ImageRef shown(TakeShownAhead(next, 0));
    ASSERT_TRUE(shown) << next;
    EXPECT_EQ(bitsOf(shown.get()), Decoded(next)) << next;
    EXPECT_EQ(zoomOf(*shown), readZoom(next)) << next;
    EXPECT_NE(zoomOf(*shown), readZoom(pages[0])) << next;
  }
  // Ready for its view, the page is not handed to a reader of its bits.
  const std::vector<std::string> want = Decoded(wide);
  DecodeAhead(wide, 0);
  EXPECT_TRUE(IsDecodingAhead(wide, 0));
  EXPECT_EQ(Decoded(wide), want);
  EXPECT_FALSE(IsDecodingAhead(wide, 0));
  EXPECT_EQ(TakeShownAhead(wide, 0), nullptr);
}

// A page of text-like ink in rows of strips of rowsPerStrip, as G4.
void WriteStrips(const std::string& path, int width, int height, int rowsPerStrip, unsigned seed) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  std::vector<uint8_t> row(static_cast<std::size_t>((width + 7) / 8));
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (auto& b : row) b = (y / 9) % 2 ? static_cast<uint8_t>(random()) : 0;
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
}

// The file with its strip's offset moved past its end: every row before
// that strip reads, the strip does not.
void LoseStrip(const std::string& path, uint32_t strip) {
  std::string bytes = *zt::files::ReadFile(path);
  auto u16 = [&](std::size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  ASSERT_EQ(bytes.substr(0, 2), "II");
  const std::size_t ifd = u32(4);
  for (uint32_t i = 0, n = u16(ifd); i < n; ++i) {
    const std::size_t entry = ifd + 2 + 12 * i;
    if (u16(entry) != TIFFTAG_STRIPOFFSETS) continue;
    ASSERT_EQ(u16(entry + 2), TIFF_LONG);
    ASSERT_GT(u32(entry + 4), strip);
    const std::size_t at = u32(entry + 8) + 4 * strip;
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(0x7F);
  }
  ASSERT_EQ(zt::files::ReplaceFile(path, bytes), zt::files::ReplaceResult::kOk);
}

// The bytes of a grey image's rows.
std::vector<std::string> GreyBytes(CImage* image) {
  auto* ipl = dynamic_cast<CIplImage*>(image);
  if (ipl == nullptr) return {};
  std::vector<std::string> rows;
  for (int y = 0; y < ipl->GetHeight(); ++y)
    rows.emplace_back(reinterpret_cast<const char*>(ipl->Kit().Row(y)), static_cast<std::size_t>(ipl->GetWidth()));
  return rows;
}

// The zoom a view asks first is made as the next page's rows are read: it
// is, byte for byte, the zoom of the whole page, for every way of zooming
// (area, the blur, nearest, enlarging, part of the page); a page whose
// rows stop half way gives no page and no zoom, and the next page is
// zoomed again.
TEST_F(DecodeAheadTest, AZoomMadeAsThePageIsReadIsTheZoomOfTheWholePage) {
  const int width = 413, height = 521;
  const std::vector<ZoomRequest> requests = {{{0, 0, width, height}, 25, 2},
                                             {{0, 0, width, height}, 50, 1},
                                             {{17, 40, 390, 500}, 37.5f, 2},
                                             {{0, 0, width, height}, 30, 0},
                                             {{5, 300, 200, 420}, 150, 2}};
  auto zoomOf = [](CImage& image, const ZoomRequest& r) {
    return GreyBytes(ImageRef(image.Zoom(r.area, r.percent, r.quality)).get());
  };
  auto readZoom = [&](const std::string& path, const ZoomRequest& r) {
    ImageRef bits(CreateImageFromFileName(path.c_str(), 0, 0));
    ImageRef gray(MakeBilevelGray(bits.get(), true));
    return zoomOf(*gray, r);
  };
  unsigned seed = 10;
  for (const ZoomRequest& r : requests) {
    const std::string before = dir + "/before" + std::to_string(seed) + ".tif";
    const std::string next = dir + "/next" + std::to_string(seed) + ".tif";
    WriteStrips(before, width, height, height, seed++);
    WriteStrips(next, width, height, 37, seed++);
    DecodeAhead(before, 0);
    ImageRef shown(TakeShownAhead(before, 0));
    ASSERT_TRUE(shown);
    EXPECT_EQ(zoomOf(*shown, r), readZoom(before, r));  // the first zoom asked of it
    DecodeAhead(next, 0);
    ImageRef ahead(TakeShownAhead(next, 0));
    ASSERT_TRUE(ahead);
    const std::vector<std::string> want = readZoom(next, r);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(zoomOf(*ahead, r), want) << r.percent << " " << r.quality;
    EXPECT_EQ(ToRows(ImageRef(ahead->ConvertToBW(true)).get()), Decoded(next));
  }
  const std::string cut = dir + "/cut.tif";
  WriteStrips(cut, width, height, 37, seed++);
  LoseStrip(cut, 8);
  EXPECT_EQ(ImageRef(CreateImageFromFileName(cut.c_str(), 0, 0)).get(), nullptr);
  DecodeAhead(cut, 0);
  EXPECT_EQ(TakeShownAhead(cut, 0), nullptr);
  const std::string after = dir + "/after.tif";
  WriteStrips(after, width, height, 37, seed++);
  DecodeAhead(after, 0);
  ImageRef shown(TakeShownAhead(after, 0));
  ASSERT_TRUE(shown);
  EXPECT_EQ(zoomOf(*shown, requests.back()), readZoom(after, requests.back()));
}

// The pages kept for the turns to come are found by their bytes alone:
// a kept page is handed over as a copy (kept for the turn back), a page
// let go, or one of other bytes, is read as it would have been, and a
// colour or unreadable picture is not kept.
TEST_F(DecodeAheadTest, KeptPagesAreFoundByTheirBytesAndOnlyWhileKept) {
  std::vector<std::string> files, bytes;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    files.push_back(dir + "/kept" + std::to_string(seed) + ".tif");
    WritePage(files.back(), seed == 5 ? 24 : 1, seed);
    bytes.push_back(*zt::files::ReadFile(files.back()));
  }
  KeepDecoded({bytes[0], bytes[1], bytes[0], "not a picture", bytes[2], bytes[3]});
  EXPECT_TRUE(IsKeptDecoded(bytes[0]));
  EXPECT_TRUE(IsKeptDecoded(bytes[1]));
  EXPECT_FALSE(IsKeptDecoded(bytes[3])) << "at most kKeptPages";
  EXPECT_EQ(TakeKeptCopy("not a picture"), nullptr);
  // As the page view shows the page: the grey picture of its bits.
  auto bitsOf = [](CImage* shown) { return ToRows(ImageRef(shown->ConvertToBW(true)).get()); };
  for (int turn = 0; turn < 2; ++turn) {
    ImageRef kept(TakeKeptCopy(bytes[1]));
    ASSERT_TRUE(kept) << turn;
    EXPECT_EQ(kept->GetBitsPerPixel(), 8);
    EXPECT_EQ(bitsOf(kept.get()), Decoded(files[1])) << turn;
    kept->FillRect(0, 0, 60, 22, 0);  // the caller's copy, not the kept page
    EXPECT_NE(bitsOf(kept.get()), Decoded(files[1]));
  }
  KeepDecoded({bytes[3], bytes[4]});
  EXPECT_FALSE(IsKeptDecoded(bytes[1]));
  EXPECT_EQ(TakeKeptCopy(bytes[1]), nullptr);
  EXPECT_EQ(TakeKeptCopy(bytes[4]), nullptr) << "a colour page is left to the reader";
  EXPECT_EQ(Decoded(files[4]).size(), 23u);
  DropKeptDecoded();
  EXPECT_FALSE(IsKeptDecoded(bytes[3]));
}

TEST(SplitWork, EveryBandRunsOnceAndTheFirstFailureReachesTheCaller) {
  for (const int count : {0, 1, 2, 9, 64}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    RunBands(count, [&](int b) { ++runs[static_cast<std::size_t>(b)]; });
    for (int b = 0; b < count; ++b)
      EXPECT_EQ(runs[static_cast<std::size_t>(b)].load(), 1) << count << " " << b;
  }
  // A failing band, whichever thread runs it; the bands not begun are
  // skipped, none runs twice.
  for (const int failing : {0, 5, 15}) {
    std::vector<std::atomic<int>> runs(16);
    EXPECT_THROW(RunBands(16,
                          [&](int b) {
                            ++runs[static_cast<std::size_t>(b)];
                            if (b == failing) throw std::runtime_error("band");
                          }),
                 std::runtime_error);
    EXPECT_EQ(runs[static_cast<std::size_t>(failing)].load(), 1);
    for (auto& r : runs) EXPECT_LE(r.load(), 1);
  }
  // Callers at once: one has the helper, the others run their bands
  // themselves.
  std::atomic<int> done{0};
  std::vector<zt::Thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) RunBands(3, [&](int) { ++done; });
    });
  for (auto& t : threads) t.Join();
  EXPECT_EQ(done.load(), 4 * 200 * 3);
}

}  // namespace
}  // namespace ZNDImage
