// Zandrel Tessaly - GPL-3.0-or-later
// The grey picture kept as its bits must answer exactly as the grey copy
// ConvertBWToGray makes: every zoom, pixel, draw and export, before and
// after its pixels change.
#include "controls/pageimage/image/bilevelgray.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/imagememory.h"
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/tests/imagetesting.h"
#include "platform/core/thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ZNDImage {
namespace {

// A 1-bit page of odd width with text-like runs and noise, bands of white
// rows between (some with a speck of ink at either end), and junk in the
// bits past the width of each row (a decoder may leave some there).
ImageRef BilevelPage(int w, int h, unsigned seed) {
  ImageRef page(MakeImage(1, w, h, 300));
  auto* ipl = static_cast<CIplImage*>(page.get());
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = ipl->Kit().Row(y);
    for (std::size_t b = 0; b < ipl->Kit().widthStep; ++b) row[b] = static_cast<uint8_t>(random());
    // Mostly white with black runs, so the boxes see every mix.
    const int band = y % 13;
    for (int x = 0; x < w; ++x)
      if (band >= 4 || random() % 4 != 0) page->SetPixel(x, y, 1);
    if (band == 6) page->SetPixel(w - 1 - y % 9, y, 0);
    if (band == 9) page->SetPixel(y % 11, y, 0);
  }
  return page;
}

// Size, depth, resolution and every byte of every row up to the width.
std::string Describe(CImage* image) {
  auto* ipl = dynamic_cast<CIplImage*>(image);
  std::string s = std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()) +
                  "x" + std::to_string(image->GetBitsPerPixel()) + "@" +
                  std::to_string(image->GetResolution()) + ":";
  if (ipl == nullptr) return s + "not in memory";
  for (int y = 0; y < ipl->GetHeight(); ++y)
    s.append(reinterpret_cast<const char*>(ipl->Kit().Row(y)), ipl->Kit().widthStep);
  return s;
}

std::vector<uint8_t> Drawn(CImage& image, uint32_t rop, uint32_t brush, const Rect& dest,
                           const Point& origin) {
  constexpr int kW = 90, kH = 70;
  std::vector<uint8_t> pixels(static_cast<std::size_t>(kW) * kH * 4);
  std::mt19937 random(5);
  // Operations read the destination; its fourth bytes are opaque, as the
  // bitmaps drawn into hold them.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = i % 4 == 3 ? 0xFF : static_cast<uint8_t>(random());
  DrawTarget target{pixels.data(), kW * 4, kW, kH, brush};
  image.Draw(target, dest, origin, rop);
  return pixels;
}

// The blocks kept for the next pictures of about bytes, each full of junk.
void DirtyKeptBlocks(std::size_t bytes) {
  std::vector<void*> blocks;
  for (int i = 0; i < 4; ++i) {
    blocks.push_back(AllocatePixelPagesToFill(bytes));
    ASSERT_NE(blocks.back(), nullptr);
    std::memset(blocks.back(), 0xA5, bytes);
  }
  for (void* block : blocks) FreePixelPages(block);
}

class BilevelGray : public ::testing::TestWithParam<bool> {
 protected:
  bool ZeroIsBlack() const { return GetParam(); }
  void SetUp() override {
    source = BilevelPage(203, 157, 11);
    eager.reset(source->ConvertBWToGray(ZeroIsBlack()));
    lazy.reset(MakeBilevelGray(source.get(), ZeroIsBlack()));
  }
  ImageRef source, eager, lazy;
};

