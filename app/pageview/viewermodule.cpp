// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/viewermodule.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/startup.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewstate.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/picturefile.h"

namespace {

using pageview::ImageControl;
using pageview::PageViewSite;
using pageview::PageWindow;

// Ties go to the even neighbour, so 50.5 becomes 50 and 51.5 becomes 52; the rectangle and scroll
// arithmetic below has to allow for that.
int32_t Round(double v) { return static_cast<int32_t>(zt::vb::RoundHalfEven(v)); }
PageWindow* Active(PageViewSite& site, int16_t& tag) { return site.ActiveWindow(&tag); }
PageWindow* Active(PageViewSite& site) { return site.ActiveWindow(); }
bool IsImageWindow(PageWindow& w) { return !w.IsDisplayingText(); }

}  // namespace

namespace viewerModule {

uint32_t ColorNumberToRGB(int16_t number) { return zt::gdi::ColourOfNumber(number); }

const std::vector<std::string>& ImageZoomList() {
  static const std::vector<std::string> list = {"Text Height", "Text Width", "Height", "Width",
                                                "My Zoom",     "25%",        "50%",    "75%",
                                                "100%",        "150%",       "200%",   "300%",
                                                "400%",        "500%"};
  return list;
}
const std::vector<std::string>& TextZoomList() {
  static const std::vector<std::string> list = {"My Zoom", "80%",  "100%", "150%",
                                                "200%",    "300%", "400%", "500%"};
  return list;
}

// The shown text is copied before the list is replaced and written back afterwards, so switching
// between the image and text lists keeps the zoom on display even when the new list has no such
// entry.
void BuildZoomCombos(PageViewSite& site, bool forImage) {
  const std::string text = site.Frame().ZoomText();
  site.Frame().SetZoomList(forImage ? ImageZoomList() : TextZoomList());
  site.Frame().SetZoomText(text);
}

// The controls are switched off first and then given the image list, which is therefore the list
// they hold while no zoom can be chosen.
void DisableZoomControls(PageViewSite& site) {
  site.Frame().EnableZoomControls(false);
  BuildZoomCombos(site, true);
}

void UpdateZoomDisplay(PageViewSite& site, PageWindow& w) {
  zt::Guard("UpdateZoomDisplay", [&] {
    const pageview::WindowViewState v = w.View();
    // The note percent is used only when a text window is working in its second text box. An image
    // window, or a text window in its main box, shows the document percent.
    const int16_t p = IsImageWindow(w) || !w.UsingSecondTextBox() ? v.DocZoomPercent : v.NoteZoomPercent;
    site.Frame().SetZoomText(std::to_string(p) + "%");
    if (site.Ports().State().thumbnailPaneShown) w.CheckThumbnailDisplay();
  });
}

// The point is carried through the zoom in three stages: made absolute by adding the scroll
// offset, scaled by new over old percent, then moved back by half the view. Going from 100 to 200
// percent with x 100, scroll 300 and a view 600 wide gives (100 + 300) * 2 = 800, then a scroll of
// 800 - 300 = 500.
void ZoomAndFocus(PageViewSite& site, int16_t percent, int32_t x, int32_t y) {
  int16_t tag = 0;
  PageWindow* w = Active(site, tag);
  if (!w) return;
  site.Ports().SetCurrentDocTag(tag);
  // The ratio needs the old percent, so it is taken before the zoom is set below. An old percent
  // of zero would divide by zero and counts as no change of scale.
  const double ratio =
      site.Zoom().percent != 0 ? static_cast<double>(percent) / site.Zoom().percent : 1.0;
  Imaging::ImageControl& c = w->Image();
  if (Imaging::GetImageControlVisible(c)) {
    int32_t X = 0, Y = 0;
    zt::Guard("ZoomAndFocus", [&] {
      // Adding the scroll offset turns a view coordinate into one measured from the image's
      // corner; this has to use the scroll position from before the zoom.
      X = Round((x + Imaging::GetImageControlXScroll(site, c)) * ratio);
      Y = Round((y + Imaging::GetImageControlYScroll(site, c)) * ratio);
    });
    zt::Guard("ZoomAndFocus", [&] { Imaging::ImgControlSetZoom(site, w, percent / 100.0); });
    zt::Guard("ZoomAndFocus", [&] { UpdateZoomDisplay(site, *w); });
    zt::Guard("ZoomAndFocus", [&] {
      // The visible size is read after the zoom, and half of it is subtracted so that the point
      // lands in the middle. The result can be negative near the left or top edge and is passed on
      // unclamped.
      X = Round(X - Imaging::GetVisibleImageWidth(site, c) / 2.0);
      Y = Round(Y - Imaging::GetVisibleImageHeight(site, c) / 2.0);
    });
    zt::Guard("ZoomAndFocus", [&] { Imaging::SetImageControlXScroll(site, c, X); });
    zt::Guard("ZoomAndFocus", [&] { Imaging::SetImageControlYScroll(site, c, Y); });
    if (site.Ports().State().thumbnailPaneShown)
      zt::Guard("ZoomAndFocus", [&] { w->CheckThumbnailDisplay(); });
    return;
  }
  // A text window does its own centring, so it gets the point as it came, without the scaling
  // above.
  if (w->TextBoxVisible()) zt::Guard("ZoomAndFocus", [&] { w->ZoomTextAt(percent, x, y); });
}

// Converts a page point to view coordinates and hands it to ZoomAndFocus, which adds the scroll
// offset back. At factor 0.5 with scroll 200, page x 1000 becomes 500 - 200 = 300. When no image
// is visible the coordinates pass through unchanged.
void ZoomAndFocusOnPagePoint(PageViewSite& site, int16_t percent, int32_t x, int32_t y) {
  PageWindow* w = Active(site);
  if (!w) return;
  Imaging::ImageControl& c = w->Image();
  if (Imaging::GetImageControlVisible(c)) {
    // The page point in the view: zoomed image units from the view's corner.
    zt::Guard("ZoomAndFocus", [&] {
      x = Round(x * site.Zoom().factor) - Imaging::GetImageControlXScroll(site, c);
      y = Round(y * site.Zoom().factor) - Imaging::GetImageControlYScroll(site, c);
    });
  }
  ZoomAndFocus(site, percent, x, y);
}

void ZoomIn(PageViewSite& site) {
  if (PageWindow* w = Active(site)) w->ZoomDocumentDelta(10);
}
void ZoomOut(PageViewSite& site) {
  if (PageWindow* w = Active(site)) w->ZoomDocumentDelta(-10);
}
void Zoom100(PageViewSite& site) {
  if (PageWindow* w = Active(site)) w->ZoomDocument(100);
}

// The text box and the image are tested separately, each in its own guarded step, so whichever is
// visible is zoomed. The text box takes the whole percent, the image control a factor, 125 percent
// being 1.25.
void ZoomToMyZoom(PageViewSite& site) {
  PageWindow* w = Active(site);
  if (!w) return;
  const int16_t my = app::MyZoomPercent();
  zt::Guard("ZoomToMyZoom",
            [&] { site.Ports().SpeakButtonName("Zooming to " + std::to_string(my) + " percent"); });
  zt::Guard("ZoomToMyZoom", [&] {
    if (w->TextBoxVisible()) w->ZoomText(my);
  });
  zt::Guard("ZoomToMyZoom", [&] {
    if (Imaging::GetImageControlVisible(w->Image()))
      Imaging::ImgControlZoomTo(site, my / 100.0, *w);
  });
}

void FitToHeight(PageViewSite& site) {
  if (PageWindow* w = Active(site)) w->FitToHeightOrWidth(true);
}
void FitToWidth(PageViewSite& site) {
  if (PageWindow* w = Active(site)) w->FitToHeightOrWidth(false);
}

// Both flags change in one edit, because fitting to text height and fitting to text width exclude
// each other; ClearFitToText is the way to have neither.
void SetFitToTextHeight(PageWindow& w) {
  w.EditView([](pageview::WindowViewState& v) {
    v.bFitToTextHeight = true;
    v.bFitToTextWidth = false;
  });
}
void SetFitToTextWidth(PageWindow& w) {
  w.EditView([](pageview::WindowViewState& v) {
    v.bFitToTextWidth = true;
    v.bFitToTextHeight = false;
  });
}
void ClearFitToText(PageWindow& w) {
  w.EditView([](pageview::WindowViewState& v) {
    v.bFitToTextWidth = false;
    v.bFitToTextHeight = false;
  });
}

void RotateActivePage(PageViewSite& site, int32_t angle) {
  if (PageWindow* w = Active(site)) w->RotatePage(angle);
}
void RotatePageRight(PageViewSite& site) { RotateActivePage(site, 90); }
// Angles are given as right turns, so a quarter turn to the left is passed as 270 rather than -90.
void RotatePageLeft(PageViewSite& site) { RotateActivePage(site, 270); }
void RotatePage180(PageViewSite& site) { RotateActivePage(site, 180); }

namespace {
// Shared path of the clipboard commands. While reading is active they do nothing and show nothing.
// Otherwise a missing window and a failing edit both arrive as exceptions at the same handler, so
// the user sees one message for either case.
template <typename F>
void GuardedEdit(PageViewSite& site, F&& edit, const char* message) {
  if (site.Ports().IsReading()) return;
  try {
    PageWindow* w = Active(site);
    // Thrown only to reach the handler below; the number and text are not shown to the user, who
    // gets the command's own message.
    if (!w) throw zt::Error(91, "No active document");
    edit(*w);
  } catch (const std::exception&) {
    // The window's failure is the user's "nothing to edit" answer.
    zt::ShowNotice(message, zt::mb::kExclamation);
  }
}
}  // namespace

void CutCommand(PageViewSite& site) {
  GuardedEdit(
      site, [](PageWindow& w) { w.EditCut(); }, "There are no open files to cut from!");
}
void CopyCommand(PageViewSite& site) {
  GuardedEdit(
      site, [](PageWindow& w) { w.EditCopy(); }, "There are no open files to copy from!");
}
void PasteCommand(PageViewSite& site) {
  GuardedEdit(
      site,
      [&](PageWindow& w) {
        w.EditPaste();
        // Runs only when the paste returned normally; an exception from it goes straight to the
        // notice.
        site.Ports().UpdateReadingAfterPaste();
      },
      "There are no open files to paste to!");
}
void PrintCommand(PageViewSite& site) {
  PageWindow* w = Active(site);
  if (!w) {
    zt::ShowNotice("There are no open files to print from!", zt::mb::kExclamation);
    return;
  }
  // Unlike the clipboard commands, a failure while printing goes to the guard and does not produce
  // the "no open files" notice, which is kept for a missing window.
  zt::Guard("PrintCommand", [&] { w->PrintFile(); });
}

// The offset shifts page numbers to printed ones, and pages that fall before 1 are shown by
// position in parentheses. With 10 pages and offset -2, page 1 gives "Page (1) of (1-2) and 1-8"
// and page 5 gives "Page 3 of (1-2) and 1-8". With offset 4, page 1 gives "Page 5 of 5-14".
std::string PageDisplayText(int32_t page, int32_t count, int32_t offset) {
  const std::string p =
      page + offset < 1 ? "(" + std::to_string(page) + ")" : std::to_string(page + offset);
  // Counts of 0 and 1 are settled before the offset is looked at, so the range texts below can
  // rely on at least two pages.
  if (count == 0) return "Page <none>";
  if (count == 1) return "Page " + p;
  if (offset == 0) return "Page " + p + " of " + std::to_string(count);
  if (offset < 0) {
    // The number of front pages is capped by the page count: 3 pages with offset -5 give "(1-3)"
    // and nothing after it.
    const int32_t f = std::min(-offset, count);
    const int32_t r = count - f;
    const std::string front = f == 1 ? "(1)" : "(1-" + std::to_string(f) + ")";
    std::string rest;
    // A single numbered page is written without a range, as with 3 pages and offset -2: "(1-2) and
    // 1".
    if (r == 1) rest = " and 1";
    else if (r > 1) rest = " and 1-" + std::to_string(count + offset);
    return "Page " + p + " of " + front + rest;
  }
  return "Page " + p + " of " + std::to_string(offset + 1) + "-" + std::to_string(count + offset);
}

void UpdatePageDisplay(PageViewSite& site, int32_t page, int32_t count, int32_t offset) {
  zt::Guard("UpdatePageDisplay",
            [&] { site.Frame().SetStatusPanel("page", PageDisplayText(page, count, offset)); });
}

// Each edge of the visible part is clamped by itself, then scaled to the picture and shifted to
// its corner. A part starting at -0.25 with width 0.5 therefore becomes 0 to 0.25, not 0 to 0.5.
std::optional<NavigatorRect> NavigatorViewRect(int32_t sLeft, int32_t sTop, int32_t sWidth,
                                               int32_t sHeight, double l, double t, double w,
                                               double h) {
  // Written as a negated comparison so that a width or height that is not a number is refused
  // along with zero and negative ones.
  if (sWidth <= 0 || sHeight <= 0 || !(w > 0) || !(h > 0)) return std::nullopt;
  // The visible part cut to the page: 0..1 on both axes.
  const double x1 = std::clamp(l, 0.0, 1.0), x2 = std::clamp(l + w, 0.0, 1.0);
  const double y1 = std::clamp(t, 0.0, 1.0), y2 = std::clamp(t + h, 0.0, 1.0);
  // A part lying wholly outside the page clamps to a single edge and has no extent left, so there
  // is nothing to draw.
  if (x2 <= x1 || y2 <= y1) return std::nullopt;
  NavigatorRect r;
  r.left = Round(sWidth * x1 + sLeft);
  r.top = Round(sHeight * y1 + sTop);
  // Left and width are rounded separately and can add up to one unit too many. For a picture 103
  // wide and the right half visible, both 51.5 values round to 52, and the limit cuts the width to
  // 51.
  r.width = std::min(Round(sWidth * (x2 - x1)), sLeft + sWidth - r.left);
  r.height = std::min(Round(sHeight * (y2 - y1)), sTop + sHeight - r.top);
  return r;
}

// Scales the shorter side by the ratio of the sides: 1700 by 2200 pixels gives 1391 by 1800, and a
// square page takes the second branch with 1800 by 1800. The shorter side of an extremely narrow
// page can round to 0, for which ShrinkPicture returns an empty bitmap.
std::optional<std::pair<int32_t, int32_t>> NavigatorPictureSize(int32_t w, int32_t h) {
  constexpr double kLongSide = 1800;
  if (w <= 0 || h <= 0) return std::nullopt;
  if (w < h) return std::pair{Round(kLongSide * w / h), static_cast<int32_t>(kLongSide)};
  return std::pair{static_cast<int32_t>(kLongSide), Round(kLongSide * h / w)};
}

void ShowThumbnailViewRect(PageViewSite& site, double l, double t, double w, double h) {
  if (!site.Ports().State().thumbnailPaneShown) return;
  const pageview::Rect s = site.Frame().ShrinkPicture();
  // The frame gives the picture as edges while NavigatorViewRect wants a corner and a size. If it
  // returns nothing, the rectangle stays where it was.
  const auto r = NavigatorViewRect(s.left, s.top, s.right - s.left, s.bottom - s.top, l, t, w, h);
  if (r) MoveThumbnailRect(site, r->left, r->top, r->width, r->height);
}

void MoveThumbnailRect(PageViewSite& site, int32_t left, int32_t top, int32_t width,
                       int32_t height) {
  site.Frame().MoveViewRect(left, top, width, height);
}

void SetThumbnailView(PageViewSite& site, bool on) {
  // Reading is stopped before the window is looked up, so it ends even when no document is active.
  site.Ports().StopReadingIfActive();
  int16_t tag = 0;
  PageWindow* w = Active(site, tag);
  if (!w) return;
  site.Ports().SetCurrentDocTag(tag);
  // Must be read before the edit below overwrites the flag. Turning the view on a second time then
  // refreshes the checks and the state without calling for the thumbnails again, while turning it
  // off lays out the controls each time.
  const bool changed = w->View().bThumbView != on;
  w->EditView([&](pageview::WindowViewState& v) { v.bThumbView = on; });
  site.Ports().CheckTool(app::CommandId::mnuThumbnailView, on);
  site.Ports().CheckToolbarButton(28, on);
  if (on) {
    if (changed) site.Ports().ShowThumbnails(tag);
  } else {
    w->SizeDocControls();
  }
  site.Ports().SetStateForDocument(tag);
}

int16_t GetThumbnailPercent(PageViewSite& site) {
  switch (site.Ports().State().thumbnailSizeCode) {
    case 1: return 25;
    case 2: return 37;
    case 4: return 75;
    case 5: return 100;
    case 6: return 140;
    // Code 3 lands here, and so does the initial 0, which lets the function be used before a size
    // has been set.
    default: return 50;
  }
}

// An unchanged code returns at once, with no write and no layout. Otherwise the code goes into the
// shared state first, since GetThumbnailPercent reads it from there when the active window is
// updated at the end.
void SetThumbnailSize(PageViewSite& site, int16_t code, PrefFileModule::PendingWrites* pending) {
  if (code == site.Ports().State().thumbnailSizeCode) return;
  site.Ports().State().thumbnailSizeCode = code;
  zt::Guard("SetThumbnailSize",
            [&] { site.Ports().SaveSetting("View", "ThumbnailSize", std::to_string(code), pending); });
  const auto& sizes = app::numbered::mnuThumbnailSize;
  // All entries are unchecked first, so exactly one is checked for a code within the list and none
  // for a code outside it. Codes count from 1, hence the index code - 1.
  for (app::CommandId id : sizes) site.Ports().CheckTool(id, false);
  if (code >= 1 && code <= static_cast<int>(sizes.size()))
    site.Ports().CheckTool(sizes[static_cast<std::size_t>(code - 1)], true);
  int16_t tag = 0;
  if (Active(site, tag)) site.Ports().ApplyThumbnailSize(tag, GetThumbnailPercent(site));
}

// Takes the first window listed with a higher tag, or else wraps to the first with a lower one.
// With tags listed as 1, 3, 5, the step from 3 goes to 5 and from 5 to 1. The cycle depends on the
// list being in ascending order of tags, as no sorting is done here.
void ActivateNextDocument(PageViewSite& site) {
  const int16_t active = site.Ports().ActiveDocTag();
  if (active < 1 || site.Ports().UpperBound() <= 1) return;
  const std::vector<pageview::OpenWindow> open = site.OpenWindows();
  for (const pageview::OpenWindow& o : open) {
    if (o.tag > active) return site.Ports().FocusWindow(o.tag);
  }
  for (const pageview::OpenWindow& o : open) {
    if (o.tag < active) return site.Ports().FocusWindow(o.tag);
  }
}

// Units 1 converts to centimetres, any other value leaves inches; two decimals are kept and no
// unit name is added, so 1 inch in units 1 gives 2.54 as digits alone.
std::string FormatMeasurement(double inches, int16_t units) {
  if (units == 1) inches *= 2.54;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", inches);
  return buf;
}

// Looks for a window with a different tag, so the answer is also true when no window is open at
// all; the tag itself is not checked for being open.
bool IsOnlyOpenDocument(PageViewSite& site, int16_t tag) {
  for (const pageview::OpenWindow& o : site.OpenWindows()) {
    if (o.tag != tag) return false;
  }
  return true;
}

void UpdateShowAnnotationsMenus(PageViewSite& site, PageWindow& w) {
  const PageWindow::ShownKinds k = w.ShownAnnotations();
  site.Ports().CheckTool(app::CommandId::mnuShowAnnotationsNotes, k.notes);
  site.Ports().CheckTool(app::CommandId::mnuShowAnnotationsSounds, k.sounds);
  site.Ports().CheckTool(app::CommandId::mnuShowAnnotationsHighlighting, k.highlighting);
  site.Ports().CheckTool(app::CommandId::mnuShowAnnotationsCircles, k.circles);
  site.Ports().CheckTool(app::CommandId::mnuShowAnnotationsBookmarks, k.bookmarks);
}

// A training interrupt uses up the key press by itself. After that one press can do two things:
// close the footnote box and leave OCR editing, each guarded separately. The extracted-text
// document is left out of both.
void EscapeKeyCommand(PageViewSite& site) {
  if (site.Ports().WPInterruptTraining()) return;
  if (site.Frame().Minimized()) return;
  int16_t tag = 0;
  PageWindow* w = Active(site, tag);
  if (!w || tag == site.Ports().ExtractedTextDocumentTag()) return;
  if (w->SecondTextBoxVisible())
    zt::Guard("EscapeKeyCommand", [&] { site.Ports().CloseFootnote(tag); });
  if (site.Ports().EditOCRActive())
    zt::Guard("EscapeKeyCommand", [&] { site.Ports().ExitEditOCRMode(); });
}

bool InterruptSearch(PageViewSite& site) {
  // Kept before the stop is requested, so the caller learns that a search was running even if the
  // request ends it immediately.
  const bool running = site.Ports().SearchRunning();
  if (running) site.Ports().RequestSearchStop();
  return running;
}

}  // namespace viewerModule

