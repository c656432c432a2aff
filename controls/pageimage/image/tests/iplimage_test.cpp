// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagememory.h"
#include "controls/pageimage/image/librarymessages.h"
#include "controls/pageimage/image/renderzoomimage.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include "platform/testing/notices.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZNDImage {
namespace {

TEST(IplImage, CreateGivesAlignedZeroPixels) {
  void* pixels = nullptr;
  ImageRef image(CreateImage(24, 10, 3, &pixels));
  auto* ipl = static_cast<CIplImage*>(image.get());
  EXPECT_EQ(ipl->Kit().widthStep, 32u);
  EXPECT_EQ(ipl->Header().header.height, -3);
  EXPECT_EQ(pixels, ipl->Kit().data);
  EXPECT_TRUE(IsRegisteredPixelMemory(pixels));
  EXPECT_EQ(static_cast<uint8_t*>(pixels)[95], 0);
  image->SetResolution(300);
  EXPECT_EQ(ipl->Header().header.xPelsPerMeter, 11811);
  EXPECT_THROW(CreateImage(4, 10, 3, &pixels), zt::Error);
}

// A freed block may serve the next image of about its size: it comes
// back as zero as fresh pages, and never for a much smaller image.
TEST(IplImage, ReusedPixelMemoryIsClearedAndOfAboutTheSize) {
  const std::size_t page = 330 * 3300;
  for (int round = 0; round < 3; ++round) {
    auto* block = static_cast<uint8_t*>(AllocatePixelPages(page));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsRegisteredPixelMemory(block));
    for (std::size_t i = 0; i < page + 16; i += 997) ASSERT_EQ(block[i], 0) << round << " " << i;
    std::memset(block, 0xAB, page + 16);
    EXPECT_TRUE(FreePixelPages(block));
    EXPECT_FALSE(IsRegisteredPixelMemory(block));
    EXPECT_FALSE(FreePixelPages(block));
  }
  auto* large = AllocatePixelPages(page);
  FreePixelPages(large);
  void* small = AllocatePixelPages(page / 2);
  EXPECT_NE(small, large);
  FreePixelPages(small);
  // More freed than is kept: every block still goes, and later ones work.
  std::vector<void*> many;
  for (int i = 0; i < 12; ++i) many.push_back(AllocatePixelPages(page));
  for (void* b : many) EXPECT_TRUE(FreePixelPages(b));
  auto* again = static_cast<uint8_t*>(AllocatePixelPages(page));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again[page + 15], 0);
  FreePixelPages(again);
  // A decoder writes its bytes itself: of a kept block, what lies past
  // them is still cleared.
  std::vector<uint8_t*> written;
  for (int i = 0; i < 4; ++i) {
    written.push_back(static_cast<uint8_t*>(AllocatePixelPages(page)));
    std::memset(written.back(), 0xAB, page + 16);
  }
  for (uint8_t* b : written) FreePixelPages(b);
  auto* toFill = static_cast<uint8_t*>(AllocatePixelPagesToFill(page));
  ASSERT_NE(toFill, nullptr);
  EXPECT_NE(std::find(written.begin(), written.end(), toFill), written.end());
  EXPECT_TRUE(IsRegisteredPixelMemory(toFill));
  for (std::size_t i = page; i < page + 16; ++i) ASSERT_EQ(toFill[i], 0) << i;
  EXPECT_TRUE(FreePixelPages(toFill));
}