TEST_P(BilevelGray, ZoomsMatchTheGreyCopyForEveryMethodAndArea) {
  const float percents[] = {100, 250, 137.5f, 99, 75, 50, 33.3f, 12.5f, 3};
  const Rect areas[] = {
      {0, 0, 203, 157}, {5, 7, 150, 90}, {-3, -9, 40, 500}, {197, 150, 203, 157}, {9, 9, 17, 10}};
  for (const float percent : percents)
    for (int quality = 0; quality <= 2; ++quality)
      for (const Rect& a : areas) {
        ImageRef want(eager->Zoom(a, percent, quality));
        ImageRef got(lazy->Zoom(a, percent, quality));
        ASSERT_EQ(Describe(got.get()), Describe(want.get()))
            << percent << "% quality " << quality << " area " << a.left << "," << a.top << ","
            << a.right << "," << a.bottom;
      }
  // A window's view of a page, reduced in two halves side by side.
  ImageRef large(BilevelPage(1203, 997, 6));
  ImageRef largeEager(large->ConvertBWToGray(ZeroIsBlack()));
  ImageRef largeLazy(MakeBilevelGray(large.get(), ZeroIsBlack()));
  for (const float percent : {100.0f, 61.3f, 50.0f})
    for (int quality = 0; quality <= 2; ++quality) {
      ImageRef want(largeEager->Zoom({0, 3, 1203, 990}, percent, quality));
      // The zoom's memory may come back from a picture freed before, its
      // bytes and padding still there.
      DirtyKeptBlocks(static_cast<CIplImage*>(want.get())->Kit().imageSize);
      EXPECT_EQ(Describe(ImageRef(largeLazy->Zoom({0, 3, 1203, 990}, percent, quality)).get()),
                Describe(want.get()))
          << percent << "% quality " << quality;
    }
  // Boxes taller than a byte counter holds.
  ImageRef tall(BilevelPage(40, 600, 4));
  ImageRef tallEager(tall->ConvertBWToGray(ZeroIsBlack()));
  ImageRef tallLazy(MakeBilevelGray(tall.get(), ZeroIsBlack()));
  for (const float percent : {0.3f, 0.5f}) {
    EXPECT_EQ(Describe(ImageRef(tallLazy->Zoom({0, 0, 40, 600}, percent, 2)).get()),
              Describe(ImageRef(tallEager->Zoom({0, 0, 40, 600}, percent, 2)).get()))
        << percent;
  }
}

TEST_P(BilevelGray, PixelsDrawsAndExportsMatchTheGreyCopy) {
  EXPECT_EQ(lazy->GetBitsPerPixel(), 8);
  EXPECT_EQ(lazy->GetWidth(), 203);
  EXPECT_EQ(lazy->GetHeight(), 157);
  for (int y = -1; y <= 157; ++y)
    for (int x = -1; x <= 203; ++x)
      ASSERT_EQ(lazy->GetPixel(x, y), eager->GetPixel(x, y)) << x << "," << y;

  const uint32_t rops[] = {kSrcCopy,   0x00330008, 0x00C3006A, 0x00C000CA,
                           0x00BA0B09, kSrcAnd,    kSrcInvert};
  for (const uint32_t rop : rops) {
    EXPECT_EQ(Drawn(*lazy, rop, 0x3366CC, {3, 4, 80, 66}, {120, 95}),
              Drawn(*eager, rop, 0x3366CC, {3, 4, 80, 66}, {120, 95}))
        << std::hex << rop;
  }

  lazy->SetResolution(150);
  eager->SetResolution(150);
  for (const bool exact : {true, false}) {
    ImageRef want(eager->ConvertToBW(exact));
    ImageRef got(lazy->ConvertToBW(exact));
    EXPECT_EQ(Describe(got.get()), Describe(want.get())) << "exact " << exact;
  }
  ImageRef grayWant(eager->ConvertToGray()), grayGot(lazy->ConvertToGray());
  EXPECT_EQ(Describe(grayGot.get()), Describe(grayWant.get()));
  ImageRef zoomWant(eager->Zoom({0, 0, 50, 50}, 50, 1)), zoomGot(lazy->Zoom({0, 0, 50, 50}, 50, 1));
  EXPECT_EQ(Describe(zoomGot.get()), Describe(zoomWant.get())) << "the resolution given later";

  CMemFile tiffWant, tiffGot, bmpWant, bmpGot;
  eager->SaveAsTIFF(tiffWant);
  lazy->SaveAsTIFF(tiffGot);
  EXPECT_EQ(tiffGot.Bytes(), tiffWant.Bytes());
  eager->SaveAsBMP(bmpWant);
  lazy->SaveAsBMP(bmpGot);
  EXPECT_EQ(bmpGot.Bytes(), bmpWant.Bytes());
}

