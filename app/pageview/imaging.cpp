// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/imaging.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/core/errorlog.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "controls/pageimage/annotations/annotationfont.h"
#include "outside/docstore/page.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace Imaging {
namespace {

using pageview::PageViewSite;
using pageview::PageWindow;

// Runs one step: its failure is reported under text and the caller goes on.
template <typename F>
void Step(std::string_view text, F&& body) {
  zt::Guard(text, std::forward<F>(body));
}
// The value form of Step: a failure is reported under text and the caller gets fallback, so a
// caller can't tell a failed read from a real value equal to the fallback.
template <typename T, typename F>
T Read(std::string_view text, T fallback, F&& body) {
  return zt::GuardValue(text, fallback, std::forward<F>(body));
}
// A read whose failure is its answer, without a report.
template <typename T, typename F>
T Silent(T fallback, F&& body) {
  // Only exceptions derived from std::exception become the fallback; anything else thrown by body
  // passes through to the caller.
  try {
    return body();
  } catch (const std::exception&) {  // silent by design: the read answers the fallback
    return fallback;
  }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The fit and scroll sums below
// all round this way; the result must fit in 32 bits.
int32_t Round(double v) { return static_cast<int32_t>(zt::vb::RoundHalfEven(v)); }

// Hourglass and DefaultPointer set the frame's pointer outright, so a nested pair already ends on
// the default pointer. Ports().SetMousePointer is different: it is undone by RestoreMousePointer.
void Hourglass(PageViewSite& site) { site.Frame().SetMousePointer(11); }
void DefaultPointer(PageViewSite& site) { site.Frame().SetMousePointer(0); }

}  // namespace

// --- geometry, visibility, state ------------------------------------------

int32_t GetImageControlHeight(ImageControl& c) {
  return Read<int32_t>("GetImageControlHeight", 0, [&] { return c.ContainerHeight(); });
}
void SetImageControlHeight(ImageControl& c, int32_t h) {
  Step("SetImageControlHeight", [&] { c.SetContainerHeight(h); });
}
int32_t GetImageControlWidth(ImageControl& c) {
  return Read<int32_t>("GetImageControlWidth", 0, [&] { return c.ContainerWidth(); });
}
void SetImageControlWidth(ImageControl& c, int32_t w) {
  Step("SetImageControlWidth", [&] { c.SetContainerWidth(w); });
}
void SetImageControlTop(ImageControl& c, int32_t top) {
  Step("SetImageControlTop", [&] { c.SetContainerTop(top); });
}
void SetImageControlLeft(ImageControl& c, int32_t left) {
  Step("SetImageControlLeft", [&] { c.SetContainerLeft(left); });
}
// Four separate steps, so a failed write of one edge is reported and the other edges are still
// placed. The origin goes to 0, 0 and the float sizes, in twips, are converted to whole numbers by
// CLng.
void ImgControlResize(ImageControl& c, float width, float height) {
  Step("ImgControlResize", [&] { c.SetContainerTop(0); });
  Step("ImgControlResize", [&] { c.SetContainerLeft(0); });
  Step("ImgControlResize", [&] { c.SetContainerWidth(zt::vb::CLng(width)); });
  Step("ImgControlResize", [&] { c.SetContainerHeight(zt::vb::CLng(height)); });
}
bool GetImageControlVisible(ImageControl& c) {
  return Read<bool>("GetImageControlVisible", false, [&] { return c.Visible(); });
}
// Takes the window rather than its control, because a window that is unloading must be left alone;
// the check comes before Image() is reached.
void SetImageControlVisible(PageWindow& w, bool visible) {
  Step("SetImageControlVisible", [&] {
    if (w.IsUnloading()) return;
    w.Image().SetVisible(visible);
  });
}
// A refused focus is no error to the user, so the failure is dropped without a report.
void SetImageControlFocus(ImageControl& c) {
  Silent<int>(0, [&] {
    c.SetFocus();
    return 0;
  });
}
void ClearImageControl(ImageControl& c) { Step("ClearImageControl", [&] { c.Clear(); }); }
void SetImageControlBackColor(ImageControl& c, uint32_t rgb) {
  Step("Imaging::SetImageControlBackColor", [&] { c.SetBackColor(rgb); });
}

// --- the loaded picture -----------------------------------------------------

int32_t ImageHeight(ImageControl& c) {
  return Read<int32_t>("ImageHeight", 0, [&] { return c.PictureHeight(); });
}
int32_t ImageWidth(ImageControl& c) {
  return Read<int32_t>("ImageWidth", 0, [&] { return c.PictureWidth(); });
}
// The picture's height in zoomed pixels, the unit of the scroll methods below: 3300 pixels at a
// factor of 0.5 give 1650. The factor is the site's current one, not one kept by the control, so
// it must already belong to the window shown in c. A failed read gives 0, which SetScroll takes as
// nothing to scroll.
int32_t ZoomedImageHeight(PageViewSite& site, ImageControl& c) {
  return Read<int32_t>("ImageHeight", 0,
                       [&] { return zt::vb::CLng(c.PictureHeight() * site.Zoom().factor); });
}
int32_t ZoomedImageWidth(PageViewSite& site, ImageControl& c) {
  return Read<int32_t>("ImageWidth", 0,
                       [&] { return zt::vb::CLng(c.PictureWidth() * site.Zoom().factor); });
}
// Answers 0 without a report when the resolution can't be read, the same value as a picture that
// has none. ImgControlOpenTiffFile relies on this to put in its own 300.
int16_t GetPictureOriginalDPI(ImageControl& c) {
  return Silent<int16_t>(0, [&] { return c.PictureOriginalDPI(); });
}
// A failed read of the old value also skips the write, and neither failure is reported.
void SetPictureOriginalDPI(ImageControl& c, int16_t dpi) {
  Silent<int>(0, [&] {
    // The control repaints on every write: write only a change.
    if (c.PictureOriginalDPI() != dpi) c.SetPictureOriginalDPI(dpi);
    return 0;
  });
}
int16_t GetImageQuality(ImageControl& c) {
  return Read<int16_t>("GetImageQuality", 0, [&] { return c.ImageQuality(); });
}
void SetImageQuality(ImageControl& c, int16_t q) {
  Step("SetImageQuality", [&] { c.SetImageQuality(q); });
}
int16_t FileBitsPerPixel(ImageControl& c) {
  return Read<int16_t>("FileBitsPerPixel", 0,
                       [&] { return static_cast<int16_t>(c.BitsPerPixel()); });
}
// Counts through the hidden background control, so no window's picture is touched. Without that
// control the error thrown here is caught by Read, reported, and answered as 0 pages.
int32_t PagesInTiffFile(PageViewSite& site, const std::string& path) {
  return Read<int32_t>("Imaging::PagesInTiffFile", 0, [&] {
    ImageControl* bg = site.Ports().BackgroundImageControl();
    if (!bg) throw zt::Error(91, "No background image control");
    return bg->NumPagesInTIFFFile(path);
  });
}

// --- files and transforms ---------------------------------------------------

void ImgControlLoadFile(ImageControl& c, const std::string& path, int16_t page) {
  Step("ImgControlLoadFile", [&] { c.SetPictureFromFilePage(path, page - 1); });
}
void ImgControlSaveFile(ImageControl& c, const std::string& path) {
  Step("ImgControlSaveFile", [&] { c.SaveToTIFF(path); });
}
void ImgControlRotate(ImageControl& c, int32_t angle) {
  Step("ImgControlRotate", [&] { c.Rotate(angle); });
}

// --- annotations ------------------------------------------------------------

namespace {
// Puts the corners in order, so a rectangle dragged from (300, 400) back to (100, 200) becomes
// left 100, top 200, right 300, bottom 400. Each axis is swapped on its own.
void Normalise(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}
// Turns a failed annotation call into an exception that the surrounding Step can report. Negative
// values are failures; zero and positive results are both success, as is usual for an HRESULT.
void Check(Docuvant::HRESULT hr, const char* what) {
  if (hr < 0) throw zt::Error(hr, what);
}
}  // namespace

// The corners may come in either order. Null comes back when the control could not create the
// annotation; a failed Move or Show is reported and the annotation is still returned, so the
// caller can delete it.
AnnotationRef ImgControlAddRect(ImageControl& c, uint32_t colour, bool hasBorder, int32_t left,
                                int32_t top, int32_t right, int32_t bottom) {
  Normalise(left, top, right, bottom);
  AnnotationRef a;
  Step("ImgControlAddRect", [&] { a = c.CreateHighlightAnnotation(colour, hasBorder); });
  if (!a) return a;
  Step("ImgControlAddRect", [&] { Check(a->Move(left, top, right, bottom), "Move"); });
  Step("ImgControlAddRect", [&] { Check(a->Show(1), "Show"); });
  return a;
}

AnnotationRef ImgControlAddEllipse(ImageControl& c, uint32_t colour, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom) {
  Normalise(left, top, right, bottom);
  AnnotationRef a;
  Step("ImgControlAddEllipse", [&] { a = c.CreateRectangleAnnotation(); });
  if (!a) return a;
  // The control interface has no ellipse of its own: a rectangle annotation is created and its
  // Rounding property is switched on before it is shown.
  Step("ImgControlAddEllipse",
       [&] { Check(a->SetProperty("Rounding", Docuvant::AnnotationValue(true)), "Rounding"); });
  Step("ImgControlAddEllipse", [&] { Check(a->put_ForeColor(colour), "ForeColor"); });
  Step("ImgControlAddEllipse", [&] { Check(a->Move(left, top, right, bottom), "Move"); });
  Step("ImgControlAddEllipse", [&] { Check(a->Show(1), "Show"); });
  return a;
}

void SetEditAnnForeColor(const AnnotationRef& a, uint32_t colour) {
  Step("Imaging::SetEditAnnForeColor", [&] { Check(a->put_ForeColor(colour), "ForeColor"); });
}
void SetEditAnnBackColor(const AnnotationRef& a, uint32_t colour) {
  Step("Imaging::SetEditAnnBackColor", [&] { Check(a->put_BackColor(colour), "BackColor"); });
}
void SetEditAnnText(const AnnotationRef& a, const std::string& text) {
  Step("Imaging::SetEditAnnText", [&] { Check(a->put_Text(text), "Text"); });
}
// Reads through a local string, so a failed call gives an empty text and not a half-filled one.
std::string GetEditAnnText(const AnnotationRef& a) {
  return Read<std::string>("Imaging::GetEditAnnText", std::string(), [&] {
    std::string t;
    Check(a->get_Text(t), "Text");
    return t;
  });
}

// --- clipboard and the image-area selector ----------------------------------

bool CopyImageRect(PageViewSite& site, PageWindow& w, int32_t top, int32_t left, int32_t height,
                   int32_t width) {
  bool ok = false;
  site.Ports().SetMousePointer(11);
  Step("CopyImageRect", [&] {
    // Failure comes in two ways, a thrown error or a result other than 1. Both are reported and
    // both leave ok false.
    const int32_t r = w.Image().CopyRectangleToClipboard(left, top, left + width, top + height);
    if (r != 1) LexicalModule::ErrorReporter(false, "CopyImageRect");
    ok = r == 1;
  });
  // Outside the Step, so the pointer comes back after a failed copy too.
  site.Ports().RestoreMousePointer();
  return ok;
}

void CopyImageRectCommand(PageViewSite& site, PageWindow& w) {
  // The rectangle is the one the window keeps on its page.
  pageview::Rect r;
  // A window without a drawn rectangle and a copy that failed give the user the same notice.
  if (!w.DrawnRectangle(r) ||
      !CopyImageRect(site, w, r.top, r.left, r.bottom - r.top, r.right - r.left)) {
    zt::ShowNotice("Copy was not successful.", zt::mb::kInformation);
  }
}

// Works on the active window and does nothing when there is none; the selector state then stays as
// it was.
void SetImageSelectorMode(PageViewSite& site, bool on) {
  if (PageWindow* w = site.ActiveWindow()) SetImageSelectorMode(site, *w, on);
}

// Switches the image-area selector for one window and keeps the window's rectangle tool, the
// shared rubberBandMode, the pointer and the copy menus in step. LeaveImageSelector looks at
// rubberBandMode to decide whether there is a selector to take away, so the mode must change
// together with the rest.
void SetImageSelectorMode(PageViewSite& site, PageWindow& window, bool on) {
  PageWindow* w = &window;
  const int16_t tag = w->Tag();
  // Asking for the selector while the image control is hidden falls through to the switching-off
  // part below, since there is no image to draw on.
  if (on && GetImageControlVisible(w->Image())) {
    // The selector starts whether or not copying is allowed for this document; the permission
    // decides only whether the copy menus are enabled. The rectangle also serves the colour fill.
    const bool allowed = site.Ports().DocCopyAllowed(tag);
    w->RemoveImageSelection();
    site.Ports().State().rubberBandMode = 1;
    // The next press on the page starts the rectangle.
    w->ArmRectangleTool(true);
    site.Ports().SetMousePointer(2);
    site.Ports().EnableCopyMenus(allowed);
    return;
  }
  w->DeleteRubberBand();
  w->HighlightImageSelection(0);
  site.Ports().State().rubberBandMode = 0;
  w->ArmRectangleTool(false);
  site.Ports().RestoreMousePointer();
  w->EndColorPick();
  site.Ports().EnableCopyMenus(false);
}

// --- colour pick and rectangle fill ------------------------------------------

uint32_t GetPixelColor(PageWindow& w, int32_t x, int32_t y) {
  return Read<uint32_t>("Imaging::GetPixelColor()", 0, [&] { return w.Image().GetPixelColor(x, y); });
}

// The edges count as part of the rectangles, so two that merely touch overlap: one ending at right
// 10 and one starting at left 10 answer true, provided they also meet vertically.
bool RectsOverlap(const pageview::Rect& a, const pageview::Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The colour is read from the picture first and then shown for confirmation; a refusal leaves the
// page as it is. A pixel that can't be read gives 0.
void FinishColorPick(PageViewSite& site, PageWindow& w, int32_t x, int32_t y) {
  Step("Imaging::FinishColorPick()", [&] {
    const uint32_t colour = GetPixelColor(w, x, y);
    if (site.Ports().ConfirmColorPick(colour)) SetRectColor(site, w, colour);
  });
}

// Fills the window's drawn rectangle on the shown picture, stores the result in the page, and
// offers to re-recognise the page when words lie under the fill. Does nothing without a drawn
// rectangle. The returns inside the Step leave only that step, so the view update and the pointer
// restore at the end still run.
void SetRectColor(PageViewSite& site, PageWindow& window, uint32_t colour) {
  PageWindow* w = &window;
  const int16_t tag = w->Tag();
  pageview::Rect r;
  if (!w->DrawnRectangle(r)) return;
  site.Ports().SetMousePointer(11);
  Step("Imaging::SetRectColor()", [&] {
    const int32_t width = w->Image().PictureWidth(), height = w->Image().PictureHeight();
    // Each edge is held between 0 and the picture's size, so on a picture 1275 wide a rectangle
    // from -5 to 1300 becomes 0 to 1275. A rectangle wholly outside shrinks to no width or height,
    // which the control does not paint.
    for (int32_t* v : {&r.left, &r.top, &r.right, &r.bottom}) *v = std::max(*v, 0);
    r.left = std::min(r.left, width);
    r.top = std::min(r.top, height);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    Step("Imaging::SetRectColor()", [&] { w->Image().SetBitmapRectangle(r.left, r.top, r.right, r.bottom, colour); });
    // The text picture and the words lie at twice the 150-dpi colour
    // picture's pixels.
    pageview::Rect filled = r;
    // Painting used the shown picture's pixels, so the doubling goes into a copy: (100, 200, 300,
    // 400) on the 150-dpi picture becomes (200, 400, 600, 800) for the colour store and the word
    // test.
    if (w->Displaying150DPIColor()) {
      for (int32_t* v : {&filled.left, &filled.top, &filled.right, &filled.bottom}) *v *= 2;
    }
    // A colour page keeps the fill in its text picture and its colour
    // layer both, or the next display would bring the old colours back.
    const bool stored = w->DisplayingColor() ? site.Ports().StoreFilledColourPage(*w, filled, colour)
                                             : site.Ports().SaveShownPictureToPage(*w);
    if (!stored) zt::Report(false, "Imaging::SetRectColor()");
    w->MarkDirty();
    // Words under the fill are still read; the user may remove them.
    const auto page = w->OcrPage();
    // A page without recognised words has nothing to ask about; the fill itself is already stored.
    if (!page) return;
    bool covered = false;
    // Words count from 1. The loop stops at the first one the fill touches, since a single hit is
    // enough to ask the question.
    const int32_t n = site.Ports().VirGetNumWords(tag, page);
    for (int32_t i = 1; i <= n && !covered; ++i)
      covered = RectsOverlap(filled, site.Ports().VirGetWordRect(tag, page, i));
    if (!covered) return;
    if (zt::ShowPromptedNotice(
            "You have chosen to fill an area that contains underlying text.  Do you want to "
            "remove this underlying text?  If you select \"No\", Zandrel Tessaly will still "
            "read and highlight the words but they will not be visible on the page.",
            zt::mb::kYesNo | zt::mb::kQuestion,
            "Press Enter to re recognize this page") == zt::mb::kAnswerYes)
      site.Ports().ReRecognizeCurrentPage(tag);
  });
  // The fill is over, so the selector is closed and the selection tools are refreshed, as after
  // other view changes.
  ImageViewChanged(site, tag);
  site.Ports().RestoreMousePointer();
}

// --- page display -----------------------------------------------------------

void ApplyZoomDecision(PageViewSite& site, PageWindow& w, bool applyDefaultFit) {
  if (!applyDefaultFit || site.Zoom().keepCurrentZoom) {
    ImgControlZoomTo(site, site.Zoom().factor, w);
  } else {
    ApplyDefaultFit(site, app::DefaultFitCode(), false, w);
  }
}

bool ImgControlOpenFileCommand(PageViewSite& site, ImageControl& c, const std::string& path) {
  return Read<bool>("Imaging::ImgControlOpenFileCommand() error: 0", false, [&] {
    ClearImageControl(c);
    ImgControlLoadFile(c, path, 1);
    DefaultPointer(site);
    return true;
  });
}

// Shows one page of an image file in the window. The old annotations go first, then the file is
// loaded, given a resolution, sized and zoomed; the zoom must come last because a fit is worked
// out from the new picture's size and resolution. Page counts from 1.
bool ImgControlOpenTiffFile(PageViewSite& site, const std::string& path, bool applyDefaultFit,
                            PageWindow& window, bool warn, int16_t page, bool isBitmap) {
  PageWindow* w = &window;
  Hourglass(site);
  site.Ports().SetCurrentDocTag(w->Tag());
  // A bitmap has a single page. Asking for a later one is reported, but the load is still tried.
  if (isBitmap && page != 1) LexicalModule::ErrorReporter(false, "ImgControlOpenTiffFile: BMP and page > 1");
  w->RemoveAllAnnotations();
  ImageControl& c = w->Image();
  ClearImageControl(c);
  ImgControlLoadFile(c, path, page);
  if (warn) {
    const int16_t bits = FileBitsPerPixel(c);
    if (bits != 1) {
      zt::ShowNotice("It is strongly recommended to use 1-bit B/W images.  This image appears to be " +
                         std::to_string(bits) + "-bit.",
                     zt::mb::kInformation);
    }
  }
  // A resolution of 0 would make the visible size 0 in GetVisibleImageHeight and
  // GetVisibleImageWidth, and a fit would then drop to the 25% minimum. It has to be set before
  // ApplyZoomDecision.
  if (GetPictureOriginalDPI(c) == 0) SetPictureOriginalDPI(c, 300);
  w->SetIsPicture();
  w->SizeDocControls();
  ApplyZoomDecision(site, *w, applyDefaultFit);
  DefaultPointer(site);
  return true;
}

namespace {
// The page's text picture into a control at 300 dpi.
bool LoadTextPicture(zt::docstore::Page& page, ImageControl& c) {
  const std::string file = page.CopyTextPictureFromPage();
  bool ok = true;
  try {
    c.Clear();
    c.SetPictureFromFilePage(file, 0);
  } catch (...) {
    ok = false;
    // The error_code form of remove does not throw on a failed delete, so the load error is the
    // one passed on.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    throw;
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);  // a temporary copy; a failed delete leaves only a temp file
  SetPictureOriginalDPI(c, 300);
  return ok;
}
}  // namespace

// Shows the page's black-and-white picture. Both colour flags are cleared once the load has
// succeeded, so later hit tests and fills don't halve or double coordinates. When the load fails
// the error is reported, the flags keep their old values and the result is false; the annotations
// are gone by then.
bool LeadOpenCPCPicture(PageViewSite& site, PageWindow* w, zt::docstore::Page& page,
                        bool applyDefaultFit) {
  Hourglass(site);
  bool ok = false;
  Step("LeadOpenCPCPicture error: 0", [&] {
    if (!w) throw zt::Error(91, "No document window");
    w->RemoveAllAnnotations();
    if (!LoadTextPicture(page, w->Image())) return;
    w->SetDisplayingColor(false);
    w->SetDisplaying150DPIColor(false);
    w->SetIsPicture();
    w->SizeDocControls();
    ApplyZoomDecision(site, *w, applyDefaultFit);
    ok = true;
  });
  DefaultPointer(site);
  return ok;
}

// Decodes the page's colours with the help of the text picture already loaded in source, and puts
// the result in target. True means colour was decoded; false means the user was told and target
// was given the text picture at 300 dpi. Callers set their display flags and resolution from this
// answer.
bool HuevaneDecompressImage(PageViewSite& site, ImageControl& target, ImageControl& source,
                            zt::docstore::Page& page) {
  Docuvant::PicturePtr colour;
  Docuvant::PicturePtr text;
  Step("Imaging::HuevaneDecompressImage()", [&] {
    // The text picture is kept before decoding starts, so when Decode throws the fallback below
    // still has it. Without a decoder, colour stays null and the same fallback is used.
    text = source.Picture();
    if (site.Decoder()) colour = site.Decoder()->Decode(text, page);
  });
  if (colour) {
    Step("Imaging::HuevaneDecompressImage()", [&] { target.SetPicture(colour); });
    return true;
  }
  zt::ShowNotice("Unable to decode color information, page will be displayed as black and white.");
  Step("Imaging::HuevaneDecompressImage()", [&] {
    target.SetPicture(text);
    target.SetPictureOriginalDPI(300);
  });
  return false;
}

bool BkgdImgControlOpenFileCommand(PageViewSite& site, const std::string& path) {
  ImageControl* bg = site.Ports().BackgroundImageControl();
  if (!bg) {
    LexicalModule::ErrorReporter(false, "Imaging::BkgdImgControlOpenFileCommand()");
    return false;
  }
  return ImgControlOpenFileCommand(site, *bg, path);
}

bool PrintImgControlOpenFileCommand(PageViewSite& site, PageWindow* w, const std::string& path) {
  if (!w || !w->Print()) {
    LexicalModule::ErrorReporter(false, "Imaging::PrintImgControlOpenFileCommand()");
    return false;
  }
  return ImgControlOpenFileCommand(site, *w->Print(), path);
}

namespace {
// Shared by the print and background loads. A null control is turned into an error inside Read, so
// it is reported under the caller's text and answered with false, just like a failed load.
bool LoadInto(PageViewSite& site, ImageControl* c, zt::docstore::Page& page, const char* report) {
  Hourglass(site);
  const bool ok = Read<bool>(report, false, [&] {
    if (!c) throw zt::Error(91, "No image control");
    return LoadTextPicture(page, *c);
  });
  DefaultPointer(site);
  return ok;
}
}  // namespace

bool PrintImgControlLoadCPCPicture(PageViewSite& site, PageWindow* w, zt::docstore::Page& page) {
  return LoadInto(site, w ? w->Print() : nullptr, page, "PrintImgControlLoadCPCPicture error: 0");
}

bool BkgdImgControlLoadCPCPicture(PageViewSite& site, zt::docstore::Page& page) {
  return LoadInto(site, site.Ports().BackgroundImageControl(), page,
                  "BkgdImgControlLoadCPCPicture error: 0");
}

// Loads the text picture into the background control, decodes it into the window's print control,
// then empties the background control. A page that falls back to black and white in
// HuevaneDecompressImage still counts as loaded.
bool PrintImgControlLoadCompressedColorPicture(PageViewSite& site, PageWindow* w,
                                               zt::docstore::Page& page) {
  Hourglass(site);
  bool ok = false;
  Step("PrintImgControlLoadCompressedColorPicture error: 0", [&] {
    ImageControl* bg = site.Ports().BackgroundImageControl();
    if (!w || !w->Print() || !bg) throw zt::Error(91, "No document window");
    bool haveText = false;
    try {
      haveText = LoadTextPicture(page, *bg);
    } catch (const std::exception&) {
      // A missing or unreadable text picture is tolerated when the page has a compressed colour
      // layer, which may still be decoded; without one the load error goes on to the Step.
      if (!page.ContainsColorJPEG()) throw;
    }
    ClearImageControl(*w->Print());
    if ((!haveText || ImageWidth(*bg) <= 0 || ImageHeight(*bg) <= 0) && !page.ContainsColorJPEG()) {
      throw zt::Error(481, "No black-and-white picture");
    }
    HuevaneDecompressImage(site, *w->Print(), *bg, page);
    // The background control is emptied after the decoding, not before, because
    // HuevaneDecompressImage reads the text picture from it.
    ClearImageControl(*bg);
    ok = true;
  });
  DefaultPointer(site);
  return ok;
}

void ImgControlLoadCompressedColorPicture(PageViewSite& site, PageWindow* w,
                                          zt::docstore::Page& page, bool applyDefaultFit) {
  // The last value reached is put into the error report, so a failure can be placed. It stays 0
  // until the old annotations have been removed.
  int step = 0;
  try {
    ImageControl* bg = site.Ports().BackgroundImageControl();
    if (!w || !bg) throw zt::Error(91, "No document window");
    bool haveText = false;
    try {
      haveText = LoadTextPicture(page, *bg);
    } catch (const std::exception&) {
      if (!page.ContainsColorJPEG()) throw;
    }
    w->RemoveAllAnnotations();
    step = 7000;
    ClearImageControl(w->Image());
    step = 7010;
    // A text picture counts as missing when its load failed or either side is below 1. With a
    // colour layer the user is warned and decoding goes on; without one the load stops here.
    if (!haveText || ImageWidth(*bg) < 1 || ImageHeight(*bg) < 1) {
      if (!page.ContainsColorJPEG()) throw zt::Error(481, "No black-and-white picture");
      zt::ShowNotice(
          "Warning: The page's B&W data appears to be corrupt or missing. The program will attempt "
          "to recover the color image. Do not rotate or zone edit this page.",
          zt::mb::kInformation);
    }
    step = 7020;
    const bool decoded = HuevaneDecompressImage(site, w->Image(), *bg, page);
    step = 7050;
    if (decoded) {
      // Without high-resolution colour the decoded picture is marked as 150 dpi. The flag and the
      // resolution must agree: SetRectColor doubles coordinates by the flag, and fits use the
      // resolution. A page 1275 pixels wide at 150 dpi then gets the same fit factor as one of
      // 2550 at 300.
      const bool half = !w->UseHighResColor();
      w->SetDisplayingColor(true);
      w->SetDisplaying150DPIColor(half);
      SetPictureOriginalDPI(w->Image(), half ? 150 : 300);
    } else {
      // The black-and-white page is what shows: hit tests and marks must
      // not halve its coordinates.
      w->SetDisplayingColor(false);
      w->SetDisplaying150DPIColor(false);
      SetPictureOriginalDPI(w->Image(), 300);
    }
    step = 7060;
    ClearImageControl(*bg);
    step = 7070;
    w->SetIsPicture();
    w->SizeDocControls();
    ApplyZoomDecision(site, *w, applyDefaultFit);
  } catch (const std::exception&) {
    zt::ReportCurrentException("ImgControlLoadCompressedColorPicture error: " + std::to_string(step));
  }
}

// Rotates and zooms again at once. A failure is shown to the user as a notice, and the zoom is
// still applied. The factor is rebuilt from the whole percent, so a fitted factor of 0.7448 comes
// back as 0.74.
void RotatePageImage(PageViewSite& site, PageWindow& w, int32_t angle) {
  site.Zoom().keepCurrentZoom = true;
  try {
    w.Image().Rotate(angle);
  } catch (const std::exception& e) {
    zt::ShowNotice(std::string("Error rotating file: ") + e.what(), zt::mb::kCritical);
  }
  ImgControlZoomTo(site, site.Zoom().percent / 100.0, w);
}

// Reports a failure to rotate instead of showing a notice, and leaves zooming to the caller;
// keepCurrentZoom is set so that the next ApplyZoomDecision keeps the factor.
void RotatePageImageQuiet(PageViewSite& site, PageWindow& w, int32_t angle) {
  site.Zoom().keepCurrentZoom = true;
  ImgControlRotate(w.Image(), angle);
}

// --- zoom, fit, scroll ------------------------------------------------------

int16_t GetScreenDPI(PageViewSite& site) {
  return Read<int16_t>("Imaging::GetScreenDPI()", 0,
                       [&] { return static_cast<int16_t>(site.Ports().Metrics().dpiY); });
}

double GetZoomScale(PageViewSite& site) {
  const int16_t dpi = GetScreenDPI(site);
  // Caught before the division below. The screen resolution is 0 when it could not be read.
  if (dpi == 0) {
    LexicalModule::ErrorReporter(false, "Imaging::GetZoomScale()");
    return 0;
  }
  // Converts a zoom factor to the control's own scale: on a 96-dpi screen this is 0.78125, so a
  // factor of 1 sets the control to 78.
  return 75.0 / dpi;
}

void ApplyControlZoom(PageViewSite& site, PageWindow& w, double f) {
  w.Image().SetZoom(zt::vb::CInt(f * 100 * GetZoomScale(site)));
  ImageViewChanged(site, w.Tag());
  TypeReplaceModule::RedrawReplacer(w.Tag());
}

// Applies a factor without checking its range; ImgControlZoomTo and ImgControlFitToCommand limit
// it first. The factor is kept both in the shared zoom state and in the window's view state. With
// a null window only the shared state changes.
void ImgControlSetZoom(PageViewSite& site, PageWindow* w, double f) {
  // Must come before the zoom: ApplyControlZoom ends in ImageViewChanged, which cancels an
  // adjustment still under way when the selector is on.
  Step("ImgControlSetZoom", [&] { site.Ports().EndRectangleAdjustments(); });
  Step("ImgControlSetZoom", [&] {
    // Set before the control is zoomed, because ZoomedImageHeight and ZoomedImageWidth read this
    // factor during the updates that follow.
    site.Zoom().factor = f;
    if (w) w->EditView([&](pageview::WindowViewState& v) { v.DocZoomFactor = f; });
  });
  Step("ImgControlSetZoom", [&] {
    if (w) ApplyControlZoom(site, *w, f);
  });
  Step("ImgControlSetZoom", [&] {
    // The old percent is saved before it is overwritten. Going from 100% to a factor of 1.5 leaves
    // previousPercent at 100 and percent at 150.
    site.Zoom().previousPercent = site.Zoom().percent;
    site.Zoom().percent = zt::vb::CInt(f * 100);
    if (w) {
      w->EditView([&](pageview::WindowViewState& v) {
        v.DocZoomPercent = site.Zoom().percent;
        v.DocLastZoomPercent = site.Zoom().previousPercent;
      });
    }
  });
}

void ImgControlZoomTo(PageViewSite& site, double f, PageWindow& w) {
  if (site.Ports().IsReading()) site.Ports().StopReading();
  site.Ports().SetCurrentDocTag(w.Tag());
  // A hidden image keeps its zoom, but reading has been stopped and the window made current by
  // then.
  if (!GetImageControlVisible(w.Image())) return;
  if (f * 100 > 2000) {
    zt::ShowNotice("Maximum zoom of 2000% exceeded, zoom will be changed to 2000%.",
                   zt::mb::kInformation);
    f = 20;
  }
  // Written as a negated test so that a factor that is not a number also ends up at 25%; a plain
  // less-than would let it through.
  if (!(f * 100 >= 25)) {
    zt::ShowNotice("Minimum zoom of 25% exceeded, zoom will be changed to 25%.",
                   zt::mb::kInformation);
    f = 0.25;
  }
  ImgControlSetZoom(site, &w, f);
  viewerModule::UpdateZoomDisplay(site, w);
}

namespace {
// Limits a fit to 25% to 500%, a lower top than the 2000% of ImgControlZoomTo, and without a
// notice. The test uses the rounded percent, so 0.248 counts as 25% and is returned unchanged.
double LimitFit(double f) {
  const int32_t p = Round(f * 100);
  if (p < 25) return 0.25;
  if (p > 500) return 5.0;
  return f;
}
}  // namespace

// Takes 96% of the visible area, which leaves a small margin, and divides by the picture's height
// or width. With 2560 visible pixels the target is 2458, and a picture 3300 high gets a factor of
// about 0.745. A picture without a size keeps a factor of 1.
void ImgControlFitToCommand(PageViewSite& site, bool byHeight, PageWindow& w) {
  ImageControl& c = w.Image();
  double f = 1;
  Step("ImgControlFitToCommand", [&] {
    const int32_t targetH = Round(GetVisibleImageHeight(site, c) * 0.96);
    const int32_t targetW = Round(GetVisibleImageWidth(site, c) * 0.96);
    const int32_t size = byHeight ? ImageHeight(c) : ImageWidth(c);
    if (size > 0) f = static_cast<double>(byHeight ? targetH : targetW) / size;
    f = LimitFit(f);
  });
  Step("ImgControlFitToCommand", [&] { ImgControlSetZoom(site, &w, f); });
  Step("ImgControlFitToCommand", [&] { viewerModule::UpdateZoomDisplay(site, w); });
}

// A view saved for the page wins over the fit code. The text fits are used only when
// textFitAllowed says so; otherwise they become plain fits of the same direction. An unknown code
// leaves the zoom alone.
void ApplyDefaultFit(PageViewSite& site, int16_t code, bool textFitAllowed, PageWindow& w) {
  if (RestorePageView(site, w)) return;
  switch (code) {
    case app::kFitHeight:
      ImgControlFitToCommand(site, true, w);
      break;
    case app::kFitWidth:
      ImgControlFitToCommand(site, false, w);
      break;
    case app::kFitTextHeight:
      if (textFitAllowed)
        captureModule::FitToTextHeight(site, w);
      else
        ImgControlFitToCommand(site, true, w);
      break;
    case app::kFitTextWidth:
      if (textFitAllowed)
        captureModule::FitToTextWidth(site, w);
      else
        ImgControlFitToCommand(site, false, w);
      break;
    case app::kFitMyZoom:
      ImgControlZoomTo(site, app::MyZoomPercent() / 100.0, w);
      break;
    default: break;
  }
}

// True means a saved view was found and applied, and ApplyDefaultFit then does nothing more. A
// missing page, a failed read or a saved zoom of 0 gives false.
bool RestorePageView(PageViewSite& site, PageWindow& w) {
  if (w.CurrentPageNumber() < 1) return false;
  std::optional<pageview::SavedView> v;
  Step("RestorePageView", [&] { v = w.PageSavedView(); });
  if (!v || v->zoom == 0) return false;
  // The zoom goes first, since the saved scroll positions are in zoomed pixels and are turned into
  // control positions using the new factor and scroll range.
  Step("RestorePageView", [&] { ImgControlZoomTo(site, v->zoom / 100.0, w); });
  Step("RestorePageView", [&] { ScrollImageToX(site, w, v->x); });
  Step("RestorePageView", [&] { ScrollImageToY(site, w, v->y); });
  captureModule::SetStatusText(site, "Page view restored.");
  return true;
}

// The control's height in picture pixels at a factor of 1: twips become screen pixels, then are
// scaled by the picture's resolution over 75. 9600 twips at 15 twips per pixel are 640 screen
// pixels, or 2560 at 300 dpi.
int32_t GetVisibleImageHeight(PageViewSite& site, ImageControl& c) {
  const pageview::ScreenMetrics m = site.Ports().Metrics();
  return Round(static_cast<double>(c.ContainerHeight()) / m.twipsPerPixelY *
               (GetPictureOriginalDPI(c) / 75.0));
}
int32_t GetVisibleImageWidth(PageViewSite& site, ImageControl& c) {
  const pageview::ScreenMetrics m = site.Ports().Metrics();
  return Round(static_cast<double>(c.ContainerWidth()) / m.twipsPerPixelX *
               (GetPictureOriginalDPI(c) / 75.0));
}

// Converts the control's own scroll position to zoomed picture pixels. Position 200 of 800 on a
// picture 2400 wide gives 600. A control that can't scroll has a maximum of 0 and answers 0, which
// also avoids the division.
int32_t GetImageControlXScroll(PageViewSite& site, ImageControl& c) {
  return Read<int32_t>("GetImageControlXScroll", 0, [&] {
    const int32_t max = c.MaxXScroll();
    if (max == 0) return 0;
    return Round(static_cast<double>(c.HorizontalScrollPos()) / max * ZoomedImageWidth(site, c));
  });
}
int32_t GetImageControlYScroll(PageViewSite& site, ImageControl& c) {
  return Read<int32_t>("GetImageControlYScroll", 0, [&] {
    const int32_t max = c.MaxYScroll();
    if (max == 0) return 0;
    return Round(static_cast<double>(c.VerticalScrollPos()) / max * ZoomedImageHeight(site, c));
  });
}

namespace {
template <typename SetPos>
void SetScroll(int32_t zoomed, int32_t max, int32_t v, SetPos set) {
  if (zoomed <= 0) return;
  if (v <= 0) {
    set(0);
    return;
  }
  int32_t pos = Round(max * (static_cast<double>(v) / zoomed));
  if (pos > max) pos = max;
  set(pos);
}
}  // namespace

void SetImageControlXScroll(PageViewSite& site, ImageControl& c, int32_t x) {
  Step("SetImageControlXScroll", [&] {
    SetScroll(ZoomedImageWidth(site, c), c.MaxXScroll(), x,
              [&](int32_t p) { c.SetHorizontalScrollPos(p); });
  });
}
void SetImageControlYScroll(PageViewSite& site, ImageControl& c, int32_t y) {
  Step("SetImageControlYScroll", [&] {
    SetScroll(ZoomedImageHeight(site, c), c.MaxYScroll(), y,
              [&](int32_t p) { c.SetVerticalScrollPos(p); });
  });
}

namespace {
void AfterScroll(PageViewSite& site, PageWindow& w) {
  if (site.Ports().State().thumbnailPaneShown) w.CheckThumbnailDisplay();
  TypeReplaceModule::RedrawReplacer(w.Tag());
}
}  // namespace

// Does nothing when automatic scrolling is off, so a restored page view then gets its zoom but not
// its position. The ScrollPage methods below set the position directly and don't depend on that
// setting.
void ScrollImageToX(PageViewSite& site, PageWindow& w, int32_t x) {
  if (site.Ports().State().autoScrollImagesOff) return;
  site.Ports().SetCurrentDocTag(w.Tag());
  SetImageControlXScroll(site, w.Image(), x);
  AfterScroll(site, w);
}
void ScrollImageToY(PageViewSite& site, PageWindow& w, int32_t y) {
  if (site.Ports().State().autoScrollImagesOff) return;
  site.Ports().SetCurrentDocTag(w.Tag());
  SetImageControlYScroll(site, w.Image(), y);
  AfterScroll(site, w);
}

namespace {
// The active image window, made the current one; null for a text window.
PageWindow* ActiveImageWindow(PageViewSite& site, int16_t& tag) {
  PageWindow* w = site.ActiveWindow(&tag);
  if (!w) return nullptr;
  site.Ports().SetCurrentDocTag(tag);
  if (w->IsDisplayingText()) return nullptr;
  return w;
}
}  // namespace

// Moves by the visible width less overlap, so that strip stays in view: 2560 visible with an
// overlap of 100 moves 2460. Passing the left edge needs no check here, as SetScroll turns
// negative values into 0.
void ScrollPageLeft(PageViewSite& site, int32_t overlap) {
  int16_t tag = 0;
  PageWindow* w = ActiveImageWindow(site, tag);
  if (!w) return;
  ImageControl& c = w->Image();
  SetImageControlXScroll(
      site, c, GetImageControlXScroll(site, c) - (GetVisibleImageWidth(site, c) - overlap));
  AfterScroll(site, *w);
}
void ScrollPageRight(PageViewSite& site, int32_t overlap) {
  int16_t tag = 0;
  PageWindow* w = ActiveImageWindow(site, tag);
  if (!w) return;
  ImageControl& c = w->Image();
  SetImageControlXScroll(
      site, c, GetImageControlXScroll(site, c) + (GetVisibleImageWidth(site, c) - overlap));
  AfterScroll(site, *w);
}
void ScrollPageUp(PageViewSite& site, int32_t overlap) {
  int16_t tag = 0;
  PageWindow* w = ActiveImageWindow(site, tag);
  if (!w) return;
  ImageControl& c = w->Image();
  int32_t y = GetImageControlYScroll(site, c) - (GetVisibleImageHeight(site, c) - overlap);
  // Passing the top moves to the previous page if there is one. The position becomes 0 either way,
  // so the previous page is shown from its top.
  if (y < 0) {
    if (w->CurrentPageNumber() > 1) site.Ports().GoToPreviousPage(tag);
    y = 0;
  }
  SetImageControlYScroll(site, c, y);
  AfterScroll(site, *w);
}
void ScrollPageDown(PageViewSite& site, int32_t overlap) {
  int16_t tag = 0;
  PageWindow* w = ActiveImageWindow(site, tag);
  if (!w) return;
  ImageControl& c = w->Image();
  int32_t y = GetImageControlYScroll(site, c) + (GetVisibleImageHeight(site, c) - overlap);
  const int32_t zoomed = ZoomedImageHeight(site, c);
  // Past the end, the next page opens at its top; on the section's last page the scroll stops at
  // the end instead. A page already at its end reads as exactly zoomed, so the next press goes
  // over and turns the page.
  if (y > zoomed) {
    if (w->CurrentPageNumber() < w->SectionPageCount()) {
      site.Ports().GoToNextPage(tag);
      y = 0;
    } else {
      y = zoomed;
    }
  }
  SetImageControlYScroll(site, c, y);
  AfterScroll(site, *w);
}

namespace {
// The zone and header/footer editors adjust their rectangles in the
// image-area selector: when the view change takes the selector away, an
// adjustment under way is dropped with it.
void LeaveImageSelector(PageViewSite& site) {
  if (site.Ports().State().rubberBandMode == 0) return;
  SetImageSelectorMode(site, false);
  site.Ports().CancelRectangleAdjustments();
}
}  // namespace

// Runs after a zoom or a fill. A selected footnote is selected again for the new view, then the
// selector and any adjustment in it are dropped, and last the selection tools are updated to
// match.
void ImageViewChanged(PageViewSite& site, int16_t tag) {
  const int32_t selected = site.Ports().SelectedFootnote();
  if (selected > 0) site.Ports().SelectFootnote(tag, selected, 0);
  LeaveImageSelector(site);
  site.Ports().UpdateSelectionTools(tag);
}

// The variant that leaves everything as it is while a footnote is selected, selector included.
void ImageViewChangedNoNote(PageViewSite& site, int16_t tag) {
  if (site.Ports().SelectedFootnote() > 0) return;
  LeaveImageSelector(site);
  site.Ports().UpdateSelectionTools(tag);
}

// --- anchors ----------------------------------------------------------------

int16_t GetAnchorSize(PageViewSite& site) { return site.Ports().State().anchorSize; }

// The size in memory changes first, so it holds for this session even when saving the setting
// fails and is reported. A size of 0 means large anchors to the methods below.
void SetAnchorSize(PageViewSite& site, int16_t size, PrefFileModule::PendingWrites* pending) {
  site.Ports().State().anchorSize = size;
  Step("Imaging::SetAnchorSize()",
       [&] { site.Ports().SaveSetting("StudySkills", "AnchorSize", std::to_string(size), pending); });
}

bool ShowsHalfResolution(PageWindow& w) { return w.Displaying150DPIColor(); }

void ApplyAnchorSize(PageViewSite& site, int16_t size) {
  SetAnchorSize(site, size);
  // Each window is refreshed in its own step, so a failure in one does not keep the others from
  // showing the new size.
  for (const pageview::OpenWindow& w : site.OpenWindows())
    Step("Imaging::SetAnchorSize()", [&] { site.Ports().RefreshImageHighlightsAndNotes(w.tag); });
}

// The side of an anchor in picture pixels: 64 for large, 32 for small. On a page whose colour is
// shown at half resolution it becomes 32 or 16, which keeps the same size relative to the page.
// Without a window or a page the full size is returned.
int16_t GetFootnoteAnchorDimension(PageViewSite& site, PageWindow* w) {
  int16_t d = site.Ports().State().anchorSize == 0 ? 64 : 32;
  if (!w || w->CurrentPageNumber() < 1) return d;
  bool halve = false;
  Step("Imaging::GetFootnoteAnchorDimension()",
       [&] { halve = w->PageContainsColorInfo() && !w->UseHighResColor(); });
  if (halve) d = static_cast<int16_t>(Round(d / 2.0));
  return d;
}

// Large anchors are centred on the point, small ones hang from it as their top left corner. With x
// and y at 100, a large anchor of 64 covers 68 to 132 and a small one of 32 covers 100 to 132.
pageview::Rect AnchorRect(PageViewSite& site, int32_t x, int32_t y, int16_t d) {
  pageview::Rect r{x, y, x + d, y + d};
  if (site.Ports().State().anchorSize == 0) {
    const int32_t h = Round(d / 2.0);
    r.left -= h;
    r.top -= h;
    r.right -= h;
    r.bottom -= h;
  }
  return r;
}

namespace {
// Shared by new and reselected anchors, so both look alike. A selected bubble turns red in its
// background, other labels in their text. Bubbles are opaque and borderless; other labels are
// transparent with a border.
void StyleLabel(PageViewSite& site, const AnnotationRef& a, bool bubble, bool selected,
                const std::string& text) {
  const bool large = site.Ports().State().anchorSize == 0;
  Step("ImgControlCreateAnchor", [&] {
    Docuvant::FontPtr font;
    // An annotation that gives no font keeps its own look without a report; a font that can't be
    // put back is reported.
    if (a->get_Font(font) >= 0 && font) {
      Docuvant::CAnnotationFont::Description d = font->Get();
      d.weight = 700;
      // The font size is held in ten-thousandths, so 12 is written as 120000.
      d.size = (large ? 12 : 6) * int64_t{10000};
      font->Set(d);
      Check(a->put_Font(font), "Font");
    }
  });
  if (bubble) {
    SetEditAnnBackColor(a, selected ? 0x0000FFu : viewerModule::ColorNumberToRGB(5));
    SetEditAnnForeColor(a, viewerModule::ColorNumberToRGB(15));
  } else {
    SetEditAnnForeColor(a, selected ? 0x0000FFu : 0u);
  }
  for (const auto& property : {std::pair<const char*, bool>{"Transparent", !bubble},
                               {"Border", !bubble},
                               {"Draggable", false}}) {
    // One step per property, so a property that is refused doesn't stop the rest from being set.
    Step("ImgControlCreateAnchor", [&] {
      Check(a->SetProperty(property.first, Docuvant::AnnotationValue(property.second)), property.first);
    });
  }
  SetEditAnnText(a, text);
}
}  // namespace

// Footnotes and bubbles are labels carrying text; sound and bookmark anchors are stamps with a
// picture in the current anchor size, and their text is not used. The annotation is styled and
// moved before it is shown. Null means it could not be created.
AnnotationRef ImgControlCreateAnchor(PageViewSite& site, PageWindow& window, int16_t kind,
                                     int32_t x, int32_t y, const std::string& text) {
  ImageControl& c = window.Image();
  const bool large = site.Ports().State().anchorSize == 0;
  Docuvant::PicturePtr picture;
  if (kind == kAnchorSound || kind == kAnchorBookmark) {
    picture = site.Ports().AnchorPicture(kind == kAnchorSound ? "Sound" : "Bookmark", large);
  }
  const pageview::Rect r = AnchorRect(site, x, y, GetFootnoteAnchorDimension(site, &window));
  AnnotationRef a;
  Step("ImgControlCreateAnchor", [&] {
    if (kind == kAnchorFootnote || kind == kAnchorBubble) {
      a = c.CreateLabelAnnotation(false);
    } else {
      a = c.CreateStampAnnotation(picture);
    }
  });
  if (!a) return a;
  if (kind == kAnchorFootnote || kind == kAnchorBubble)
    StyleLabel(site, a, kind == kAnchorBubble, false, text);
  Step("ImgControlCreateAnchor", [&] { Check(a->Move(r.left, r.top, r.right, r.bottom), "Move"); });
  Step("ImgControlCreateAnchor", [&] { Check(a->Show(1), "Show"); });
  return a;
}

// Moves the point inwards when it is too close to an edge, then shifts it left and up by the same
// margins. The margins are 8 and 12, doubled for large anchors that are not bubbles. With a margin
// of 16 on a picture 1000 wide, x = 995 is pulled to 984 and comes out as 968; x = 5 comes out as
// 0.
void FootnoteAnchorPoint(PageViewSite& site, ImageControl& c, bool bubble, int32_t& x, int32_t& y) {
  const int32_t twice = GetAnchorSize(site) == 0 && !bubble ? 2 : 1;
  const int32_t side = 8 * twice, top = 12 * twice;
  if (y - top < 0) {
    y = top;
  } else if (ImageHeight(c) < top + y) {
    y = ImageHeight(c) - top;
  }
  if (x - side < 0) {
    x = side;
  } else if (ImageWidth(c) < side + x) {
    x = ImageWidth(c) - side;
  }
  x -= side;
  y -= top;
}

// Changes the look of an anchor by replacing it. The returned annotation takes the place of
// current, which has been deleted, so the caller must keep the new one and drop the old. Null
// means that no replacement could be made.
AnnotationRef ImgControlSelectAnchor(PageViewSite& site, PageWindow& window,
                                     const AnnotationRef& current, bool bubble, bool selected,
                                     int32_t x, int32_t y) {
  ImageControl& c = window.Image();
  // The text is read before the old annotation is deleted, since the new one is labelled with it.
  // Without a current annotation the label is empty.
  const std::string text = current ? GetEditAnnText(current) : std::string();
  if (current) Step("Imaging::ImgControlSelectAnchor()", [&] { c.DeleteAnnotation(current); });
  FootnoteAnchorPoint(site, c, bubble, x, y);
  const pageview::Rect r = AnchorRect(site, x, y, GetFootnoteAnchorDimension(site, &window));
  AnnotationRef a;
  Step("Imaging::ImgControlSelectAnchor()", [&] { a = c.CreateLabelAnnotation(false); });
  if (!a) return a;
  StyleLabel(site, a, bubble, selected, text);
  Step("Imaging::ImgControlSelectAnchor()", [&] { Check(a->Move(r.left, r.top, r.right, r.bottom), "Move"); });
  Step("Imaging::ImgControlSelectAnchor()", [&] { Check(a->Show(1), "Show"); });
  return a;
}

void ImgControlDeleteAnchor(ImageControl& c, const AnnotationRef& a) {
  if (!a) return;
  Step("ImgControlDeleteAnchor", [&] { c.DeleteAnnotation(a); });
}

bool PageContainsColorInfo(zt::docstore::Page& page) {
  // A compressed colour layer is colour too; a flag that cannot be read
  // counts as colour, so a colour page is never shown as plain text.
  return Read<bool>("Imaging::PageContainsColorInfo()", true,
                    [&] { return page.ContainsColorInfo() || page.ContainsColorJPEG(); });
}

// Decides between full and half resolution for a colour page. A compressed colour layer rules out
// high resolution; otherwise the user's setting counts, with separate keys for screen and print,
// and without a setting the amount of memory decides. A setting that can't be parsed, or a failure
// on the way, gives the lower resolution without a report.
bool UseHighResColor(PrefFileModule::PrefFiles& prefs, zt::docstore::Page& page, bool forPrinting) {
  try {
    if (page.ContainsColorJPEG()) return false;
    const std::string value = prefs.GetFromPrefFile(
        varModule::SettingsKey("View"), forPrinting ? "HighResColorPrint" : "HighResColor", "");
    if (!value.empty()) return zt::vb::ParseBool(value).value_or(false);
    return varModule::GetTotalPhysicalMemory() > 60000000;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Imaging

namespace TypeReplaceModule {
// The overlay's replace-text flag is never set, so neither hook acts.
void LoadReplacerPage(int16_t /*tag*/) {}
void RedrawReplacer(int16_t /*tag*/) {}
}  // namespace TypeReplaceModule