namespace captureModule {

// Zooms so that the text area plus a margin fills 96 percent of the view, then scrolls to its
// corner. At 300 DPI with text rows 400 to 2800, a margin of 132 gives 268 to 2932, an extent of
// 2664. A view 1000 high offers 960, so the factor is about 0.36 and the vertical scroll 97.
void FitToText(PageViewSite& site, bool byHeight, PageWindow& window) {
  PageWindow* w = &window;
  const int16_t tag = w->Tag();
  site.Ports().SetCurrentDocTag(tag);
  if (w->IsDisplayingText()) return;
  const pageview::TextDimensions d = site.Ports().GetTextDimensions(tag);
  // Dimensions equal to a default-constructed value mean there is no text area to fit, so the
  // whole page is fitted.
  if (d == pageview::TextDimensions{}) {
    // The named window, which a page loaded in the background need not
    // be the active one.
    w->FitToHeightOrWidth(byHeight);
    return;
  }
  Imaging::ImageControl& c = w->Image();
  const pageview::ScreenMetrics m = site.Ports().Metrics();
  // Converts the margin to picture pixels, because the text area is measured in them. At 300 DPI
  // the scale is 4, and a scroll bar 17 high asks for (17 + 16) * 4 = 132. The larger of the two
  // margins is used on all four sides.
  const double scale = Imaging::GetPictureOriginalDPI(c) / 75.0;
  const int32_t margin = std::max(Round((m.horizontalScrollBarHeight + 16) * scale),
                                  Round((m.verticalScrollBarWidth + 4) * scale));
  // The margin may reach past the picture, so the widened area is cut to it on each side; a text
  // area outside the picture can turn the extent negative, which is caught below.
  const int32_t left = std::max(0, d.left - margin);
  const int32_t right = std::min(Imaging::ImageWidth(c), d.right + margin);
  const int32_t top = std::max(0, d.top - margin);
  const int32_t bottom = std::min(Imaging::ImageHeight(c), d.bottom + margin);
  const int32_t extent = byHeight ? bottom - top : right - left;
  if (extent <= 0) {
    // A text area without extent (a region of zero size, or one outside
    // the picture) cannot be fitted: fit the page instead.
    Imaging::ImgControlFitToCommand(site, byHeight, *w);
    return;
  }
  const int32_t visible = Round((byHeight ? Imaging::GetVisibleImageHeight(site, c)
                                          : Imaging::GetVisibleImageWidth(site, c)) *
                                0.96);
  double f = static_cast<double>(visible) / extent;
  // The limits of 25 and 500 percent are tested on the rounded percent, so a factor of 0.246
  // counts as 25 and is kept as it is.
  if (Round(f * 100) < 25) f = 0.25;
  else if (Round(f * 100) > 500) f = 5.0;
  Imaging::ImgControlSetZoom(site, w, f);
  // The corner is multiplied by the new factor because scroll offsets are in zoomed units, which
  // is also why the scrolling follows the zoom.
  Imaging::SetImageControlYScroll(site, c, Round(top * f));
  Imaging::SetImageControlXScroll(site, c, Round(left * f));
  viewerModule::UpdateZoomDisplay(site, *w);
}

// The flag is recorded even when FitToText fell back to fitting the page. FitToText limits its own
// text zoom more tightly than the range tested here, so the test matters mainly after such a
// fallback.
void FitToTextHeight(PageViewSite& site, PageWindow& w) {
  FitToText(site, true, w);
  viewerModule::SetFitToTextHeight(w);
  if (site.Zoom().percent > 2000 || site.Zoom().percent < 25) {
    Imaging::ImgControlFitToCommand(site, true, w);
  }
}

void FitToTextWidth(PageViewSite& site, PageWindow& w) {
  FitToText(site, false, w);
  viewerModule::SetFitToTextWidth(w);
  if (site.Zoom().percent > 2000 || site.Zoom().percent < 25) {
    Imaging::ImgControlFitToCommand(site, false, w);
  }
}

// An image window selects the words of the selected note if there is one, otherwise those of the
// page; a text window selects in its text box. The cut and copy state is refreshed last, when the
// new selection exists.
void SelectAllCommand(PageViewSite& site) {
  PageWindow* w = Active(site);
  if (!w) return;
  if (!w->IsDisplayingText()) {
    if (w->HasSelectedNote())
      Selection::SelectAllNoteText(site);
    else
      Selection::SelectAllImageWords(site);
  } else {
    w->SelectAllText();
  }
  site.Ports().SetCutCopyEnabled();
}

// The shared flag is set first because the navigator code, such as Imaging::UpdateThumbnail and
// ThumbScroll, returns early while it is off. The document's controls are sized last, after the
// navigator has appeared or gone. Without an active window the setting and its checks still
// change.
void SetShowThumbnail(PageViewSite& site, bool show) {
  site.Ports().State().thumbnailPaneShown = show;
  site.Ports().CheckTool(app::CommandId::mnuPageThumbnail, show);
  site.Ports().CheckToolbarButton(27, show);
  zt::Guard("SetShowThumbnail",
            [&] { site.Ports().SaveSetting("View", "ShowThumbnail", show ? "True" : "False", nullptr); });
  PageWindow* w = Active(site);
  if (w) site.Ports().UpdateThumbnail(*w);
  site.Frame().ShowNavigator(show);
  if (w) w->SizeDocControls();
}

namespace {
// Common entry of the four scroll commands: they act only with the navigator shown and an image
// window active. The document tag is made current before the scroll callback runs.
template <typename F>
void ThumbScroll(PageViewSite& site, F&& scroll) {
  if (!site.Ports().State().thumbnailPaneShown) return;
  int16_t tag = 0;
  PageWindow* w = Active(site, tag);
  if (!w || w->IsDisplayingText()) return;
  site.Ports().SetCurrentDocTag(tag);
  scroll(*w, w->Image());
}
}  // namespace

// Moves by one full view: at scroll 300 with 600 visible the target is 900. Scrolling up from
// there would ask for a negative offset, which is not limited here.
void ThumbScrollDown(PageViewSite& site) {
  ThumbScroll(site, [&](PageWindow& w, Imaging::ImageControl& c) {
    Imaging::ScrollImageToY(
        site, w,
        Imaging::GetImageControlYScroll(site, c) + Imaging::GetVisibleImageHeight(site, c));
  });
}
void ThumbScrollUp(PageViewSite& site) {
  ThumbScroll(site, [&](PageWindow& w, Imaging::ImageControl& c) {
    Imaging::ScrollImageToY(
        site, w,
        Imaging::GetImageControlYScroll(site, c) - Imaging::GetVisibleImageHeight(site, c));
  });
}
void ThumbScrollRight(PageViewSite& site) {
  ThumbScroll(site, [&](PageWindow& w, Imaging::ImageControl& c) {
    Imaging::ScrollImageToX(
        site, w, Imaging::GetImageControlXScroll(site, c) + Imaging::GetVisibleImageWidth(site, c));
  });
}
void ThumbScrollLeft(PageViewSite& site) {
  ThumbScroll(site, [&](PageWindow& w, Imaging::ImageControl& c) {
    Imaging::ScrollImageToX(
        site, w, Imaging::GetImageControlXScroll(site, c) - Imaging::GetVisibleImageWidth(site, c));
  });
}

void SetStatusText(PageViewSite& site, const std::string& text) {
  // A text arriving while the lock is set is dropped, not kept for later. Clearing goes the same
  // way, so a locked text also survives ClearStatusText.
  if (site.Ports().State().statusTextLocked) return;
  zt::Guard("SetStatusText", [&] { site.Frame().SetStatusPanel("status", text); });
}
void ClearStatusText(PageViewSite& site) { SetStatusText(site, ""); }

void SetImageBackgroundColor(PageViewSite& site, int16_t number) {
  site.Ports().State().imageBackgroundColorNumber = number;
  zt::Guard("SetImageBackgroundColor", [&] {
    site.Ports().SaveSetting("Colors", "ImageBackgroundColor", std::to_string(number), nullptr);
  });
  const uint32_t rgb = viewerModule::ColorNumberToRGB(number);
  for (const pageview::OpenWindow& o : site.OpenWindows()) {
    // Text windows and windows displaying colour keep their background; the number is stored and
    // saved all the same.
    if (!o.window->IsDisplayingText() && !o.window->DisplayingColor()) {
      Imaging::SetImageControlBackColor(o.window->Image(), rgb);
    }
  }
  site.Ports().RefreshImageHighlightsAndNotes(site.Ports().ActiveDocTag());
}

// The focus is moved only for a visible text box in a window that is not being deactivated, and
// not while a find dialog is open, which would otherwise lose the keyboard.
void FocusDocumentText(PageViewSite& site, PageWindow& window) {
  PageWindow* w = &window;
  if (!w->IsDisplayingText() || w->View().BeingDeactivated || !w->TextBoxVisible()) return;
  if (site.Ports().FindDialogsOpen()) return;
  zt::Guard("FocusDocumentText", [&] { w->FocusTextBox(); });
}

}  // namespace captureModule