TEST_P(BilevelGray, ChangedPixelsLeaveTheBitsAndTheClonesBehind) {
  ImageRef before(lazy->Clone());
  // A grey no bit can hold: shown grey, white once back to 1 bit.
  lazy->FillRect(10, 10, 60, 40, 0x808080);
  eager->FillRect(10, 10, 60, 40, 0x808080);
  lazy->SetPixel(100, 100, 0x404040);
  eager->SetPixel(100, 100, 0x404040);
  EXPECT_EQ(lazy->GetPixel(30, 20), 0x808080u);
  EXPECT_FALSE(static_cast<CBilevelGrayImage*>(lazy.get())->HoldsBits());
  for (const int quality : {0, 1, 2}) {
    ImageRef want(eager->Zoom({0, 0, 203, 157}, 40, quality));
    ImageRef got(lazy->Zoom({0, 0, 203, 157}, 40, quality));
    EXPECT_EQ(Describe(got.get()), Describe(want.get())) << quality;
  }
  ImageRef bwWant(eager->ConvertToBW(true)), bwGot(lazy->ConvertToBW(true));
  EXPECT_EQ(Describe(bwGot.get()), Describe(bwWant.get()));
  EXPECT_EQ(Drawn(*lazy, kSrcCopy, 0, {0, 0, 90, 70}, {0, 0}),
            Drawn(*eager, kSrcCopy, 0, {0, 0, 90, 70}, {0, 0}));
  ImageRef cloneOfChanged(lazy->Clone());
  EXPECT_EQ(cloneOfChanged->GetPixel(30, 20), 0x808080u);

  // The clone taken before is the page as it was, and still from the bits.
  ImageRef original(source->ConvertBWToGray(ZeroIsBlack()));
  ImageRef wantBefore(original->Zoom({0, 0, 203, 157}, 40, 1));
  ImageRef gotBefore(before->Zoom({0, 0, 203, 157}, 40, 1));
  EXPECT_EQ(Describe(gotBefore.get()), Describe(wantBefore.get()));
  EXPECT_TRUE(static_cast<CBilevelGrayImage*>(before.get())->HoldsBits());
}

TEST_P(BilevelGray, TheCallersPageIsCopiedUnlessHandedOver) {
  source->FillRect(0, 0, 202, 156, 0);  // the caller's own page changes afterwards
  EXPECT_EQ(Describe(ImageRef(lazy->Zoom(100, 0)).get()), Describe(ImageRef(eager->Clone()).get()));

  ImageRef handed(BilevelPage(203, 157, 11));
  ImageRef want(handed->ConvertBWToGray(ZeroIsBlack()));
  ImageRef got(MakeBilevelGray(handed.get(), ZeroIsBlack(), true));
  handed.reset();
  for (const int quality : {0, 1, 2}) {
    EXPECT_EQ(Describe(ImageRef(got->Zoom({0, 0, 203, 157}, 70, quality)).get()),
              Describe(ImageRef(want->Zoom({0, 0, 203, 157}, 70, quality)).get()));
  }
  EXPECT_EQ(Describe(ImageRef(got->ConvertToBW(true)).get()),
            Describe(ImageRef(want->ConvertToBW(true)).get()));
}

// A render or a write reads the page on its own thread while the window
// draws it: the first of them to need the grey copy makes it, once.
TEST_P(BilevelGray, ThreadsReadingAtOnceShareOneGreyCopy) {
  const std::string wantTiff = [&] {
    CMemFile f;
    eager->SaveAsTIFF(f);
    return f.Bytes();
  }();
  const std::string wantZoom = Describe(ImageRef(eager->Zoom({0, 0, 203, 157}, 45, 1)).get());
  const std::string wantBW = Describe(ImageRef(eager->ConvertToBW(true)).get());
  std::vector<std::string> tiffs(4), zooms(4), bws(4);
  std::vector<zt::Thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      CMemFile f;
      lazy->SaveAsTIFF(f);
      tiffs[t] = f.Bytes();
      zooms[t] = Describe(ImageRef(lazy->Zoom({0, 0, 203, 157}, 45, 1)).get());
      bws[t] = Describe(ImageRef(lazy->ConvertToBW(true)).get());
    });
  }
  for (auto& t : threads) t.Join();
  for (std::size_t t = 0; t < 4; ++t) {
    EXPECT_EQ(tiffs[t], wantTiff) << t;
    EXPECT_EQ(zooms[t], wantZoom) << t;
    EXPECT_EQ(bws[t], wantBW) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(SetBits, BilevelGray, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "White" : "Black"; });

