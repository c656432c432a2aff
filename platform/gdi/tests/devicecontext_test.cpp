// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/devicecontext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include "platform/gdi/graphics.h"
#include "platform/gdi/painterdc_p.h"

namespace zt::gdi {
namespace {

// Draws small pictures through the device contexts and compares the resulting pixels. Some tests
// count the pixels of one exact colour; others run the same drawing along two ways, loops and
// painter or direct and recorded, and expect equal bitmaps. New bitmaps are expected to be white,
// which the counts and the inversion rely on. EnsureGraphics runs once, before the first test of
// the suite.
class DeviceContexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureGraphics(); }
  static int Count(const Bitmap& b, Colour c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
    return n;
  }
};

TEST_F(DeviceContexts, MemoryContextKeepsToItsClip) {
  Bitmap b(10, 10);
  MemoryDC dc(b, 96, 96);
  dc.SetClipRect({2, 2, 5, 5});
  EXPECT_EQ(dc.ClipBox(), (Rect{2, 2, 5, 5}));
  dc.FillRect({0, 0, 10, 10}, kBlack);
  // The clip excludes its right and bottom edges, so 3 by 3 pixels are filled out of the 100 asked
  // for.
  EXPECT_EQ(Count(b, kBlack), 9);
  Bitmap red(10, 10);
  red.Fill(Rgb(255, 0, 0));
  dc.Blit({0, 0}, red, red.Bounds(), kSrcCopy, 0);
  EXPECT_EQ(Count(b, Rgb(255, 0, 0)), 9);
  dc.ClearClip();
  // The clipped calls never reached this corner, so it is still white and inverts to black.
  dc.InvertRect({0, 0, 1, 1});
  EXPECT_EQ(b.Pixel(0, 0), kBlack);
  dc.SetClipRect({20, 20, 30, 30});
  EXPECT_TRUE(dc.ClipBox().IsEmpty());
}

// Every pixel the area leaves takes the colour, and only those: the area
// clipped to the bitmap, one that misses it fills it whole.
TEST_F(DeviceContexts, FillAroundLeavesOnlyTheArea) {
  // In turn: inside, along three edges, past the right and bottom, past the left, wholly outside,
  // and of no width. The last two keep nothing, so the whole bitmap takes the colour.
  const Rect cases[] = {{2, 3, 6, 7},   {0, 0, 10, 4},    {5, 5, 14, 12},
                        {-3, 2, 4, 10}, {20, 20, 30, 30}, {4, 4, 4, 9}};
  for (const Rect& area : cases) {
    Bitmap b(10, 10);
    b.Fill(kBlack);
    b.FillAround(area, Rgb(0, 0, 255));
    const Rect kept = area.Intersect(b.Bounds());
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(b.Pixel(x, y), kept.Contains({x, y}) ? kBlack : Rgb(0, 0, 255))
            << x << "," << y << " around " << area.left << "," << area.top << "-" << area.right
            << "," << area.bottom;
  }
}

TEST_F(DeviceContexts, OutlinesRunInsideTheirRectangle) {
  Bitmap b(12, 12);
  MemoryDC dc(b);
  dc.DrawRectangle({2, 2, 8, 8}, Pen{kBlack, 1}, Brush{kWhite, true});
  EXPECT_EQ(b.Pixel(2, 2), kBlack);
  EXPECT_EQ(b.Pixel(7, 7), kBlack);
  // Right and bottom are exclusive, so the outline's last pixel is 7,7 and 8,8 stays untouched.
  EXPECT_EQ(b.Pixel(8, 8), kWhite);
  EXPECT_EQ(b.Pixel(4, 4), kWhite);
  // The border of a 6 by 6 square, one pixel wide: 36 - 16 = 20.
  EXPECT_EQ(Count(b, kBlack), 20);
  dc.DrawEllipse({0, 0, 12, 12}, Pen{kBlack, 1, Pen::Style::None}, Brush{Rgb(0, 0, 255)});
  EXPECT_EQ(b.Pixel(6, 6), Rgb(0, 0, 255));
}

TEST_F(DeviceContexts, TextIsDrawnAndMeasuredAtTheContextsResolution) {
  Bitmap b(200, 60);
  MemoryDC dc(b, 96, 96);
  Font f;
  f.pointSize = 12;
  dc.DrawText({0, 0, 200, 60}, "Hello", f, kBlack, kTextLeft);
  // Just a lower bound on the pixels that are not white, as the exact number depends on the font
  // found.
  EXPECT_GT(200 * 60 - Count(b, kWhite), 20);
  const TextMetrics small = MeasureFont(f, 96), large = MeasureFont(f, 300);
  EXPECT_GT(small.height, 10);
  // 300 / 96 is a little over 3, so asking for more than double leaves room for rounding and
  // hinting.
  EXPECT_GT(large.height, 2 * small.height);
  EXPECT_GT(dc.TextExtent("Hello", f).width, dc.TextExtent("Hi", f).width);
}

