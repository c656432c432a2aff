// Zandrel Tessaly - GPL-3.0-or-later
// The view commands: fits to the text area, the zoom boxes, zooming around
// a point, guarded edit commands, tiling, the thumbnails and navigator,
// colour numbers, status text, the workers the frame calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/docwindow/windowstate.h"
#include "app/pageview/imaging.h"
#include "app/pageview/frameview.h"
#include "app/pageview/tests/fakes.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"

namespace pageview::testing {
namespace {

// Drives the view commands against a fake host, frame and windows, then reads back what they leave
// behind: placements, scroll positions, saved settings, tool marks, panel texts and notices. The
// fixture opens one window under tag 1 and hands it out as win; tests add further tags where an
// order or a relation between windows matters. Commands get the shared site, or a FrameView built
// over it. State carries over from step to step within a test, so the order of its statements
// counts. Number tables, formatting, geometry and shrinking are plain functions and are tested
// without the fixture.
class ViewCommandsTest : public PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    win = &host.Add(1);
  }
  // Points at a window held in the host's list, so it is of no use once a test empties that list.
  FakeWindow* win = nullptr;
};

// Blue sits in the high byte and red in the low one: 12 gives 0x0000FF, a pure red, and 1 gives
// 0x800000, a dark blue. Numbers 25 and 1000 expect white, the same as 15.
TEST(ColourNumbers, Table) {
  struct Case {
    int16_t number;
    uint32_t rgb;  // 0x00BBGGRR
  };
  const Case cases[] = {{0, 0x000000},  {1, 0x800000},  {4, 0x000080},    {7, 0xC0C0C0},
                        {12, 0x0000FF}, {14, 0x00FFFF}, {15, 0xFFFFFF},   {16, 0x8692FF},
                        {22, 0x0080FF}, {24, 0x7F7FFF}, {25, 0xFFFFFF},   {1000, 0xFFFFFF}};
  for (const Case& c : cases) EXPECT_EQ(viewerModule::ColorNumberToRGB(c.number), c.rgb) << c.number;
}

// Unit 1 multiplies by 2.54, so 1.5 becomes 3.81; units 0 and 2 are expected to keep the value
// itself.
TEST(Measurements, TwoDecimalsInTheUnits) {
  EXPECT_EQ(viewerModule::FormatMeasurement(2, 0), "2.00");
  EXPECT_EQ(viewerModule::FormatMeasurement(1, 1), "2.54");
  EXPECT_EQ(viewerModule::FormatMeasurement(1.5, 1), "3.81");
  // 0.125 is exact in binary, so this is a true tie. It goes to the even digit, 0.12, where
  // rounding half up would give 0.13.
  EXPECT_EQ(viewerModule::FormatMeasurement(0.125, 2), "0.12");
}