// --- the navigator picture -----------------------------------------------------

namespace Imaging {

zt::gdi::Bitmap ShrinkPicture(const zt::gdi::Bitmap& picture, int width, int height) {
  if (picture.IsEmpty() || width <= 0 || height <= 0) return {};
  const int sw = picture.Width(), sh = picture.Height();
  zt::gdi::Bitmap out(width, height);
  // Box averaging: target pixel (x, y) covers source columns
  // [x*sw/width, (x+1)*sw/width) (at least one) and rows likewise.
  std::vector<int> x0(static_cast<std::size_t>(width) + 1);
  // Column bounds are worked out once for all rows, with one extra entry as the end of the last
  // pixel. Shrinking 10 columns to 4 gives 0, 2, 5, 7, 10, so the boxes are 2, 3, 2 and 3 wide and
  // no column is skipped. The 64-bit product keeps large pictures from overflowing.
  for (int x = 0; x <= width; ++x) x0[x] = static_cast<int>(int64_t{x} * sw / width);
  for (int y = 0; y < height; ++y) {
    const int ya = static_cast<int>(int64_t{y} * sh / height);
    // When the target is taller than the source, two neighbouring bounds can be equal; forcing one
    // row keeps the box from being empty. Columns are treated alike below.
    const int yb = std::max(ya + 1, static_cast<int>(int64_t{y + 1} * sh / height));
    uint8_t* d = out.Row(y);
    for (int x = 0; x < width; ++x, d += 4) {
      const int xa = x0[x], xb = std::max(xa + 1, x0[x + 1]);
      uint64_t sum[3] = {0, 0, 0};
      for (int r = ya; r < yb && r < sh; ++r) {
        const uint8_t* s = picture.Row(r) + static_cast<std::size_t>(xa) * 4;
        for (int c = xa; c < xb && c < sw; ++c, s += 4) {
          sum[0] += s[0];
          sum[1] += s[1];
          sum[2] += s[2];
        }
      }
      // Counts the pixels actually summed. The start lies inside the picture and each box has at
      // least one row and column, so the divisor is at least 1.
      const uint64_t n = static_cast<uint64_t>(std::min(yb, sh) - ya) *
                         static_cast<uint64_t>(std::min(xb, sw) - xa);
      // Adding half the count rounds to the nearest value: a sum of 7 over 4 pixels gives (7 + 2)
      // / 4 = 2, where plain division would give 1.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
      // The fourth byte is not averaged but set to full, whatever the source held there.
      d[3] = 0xFF;
    }
  }
  return out;
}

namespace {

// The placeholder of the interface language, from the program's folder;
// empty when the file is missing or unreadable.
zt::gdi::Bitmap NoThumbnailPicture() {
  const std::string& language = app::InterfaceLanguageName;
  const char* name = language == "French"  ? "/nothumbfrench.bmp"
                     : language == "Dutch" ? "/nothumbdutch.bmp"
                                           : "/nothumb.bmp";
  zt::gdi::Bitmap picture;
  int bits = 0;
  std::vector<uint8_t> rows;
  std::size_t stride = 0;
  // The reader calls back with the size and depth, and the callback allocates the rows and returns
  // a function giving the address of each one. Both use the local variables by reference, so those
  // must outlive the read.
  const bool read = zt::gdi::ReadPicture(
      app::Paths.ProgramDataFolder + name, 0, 4000, [&](int w, int h, int bpp) -> zt::gdi::PictureRows {
        bits = bpp;
        // Rows are packed to whole bytes without further padding: 10 pixels at 1 bit take 2 bytes,
        // 100 pixels at 24 bits take 300.
        stride = (static_cast<std::size_t>(w) * bpp + 7) / 8;
        rows.resize(stride * static_cast<std::size_t>(h));
        picture = zt::gdi::Bitmap(w, h);
        return [&](int y) { return rows.data() + stride * static_cast<std::size_t>(y); };
      });
  // A read that fails after the callback has run leaves a sized but unfinished picture, so a new
  // empty one is returned instead.
  if (!read) return {};
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* s = rows.data() + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < picture.Width(); ++x) {
      uint8_t b, g, r;
      // The leftmost pixel is the highest bit, so x = 3 tests 0x10 of the first byte. One-bit and
      // 8-bit values are used directly as grey levels; other depths are read as blue, green and
      // red bytes.
      if (bits == 1) b = g = r = (s[x / 8] & (0x80 >> (x % 8))) ? 0xFF : 0;
      else if (bits == 8) b = g = r = s[x];
      else b = s[3 * x], g = s[3 * x + 1], r = s[3 * x + 2];
      // Packs red into the lowest byte: red 0x11, green 0x22 and blue 0x33 give 0x332211.
      picture.SetPixel(x, y, static_cast<uint32_t>(r) | (uint32_t{g} << 8) | (uint32_t{b} << 16));
    }
  }
  return picture;
}

}  // namespace