TEST(IplImage, PixelAccessPerFormat) {
  ImageRef bw(MakeImage(1, 16, 2, 0));
  static_cast<CIplImage*>(bw.get())->Kit().data[0] = 0x80;
  EXPECT_EQ(bw->GetPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(bw->GetPixel(7, 0), 0u);
  bw->SetPixel(9, 1, 5);
  EXPECT_EQ(bw->GetPixel(9, 1), 0xFFFFFFu);

  ImageRef colour(MakeImage(24, 4, 2, 0));
  colour->SetPixel(1, 1, 0x0000FF);  // red as a colour value
  const uint8_t* p = static_cast<CIplImage*>(colour.get())->Kit().Row(1) + 3;
  EXPECT_EQ(p[0], 0x00);
  EXPECT_EQ(p[1], 0x00);
  EXPECT_EQ(p[2], 0xFF);
  EXPECT_EQ(colour->GetPixel(1, 1), 0xFF0000u);

  ImageRef gray(MakeImage(8, 4, 2, 0));
  gray->FillRect(-5, -5, 1, 0, 0x7F);  // clipped to the image
  EXPECT_EQ(gray->GetPixel(1, 0), 0x7F7F7Fu);
  EXPECT_EQ(gray->GetPixel(2, 0), 0u);
  EXPECT_EQ(gray->GetPixel(-1, 0), 0u);
  gray->SetPixel(100, 100, 1);  // outside: nothing written
}

TEST(IplImage, DrawClipsAndAppliesRasterOperation) {
  ImageRef gray(MakeImage(8, 3, 2, 0));
  gray->SetPixel(0, 0, 0x10);
  gray->SetPixel(2, 1, 0xF0);
  std::vector<uint8_t> buffer(4 * 4 * 3, 0xFF);
  DrawTarget target{buffer.data(), 16, 4, 3, 0};
  // Destination reaches past the target and the source past the image.
  gray->Draw(target, {2, 1, 10, 10}, {1, 0}, kSrcCopy);
  auto at = [&](int x, int y) { return buffer[static_cast<std::size_t>(y * 16 + x * 4)]; };
  EXPECT_EQ(at(1, 1), 0xFF);  // untouched
  EXPECT_EQ(at(2, 1), 0x00);  // source (1, 0)
  EXPECT_EQ(at(3, 2), 0xF0);  // source (2, 1)
  gray->Draw(target, {0, 0, 1, 1}, {0, 0}, kSrcAnd);
  EXPECT_EQ(at(0, 0), 0x10);
  gray->Draw(target, {0, 0, 1, 1}, {0, 0}, kSrcInvert);
  EXPECT_EQ(at(0, 0), 0x00);
}

// A grey copy writes every pixel it covers whole, sixteen at a time and
// one by one at the end of a row, and nothing beside them.
TEST(IplImage, GreyCopyWritesOpaquePixelsWithinItsRows) {
  constexpr int kW = 21, kH = 2;
  ImageRef gray(MakeImage(8, kW, kH, 0));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) gray->SetPixel(x, y, static_cast<uint32_t>(10 * y + x));
  std::vector<uint8_t> buffer(4 * (kW + 2) * kH, 0);
  DrawTarget target{buffer.data(), 4 * (kW + 2), kW + 2, kH, 0};
  gray->Draw(target, {1, 0, kW + 1, kH}, {0, 0}, kSrcCopy);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW + 2; ++x) {
      const uint8_t* p = buffer.data() + 4 * ((kW + 2) * y + x);
      const bool drawn = x >= 1 && x <= kW;
      const uint8_t grey = drawn ? static_cast<uint8_t>(10 * y + x - 1) : 0;
      EXPECT_EQ(p[0], grey) << x << "," << y;
      EXPECT_EQ(p[1], grey) << x << "," << y;
      EXPECT_EQ(p[2], grey) << x << "," << y;
      EXPECT_EQ(p[3], drawn ? 0xFF : 0x00) << x << "," << y;
    }
}

// A bilevel copy writes each bit as an opaque white or black pixel, from
// any first column, across the bytes of its rows, and nothing beside it.
TEST(IplImage, BilevelCopyWritesEachBitAsAnOpaquePixel) {
  constexpr int kW = 37, kH = 2;
  ImageRef page(MakeImage(1, kW, kH, 0));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) page->SetPixel(x, y, (x * 7 + y * 3) % 5 < 2 ? 1 : 0);
  for (const int from : {0, 3, 8, 13}) {
    SCOPED_TRACE(from);
    const int w = kW - from;
    std::vector<uint8_t> buffer(4 * (w + 2) * kH, 0x55);
    DrawTarget target{buffer.data(), static_cast<std::size_t>(4 * (w + 2)), w + 2, kH, 0};
    page->Draw(target, {1, 0, w + 1, kH}, {from, 0}, kSrcCopy);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < w + 2; ++x) {
        const uint8_t* p = buffer.data() + 4 * ((w + 2) * y + x);
        const bool drawn = x >= 1 && x <= w;
        const uint8_t v = !drawn ? 0x55 : page->GetPixel(from + x - 1, y) ? 0xFF : 0x00;
        EXPECT_EQ(p[0], v) << x << "," << y;
        EXPECT_EQ(p[1], v) << x << "," << y;
        EXPECT_EQ(p[2], v) << x << "," << y;
        EXPECT_EQ(p[3], drawn ? 0xFF : 0x55) << x << "," << y;
      }
  }
}

