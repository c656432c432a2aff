// Zandrel Tessaly - GPL-3.0-or-later
#include <functional>

#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "platform/testing/testroots.h"

namespace Docuvant::testing {
namespace {

using zt::forms::ScrollBarKind;

constexpr uint32_t kAqua = 0xFFFF00, kYellow = 0x00FFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// Every pixel of the shot against the colour the rule gives it.
::testing::AssertionResult Matches(const gdi::Bitmap& shot,
                                   const std::function<uint32_t(int, int)>& want) {
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (shot.Pixel(x, y) != want(x, y))
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << std::hex << shot.Pixel(x, y)
               << ", want " << want(x, y);
  return ::testing::AssertionSuccess();
}

bool In(const gdi::Rect& r, int x, int y) { return r.Contains({x, y}); }

// A 40 x 20 page with the black ink of one word at (12, 7)-(18, 13), the
// word's box (10, 5)-(20, 15).
class PageView : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(40, 20, {ink}).get());
    OneToOne();
    ctl->put_ImageQuality(0);
  }
  const gdi::Rect ink{12, 7, 18, 13};
  const gdi::Rect page{0, 0, 40, 20};
};

TEST_F(PageView, PageShowsOneToOneOnItsBackColour) {
  EXPECT_TRUE(Matches(Shot(), [&](int x, int y) { return In(ink, x, y) ? 0 : 0xFFFFFF; }));
  ctl->put_BackColor(0x00FF00);  // the page's white and the rest of the window
  EXPECT_TRUE(Matches(Shot(), [&](int x, int y) { return In(ink, x, y) ? 0 : 0x00FF00; }));
}

TEST_F(PageView, ZoomDoublesEveryPixel) {
  ctl->put_Zoom(200);
  const gdi::Rect ink2{24, 14, 36, 26};
  EXPECT_TRUE(Matches(Shot(), [&](int x, int y) {
    return x >= 80 || y >= 40 ? 0xFFFFFF : In(ink2, x, y) ? 0 : 0xFFFFFF;
  }));
  int32_t max = 0;
  ctl->get_MaxXScroll(max);
  EXPECT_EQ(max, 80);
}

// A fit that comes to the zoom shown (as after a page's recognition) must
// not paint the page again; a new zoom repaints it.  With and without
// scroll bars, and with a word layer whose first word is in view.
TEST_F(PageView, TheZoomShownAlreadyRepaintsNothing) {
  ctl->SetOCRRTF(TextLayer({{"word", {10, 5, 20, 15}}}));
  for (const int16_t zoom : {int16_t{100}, int16_t{400}}) {
    ctl->put_Zoom(zoom);
    EXPECT_TRUE(Win().HasInvalidArea()) << zoom;
    Shot();
    ASSERT_FALSE(Win().HasInvalidArea()) << zoom;
    ctl->put_Zoom(zoom);
    EXPECT_FALSE(Win().HasInvalidArea()) << zoom;
  }
}

TEST_F(PageView, ColourPairsGiveInverseVideoAndColouredText) {
  struct Case {
    uint32_t fore, back;
  } cases[] = {{0xFFFFFF, 0x000000}, {kBlue, kYellow}};
  for (const Case& c : cases) {
    ctl->put_ForeColor(c.fore);
    ctl->put_BackColor(c.back);
    EXPECT_TRUE(Matches(Shot(), [&](int x, int y) {
      return !In(page, x, y) ? c.back : In(ink, x, y) ? c.fore : c.back;
    })) << std::hex << c.fore;
  }
}

// The paint's bitmap is the thread's, shared by every paint: a white page
// of any depth drawn after a larger black one shows nothing of it.
TEST_F(PageView, APaintShowsNothingOfThePaintBefore) {
  const gdi::Rect large{0, 0, 60, 30};
  for (const int bits : {1, 8, 24}) {
    ctl->SetPictureFromZNDImage(GrayPage(60, 30, {large}).get());
    OneToOne();
    EXPECT_TRUE(Matches(Shot(), [&](int x, int y) { return In(large, x, y) ? 0u : 0xFFFFFFu; }));
    void* pixels = nullptr;
    ZNDImage::ImageRef white(ZNDImage::CreateImage(bits, 40, 20, &pixels));
    white->FillRect(0, 0, 39, 19, bits == 1 ? 1 : bits == 8 ? 0xFF : 0xFFFFFF);
    ctl->SetPictureFromZNDImage(white.get());
    OneToOne();
    EXPECT_TRUE(Matches(Shot(), [](int, int) { return 0xFFFFFFu; })) << bits << " bits";
  }
}

// One sentence over three lines on a blank page.
class Sentences : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(40, 20).get());
    OneToOne();
    ctl->SetOCRRTF(TextLayer({{"a", {2, 1, 8, 5}},
                              {"b", {10, 1, 16, 5}},
                              {"c", {2, 7, 8, 11}},
                              {"d", {10, 7, 16, 11}},
                              {"e.", {2, 13, 8, 17}},
                              {"Next.", {20, 13, 30, 17}}}));
  }
};