// A zoom made ahead on another thread is handed only to the zoom that asks
// exactly for it while the bits are current; any other request, or a page
// whose pixels changed meanwhile, is zoomed anew.
TEST_P(BilevelGray, AZoomMadeAheadIsHandedOnlyToItsOwnRequest) {
  const ZoomRequest asked{{0, 3, 190, 150}, 61.3f, 2};
  const ZoomRequest other{{0, 3, 190, 150}, 61.3f, 1};
  auto zoomOf = [](CImage& image, const ZoomRequest& r) {
    return Describe(ImageRef(image.Zoom(r.area, r.percent, r.quality)).get());
  };
  // Made ahead: with its zoom expected, then given to the view's thread
  // while the zoom is made.
  auto madeAhead = [&] {
    ImageRef made(MakeBilevelGray(source.get(), ZeroIsBlack()));
    auto* gray = dynamic_cast<CBilevelGrayImage*>(made.get());
    gray->ExpectZoom(asked);
    gray->AddRef();
    auto maker = std::make_unique<zt::Thread>([gray](zt::StopToken) {
      gray->MakeExpectedZoom();
      gray->Release();
    });
    return std::make_pair(std::move(made), std::move(maker));
  };
  {
    auto [made, maker] = madeAhead();
    EXPECT_EQ(zoomOf(*made, other), zoomOf(*eager, other));
    EXPECT_EQ(zoomOf(*made, asked), zoomOf(*eager, asked));
    EXPECT_EQ(zoomOf(*made, asked), zoomOf(*eager, asked)) << "the second is its own";
  }
  {
    auto [made, maker] = madeAhead();
    maker->Join();
    made->SetPixel(100, 50, 0);
    eager->SetPixel(100, 50, 0);
    EXPECT_EQ(zoomOf(*made, asked), zoomOf(*eager, asked));
  }
  // Let go untaken, its zoom with it.
  { auto unused = madeAhead(); }
  // The first zoom asked is the one noted.
  ImageRef noted(MakeBilevelGray(source.get(), ZeroIsBlack()));
  auto first = std::make_shared<FirstZoom>();
  dynamic_cast<CBilevelGrayImage*>(noted.get())->NoteFirstZoom(first);
  EXPECT_FALSE(first->asked);
  zoomOf(*noted, other);
  zoomOf(*noted, asked);
  EXPECT_EQ(first->asked, other);
}

TEST(BilevelGrayOthers, AnythingButAPlainBilevelImageIsConvertedAsBefore) {
  ImageRef gray(testing::FromRows(8, {"0f", "5a"}));
  ImageRef made(MakeBilevelGray(gray.get(), true));
  EXPECT_EQ(dynamic_cast<CBilevelGrayImage*>(made.get()), nullptr);
  EXPECT_EQ(testing::ToRows(made.get()), testing::ToRows(gray.get()));
}

// Grey draws straight from their rows; colour draws go through the
// channel copy, so a grey page spread into colour must draw the same.
TEST(GrayDraw, MatchesTheSamePageInColourForEveryOperation) {
  ImageRef gray(MakeImage(8, 61, 37, 300));
  std::mt19937 random(9);
  for (int y = 0; y < 37; ++y)
    for (int x = 0; x < 61; ++x) gray->SetPixel(x, y, (random() & 0xFF) * 0x010101u);
  ImageRef colour(MakeImage(24, 61, 37, 300));
  for (int y = 0; y < 37; ++y)
    for (int x = 0; x < 61; ++x) colour->SetPixel(x, y, gray->GetPixel(x, y));
  const uint32_t rops[] = {kSrcCopy, 0x00330008, 0x00C3006A, 0x00C000CA, 0x00BA0B09, kSrcPaint};
  for (const uint32_t rop : rops) {
    EXPECT_EQ(Drawn(*gray, rop, 0xC08040, {-5, 2, 70, 50}, {3, -1}),
              Drawn(*colour, rop, 0xC08040, {-5, 2, 70, 50}, {3, -1}))
        << std::hex << rop;
  }
}

}  // namespace
}  // namespace ZNDImage
