// Zandrel Tessaly - GPL-3.0-or-later
// Zoom limits, fits, default fits, saved views, scroll conversions and
// page-sized scrolling, rotation and the colour page's load.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/pageview/colorlayerdecoder.h"
#include "app/pageview/anchorpictures.h"
#include "app/pageview/imaging.h"
#include "app/pageview/tests/fakes.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/docstore/tests/docdump.h"
#include "platform/testing/testroots.h"
#ifdef ZT_HAVE_COLORLAYER
#include "outside/colorlayer/huevane.h"
#endif

namespace pageview::testing {
namespace {

// Checks how the page image is zoomed, scrolled, rotated, coloured and annotated by calling
// Imaging on fake windows and reading the numbers left in the controls. Each test starts with one
// window, and the site carries the current zoom factor that fits, scroll conversions and
// page-sized scrolling work from. Tables give the inputs with results worked out by hand, often
// right at a limit or a rounding tie. The colour tests pass a decoder to the site and compare a
// successful load with a failed one. Some tests change program-wide settings and put them back at
// the end, since later tests read the same values.
class ZoomTest : public PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    win = &host.Add(1);
  }
  FakeWindow* win = nullptr;
};

TEST_F(ZoomTest, ZoomToKeepsTheLimitsWithTheirMessages) {
  struct Case {
    double factor;
    int16_t percent;
    const char* message;
  };
  // The limits are tested on the factor and not on the rounded percentage. A factor of 0.249
  // rounds to 25 % and still raises the message, while exactly 0.25 and exactly 20.0 pass in
  // silence.
  const Case cases[] = {
      {20.5, 2000, "Maximum zoom of 2000% exceeded, zoom will be changed to 2000%."},
      {20.0, 2000, nullptr},
      {0.249, 25, "Minimum zoom of 25% exceeded, zoom will be changed to 25%."},
      {0.25, 25, nullptr},
      {1.5, 150, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    notices.texts.clear();
    Imaging::ImgControlZoomTo(site, c.factor, *win);
    EXPECT_EQ(site.Zoom().percent, c.percent);
    // The percentage is kept twice, in the site's current zoom and in the window's own view state,
    // and the two must agree after a zoom.
    EXPECT_EQ(win->view.DocZoomPercent, c.percent);
    EXPECT_EQ(frame.zoomText, std::to_string(c.percent) + "%");
    if (c.message) {
      ASSERT_EQ(notices.texts.size(), 1u);
      EXPECT_EQ(notices.texts[0], c.message);
    } else {
      EXPECT_TRUE(notices.texts.empty());
    }
  }
}

TEST_F(ZoomTest, ControlZoomDrawsSeventyFivePixelsPerInchAtOneHundredPercent) {
  struct Case {
    int32_t dpi;
    double factor;
    int16_t zoom;
  };
  // 75 x 100 / 96 = 78.125; 75 x 100 / 120 = 62.5 goes to the even 62.
  const Case cases[] = {{96, 1.0, 78}, {120, 1.0, 62}, {96, 2.0, 156}, {144, 1.5, 78}};
  for (const Case& c : cases) {
    host.metrics.dpiY = c.dpi;
    Imaging::ImgControlSetZoom(site, win, c.factor);
    EXPECT_EQ(win->image.zoom, c.zoom) << c.dpi << " " << c.factor;
  }
  // Zooming to 1.0 first gives the next call a known value to move into the previous percentage.
  // The factor itself is kept as 1.33, not rebuilt from a rounded number.
  Imaging::ImgControlSetZoom(site, win, 1.0);
  Imaging::ImgControlSetZoom(site, win, 1.33);
  EXPECT_EQ(site.Zoom().previousPercent, 100);
  EXPECT_EQ(win->view.DocLastZoomPercent, 100);
  EXPECT_DOUBLE_EQ(win->view.DocZoomFactor, 1.33);
}

TEST_F(ZoomTest, ZoomToLeavesAHiddenControlAndStopsReading) {
  host.reading = true;
  // With the control hidden, the zoom must stay at 100 %. Reading is stopped all the same, so that
  // step does not depend on the control being visible.
  win->image.visible = false;
  Imaging::ImgControlZoomTo(site, 1.5, *win);
  EXPECT_EQ(host.readingStops, 1);
  EXPECT_EQ(site.Zoom().percent, 100);
}

TEST_F(ZoomTest, FitsStayWithinTwentyFiveAndFiveHundredPercent) {
  // 9000 twips at 15 twips a pixel and 300 dpi: 2400 zoomed units, 96 %
  // of which is 2304.
  struct Case {
    bool byHeight;
    int32_t picture;
    double factor;
  };
  // The upper limit is applied to the rounded percentage. A picture of 460 gives 500.9 %, which
  // rounds to 501 and is cut to 5.0; 461 gives 499.8 %, which rounds to 500, so the exact factor
  // is kept. At the other end 2304 / 100000 is far below a quarter and becomes 0.25.
  const Case cases[] = {
      {true, 2304, 1.0},         {true, 4608, 0.5},   {false, 1152, 2.0},
      {true, 0, 1.0},            // no picture: 100 %
      {true, 460, 5.0},          // 500.9 % rounds above 500
      {true, 461, 2304.0 / 461},  // 499.8 % rounds to 500 and stays
      {true, 100000, 0.25},       {false, 100, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    win->image.pictureHeight = win->image.pictureWidth = c.picture;
    Imaging::ImgControlFitToCommand(site, c.byHeight, *win);
    EXPECT_DOUBLE_EQ(site.Zoom().factor, c.factor);
    // A fit that runs into a limit is corrected silently, unlike a zoom asked for directly, which
    // tells the user.
    EXPECT_TRUE(notices.texts.empty());
  }
}

TEST_F(ZoomTest, DefaultFitByCode) {
  // An uncommon value, so that a result of 133 can have come from this setting and from no fit. It
  // is shared by the whole program and is set back to 100 at the end.
  app::Settings.MyZoomValue = 133;
  win->image.pictureHeight = 4608;  // fit height 50 %
  win->image.pictureWidth = 1152;   // fit width 200 %
  struct Case {
    int16_t code;
    bool textFits;
    int16_t percent;
  };
  // Without recognised text a text fit is the page fit.
  const Case cases[] = {{0, true, 50},  {1, true, 200}, {2, false, 50}, {3, false, 200},
                        {2, true, 50},  {3, true, 200}, {4, true, 133}, {9, true, 133}};
  for (const Case& c : cases) {
    Imaging::ApplyDefaultFit(site, c.code, c.textFits, *win);
    // Where text fits are allowed, codes 2 and 3 are handed to the window, which records the
    // request and leaves the site's zoom alone. There is then no percentage to compare, so the
    // recorded direction is checked instead. With text fits not allowed the same codes fit the
    // page directly, to 50 % and 200 %.
    if (c.textFits && (c.code == 2 || c.code == 3)) {
      // The page fit goes through the window's own fit command.
      ASSERT_FALSE(win->fits.empty());
      EXPECT_EQ(win->fits.back(), c.code == 2);
      continue;
    }
    EXPECT_EQ(site.Zoom().percent, c.percent) << c.code;
  }
  app::Settings.MyZoomValue = 100;
}

// A page without recognised text fits the window asked for, not the
// active one: a page loaded in the background refits its own window only.
TEST_F(ZoomTest, TextFitWithoutTextFitsTheNamedWindow) {
  FakeWindow& other = host.Add(2);
  // The test proves nothing unless the window being fitted is not the active one, so this is made
  // certain first.
  ASSERT_EQ(host.ActiveDocTag(), 1);
  captureModule::FitToText(site, true, other);
  captureModule::FitToText(site, false, other);
  EXPECT_EQ(other.fits, (std::vector<bool>{true, false}));
  EXPECT_TRUE(win->fits.empty());
}

TEST_F(ZoomTest, SavedViewIsRestoredInsteadOfTheDefaultFit) {
  // The fields are the percentage and then the horizontal and vertical offsets in zoomed units.
  // Vertically, 600 of 3300 x 1.5 = 4950 units is 121 of the range of 1000.
  win->saved = SavedView{150, 300, 600};
  win->image.maxX = win->image.maxY = 1000;
  EXPECT_TRUE(Imaging::RestorePageView(site, *win));
  EXPECT_EQ(site.Zoom().percent, 150);
  EXPECT_EQ(frame.panels["status"], "Page view restored.");
  // 300 of 2550 x 1.5 zoomed units is 78 of 1000.
  EXPECT_EQ(win->image.hpos, 78);
  EXPECT_EQ(win->image.vpos, 121);

  win->image.hpos = win->image.vpos = 0;
  // With automatic scrolling off, the saved zoom is still applied but the offsets are not, so the
  // zeroed position stays. The fit-to-width code passed in is not used, because a saved view comes
  // first.
  site.Ports().State().autoScrollImagesOff = true;
  Imaging::ApplyDefaultFit(site, app::kFitWidth, false, *win);
  EXPECT_EQ(site.Zoom().percent, 150);
  EXPECT_EQ(win->image.hpos, 0);

  // Two forms of having nothing saved: no record, and a record with percentage 0. Both answer
  // false, which leaves the caller free to apply the default fit.
  for (auto none : {std::optional<SavedView>{}, std::optional<SavedView>{SavedView{0, 5, 5}}}) {
    win->saved = none;
    EXPECT_FALSE(Imaging::RestorePageView(site, *win));
  }
}

TEST_F(ZoomTest, ScrollPositionsConvertThroughTheZoomedPicture) {
  FakeImageControl& c = win->image;
  c.pictureWidth = c.pictureHeight = 2550;
  struct Get {
    int32_t pos, max;
    double factor;
    int32_t expected;
  };
  // The position is taken as a share of the range and multiplied by the zoomed size. For the last
  // row, 250 of 1000 of 2550 x 0.5 is 318.75, rounded to 319. A range of 0 means nothing can
  // scroll, and the answer is 0 without a division.
  const Get gets[] = {{500, 1000, 1.0, 1275}, {0, 0, 1.0, 0}, {1, 3, 1.0, 850},
                      {1000, 1000, 2.0, 5100}, {250, 1000, 0.5, 319}};
  for (const Get& g : gets) {
    site.Zoom().factor = g.factor;
    c.maxX = c.maxY = g.max;
    c.hpos = c.vpos = g.pos;
    EXPECT_EQ(Imaging::GetImageControlXScroll(site, c), g.expected) << g.pos << "/" << g.max;
    EXPECT_EQ(Imaging::GetImageControlYScroll(site, c), g.expected);
  }
  struct Set {
    int32_t width, x, expected;
  };
  // Going the other way, the result is held within the control's range: -5 becomes 0 and 9999
  // becomes 1000. In between, 1275 is half of 2550 and lands on 500.
  const Set sets[] = {{2550, -5, 0}, {2550, 0, 0}, {2550, 1275, 500}, {2550, 9999, 1000},
                      {0, 1275, 77}};  // no picture: nothing written
  site.Zoom().factor = 1.0;
  c.maxX = c.maxY = 1000;
  for (const Set& s : sets) {
    c.pictureWidth = c.pictureHeight = s.width;
    // A marker value that no successful conversion in the table produces, so an untouched position
    // can be told from one written as 0.
    c.hpos = c.vpos = 77;
    Imaging::SetImageControlXScroll(site, c, s.x);
    Imaging::SetImageControlYScroll(site, c, s.x);
    EXPECT_EQ(c.hpos, s.expected) << s.width << " " << s.x;
    EXPECT_EQ(c.vpos, s.expected);
  }
  // The visible extent does not depend on the zoom.
  c.containerWidth = 6000;
  c.containerHeight = 7500;
  for (double f : {0.5, 3.0}) {
    site.Zoom().factor = f;
    EXPECT_EQ(Imaging::GetVisibleImageWidth(site, c), 1600);
    EXPECT_EQ(Imaging::GetVisibleImageHeight(site, c), 2000);
  }
}

TEST_F(ZoomTest, PageSizedScrollingTurnsPagesAtTheEnds) {
  FakeImageControl& c = win->image;
  c.pictureHeight = 3300;
  // The range of 3000 stands for a page 3300 high, so one view of 2400 units moves the position by
  // 2400 x 3000 / 3300 = 2181.8, rounded to 2182.
  c.maxY = 3000;
  struct Case {
    bool down;
    int32_t page, pages, startPos;
    int32_t endPage, endPos;
  };
  // Turning a page, in either direction, lands at the top of the new page. Going up from the top
  // of page 3 therefore shows the start of page 2 and not its end. On the first and last pages the
  // position is kept at the edge, since there is no page to turn to.
  const Case cases[] = {
      {false, 1, 10, 0, 1, 0},        // top of page 1: stays
      {false, 3, 10, 0, 2, 0},        // top of page 3: page 2 at the top
      {true, 10, 10, 3000, 10, 3000},  // past the end of the last page: its bottom
      {true, 4, 10, 3000, 5, 0},      // past the end of page 4: page 5 at the top
      {true, 4, 10, 0, 4, 2182},      // one view down: 2400 units
  };
  for (const Case& k : cases) {
    win->page = k.page;
    win->pages = k.pages;
    c.vpos = k.startPos;
    if (k.down)
      Imaging::ScrollPageDown(site, 0);
    else
      Imaging::ScrollPageUp(site, 0);
    EXPECT_EQ(win->page, k.endPage);
    EXPECT_EQ(c.vpos, k.endPos) << k.page << " " << k.startPos;
  }
  // Page-sized scrolling of the image does nothing for a text window; the 5 is there to show that
  // the position was not written.
  win->text = true;
  c.vpos = 5;
  Imaging::ScrollPageDown(site, 0);
  EXPECT_EQ(c.vpos, 5);
}

TEST_F(ZoomTest, RotationKeepsTheZoomForTheNextPage) {
  // At this width a fit to width would give 200 %, well apart from the 133 % set next, so the two
  // outcomes of the decision below cannot be confused.
  win->image.pictureWidth = 1152;
  Imaging::ImgControlZoomTo(site, 1.33, *win);
  Imaging::RotatePageImage(site, *win, 90);
  EXPECT_EQ(win->image.rotations, std::vector<int32_t>{90});
  EXPECT_TRUE(site.Zoom().keepCurrentZoom);
  app::Settings.ImageDefaultFitCode = app::kFitWidth;
  // The rotation has set keepCurrentZoom, which takes precedence over the default fit, so 133 %
  // stays. Once the flag is cleared by hand, the same call applies the fit and gives 200 %.
  Imaging::ApplyZoomDecision(site, *win, true);
  EXPECT_EQ(site.Zoom().percent, 133);
  site.Zoom().keepCurrentZoom = false;
  Imaging::ApplyZoomDecision(site, *win, true);
  EXPECT_EQ(site.Zoom().percent, 200);
  // Puts the shared default fit code back to 3, so that tests run later do not start with a fit to
  // width.
  app::Settings.ImageDefaultFitCode = 3;
}

TEST_F(ZoomTest, WrappersReportAndGoOn) {
  // An answer of 0 from the control means the copy failed. The wrapper turns that into false and a
  // report under its own name, and the command built on it adds the notice for the user.
  win->image.copyAnswer = 0;
  EXPECT_FALSE(Imaging::CopyImageRect(site, *win, 0, 0, 10, 10));
  EXPECT_EQ(reports, std::vector<std::string>{"CopyImageRect"});
  Imaging::CopyImageRectCommand(site, *win);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"Copy was not successful."});

  Imaging::ImgControlLoadFile(win->image, "/x.tif", 1);
  EXPECT_EQ(win->image.loadedPage, 0);
  // Zeroed first, so the check below counts writes made by this call. Asking for 300 here must not
  // write to the control at all.
  win->image.dpiWrites = 0;
  Imaging::SetPictureOriginalDPI(win->image, 300);
  EXPECT_EQ(win->image.dpiWrites, 0);

  // The corner comes last in the argument list: 10 and 20 become the first two fields of the
  // rectangle, and 30 and 40 the last two. Swapping the pairs would still compile.
  auto a = Imaging::ImgControlAddRect(win->image, 5, true, 30, 40, 10, 20);
  EXPECT_EQ(std::static_pointer_cast<FakeAnnotation>(a)->rect, (Rect{10, 20, 30, 40}));

  // The image-area selector on a text window switches off.
  site.Ports().State().rubberBandMode = 1;
  // The request below is to switch the selector on, yet with a text window in front and the image
  // hidden the mode has to end at 0.
  win->text = true;
  win->image.visible = false;
  Imaging::SetImageSelectorMode(site, true);
  EXPECT_EQ(site.Ports().State().rubberBandMode, 0);
}