TEST_F(Sentences, HighlightColoursTheSentenceLinesThenTheWord) {
  ReadUntilHighlight(4);
  const gdi::Rect lines[] = {{2, 1, 16, 5}, {2, 7, 16, 11}, {2, 13, 8, 17}};
  const gdi::Rect word{10, 7, 16, 11};
  EXPECT_TRUE(Matches(Shot(), [&](int x, int y) -> uint32_t {
    if (x >= 40 || y >= 20) return 0xFFFFFF;
    if (In(word, x, y)) return kAqua;
    for (const auto& l : lines)
      if (In(l, x, y)) return kYellow;
    return 0xFFFFFF;
  }));
}

TEST_F(Sentences, ReadingCursorIsABarBeforeItsWordWhileFocused) {
  const gdi::Rect bar{7, 7, 10, 11};  // 3 pixels: the scale times the width over 30
  auto cursorShot = [&](uint32_t colour) {
    return Matches(Shot(), [&](int x, int y) -> uint32_t {
      return In(bar, x, y) ? colour : 0xFFFFFF;
    });
  };
  ASSERT_EQ(ctl->put_CursorPos(4), S_OK);
  EXPECT_TRUE(cursorShot(0xFFFFFF)) << "no focus, no cursor";
  Win().SimulateFocus(true);
  EXPECT_TRUE(cursorShot(0)) << "black inverts the page";
  loop.AdvanceTime(500);
  EXPECT_TRUE(cursorShot(0xFFFFFF)) << "the blink's off phase";
  ctl->put_CursorStyle(0);
  EXPECT_TRUE(cursorShot(0)) << "steady";
  ctl->put_CursorColor("red");
  EXPECT_TRUE(cursorShot(kRed));
  ctl->put_CursorStyle(2);
  EXPECT_TRUE(Matches(Shot(), [&](int x, int y) -> uint32_t {
    return In({10, 7, 16, 11}, x, y) ? kRed : 0xFFFFFF;
  })) << "block cursor";
  Win().SimulateFocus(false);
  EXPECT_TRUE(cursorShot(0xFFFFFF));
}

// Scroll requests on a page four times the window: the bars' ranges are
// the zoomed page, the steps an eighth and seven eighths of the window.
class Scrolling : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(40, 20).get());
    OneToOne();
    ctl->put_Zoom(400);
    events->Take();
  }
  int32_t H() {
    int32_t p = 0;
    ctl->get_HorizontalScrollPos(p);
    return p;
  }
};

TEST_F(Scrolling, RequestsMoveAndClampThePosition) {
  const auto range = Win().GetScrollRange(ScrollBarKind::Horizontal);
  ASSERT_EQ(range.max, 160);
  const int32_t page = range.page, end = 160 - page;
  struct Step {
    int code;
    int pos;
    int32_t want;
  } steps[] = {
      {zt::forms::kScrollLineDown, 0, page / 8},
      {zt::forms::kScrollPageDown, 0, page / 8 + page * 7 / 8},
      {zt::forms::kScrollPageDown, 0, end},
      {zt::forms::kScrollLineDown, 0, end},
      {zt::forms::kScrollLineUp, 0, end - page / 8},
      {zt::forms::kScrollThumbTrack, 3, 3},
      {zt::forms::kScrollPageUp, 0, 0},
      {zt::forms::kScrollThumbPosition, 1000, end},
      {99, 0, end},
  };
  for (const Step& s : steps) {
    Win().SimulateScroll(ScrollBarKind::Horizontal, s.code, s.pos);
    if (s.code == zt::forms::kScrollThumbPosition || s.code == 99)
      ctl->put_HorizontalScrollPos(s.code == 99 ? H() : s.pos);
    EXPECT_EQ(H(), s.want) << "request " << s.code;
  }
  EXPECT_EQ(events->lines.back(), "OriginChanged 0," + std::to_string(end));
}

TEST_F(Scrolling, PositionsCountOnlyTheLow16BitsAndFitPagesStayPut) {
  ctl->put_Zoom(30000);
  ctl->put_VerticalScrollPos(70000);  // 70000 - 65536
  int32_t v = 0;
  ctl->get_VerticalScrollPos(v);
  EXPECT_EQ(v, 4464);
  ctl->put_Zoom(100);  // the page fits: positions fall to 0
  ctl->get_VerticalScrollPos(v);
  EXPECT_EQ(v, 0);
  events->Take();
  Win().SimulateWheel(-120);
  EXPECT_EQ(events->Take(), std::vector<std::string>(
                                static_cast<std::size_t>(zt::forms::HostedControl::WheelScrollLines()),
                                "OriginChanged 0,0"));
}

TEST_F(Scrolling, ZoomAndResolutionsThatCannotShowThePageDrawOnlyTheBackground) {
  for (int16_t zoom : {int16_t{0}, int16_t{-50}}) {
    ctl->put_Zoom(zoom);
    const gdi::Bitmap shot = Shot();
    EXPECT_TRUE(Matches(shot, [](int, int) { return 0xFFFFFFu; }));
    Win().SimulateMouse(zt::forms::MouseAction::LeftDown, 5, 5);
    Win().SimulateMouse(zt::forms::MouseAction::LeftUp, 5, 5);
  }
  ctl->put_Zoom(100);
  ctl->put_PictureOriginalDPI(0);
  ctl->put_OCRDPI(0);
  EXPECT_TRUE(Matches(Shot(), [](int, int) { return 0xFFFFFFu; }));
  int32_t hit = -1;
  EXPECT_EQ(ctl->HitType(5, 5, hit), S_OK);
  EXPECT_EQ(hit, 0);
}