TEST_F(DeviceContexts, PaintedAndMemoryContextsAgreeOnCopies) {
  Bitmap source(4, 2);
  // One pixel differs from the white rest, so a copy that is shifted or mirrored shows up.
  source.SetPixel(1, 1, Rgb(9, 8, 7));
  Bitmap viaLoops(8, 4), viaPainter(8, 4);
  MemoryDC loops(viaLoops);
  PaintedBitmapDC painter(viaPainter);
  for (DeviceContext* dc : {static_cast<DeviceContext*>(&loops), static_cast<DeviceContext*>(&painter)}) {
    dc->FillRect({0, 0, 8, 1}, Rgb(1, 2, 3));
    dc->Blit({1, 1}, source, source.Bounds(), kSrcCopy, 0);
    // Doubles the 2 by 2 corner, so the coloured pixel at 1,1 becomes the block from 6,2 up to but
    // not including 8,4.
    dc->StretchBlit({4, 0, 8, 4}, source, {0, 0, 2, 2});
    dc->SetClipRect({2, 0, 6, 4});
    dc->FillRect({0, 3, 8, 4}, Rgb(4, 5, 6));
    dc->ClearClip();
    // Lies outside the clip set before, so it appears only if ClearClip took effect in both
    // contexts.
    dc->FillRect({7, 2, 8, 3}, Rgb(6, 5, 4));
  }
  EXPECT_EQ(viaLoops, viaPainter);
}

// A painted context hands out its target's pixels only where a write there
// is the drawing itself: a picture of its own in 32-bit pixels that opaque
// ones are written as, unscaled, with the area inside one rectangle of what
// the paint may cover.
TEST_F(DeviceContexts, PaintedContextHandsOutPixelsOnlyWhereWritingThemIsDrawing) {
  struct Case {
    const char* name;
    QImage::Format format;
    double scale;
    // Given in the picture's own pixels, so the painter's translation does not move it, unlike the
    // context's clip below.
    QRegion system;  // on the picture; empty: none
    Rect clip;       // the context's own; empty: none
    bool handed;
  };
  const Case cases[] = {
      {"plain", QImage::Format_RGB32, 1, {}, {}, true},
      {"one covering rectangle", QImage::Format_RGB32, 1, QRegion(0, 0, 20, 12), {}, true},
      {"clipped around the area", QImage::Format_RGB32, 1, {}, {0, 0, 9, 6}, true},
      {"with premultiplied alpha", QImage::Format_ARGB32_Premultiplied, 1, {}, {}, true},
      {"with alpha", QImage::Format_ARGB32, 1, {}, {}, false},
      {"grey", QImage::Format_Grayscale8, 1, {}, {}, false},
      {"scaled", QImage::Format_RGB32, 2, {}, {}, false},
      {"two rectangles", QImage::Format_RGB32, 1, QRegion(0, 0, 20, 4) + QRegion(0, 6, 20, 6), {}, false},
      {"a rectangle short of it", QImage::Format_RGB32, 1, QRegion(0, 0, 5, 12), {}, false},
      {"clipped inside the area", QImage::Format_RGB32, 1, {}, {2, 2, 4, 4}, false},
  };
  // After the shift by 3,2 the unscaled area covers x 4 to 9 and y 3 to 7 of the picture. The gap
  // between the two rectangles at y 4 to 6 cuts through it, and the short rectangle ends at x 5.
  const Rect area{1, 1, 6, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture(20, 12, c.format);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    if (!c.system.isEmpty()) painter.paintEngine()->setSystemClip(c.system);
    painter.translate(3, 2);
    painter.scale(c.scale, c.scale);
    // The bounds are what remains of the 20 by 12 picture after the shift: 17 by 10.
    PainterDC dc(&painter, 96, 96, 32, {0, 0, 17, 10});
    if (!c.clip.IsEmpty()) dc.SetClipRect(c.clip);
    const DeviceContext::PixelArea pixels = dc.PixelsOf(area);
    ASSERT_EQ(pixels.pixels != nullptr, c.handed);
    // The address and stride below mean something only when pixels were handed out.
    if (!c.handed) continue;
    // The area's first pixel, where the painter puts it on the picture.
    EXPECT_EQ(pixels.pixels, picture.constBits() + 3 * picture.bytesPerLine() + 4 * 4);
    EXPECT_EQ(pixels.stride, static_cast<std::size_t>(picture.bytesPerLine()));
  }
  // Nothing outside the clip box.
  QImage picture(20, 12, QImage::Format_RGB32);
  QPainter painter(&picture);
  PainterDC dc(&painter, 96, 96, 32, {0, 0, 20, 12});
  // The area begins inside the picture but runs past its right and bottom edges; it is refused as
  // a whole, not trimmed.
  EXPECT_EQ(dc.PixelsOf({15, 8, 25, 14}).pixels, nullptr);
}

TEST_F(DeviceContexts, RecordingPlaysBackAsDrawn) {
  Bitmap direct(20, 20), played(20, 20), picture(4, 4);
  picture.Fill(Rgb(0, 128, 0));
  auto draw = [&](DeviceContext& dc) {
    dc.FillRect({0, 0, 10, 10}, Rgb(255, 255, 0));
    dc.SetClipRect({5, 5, 20, 20});
    // The picture covers 3 to 7 both ways, and the clip leaves 5 to 7. There yellow AND green
    // gives 0,128,0, so a lost clip or a wrong operation would change the result.
    dc.Blit({3, 3}, picture, picture.Bounds(), kSrcAnd, 0);
    dc.ClearClip();
    dc.DrawLine({0, 15}, {19, 15}, Pen{kBlack, 1});
  };
  MemoryDC directDc(direct);
  draw(directDc);
  RecordingDC recording(96, 96, 32, {0, 0, 20, 20});
  draw(recording);
  picture.Fill(kBlack);  // the recording holds its own copy
  MemoryDC playedDc(played);
  // The recorded line runs to x 19, past this clip. That the bitmaps still match shows that the
  // recording's own clip calls take the place of the target's clip during playback.
  playedDc.SetClipRect({0, 0, 18, 18});
  recording.Replay(playedDc);
  EXPECT_EQ(playedDc.ClipRect(), (Rect{0, 0, 18, 18}));  // the target's clip comes back
  EXPECT_EQ(direct, played);
}

}  // namespace
}  // namespace zt::gdi