TEST_F(ViewCommandsTest, FitToTheTextArea) {
  // 96 % of the 2400 units in view is 2304; the margin at 300 dpi is
  // (17 + 16) x 4 = 132 pixels each side.
  struct Case {
    const char* what;
    std::vector<zt::ocr::RegionData> regions;
    int32_t pictureWidth, pictureHeight;
    bool byHeight;
    double factor;
  };
  zt::ocr::RegionData below;  // wholly below the picture: no extent
  below.rect = {500, 3500, 600, 3600};
  zt::ocr::RegionData wide;
  wide.rect = {200, 100, 19200, 300};
  // In the first row the text runs from 400 to 860; with the margins that is 268 to 992, so the
  // factor is 2304 / 724, about 3.18. A tiny area stops at 5.0. The wide one stops at 0.25, since
  // 19000 + 264 units would need about 0.12. Without a text extent the whole picture height
  // counts, 2304 / 3300, and without a picture the factor is 1.0.
  const Case cases[] = {
      {"by width", {MakeRegion(400, 500, 3, 4)}, 2550, 3300, false, 2304.0 / (992 - 268)},
      {"by height, tiny area", {MakeRegion(400, 500, 3, 4)}, 2550, 3300, true, 5.0},
      {"wider than the view at 25 %", {wide}, 20000, 3300, false, 0.25},
      {"area outside the picture", {below}, 2550, 3300, true, 2304.0 / 3300},
      {"no picture", {MakeRegion(400, 500, 3, 4)}, 0, 0, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win->ocr = MakePage(c.regions);
    win->image.pictureWidth = c.pictureWidth;
    win->image.pictureHeight = c.pictureHeight;
    if (c.byHeight)
      captureModule::FitToTextHeight(site, *win);
    else
      captureModule::FitToTextWidth(site, *win);
    EXPECT_DOUBLE_EQ(site.Zoom().factor, c.factor);
    // The two marks exclude each other and are set even where the factor came from a limit or a
    // fallback.
    EXPECT_EQ(win->view.bFitToTextHeight, c.byHeight);
    EXPECT_EQ(win->view.bFitToTextWidth, !c.byHeight);
  }
  // Without recognised text both are the window's page fit.
  win->ocr = nullptr;
  // The window records true for a fit by height and false for one by width, so the list below also
  // proves the order of the two calls.
  captureModule::FitToTextHeight(site, *win);
  captureModule::FitToTextWidth(site, *win);
  EXPECT_EQ(win->fits, (std::vector<bool>{true, false}));
}

// The result reads top, left, bottom, right, whereas MakeRegion takes the left edge first. The
// extent spans both regions, and halving drops the remainder: 501 becomes 250 and 401 becomes 200.
TEST_F(ViewCommandsTest, TextDimensionsAreHalvedForTheColourPicture) {
  win->ocr = MakePage({MakeRegion(401, 501, 1, 1), MakeRegion(1000, 2000, 1, 2)});
  EXPECT_EQ(host.GetTextDimensions(1), (TextDimensions{501, 401, 2040, 1220}));
  win->color150 = true;
  EXPECT_EQ(host.GetTextDimensions(1), (TextDimensions{250, 200, 1020, 610}));
  // A page without regions has no extent, so the default value comes back.
  win->ocr = MakePage({});
  EXPECT_EQ(host.GetTextDimensions(1), TextDimensions{});
}

TEST_F(ViewCommandsTest, ZoomBoxesAndZoomingAroundAPoint) {
  // Filling the list must not lose the text that already stands in the box.
  frame.zoomText = "Width";
  viewerModule::BuildZoomCombos(site, false);
  EXPECT_EQ(frame.zoomList, viewerModule::TextZoomList());
  EXPECT_EQ(frame.zoomText, "Width");
  viewerModule::DisableZoomControls(site);
  EXPECT_FALSE(frame.zoomEnabled);
  EXPECT_EQ(frame.zoomList.size(), 14u);

  // Out of 25 % by ten: 15 %, not limited.
  Imaging::ImgControlSetZoom(site, win, 0.25);
  viewerModule::ZoomAndFocus(site, static_cast<int16_t>(site.Zoom().percent - 10), 10, 10);
  EXPECT_EQ(site.Zoom().percent, 15);
  EXPECT_EQ(frame.zoomText, "15%");

  // The point stays near the middle: (x + 0) x 2 less half the view.
  Imaging::ImgControlSetZoom(site, win, 1.0);
  // Both scroll ranges end at 5100. Across, 4000 - 1200 = 2800 is taken as it is; down, it is
  // scaled to 5100 x 2800 / 6600 = 2163.6 and rounded to 2164.
  win->image.maxX = win->image.maxY = 5100;
  viewerModule::ZoomAndFocus(site, 200, 2000, 2000);
  EXPECT_EQ(win->image.hpos, 4000 - 1200);
  EXPECT_EQ(win->image.vpos, static_cast<int32_t>(5100.0 * 2800 / 6600 + 0.5));

  win->text = true;
  // A value unlike the current zoom shows which of the two the box takes: it stays at the 200 %
  // set above, though the window now holds text.
  win->view.NoteZoomPercent = 80;
  viewerModule::UpdateZoomDisplay(site, *win);
  EXPECT_EQ(frame.zoomText, "200%");
}

TEST_F(ViewCommandsTest, EditCommandsAreGuarded) {
  // While the host is reading, the command is dropped without a copy and without a notice.
  host.reading = true;
  viewerModule::CopyCommand(site);
  EXPECT_EQ(win->copies, 0);
  EXPECT_TRUE(notices.texts.empty());
  host.reading = false;
  viewerModule::CopyCommand(site);
  EXPECT_EQ(win->copies, 1);
  // A window that fails the edit leads to the same notice as having no window: this call yields
  // the first of the three texts below.
  win->failEdits = true;
  viewerModule::CopyCommand(site);
  // From here on win must not be used, as its window leaves the list.
  host.windows.clear();
  host.active = 0;
  viewerModule::CutCommand(site);
  viewerModule::PrintCommand(site);
  EXPECT_EQ(notices.texts, (std::vector<std::string>{"There are no open files to copy from!",
                                                     "There are no open files to cut from!",
                                                     "There are no open files to print from!"}));
}

TEST(Tiling, SubWindowGeometry) {
  struct Case {
    int32_t slot, clientH, clientW, screenH;
    captureModule::Placement p;
  };
  // Each placement reads top, left, width, height. For 9000 x 12000, slot 1 lies 900 down and 600
  // across, and the width is 0.7 x 12000 = 8400. The height is 0.8 of a client area of 5000, 0.6
  // of one of 7000, and for 9000 either 0.4 or 0.6 depending on the screen height. Slot 6 would
  // start at 5400, past the middle at 4500.
  const Case cases[] = {
      {1, 5000, 10000, 1024, {500, 500, 7000, 4000}},
      {1, 9000, 12000, 1024, {900, 600, 8400, 3600}},
      {1, 9000, 12000, 768, {900, 600, 8400, 5400}},
      {2, 9000, 12000, 1024, {1800, 1200, 8400, 3600}},
      {1, 7000, 12000, 1024, {700, 600, 8400, 4200}},
      {6, 9000, 12000, 1024, {900, 600, 8400, 3600}},  // below the middle: back to slot 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(captureModule::SubWindowPlacement(c.slot, c.clientH, c.clientW, c.screenH), c.p)
        << c.slot << " " << c.clientH;
  }
}

TEST_F(ViewCommandsTest, TilingPlacesMasterAndCascadesSubWindows) {
  FakeWindow& first = host.Add(2);
  FakeWindow& second = host.Add(3);
  // Starting minimised shows that the master is restored before it is placed.
  win->state = kWindowMinimized;
  captureModule::TileDocs(site, 1, 1, 2);
  EXPECT_EQ(win->state, kWindowNormal);
  // 12000 less the frame (4 px), 9000 less two scroll thumbs and the frame.
  EXPECT_EQ(win->placement.width, 12000 - 60);
  // At 15 twips to the pixel the two thumbs take 510 and the frame 60, which leaves 8430.
  EXPECT_EQ(win->placement.height, 9000 - 2 * 17 * 15 - 60);
  EXPECT_TRUE(win->view.IsMasterDocument);
  EXPECT_EQ(first.view.MasterDocument, 1);
  EXPECT_EQ(first.placement.top, 900);
  EXPECT_EQ(first.docWidth, 8400 - 300);
  // Window 2 already names window 1 as its master, so window 1 is used in its place. Window 2
  // stands at 900, which is slot 1, so window 3 gets slot 2: 1800 down and 1200 across.
  captureModule::TileDocs(site, 1, 2, 3);  // a look-up from the sub window: same master
  EXPECT_EQ(second.view.MasterDocument, 1);
  EXPECT_EQ(second.placement.top, 1800);
  EXPECT_EQ(second.placement.left, 1200);

  // A window that never leaves the minimised state is placed after a
  // bounded number of tries.
  win->state = kWindowMinimized;
  win->stuckMinimized = true;
  // The tilings above wrote the state as well, so the count starts afresh. With sub 0 no second
  // window adds writes of its own.
  win->stateWrites = 0;
  captureModule::TileDocs(site, 0, 1, 0);
  EXPECT_EQ(win->stateWrites, 10);
  EXPECT_FALSE(win->view.BeingTiled);

  // The footnote state of a window and its end.
  captureModule::TileDocs(site, 2, 1, 0);
  EXPECT_TRUE(win->view.IsSubDocument);
  EXPECT_EQ(win->view.SubDocumentType, 2);
  captureModule::EndSubDocument(site, 1);
  EXPECT_FALSE(win->view.IsSubDocument);
  EXPECT_EQ(win->view.SubDocumentType, 0);
}

// An extraction tiles its source while the new document is the active
// window: the source's own resize handling leaves an inactive window as it
// is, so the tiling lays the placed window out to its new size itself.
TEST_F(ViewCommandsTest, TilingLaysOutTheInactiveMasterAtItsNewSize) {
  host.Add(2);
  host.active = 2;
  // Cleared after the set-up, so that only layouts caused by the tiling count.
  win->layouts = 0;
  captureModule::TileDocs(site, 0, 1, 2);
  EXPECT_EQ(win->placement.width, 12000 - 60);
  EXPECT_GT(win->layouts, 0);
}

TEST_F(ViewCommandsTest, ThumbnailsNavigatorAndNextWindow) {
  // Codes 0 and 9 are outside the range 1 to 6 and fall back to 50 %, the value of code 3.
  const std::pair<int16_t, int16_t> percents[] = {{1, 25}, {2, 37}, {3, 50}, {4, 75},
                                                  {5, 100}, {6, 140}, {0, 50}, {9, 50}};
  for (auto [code, percent] : percents) {
    site.Ports().State().thumbnailSizeCode = code;
    EXPECT_EQ(viewerModule::GetThumbnailPercent(site), percent);
  }
  site.Ports().State().thumbnailSizeCode = 3;
  // Choosing the size already in force saves nothing, hence the empty settings.
  viewerModule::SetThumbnailSize(site, 3);
  EXPECT_TRUE(host.settings.empty());
  // A real change has to reach the setting, both tool marks and the thumbnails themselves; the
  // mark of the old size must go out.
  viewerModule::SetThumbnailSize(site, 5);
  EXPECT_EQ(host.settings["View/ThumbnailSize"], "5");
  EXPECT_TRUE(host.tools[app::CommandId::mnuThumbnailSize5]);
  EXPECT_FALSE(host.tools[app::CommandId::mnuThumbnailSize3]);
  EXPECT_EQ(host.thumbnailPercent, 100);

  viewerModule::SetThumbnailView(site, true);
  // The second call finds the view already on and must not build the thumbnails again.
  viewerModule::SetThumbnailView(site, true);
  EXPECT_EQ(host.thumbnailBuilds, 1);
  EXPECT_TRUE(host.tools[app::CommandId::mnuThumbnailView]);

  captureModule::SetShowThumbnail(site, true);
  EXPECT_TRUE(frame.navigator);
  EXPECT_EQ(host.settings["View/ShowThumbnail"], "True");
  // The shares apply to the fake frame's picture area: 0.5 x 1800 + 100 = 1000 across and 0.25 x
  // 2400 + 200 = 800 down.
  viewerModule::ShowThumbnailViewRect(site, 0.5, 0.25, 0.5, 0.5);
  EXPECT_EQ(frame.viewRect, (Rect{1000, 800, 900, 1200}));

  host.Add(3);
  host.Add(4);
  // The open tags are 1, 3 and 4. From the last one the order wraps round to 1, and from 1 it
  // passes over the unused tag 2 to 3.
  host.active = 4;
  viewerModule::ActivateNextDocument(site);
  EXPECT_EQ(host.focused, 1);
  host.active = 1;
  viewerModule::ActivateNextDocument(site);
  EXPECT_EQ(host.focused, 3);
  EXPECT_FALSE(viewerModule::IsOnlyOpenDocument(site, 1));
}

TEST(NavigatorTest, TheViewRectangleStaysOnThePicture) {
  using viewerModule::NavigatorRect;
  struct Case {
    const char* name;
    double l, t, w, h;
    std::optional<NavigatorRect> want;
  };
  // A shrunken picture of 1800 x 2400 twips at (100, 200).
  const Case cases[] = {
      {"inside", 0.5, 0.25, 0.5, 0.5, NavigatorRect{1000, 800, 900, 1200}},
      {"the whole page", 0, 0, 1, 1, NavigatorRect{100, 200, 1800, 2400}},
      {"zoomed out beyond the page", -0.2, -0.1, 1.5, 1.4, NavigatorRect{100, 200, 1800, 2400}},
      {"scrolled past the right edge", 0.8, 0, 0.5, 0.5, NavigatorRect{1540, 200, 360, 1200}},
      {"scrolled past the bottom", 0, 0.9, 0.5, 0.5, NavigatorRect{100, 2360, 900, 240}},
      {"above the page", 0, -0.3, 0.5, 0.5, NavigatorRect{100, 200, 900, 480}},
      {"entirely off the page", 1.2, 0, 0.5, 0.5, std::nullopt},
      {"no size", 0.1, 0.1, 0, 0.5, std::nullopt},
      {"not a number", 0.1, 0.1, std::nan(""), 0.5, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(viewerModule::NavigatorViewRect(100, 200, 1800, 2400, c.l, c.t, c.w, c.h), c.want) << c.name;
  EXPECT_EQ(viewerModule::NavigatorViewRect(0, 0, 0, 0, 0, 0, 1, 1), std::nullopt) << "no picture";

  using Size = std::pair<int32_t, int32_t>;
  // The longer side becomes 1800 and the other follows in proportion: 2550 x 1800 / 3300 = 1390.9,
  // rounded to 1391. A side of zero gives no size.
  EXPECT_EQ(viewerModule::NavigatorPictureSize(2550, 3300), (Size{1391, 1800}));
  EXPECT_EQ(viewerModule::NavigatorPictureSize(3300, 2550), (Size{1800, 1391}));
  EXPECT_EQ(viewerModule::NavigatorPictureSize(500, 500), (Size{1800, 1800}));
  EXPECT_EQ(viewerModule::NavigatorPictureSize(0, 500), std::nullopt);
}

TEST_F(ViewCommandsTest, StatusTextAndBackgroundColour) {
  captureModule::SetStatusText(site, "Reading");
  // While the lock is set a new text is ignored, not kept for later, so "Reading" stays in the
  // panel.
  site.Ports().State().statusTextLocked = true;
  captureModule::SetStatusText(site, "Other");
  EXPECT_EQ(frame.panels["status"], "Reading");
  site.Ports().State().statusTextLocked = false;
  captureModule::ClearStatusText(site);
  EXPECT_EQ(frame.panels["status"], "");

  FakeWindow& colour = host.Add(2);
  colour.color = true;
  FakeWindow& text = host.Add(3);
  text.text = true;
  // Colour number 14 is 0x00FFFF. Only the plain picture window takes it; the colour and the text
  // window keep theirs. The setting stores the number, not the colour value.
  captureModule::SetImageBackgroundColor(site, 14);
  EXPECT_EQ(win->image.backColor, 0x00FFFFu);
  EXPECT_EQ(colour.image.backColor, 0u);
  EXPECT_EQ(text.image.backColor, 0u);
  EXPECT_EQ(host.settings["Colors/ImageBackgroundColor"], "14");
}

// Esc: a training is stopped first and alone; else the footnote closes
// and then the underlying-text editing ends.
struct EscPorts : FakePageViewPorts {
  bool WPInterruptTraining() override { return training; }
  void CloseFootnote(int16_t) override { steps.push_back("close footnote"); }
  bool EditOCRActive() override { return editing; }
  void ExitEditOCRMode() override { steps.push_back("exit editing"); }
  bool SearchRunning() override { return searching; }
  void RequestSearchStop() override { steps.push_back("stop search"); }
  // Editing is on by default, so a plain Escape has both the footnote and the editing to end.
  bool training = false, editing = true, searching = false;
  // Records the calls in order, since the test is about which comes first.
  std::vector<std::string> steps;
};
struct FootnoteWindow : FakeWindow {
  using FakeWindow::FakeWindow;
  // Reports an open second text box, so that Escape has a footnote to close.
  bool SecondTextBoxVisible() override { return true; }
};

TEST_F(ViewCommandsTest, EscapeClosesTheFootnoteThenLeavesEditing) {
  EscPorts esc;
  esc.windows[1] = std::make_unique<FootnoteWindow>(1);
  esc.active = esc.bound = 1;
  PageViewSite escSite(esc, frame, windows);
  viewerModule::EscapeKeyCommand(escSite);
  EXPECT_EQ(esc.steps, (std::vector<std::string>{"close footnote", "exit editing"}));
  esc.steps.clear();
  // Editing and the footnote are still open here, so an empty list proves that stopping the
  // training ends the command.
  esc.training = true;
  viewerModule::EscapeKeyCommand(escSite);
  EXPECT_TRUE(esc.steps.empty());
  // With no search running the call returns false and asks for no stop; otherwise the request is
  // recorded once.
  EXPECT_FALSE(viewerModule::InterruptSearch(escSite));
  esc.searching = true;
  EXPECT_TRUE(viewerModule::InterruptSearch(escSite));
  EXPECT_EQ(esc.steps, std::vector<std::string>{"stop search"});
}

// A run that holds the status panel keeps its count there: the other
// parts' texts stay out until it lets go, and its own goes in between.
TEST_F(ViewCommandsTest, AHeldStatusLineKeepsOtherTextsOut) {
  FrameView face(site);
  app::HeldStatusLine& held = face;
  held.SetStatusText("100 words highlighted.");
  held.LockStatusText(true);
  captureModule::SetStatusText(site, "Page 2");
  // The lock binds its holder too: to change the text it has to unlock, write and lock again.
  held.SetStatusText("ignored");
  EXPECT_EQ(frame.panels["status"], "100 words highlighted.");
  held.LockStatusText(false);
  held.ClearStatusText();
  EXPECT_EQ(frame.panels["status"], "");
  EXPECT_FALSE(site.Ports().State().statusTextLocked);
}

// The right-button zoom keeps the page point under the press in the
// middle of the view, wherever the view was scrolled to.
TEST_F(ViewCommandsTest, RightButtonZoomCentresThePressedPoint) {
  FrameView face(site);
  Imaging::ImgControlSetZoom(site, win, 1.0);
  win->image.maxX = win->image.maxY = 5100;
  win->image.hpos = 1000;  // 500 zoomed units across at 100 %
  win->image.vpos = 0;
  // The press is given in pixels of the page, so doubling it gives (2000, 2800) directly; the old
  // scroll position of 1000 must not be added a second time.
  windows.lastRightPress = {1000, 1400};  // image pixels
  face.ZoomAndFocus(200);
  // At 200 % the point is at (2000, 2800); half the view is 1200 units.
  EXPECT_EQ(win->image.hpos, 2000 - 1200);
  // Down, 2800 - 1200 = 1600 is scaled by 5100 / 6600 to 1236.4, which rounds to 1236.
  EXPECT_EQ(win->image.vpos, static_cast<int32_t>(5100.0 * (2800 - 1200) / 6600 + 0.5));
}

TEST_F(ViewCommandsTest, TheFramesFaceReachesTheOperations) {
  FrameView face(site);
  win->image.pictureWidth = 1152;
  face.FitToWidth();
  EXPECT_EQ(win->fits, std::vector<bool>{false});
  face.RotatePageRight();
  EXPECT_EQ(win->rotated, std::vector<int32_t>{90});
  windows.lastRightPress = {0, 0};
  face.ZoomAndFocus(300);
  EXPECT_EQ(face.GetZoomPercent(), 300);
  // The first number is the percentage being left and the second the one to apply, as the next two
  // checks show.
  face.SetZoomPercent(300, 120);
  EXPECT_EQ(site.Zoom().percent, 120);
  EXPECT_EQ(site.Zoom().previousPercent, 300);
  // Tag 0 gives the width of the fixture's window, which has tag 1.
  EXPECT_EQ(face.ImageWidth(0), 1152);
}

TEST(NavigatorPictureTest, ShrinkingAveragesThePixelsEachCovers) {
  zt::gdi::Bitmap page(4, 2);
  page.Fill(zt::gdi::kWhite);
  page.SetPixel(0, 0, zt::gdi::kBlack);
  page.SetPixel(1, 1, zt::gdi::kBlack);
  // Each target pixel covers a block of 2 x 2. The left block holds two black and two white
  // pixels, so each channel is 255 / 2 = 127.5, rounded up to 0x80.
  const zt::gdi::Bitmap small = Imaging::ShrinkPicture(page, 2, 1);
  ASSERT_EQ(small.Width(), 2);
  ASSERT_EQ(small.Height(), 1);
  EXPECT_EQ(small.Pixel(0, 0), 0x808080u) << "two of four black";
  EXPECT_EQ(small.Pixel(1, 0), 0xFFFFFFu);
  // When enlarging, each target pixel takes one source pixel: (1, 1) falls on the black (0, 0) and
  // stays fully black.
  EXPECT_EQ(Imaging::ShrinkPicture(page, 8, 4).Pixel(1, 1), 0x000000u) << "never enlarged by averaging";
  // An empty source or a target side of zero gives an empty bitmap.
  EXPECT_TRUE(Imaging::ShrinkPicture(zt::gdi::Bitmap(), 2, 2).IsEmpty());
  EXPECT_TRUE(Imaging::ShrinkPicture(page, 0, 2).IsEmpty());
}

TEST_F(ViewCommandsTest, TheNavigatorShowsTheActivePageOrNothing) {
  site.Ports().State().thumbnailPaneShown = true;
  host.active = 1;
  win->page = 1;
  win->image.pictureWidth = 300;
  win->image.pictureHeight = 600;
  zt::gdi::Bitmap picture(300, 600);
  picture.Fill(zt::gdi::kBlack);
  win->image.picture = Docuvant::CPicture::FromBitmap(picture);
  Imaging::UpdateThumbnail(site, site.ActiveWindow());
  EXPECT_TRUE(frame.navigatorEnabled);
  EXPECT_EQ(frame.navigatorSize, std::make_pair(900, 1800)) << "portrait: 1800 high";
  // The bitmap is in pixels and the navigator's size in twips: 900 / 15 = 60 and 1800 / 15 = 120.
  EXPECT_EQ(frame.navigatorPicture.Width(), 60);
  EXPECT_EQ(frame.navigatorPicture.Height(), 120);
  EXPECT_EQ(frame.navigatorPicture.Pixel(30, 60), 0x000000u);
  EXPECT_EQ(frame.pointerWhilePainting, 11);
  EXPECT_EQ(frame.pointer, 0) << "the pointer comes back";

  // Busy: the pointer is neither set nor restored.
  frame.pointer = 11;
  Imaging::UpdateThumbnail(site, *win);
  EXPECT_EQ(frame.pointer, 11);
  frame.pointer = 0;

  // A page without a picture: an empty navigator, still enabled.
  win->page = 0;
  Imaging::UpdateThumbnail(site, *win);
  EXPECT_TRUE(frame.navigatorPicture.IsEmpty());

  // A text document: the placeholder (missing here: empty) and no rectangle.
  win->text = true;
  // Emptied so that the count below covers this call alone.
  reports.clear();
  Imaging::UpdateThumbnail(site, *win);
  EXPECT_FALSE(frame.navigatorEnabled);
  EXPECT_TRUE(frame.navigatorPicture.IsEmpty());
  EXPECT_EQ(frame.navigatorSize, std::make_pair(1800, 1800));
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "NoThumbnail: missing picture."), 1);

  // No window: the placeholder too.
  win->text = false;
  // Both values are set to something else first, so that the checks prove this call wrote them.
  frame.navigatorEnabled = true;
  frame.navigatorSize = {};
  Imaging::UpdateThumbnail(site, nullptr);
  EXPECT_FALSE(frame.navigatorEnabled);
  EXPECT_EQ(frame.navigatorSize, std::make_pair(1800, 1800));

  // The pane hidden: nothing at all.
  site.Ports().State().thumbnailPaneShown = false;
  frame.navigatorEnabled = true;
  Imaging::UpdateThumbnail(site, *win);
  EXPECT_TRUE(frame.navigatorEnabled);
}

}  // namespace
}  // namespace pageview::testing