// The colour decoder a test scripts.
struct ScriptedDecoder : ColorLayerDecoder {
  Docuvant::PicturePtr Decode(const Docuvant::PicturePtr&, zt::docstore::Page&) override {
    return answer;
  }
  // A null answer stands for a colour stream that could not be decoded.
  Docuvant::PicturePtr answer;
};

// A page holds colour before its colour layer is compressed and after.
TEST_F(ZoomTest, APageHoldsColourRawOrCompressed) {
  zt::docstore::Pagivane store;
  auto page = store.CreateDocument()->RootSection()->Pages()->Add();
  EXPECT_FALSE(Imaging::PageContainsColorInfo(*page));
  page->SetContainsColorInfo(true);
  EXPECT_TRUE(Imaging::PageContainsColorInfo(*page));
  // The first flag is cleared before the second is set, which shows that either of them alone is
  // enough.
  page->SetContainsColorInfo(false);
  page->SetContainsColorJPEG(true);
  EXPECT_TRUE(Imaging::PageContainsColorInfo(*page));
}

// The View setting "HighResColor" decides, else the machine's memory; a
// JPEG layer is always shown at 150 dpi.
TEST_F(ZoomTest, ColourIsShownAtFullResolutionByTheSettingOrTheMachine) {
  // Gives the test its own folders, so the preference files written below stay apart from real
  // settings.
  zt::testing::ScopedRoots roots;
  app::InitDefaultPaths();
  app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
  // The folder is created before the first save, because the preference files are written beneath
  // it.
  std::filesystem::create_directories(app::Paths.SettingsFolder);
  // A program-wide value; it is emptied again at the end so that other tests do not run as this
  // user.
  app::CurrentUserName = "ANN";
  zt::docstore::Pagivane store;
  auto page = store.CreateDocument()->RootSection()->Pages()->Add();
  page->SetContainsColorInfo(true);
  const std::string view = varModule::SettingsKey("View");
  PrefFileModule::PrefFiles prefs;
  struct Case {
    const char* setting;
    bool screen;
  };
  // "True" and "1" switch full resolution on, "False" and "0" switch it off, and a word that is
  // neither counts as off. In the last row the setting decides nothing, so the expected answer is
  // worked out from the memory of the machine running the test, with the limit at 60000000.
  for (const Case& c : {Case{"True", true}, Case{"False", false}, Case{"1", true}, Case{"0", false},
                        Case{"maybe", false}, Case{"", varModule::GetTotalPhysicalMemory() > 60000000}}) {
    prefs.SaveToPrefFile(view, "HighResColor", c.setting);
    EXPECT_EQ(Imaging::UseHighResColor(prefs, *page, false), c.screen) << c.setting;
  }
  // The two settings are given opposite values, so a print request that read the screen's setting
  // would answer true and be caught.
  prefs.SaveToPrefFile(view, "HighResColor", "True");
  prefs.SaveToPrefFile(view, "HighResColorPrint", "False");
  EXPECT_FALSE(Imaging::UseHighResColor(prefs, *page, true)) << "printing has its own setting";
  // The screen setting is still "True" at this point, so the false answer shows that the JPEG
  // layer overrides it.
  page->SetContainsColorJPEG(true);
  EXPECT_FALSE(Imaging::UseHighResColor(prefs, *page, false)) << "a JPEG layer";
  app::CurrentUserName.clear();
}

