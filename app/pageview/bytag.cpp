// Zandrel Tessaly - GPL-3.0-or-later
// The page view's procedures as the program's callers name them, by the
// window's tag: each turns the tag into its window once and calls the
// procedure on the window; a tag that is no open window does what the
// procedure does without one.
#include <cstdint>
#include <exception>
#include <string>

#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

using pageview::PageWindow;
using pageview::WindowOf;

namespace Imaging {

// Lets callers that know a document window just by its int16_t tag reach the page view's imaging,
// selection, zoom, fit and page selection procedures. WindowOf gives a window pointer or null, and
// overloading on the window type picks the procedure that does the work. Where that overload takes
// a reference, the missing window is dealt with here; where it takes a pointer, null is passed on
// and the overload decides. Some fallbacks still change shared state: the host's current document
// tag, its selectionDocTag, or the keepCurrentZoom flag.
void SetImageControlVisible(int16_t tag, bool visible) {
  if (PageWindow* w = WindowOf(tag)) SetImageControlVisible(*w, visible);
}

// The rectangle comes as top, left, height, width, not as left, top, right, bottom; the order is
// passed on unchanged.
bool CopyImageRect(int16_t tag, int32_t top, int32_t left, int32_t height, int32_t width) {
  if (PageWindow* w = WindowOf(tag)) return CopyImageRect(*w, top, left, height, width);
  // Error 91 is raised inside zt::Guard, under the procedure's name, so a missing window takes the
  // same route as an error there; false is returned once Guard comes back.
  zt::Guard("CopyImageRect", [] { throw zt::Error(91, "No document window"); });
  return false;
}

// A command has no result to return, so without a window the user gets a notice instead.
void CopyImageRectCommand(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) return CopyImageRectCommand(*w);
  zt::ShowNotice("Copy was not successful.", zt::mb::kInformation);
}

void FinishColorPick(int16_t tag, int32_t x, int32_t y) {
  if (PageWindow* w = WindowOf(tag)) FinishColorPick(*w, x, y);
}

// With no window the answer is 0, not an error.
uint32_t GetPixelColor(int16_t tag, int32_t x, int32_t y) {
  PageWindow* w = WindowOf(tag);
  return w ? GetPixelColor(*w, x, y) : 0;
}

void SetRectColor(int16_t tag, uint32_t colour) {
  if (PageWindow* w = WindowOf(tag)) SetRectColor(*w, colour);
}

bool ImgControlOpenTiffFile(const std::string& path, bool applyDefaultFit, int16_t tag, bool warn,
                            int16_t page, bool isBitmap) {
  if (PageWindow* w = WindowOf(tag)) return ImgControlOpenTiffFile(path, applyDefaultFit, *w, warn, page, isBitmap);
  // Even when nothing can be opened the tag becomes the host's current document, before false
  // reports that no picture was loaded.
  pageview::Host().SetCurrentDocTag(tag);
  return false;
}

// The pointer goes on unchecked, null included. It can't convert to int16_t, so the call reaches
// the window overload and not this function again.
bool PrintImgControlOpenFileCommand(int16_t tag, const std::string& path) {
  return PrintImgControlOpenFileCommand(WindowOf(tag), path);
}
bool PrintImgControlLoadCPCPicture(int16_t tag, zt::docstore::Page& page) {
  return PrintImgControlLoadCPCPicture(WindowOf(tag), page);
}
bool PrintImgControlLoadCompressedColorPicture(int16_t tag, zt::docstore::Page& page) {
  return PrintImgControlLoadCompressedColorPicture(WindowOf(tag), page);
}
bool LeadOpenCPCPicture(int16_t tag, zt::docstore::Page& page, bool applyDefaultFit) {
  return LeadOpenCPCPicture(WindowOf(tag), page, applyDefaultFit);
}
void ImgControlLoadCompressedColorPicture(int16_t tag, zt::docstore::Page& page, bool applyDefaultFit) {
  ImgControlLoadCompressedColorPicture(WindowOf(tag), page, applyDefaultFit);
}

void RotatePageImage(int16_t tag, int32_t angle) {
  if (PageWindow* w = WindowOf(tag)) return RotatePageImage(*w, angle);
  // The flag is shared by the whole program, not kept by window, so it is set even when there is
  // no window to rotate.
  app::ZoomState().keepCurrentZoom = true;
}
void RotatePageImageQuiet(int16_t tag, int32_t angle) {
  if (PageWindow* w = WindowOf(tag)) return RotatePageImageQuiet(*w, angle);
  app::ZoomState().keepCurrentZoom = true;
}

void ApplyZoomDecision(int16_t tag, bool applyDefaultFit) {
  if (PageWindow* w = WindowOf(tag)) ApplyZoomDecision(*w, applyDefaultFit);
}
void ImgControlSetZoom(int16_t tag, double factor) { ImgControlSetZoom(WindowOf(tag), factor); }
// Without a window the two side effects remain, in this order: reading is stopped if it is under
// way, then the tag becomes the current document.
void ImgControlZoomTo(double factor, int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) return ImgControlZoomTo(factor, *w);
  if (pageview::Host().IsReading()) pageview::Host().StopReading();
  pageview::Host().SetCurrentDocTag(tag);
}
void ImgControlFitToCommand(bool byHeight, int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) ImgControlFitToCommand(byHeight, *w);
}
void ApplyDefaultFit(int16_t code, bool textFitAllowed, int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) ApplyDefaultFit(code, textFitAllowed, *w);
}
// The && keeps a null window from being dereferenced; no window means nothing was restored, so
// false.
bool RestorePageView(int16_t tag) {
  PageWindow* w = WindowOf(tag);
  return w && RestorePageView(*w);
}

