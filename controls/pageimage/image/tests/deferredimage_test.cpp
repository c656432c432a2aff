// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/deferredimage.h"
#include "controls/pageimage/image/imagefile.h"

#include <gtest/gtest.h>

namespace ZNDImage {
namespace {

// Checks images zoomed so far that the result is computed after Zoom returns: how the area still
// to do is cut into rectangles, that a part drawn early matches a zoom made at once, and that an
// image can be released while its work runs.
TEST(DeferredZoom, SubtractionSplitsAroundDoneAreas) {
  const std::vector<Rect> left =
      SubtractRects({{0, 0, 10, 10}}, {{2, 2, 5, 5}, {0, 0, 10, 1}});
  int64_t area = 0;
  for (const Rect& r : left) {
    area += int64_t{r.Width()} * r.Height();
    EXPECT_FALSE(r.IsEmpty());
  }
  // The two holes, 3 x 3 and 10 x 1, do not overlap, so 81 of the 100 pixels must remain; a piece
  // returned twice would raise the sum.
  EXPECT_EQ(area, 100 - 9 - 10);
  EXPECT_TRUE(SubtractRects({{1, 1, 3, 3}}, {{0, 0, 5, 5}}).empty());
}

TEST(DeferredZoom, DrawnAreaMatchesAnImmediateZoom) {
  void* pixels = nullptr;
  auto* source = new CIplImage(8, 400, 300, &pixels);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) source->SetPixel(x, y, static_cast<uint32_t>((x * 7 + y * 3) & 0xFF));
  }
  // 1100% of 400 x 300 is 14.5 MB: deferred.
  ImageRef deferred(source->Zoom(1100, 0));
  ImageRef area(source->Zoom(Rect{0, 0, 400, 300}, 1100, 0));
  source->Release();  // the deferred image keeps its source alive
  auto* d = dynamic_cast<CDeferredZoomIplImage*>(deferred.get());
  ASSERT_NE(d, nullptr);
  std::vector<uint8_t> buffer(64 * 48 * 4);
  DrawTarget target{buffer.data(), 64 * 4, 64, 48, 0};
  deferred->Draw(target, {0, 0, 64, 48}, {2000, 1500}, kSrcCopy);
  for (int y = 0; y < 48; y += 7) {
    for (int x = 0; x < 64; x += 5) {
      // The target has four bytes a pixel; the first is compared with the low byte of the zoomed
      // pixel, 2000 to the right and 1500 down.
      EXPECT_EQ(buffer[static_cast<std::size_t>(y * 64 + x) * 4],
                area->GetPixel(2000 + x, 1500 + y) & 0xFF);
    }
  }
  CMemFile file;
  deferred->SaveAsBMP(file);  // waits for the whole image
  EXPECT_EQ(deferred->GetPixel(4399, 3299), area->GetPixel(4399, 3299));
}

TEST(DeferredZoom, DestroyedWhileComputing) {
  void* pixels = nullptr;
  ImageRef source(new CIplImage(24, 1000, 1000, &pixels));
  for (int i = 0; i < 3; ++i) {
    CImage* big = source->Zoom(300, 2);
    big->Release();  // stops and joins its thread
  }
  SUCCEED();
}

}  // namespace
}  // namespace ZNDImage