// A view change that takes the image-area selector away drops the zone or
// header/footer adjustment drawn in it; without the selector there is
// nothing to drop.
TEST_F(ZoomTest, AViewChangeDropsTheAdjustmentOfTheSelectorItLeaves) {
  host.Add(1);
  // Mode 1 means the image-area selector is on. Leaving the view sets it back to 0 and drops the
  // adjustment once.
  host.State().rubberBandMode = 1;
  Imaging::ImageViewChanged(site, 1);
  EXPECT_EQ(host.State().rubberBandMode, 0);
  EXPECT_EQ(host.adjustmentsDropped, 1);
  // The mode is now 0, so neither variant of the call may drop anything and the count stays at 1.
  // Switching the selector on again below shows that the variant without a note does drop it when
  // there is one.
  Imaging::ImageViewChanged(site, 1);
  Imaging::ImageViewChangedNoNote(site, 1);
  EXPECT_EQ(host.adjustmentsDropped, 1);
  host.State().rubberBandMode = 1;
  Imaging::ImageViewChangedNoNote(site, 1);
  EXPECT_EQ(host.adjustmentsDropped, 2);
}

TEST_F(ZoomTest, DamagedColourStreamShowsTheBlackAndWhitePageAtFullResolution) {
  zt::docstore::Pagivane store;
  auto doc = store.CreateDocument();
  auto page = doc->RootSection()->Pages()->Add();
  const std::string tif = zt::testing::MakeTempDir("pv") + "/p.tif";
  zt::testing::WriteFile(tif, zt::docstore::testing::TinyTiff(0));
  page->CopyTextPictureToPage(tif, true);
  page->SetContainsColorInfo(true);
  page->SetContainsColorJPEG(true);
  // The host's background control supplies the black-and-white picture that the loader falls back
  // on, so it needs both a width and a picture.
  host.background.pictureWidth = 2550;
  auto bw = Docuvant::CPicture::FromBitmap(zt::gdi::Bitmap(4, 4));
  host.background.picture = bw;

  ScriptedDecoder decoder;
  // The site is given a plain pointer to the decoder, so the decoder is declared first and
  // outlives it.
  PageViewSite withDecoder(host, frame, windows, &decoder);
  // A stream that decodes shows colour at 150 dpi.
  decoder.answer = Docuvant::CPicture::FromBitmap(zt::gdi::Bitmap(2, 2));
  Imaging::ImgControlLoadCompressedColorPicture(withDecoder, win, *page, false);
  EXPECT_TRUE(win->color);
  EXPECT_TRUE(win->color150);
  EXPECT_EQ(win->image.dpi, 150);
  EXPECT_EQ(win->image.picture, decoder.answer);

  // One that does not: the message, the black-and-white picture at 300
  // dpi, and the window no longer halves coordinates.
  decoder.answer = nullptr;
  Imaging::ImgControlLoadCompressedColorPicture(withDecoder, win, *page, false);
  EXPECT_EQ(notices.texts, std::vector<std::string>{
                               "Unable to decode color information, page will be displayed as "
                               "black and white."});
  EXPECT_FALSE(win->color);
  EXPECT_FALSE(win->color150);
  EXPECT_EQ(win->image.dpi, 300);
  EXPECT_EQ(win->image.picture, bw);
  // Coordinates are halved while the window shows colour at 150 dpi. If that were still reported
  // with the 300 dpi picture back in place, positions on the page would come out at half their
  // value.
  EXPECT_FALSE(Imaging::ShowsHalfResolution(*win));
}

