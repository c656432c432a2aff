// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/imagefilter.h"

#include "controls/scanner/binaryfilter.h"

#include <gtest/gtest.h>

#include <random>

namespace capturon {
namespace {

std::unique_ptr<CPicture> Numbered(int32_t w, int32_t h) {
  auto p = CPicture::Blank(w, h, 1, PictureKind::kGrey, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p->Line(y)[x] = static_cast<uint8_t>(10 * y + x);
  return p;
}

std::unique_ptr<CPicture> Rotated(const CPicture& in, FilterValue angle) {
  CRotateFilter f;
  f.SetProperty("angle", std::move(angle));
  f.AddPicture(in);
  return f.GetResult();
}

TEST(RotateFilter, TurnsGreyPagesEveryWay) {
  auto in = Numbered(3, 2);
  auto r90 = Rotated(*in, int32_t{90});
  ASSERT_TRUE(r90);
  EXPECT_EQ(r90->Width(), 2);
  EXPECT_EQ(r90->Lines(), 3);
  EXPECT_EQ(r90->Line(0)[0], 10);  // input (0,1)
  EXPECT_EQ(r90->Line(0)[1], 0);   // input (0,0)
  auto r270 = Rotated(*in, int32_t{270});
  EXPECT_EQ(r270->Line(0)[0], 2);  // input (2,0)
  EXPECT_EQ(r270->Line(2)[1], 10); // input (0,1)
  auto r180 = Rotated(*in, int32_t{180});
  EXPECT_EQ(r180->Width(), 3);
  EXPECT_EQ(r180->Line(0)[0], 12);
  auto r360 = Rotated(*in, int32_t{360});  // clamped to 270
  EXPECT_EQ(r360->Line(0)[0], 2);
  auto rNeg = Rotated(*in, std::string("-5"));  // clamped to 0: only realigned
  EXPECT_EQ(rNeg->Width(), 3);
  EXPECT_EQ(rNeg->Line(1)[2], 12);
}

TEST(RotateFilter, BilevelTurnsAgreeWithPixelByPixel) {
  std::mt19937 rng(5);
  auto in = CPicture::Blank(37, 19, 4, PictureKind::kBilevel, 0);
  for (int32_t y = 0; y < 19; ++y)
    for (int32_t b = 0; b < in->LineBytes(); ++b) in->Line(y)[b] = static_cast<uint8_t>(rng());
  in->SetResolution(200);
  in->SetWhiteIsZero(true);
  auto bit = [](const CPicture& p, int32_t x, int32_t y) {
    return (p.Line(y)[x >> 3] >> (7 - (x & 7))) & 1;
  };
  for (int32_t angle : {90, 180, 270}) {
    CRotateFilter f;
    f.SetProperty("Angle", angle);
    f.SetProperty("OutputAlignment", int32_t{2});
    // Given in two strips, as a scan thread does.
    auto top = CPicture::Blank(37, 0, 4, PictureKind::kBilevel, 0);
    top->AppendPictureLines(*in, 0, 7);
    top->SetResolution(200);
    top->SetWhiteIsZero(true);
    auto rest = CPicture::Blank(37, 0, 4, PictureKind::kBilevel, 0);
    rest->AppendPictureLines(*in, 7, INT32_MAX);
    f.AddPicture(*top);
    f.AddPicture(*rest);
    auto out = f.GetResult();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Alignment(), 2);
    EXPECT_EQ(out->Resolution(), 200);
    EXPECT_TRUE(out->WhiteIsZero());
    for (int32_t y = 0; y < 19; ++y)
      for (int32_t x = 0; x < 37; ++x) {
        int32_t ox = x, oy = y;
        if (angle == 90) ox = 18 - y, oy = x;
        if (angle == 270) ox = y, oy = 36 - x;
        if (angle == 180) ox = 36 - x, oy = 18 - y;
        ASSERT_EQ(bit(*out, ox, oy), bit(*in, x, y)) << angle << " " << x << "," << y;
      }
    EXPECT_FALSE(f.GetResult());  // reset after the result
  }
}

TEST(ImageFilter, PropertiesConvertAndClamp) {
  CAlignFilter f;
  struct Case {
    FilterValue v;
    int32_t expect;
  } cases[] = {{int32_t{5}, 5},       {2.6, 3},         {std::string(" 7 "), 7},
               {std::string("x"), -1}, {true, 0},       {int32_t{999}, 100},
               {FilterValue{}, -1}};
  for (const Case& c : cases) {
    f.SetProperty("V", c.v);
    EXPECT_EQ(f.GetIntProperty("v", -1, 0, 100), c.expect);
  }
  EXPECT_EQ(f.GetIntProperty("OUTPUTALIGNMENT", 0, 0, 9), 1);
  f.SetProperty("Name", std::string("abc"));
  EXPECT_EQ(f.GetStringProperty("NAME", "d"), "abc");
  EXPECT_EQ(f.GetStringProperty("none", "d"), "d");
}

TEST(ImageFilter, ChainHandsEveryOutputToTheNextFilter) {
  auto next = std::make_shared<CRotateFilter>();
  next->SetProperty("Angle", int32_t{180});
  CAlignFilter first;
  first.SetProperty("OutputAlignment", int32_t{4});
  first.SetNext(next);
  first.AddPicture(*Numbered(3, 1));
  first.AddPicture(*Numbered(3, 2));
  auto out = first.GetResult();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Lines(), 3);
  EXPECT_EQ(out->Line(0)[0], 12);  // the last line of the second strip, turned
  EXPECT_EQ(out->Alignment(), 1);
}

// A page whose paper darkens from left to right, with dark strokes on
// it: one threshold for the whole page would blacken the dark side or lose
// the strokes on the light one; the adaptive ones keep both.
TEST(AdaptiveBinaryFilter, StrokesStayBlackAndUnevenPaperWhite) {
  const int32_t w = 600, h = 400;
  auto grey = CPicture::Blank(w, h, 1, PictureKind::kGrey, 0);
  auto isStroke = [](int32_t x, int32_t y) { return (x % 60) < 4 && (y % 100) < 60; };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int paper = 235 - x * 100 / w;  // 235 down to 135
      grey->Line(y)[x] = static_cast<uint8_t>(isStroke(x, y) ? paper - 110 : paper);
    }
  grey->SetResolution(300);
  for (int32_t method : {CAdaptiveBinaryFilter::kOtsu, CAdaptiveBinaryFilter::kSauvola}) {
    SCOPED_TRACE(method);
    CAdaptiveBinaryFilter f;
    f.SetProperty("Method", method);
    // The page comes in strips, as a scan delivers it.
    for (int32_t y = 0; y < h; y += 100) {
      auto strip = CPicture::FromBytes(grey->Line(y), w, 100, 1, PictureKind::kGrey);
      f.AddPicture(*strip);
    }
    auto page = f.GetResult();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Kind(), PictureKind::kBilevel);
    EXPECT_EQ(page->Width(), w);
    EXPECT_EQ(page->Lines(), h);
    EXPECT_EQ(page->Resolution(), 300);
    int wrong = 0, strokes = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool black = ((page->Line(y)[x / 8] >> (7 - x % 8)) & 1) == 0;  // 0 is black
        if (isStroke(x, y)) ++strokes;
        wrong += black != isStroke(x, y);
      }
    // Pixels at stroke edges may go either way; a threshold for the whole
    // page gets the paper's dark side wrong, a third of the page.
    EXPECT_LT(wrong, strokes / 5);
    EXPECT_FALSE(f.GetResult());  // the page was given once
  }
  EXPECT_FALSE(AdaptiveBinary(*CPicture::Blank(8, 8, 1, PictureKind::kRgb, 0), 0, 1));
}

}  // namespace
}  // namespace capturon