// A missing placeholder is reported but does not stop the update: the navigator still gets the
// empty picture, which replaces the previous page's, and is disabled.
void NoThumbnail(PageViewSite& site) {
  const zt::gdi::Bitmap picture = NoThumbnailPicture();
  if (picture.IsEmpty()) zt::Report(false, "NoThumbnail: missing picture.");
  site.Frame().SetNavigatorPicture(picture, 1800, 1800);
  site.Frame().EnableNavigator(false);
}

void UpdateThumbnail(PageViewSite& site, PageWindow& window) {
  if (!site.Ports().State().thumbnailPaneShown) return;
  PageWindow* w = &window;
  // A pointer of 11 already showing belongs to a caller, so it is neither set nor reset here.
  // Otherwise pointerSet makes sure it goes back to 0 after success and after an exception alike.
  const bool busy = site.Frame().MousePointer() == 11;
  bool pointerSet = false;
  try {
    if (w->IsDisplayingText()) {
      NoThumbnail(site);
      return;
    }
    site.Ports().SetCurrentDocTag(w->Tag());
    site.Frame().EnableNavigator(true);
    if (!busy) {
      site.Frame().SetMousePointer(11);
      pointerSet = true;
    }
    ImageControl& control = w->Image();
    const int32_t pw = ImageWidth(control), ph = ImageHeight(control);
    const auto size = viewerModule::NavigatorPictureSize(pw, ph);
    const pageview::ScreenMetrics m = site.Ports().Metrics();
    zt::gdi::Bitmap shrunk;
    // Without a page or a picture the bitmap stays empty and is still handed to the frame, so an
    // old thumbnail does not remain.
    if (size && w->CurrentPageNumber() > 0) {
      const Docuvant::PicturePtr picture = control.Picture();
      if (picture) {
        // The size is in twips and the bitmap needs pixels: at 15 twips a pixel, 1391 by 1800
        // becomes 93 by 120. The lower limit of 1 avoids a division by zero when the metrics are
        // not set.
        shrunk = ShrinkPicture(picture->Bitmap(), Round(double(size->first) / std::max(m.twipsPerPixelX, 1)),
                               Round(double(size->second) / std::max(m.twipsPerPixelY, 1)));
      }
    }
    site.Frame().SetNavigatorPicture(shrunk, size ? size->first : 1800, size ? size->second : 1800);
    w->CheckThumbnailDisplay();
  } catch (const std::exception&) {
    // The update ends here; the pointer comes back below.
  }
  if (pointerSet) site.Frame().SetMousePointer(0);
}

// A null window means that no document is there to show, and the placeholder is displayed;
// otherwise the call goes to the overload above.
void UpdateThumbnail(PageViewSite& site, PageWindow* window) {
  if (!site.Ports().State().thumbnailPaneShown) return;
  if (window) return UpdateThumbnail(site, *window);
  try {
    NoThumbnail(site);
  } catch (const std::exception&) {  // as the window's update: it ends here
  }
}

}  // namespace Imaging