#ifdef ZT_HAVE_COLORLAYER
TEST_F(ZoomTest, ColourProcessorDecodesAndRefusesDamagedStreams) {
  // A small page with one black line over a flat colour is enough to produce a genuine compressed
  // stream, from which the two broken ones are made.
  zt::gdi::Bitmap text(200, 200);
  for (int x = 20; x < 180; ++x) text.SetPixel(x, 100, 0xFF000000u);
  zt::gdi::Bitmap colour(200, 200);
  colour.Fill(0xFF2040C0u);
  std::string stream;
  int32_t quality = 75;
  ASSERT_TRUE(zt::colorlayer::Huevane().CompressImage(text, colour, stream, quality));

  zt::docstore::Pagivane store;
  auto doc = store.CreateDocument();
  auto page = doc->RootSection()->Pages()->Add();
  const std::string tif = zt::testing::MakeTempDir("pv") + "/p.tif";
  zt::testing::WriteFile(tif, zt::docstore::testing::TinyTiff(0));
  page->CopyTextPictureToPage(tif, true);
  page->SetContainsColorInfo(true);
  page->SetContainsColorJPEG(true);
  host.background.pictureWidth = 200;
  host.background.pictureHeight = 200;
  host.background.picture = Docuvant::CPicture::FromBitmap(text);
  // Owned here and lent to the site through a plain pointer, so it has to stay alive for as long
  // as the site is used.
  const std::unique_ptr<ColorLayerDecoder> processor = MakeColorLayerDecoder();
  PageViewSite withProcessor(host, frame, windows, processor.get());

  std::string damaged = stream;
  // An exclusive-or with a non-zero value is certain to change the byte, so the copy differs from
  // the good stream in exactly one place. The other broken copy lacks its last 10 bytes.
  damaged[damaged.size() / 2] ^= 0x5A;
  const std::string truncated = stream.substr(0, stream.size() - 10);
  const std::string* streams[] = {&stream, &damaged, &truncated};
  for (const std::string* s : streams) {
    notices.texts.clear();
    page->ColorInfoStream()->Write(*s);
    Imaging::ImgControlLoadCompressedColorPicture(withProcessor, win, *page, false);
    // The loop holds pointers, so the good stream is recognised by its address. It runs first,
    // which means the broken ones must clear the colour state it has left on the window.
    const bool good = s == &stream;
    EXPECT_EQ(win->color, good);
    EXPECT_EQ(notices.texts.empty(), good);
    EXPECT_EQ(win->image.dpi, good ? 150 : 300);
    if (!good) {
      EXPECT_EQ(win->image.picture, host.background.picture);
    }
  }
}
#endif