// A 1-bit page of text-like runs and specks, odd in width, shown as the control
// shows it and as its grey copy shown directly: every pixel must agree at
// every zoom, quality and colour pair.
class BilevelPage : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    void* pixels = nullptr;
    bits.reset(ZNDImage::CreateImage(1, 71, 53, &pixels));
    bits->FillRect(0, 0, 70, 52, 1);
    for (int y = 3; y + 3 < 53; y += 6)
      for (int x = 2 + y % 5; x + 4 < 71; x += 9) bits->FillRect(x, y, x + 4 + y % 3, y + 2, 0);
    // Specks, so that the scaled boxes see every mix of black and white.
    for (uint32_t n = 1, i = 0; i < 400; ++i) {
      n = n * 1103515245u + 12345u;
      bits->SetPixel(static_cast<int>((n >> 8) % 71), static_cast<int>((n >> 20) % 53), 0);
    }
    bits->SetPixel(70, 52, 0);  // the last pixel, in the row's last part byte
  }
  // The page shown through set, drawn as the window is now set up.
  gdi::Bitmap ShotOf(ZNDImage::CImage* page, int16_t zoom, int16_t quality) {
    ctl->SetPictureFromZNDImage(page);
    OneToOne();
    ctl->put_Zoom(zoom);
    ctl->put_ImageQuality(quality);
    return Shot();
  }
  ZNDImage::ImageRef bits;
};

TEST_F(BilevelPage, DrawsAsItsGreyCopyAtEveryZoomQualityAndColourPair) {
  ZNDImage::ImageRef gray(bits->ConvertBWToGray(true));
  struct Pair {
    uint32_t fore, back;
  } pairs[] = {{0, 0xFFFFFF}, {0xFFFFFF, 0}, {kBlue, kYellow}, {kRed, kAqua}};
  for (const Pair& p : pairs) {
    ctl->put_ForeColor(p.fore);
    ctl->put_BackColor(p.back);
    for (const int16_t zoom : {int16_t{100}, int16_t{50}, int16_t{37}, int16_t{150}})
      for (const int16_t quality : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        const gdi::Bitmap want = ShotOf(gray.get(), zoom, quality);
        const gdi::Bitmap got = ShotOf(bits.get(), zoom, quality);
        EXPECT_TRUE(Matches(got, [&](int x, int y) { return want.Pixel(x, y); }))
            << std::hex << p.fore << "/" << p.back << std::dec << " zoom " << zoom << " quality "
            << quality;
      }
  }
  // White paper, black ink at 100%.
  const gdi::Bitmap plain = [&] {
    ctl->put_ForeColor(0);
    ctl->put_BackColor(0xFFFFFF);
    return ShotOf(bits.get(), 100, 1);
  }();
  EXPECT_TRUE(Matches(plain, [&](int x, int y) {
    return x < 71 && y < 53 && bits->GetPixel(x, y) == 0 ? 0u : 0xFFFFFFu;
  }));
}

TEST_F(BilevelPage, APaintedGreyRectangleShowsAsOnTheGreyCopyAndSavesWhite) {
  ZNDImage::ImageRef gray(bits->ConvertBWToGray(true));
  auto painted = [&](ZNDImage::CImage* page) {
    ctl->SetPictureFromZNDImage(page);
    OneToOne();
    ctl->put_Zoom(50);
    ctl->SetBitmapRectangle(10, 10, 40, 30, 0x808080);
    return Shot();
  };
  const gdi::Bitmap want = painted(gray.get());
  const gdi::Bitmap got = painted(bits.get());
  EXPECT_TRUE(Matches(got, [&](int x, int y) { return want.Pixel(x, y); }));
  int32_t colour = 0, bpp = 0;
  ctl->GetPixelColor(20, 20, colour);
  EXPECT_EQ(colour, 0x808080);
  ctl->GetImageBitsPerPixel(bpp);
  EXPECT_EQ(bpp, 1);

  // Back to 1 bit every value but black is white; the ink elsewhere stays.
  const std::string tif = zt::testing::MakeTempDir("bilevel") + "/page.tif";
  ASSERT_EQ(ctl->SaveToTIFF(tif), S_OK);
  ZNDImage::ImageRef saved(ZNDImage::CreateImageFromFileName(tif.c_str(), 0, 0));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->GetBitsPerPixel(), 1);
  for (int y = 0; y < 53; ++y)
    for (int x = 0; x < 71; ++x) {
      const bool inRect = x >= 10 && x <= 40 && y >= 10 && y <= 30;
      ASSERT_EQ(saved->GetPixel(x, y), inRect ? 0xFFFFFFu : bits->GetPixel(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace Docuvant::testing