// Every operation that does not read what it draws over writes its pixels
// opaque, grey and colour pages alike: a window's picture drawn into where
// it lies takes them as they are.
TEST(IplImage, OperationsThatIgnoreTheDestinationWriteOpaquePixels) {
  for (const int depth : {8, 24}) {
    for (const uint32_t rop : {kSrcCopy, uint32_t{0x00330008}, uint32_t{0x00C000CA}}) {
      SCOPED_TRACE(::testing::Message() << depth << " bits, operation " << std::hex << rop);
      ImageRef page(MakeImage(depth, 5, 2, 0));
      page->SetPixel(1, 1, 0x404040);
      std::vector<uint8_t> buffer(4 * 7 * 2, 0);
      DrawTarget target{buffer.data(), 4 * 7, 7, 2, 0x00FF8000};
      page->Draw(target, {1, 0, 6, 2}, {0, 0}, rop);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x)
          EXPECT_EQ(buffer[static_cast<std::size_t>(4 * (7 * y + x) + 3)], x >= 1 && x <= 5 ? 0xFF : 0x00)
              << x << "," << y;
    }
  }
}

TEST(IplImage, DibRecordIsTopDownRgb) {
  ImageRef colour(MakeImage(24, 2, 2, 0));
  colour->SetPixel(1, 0, 0x0000FF);
  DibImage* dib = colour->GetDIB();
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->kind, kDibColor);
  EXPECT_EQ(dib->rowBytes, 8);
  EXPECT_EQ(dib->resolution, 300);
  EXPECT_EQ(dib->pixels[3], 0xFF);  // red first
  ReleaseDibImage(dib);
  EXPECT_EQ(DibRowBytes(kDib1Bit, 100, 2), 14);
  EXPECT_EQ(DibRowBytes(kDib1Bit, 100, 1), 13);
  EXPECT_EQ(DibRowBytes(kDibGray, 10, 3), 0);
}

TEST(IplImage, MaskHoldsAReferenceAndRefusesWrongKinds) {
  zt::testing::RecordedNotices notices;
  const std::vector<std::string>& messages = notices.texts;
  ImageRef image(MakeImage(8, 4, 4, 0));
  CImage* mask = MakeImage(1, 4, 4, 0);
  image->SetMask(mask);
  mask->AddRef();
  EXPECT_EQ(mask->Release(), 2);  // the creator and the image hold it
  ImageRef gray(MakeImage(8, 4, 4, 0));
  image->SetMask(gray.get());
  EXPECT_EQ(image->GetMask(), mask);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Mask must be black & white");
  image->SetMask(nullptr);
  EXPECT_EQ(image->GetMask(), nullptr);
  EXPECT_EQ(mask->Release(), 0);  // the creator's was the last
}

TEST(RenderZoomImage, ForwardsScaledAndRefusesTheRest) {
  zt::testing::RecordedNotices notices;
  const std::vector<std::string>& messages = notices.texts;
  CIplImage* inner = MakeImage(8, 10, 10, 200);
  inner->SetPixel(6, 6, 0x42);
  ImageRef outer(new CRenderZoomImage(inner, 4));
  EXPECT_EQ(outer->GetWidth(), 40);
  EXPECT_EQ(outer->GetResolution(), 200);
  EXPECT_EQ(outer->GetPixel(25, 25), 0x424242u);
  EXPECT_EQ(outer->GetDIB(), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "CRenderZoomImage::GetBitmap is not implemented.");
  std::vector<uint8_t> buffer(8 * 8 * 4, 0);
  DrawTarget target{buffer.data(), 32, 8, 8, 0};
  outer->Draw(target, {0, 0, 8, 8}, {24, 24}, kSrcCopy);
  EXPECT_EQ(buffer[0], 0x42);            // (24, 24) -> inner (6, 6)
  EXPECT_EQ(buffer[4 * 4], 0x00);        // (28, 24) -> inner (7, 6)
  ImageRef clone(outer->Clone());
  EXPECT_EQ(clone->GetWidth(), 40);
}

}  // namespace
}  // namespace ZNDImage