TEST_F(ZoomTest, AnchorSizesAndPlaces) {
  struct Case {
    int16_t size;  // 0 large, 1 small
    bool colour, highRes;
    int16_t d;
    Rect at100;  // the anchor for the point (100, 100)
  };
  // Large anchors are centred on the point: 64 wide around 100 runs from 68 to 132. Small ones
  // have their top-left corner there. Colour shown at 150 dpi halves the side, so the large anchor
  // becomes 32 wide and runs from 84 to 116, still centred; colour at full resolution keeps 64.
  const Case cases[] = {
      {0, false, false, 64, {68, 68, 132, 132}},  // large: centred
      {1, false, false, 32, {100, 100, 132, 132}},  // small: its corner
      {0, true, false, 32, {84, 84, 116, 116}},  // colour at 150 dpi halves it
      {1, true, false, 16, {100, 100, 116, 116}},
      {0, true, true, 64, {68, 68, 132, 132}},
  };
  for (const Case& c : cases) {
    site.Ports().State().anchorSize = c.size;
    win->pageHasColor = c.colour;
    win->highRes = c.highRes;
    EXPECT_EQ(Imaging::GetFootnoteAnchorDimension(site, win), c.d);
    // The cast to the fake type relies on the fake control having created the annotation; it gives
    // the test access to the recorded kind, rectangle and text.
    auto a = std::static_pointer_cast<FakeAnnotation>(
        Imaging::ImgControlCreateAnchor(site, *win, Imaging::kAnchorSound, 100, 100, ""));
    EXPECT_EQ(a->kind, "stamp");
    EXPECT_EQ(a->rect, c.at100) << c.size << c.colour << c.highRes;
    EXPECT_TRUE(a->shown);
  }
  win->page = 0;  // no current page: no halving
  EXPECT_EQ(Imaging::GetFootnoteAnchorDimension(site, win), 64);

  Imaging::SetAnchorSize(site, 0);
  EXPECT_EQ(host.settings["StudySkills/AnchorSize"], "0");
  // A footnote number is a see-through label with a border, so the page shows behind it. The
  // bubble further down is the reverse, filled and without a border. Neither can be dragged.
  auto label = std::static_pointer_cast<FakeAnnotation>(
      Imaging::ImgControlCreateAnchor(site, *win, Imaging::kAnchorFootnote, 100, 100, "3"));
  EXPECT_EQ(label->kind, "label");
  EXPECT_EQ(label->text, "3");
  EXPECT_EQ(label->fore, 0u);
  EXPECT_EQ(label->properties,
            (std::map<std::string, bool>{{"Border", true}, {"Draggable", false}, {"Transparent", true}}));
  auto bubble = std::static_pointer_cast<FakeAnnotation>(
      Imaging::ImgControlCreateAnchor(site, *win, Imaging::kAnchorBubble, 100, 100, "4"));
  EXPECT_EQ(bubble->back, 0x800080u);  // colour number 5
  EXPECT_EQ(bubble->fore, 0xFFFFFFu);  // colour number 15
  EXPECT_EQ(bubble->properties, (std::map<std::string, bool>{
                                    {"Border", false}, {"Draggable", false}, {"Transparent", false}}));
  // Deleting a null anchor is allowed and does nothing; the one deletion counted is that of the
  // label.
  Imaging::ImgControlDeleteAnchor(win->image, nullptr);
  Imaging::ImgControlDeleteAnchor(win->image, label);
  EXPECT_EQ(win->image.deleted.size(), 1u);
}