int16_t GetFootnoteAnchorDimension(int16_t tag) { return GetFootnoteAnchorDimension(WindowOf(tag)); }
bool ShowsHalfResolution(int16_t tag) {
  PageWindow* w = WindowOf(tag);
  return w && ShowsHalfResolution(*w);
}

void UpdateThumbnail(int16_t tag) {
  // Tested first, so a hidden pane costs no window lookup and leaves the thumbnail alone.
  if (!pageview::Host().State().thumbnailPaneShown) return;
  // A tag of 0 or less means the active window. A positive tag without a window doesn't fall back
  // to the active one: tag 3 with no window 3 ends in NoThumbnail.
  PageWindow* w = tag <= 0 ? pageview::ActiveWindow() : WindowOf(tag);
  if (w) return UpdateThumbnail(*w);
  // The try covers just NoThumbnail; the window's own update has already returned above, outside
  // it.
  try {
    NoThumbnail();
  } catch (const std::exception&) {  // as the window's update: it ends here
  }
}

}  // namespace Imaging

namespace Selection {

void SetImageSelectionCommon(int16_t tag, int16_t scrollMode, int32_t start, int32_t length) {
  if (PageWindow* w = WindowOf(tag)) SetImageSelectionCommon(*w, scrollMode, start, length);
}
void SetImageSelection(int16_t tag, int32_t start, int32_t length) {
  if (PageWindow* w = WindowOf(tag)) SetImageSelection(*w, start, length);
}
void SetImageSelectionAndScroll(int16_t tag, int32_t start, int32_t length) {
  if (PageWindow* w = WindowOf(tag)) SetImageSelectionAndScroll(*w, start, length);
}
// Takes 16-bit positions, widened to int32_t on the way, and otherwise does the same as
// SetImageSelectionAndScroll.
void SelectImageWords(int16_t tag, int16_t start, int16_t length) {
  if (PageWindow* w = WindowOf(tag)) SetImageSelectionAndScroll(*w, start, length);
}
void CollapseImageSelection(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) CollapseImageSelection(*w);
}

// A null window is passed on together with the OCR page, so the result without a window is settled
// by the pointer overload.
OCR::ClosestWord FindClosestOCRWord(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                    int32_t x, int32_t y) {
  return FindClosestOCRWord(WindowOf(tag), page, x, y);
}
OCR::ClosestWord FindClosestOCRLineWord(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                        int32_t x, int32_t y) {
  return FindClosestOCRLineWord(WindowOf(tag), page, x, y);
}

int32_t GetWordXY(int16_t tag, int32_t x, int32_t y, int32_t& footnote, int32_t& sound,
                  int32_t& bookmark, bool& approximate) {
  if (PageWindow* w = WindowOf(tag)) return GetWordXY(*w, x, y, footnote, sound, bookmark, approximate);
  // The four outputs are written here too, so a caller never reads stale values: -1 stands for no
  // footnote, sound or bookmark, as the returned -1 does for no word.
  approximate = false;
  footnote = sound = bookmark = -1;
  // The tag is recorded as the selection's document although no window answers to it;
  // MouseSelection does the same.
  pageview::Host().State().selectionDocTag = tag;
  return -1;
}

void MouseSelection(int16_t tag, int16_t kind, int16_t shift, int32_t x, int32_t y, int16_t force) {
  if (PageWindow* w = WindowOf(tag)) return MouseSelection(*w, kind, shift, x, y, force);
  pageview::Host().State().selectionDocTag = tag;
}

// Without a window the result is a value-initialized Rect, so callers get a rectangle in either
// case.
pageview::Rect getImageSelectionRect(int16_t tag) {
  PageWindow* w = WindowOf(tag);
  return w ? getImageSelectionRect(*w) : pageview::Rect{};
}

// False without a window, so the key doesn't count as handled.
bool ImageKeyDown(int16_t tag, int16_t key, int16_t shift) {
  PageWindow* w = WindowOf(tag);
  return w && ImageKeyDown(*w, key, shift);
}

}  // namespace Selection

namespace viewerModule {

void UpdateZoomDisplay(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) return UpdateZoomDisplay(*w);
  // The frame's zoom text belongs to no single window, so it is still set when the tag has none;
  // Guard surrounds the call as it does in CopyImageRect.
  zt::Guard("UpdateZoomDisplay", [] { pageview::Frame().SetZoomText(""); });
}
void SetFitToTextHeight(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) SetFitToTextHeight(*w);
}
void SetFitToTextWidth(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) SetFitToTextWidth(*w);
}
void ClearFitToText(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) ClearFitToText(*w);
}
void UpdateShowAnnotationsMenus(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) UpdateShowAnnotationsMenus(*w);
}

}  // namespace viewerModule

namespace captureModule {

// As in the two functions below, a tag without a window still becomes the host's current document,
// though nothing is fitted. The viewerModule setters above do nothing at all in that case.
void FitToText(bool byHeight, int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) return FitToText(byHeight, *w);
  pageview::Host().SetCurrentDocTag(tag);
}
void FitToTextHeight(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) return FitToTextHeight(*w);
  pageview::Host().SetCurrentDocTag(tag);
}
void FitToTextWidth(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) return FitToTextWidth(*w);
  pageview::Host().SetCurrentDocTag(tag);
}
void FocusDocumentText(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) FocusDocumentText(*w);
}

}  // namespace captureModule

namespace vocalonModule {

void UpdatePageSelection(int16_t tag) {
  if (PageWindow* w = WindowOf(tag)) UpdatePageSelection(*w);
}
// count is passed by reference through to the pointer overload, which also receives a null window
// and so decides what count holds then.
void EnablePageSelection(int16_t tag, bool enable, int32_t& count, int32_t page) {
  EnablePageSelection(WindowOf(tag), enable, count, page);
}

}  // namespace vocalonModule