// A footnote's anchor word at a point: the margins and the picture's edges
// place the label; selecting draws it again in red with its text.
TEST_F(ZoomTest, FootnoteAnchorsArePlacedByTheirWordAndRedrawnWhenSelected) {
  struct Case {
    int16_t size;  // 0 large, 1 small
    bool bubble;
    int32_t x, y;  // the anchor word's top-left corner
    Rect anchor;
  };
  // For the large label, 100 less the margins is (84, 76), and centring takes off 32 more, giving
  // (52, 44). The large bubble uses 8 and 12 and starts at (60, 56). Near the top, 5 - 12 is
  // negative and becomes 0. In the last row 2 - 8 also becomes 0, and the top is held at 3276,
  // which is 24 above the picture's lower edge at 3300.
  const Case cases[] = {
      {0, false, 100, 100, {52, 44, 116, 108}},  // margins 16 and 24, then centred
      {1, false, 100, 100, {92, 88, 124, 120}},  // margins 8 and 12, its corner
      {0, true, 100, 100, {60, 56, 124, 120}},   // a bubble keeps the small margins
      {1, false, 100, 5, {92, 0, 124, 32}},      // near the top: starts at the top edge
      {1, false, 2, 3290, {0, 3276, 32, 3308}},  // the left and bottom edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << c.bubble << " " << c.x << "," << c.y);
    site.Ports().State().anchorSize = c.size;
    win->pageHasColor = false;
    // Copies, because the call changes both coordinates in place and the table is constant.
    int32_t x = c.x, y = c.y;
    Imaging::FootnoteAnchorPoint(site, win->image, c.bubble, x, y);
    const Rect r = Imaging::AnchorRect(site, x, y, Imaging::GetFootnoteAnchorDimension(site, win));
    EXPECT_EQ(r, c.anchor);
  }

  site.Ports().State().anchorSize = 1;
  auto plain = Imaging::ImgControlCreateAnchor(site, *win, Imaging::kAnchorFootnote, 92, 88, "7");
  // Emptied so that the deletion counted below is the one made by selecting.
  win->image.deleted.clear();
  // The call is given the word's position, 100 and 100, and not the anchor's. Taking off the small
  // margins again brings the new label to (92, 88), exactly where the old one stood, and its text
  // is carried over from the old one.
  auto selected = std::static_pointer_cast<FakeAnnotation>(
      Imaging::ImgControlSelectAnchor(site, *win, plain, false, true, 100, 100));
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(win->image.deleted.size(), 1u) << "the old anchor goes";
  EXPECT_EQ(selected->text, "7");
  EXPECT_EQ(selected->fore, 0x0000FFu) << "red";
  EXPECT_EQ(selected->rect, (Rect{92, 88, 124, 120}));
  // Drawing the anchor once more as not selected brings the colour back to black, so selection is
  // undone by the same call.
  auto again = std::static_pointer_cast<FakeAnnotation>(
      Imaging::ImgControlSelectAnchor(site, *win, selected, false, false, 100, 100));
  EXPECT_EQ(again->fore, 0u);
  // With no earlier anchor there is no text to carry over, so the new bubble is created with an
  // empty one.
  auto bubble = std::static_pointer_cast<FakeAnnotation>(
      Imaging::ImgControlSelectAnchor(site, *win, nullptr, true, true, 100, 100));
  EXPECT_EQ(bubble->back, 0x0000FFu) << "a selected bubble turns red";
  EXPECT_EQ(bubble->fore, 0xFFFFFFu);
  EXPECT_EQ(bubble->text, "");
}

TEST(AnchorPictureTest, EachNameHasItsPictureInBothSizes) {
  AnchorPictures pictures;
  for (bool large : {true, false}) {
    const int side = large ? 64 : 32;
    std::vector<Docuvant::PicturePtr> seen;
    // The order matters: the comparison further down takes the first two entries as the plain and
    // the selected voice note.
    for (const char* name : {"Sound", "SoundSelected", "Bookmark"}) {
      SCOPED_TRACE(std::string(name) + (large ? " large" : " small"));
      const Docuvant::PicturePtr p = pictures.Picture(name, large);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Bitmap().Width(), side);
      EXPECT_EQ(p->Bitmap().Height(), side);
      int inked = 0;
      // Counts the pixels that are not white. More than a tenth of the square must be inked, over
      // 409 of 4096 for the large picture, so a blank or nearly blank one fails.
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) inked += p->Bitmap().Pixel(x, y) != zt::gdi::kWhite;
      EXPECT_GT(inked, side * side / 10) << "something is drawn";
      // The second request has to return the very same object and not an equal copy, which shows
      // that pictures are kept once drawn.
      EXPECT_EQ(pictures.Picture(name, large), p) << "drawn once";
      seen.push_back(p);
    }
    // A selected voice note looks different from a plain one.
    bool differs = false;
    for (int y = 0; y < side && !differs; ++y)
      for (int x = 0; x < side && !differs; ++x)
        differs = seen[0]->Bitmap().Pixel(x, y) != seen[1]->Bitmap().Pixel(x, y);
    EXPECT_TRUE(differs);
  }
  // An unknown name gives null and no substitute picture, so a caller has to be ready for it.
  EXPECT_EQ(pictures.Picture("Trumpet", true), nullptr);
}

}  // namespace
}  // namespace pageview::testing
