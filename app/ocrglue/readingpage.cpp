// Zandrel Tessaly - GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/core/usersettings.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/docwindowports.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/ocrqueueglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewstate.h"
#include "app/pageview/windowpart.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/zones/zonesface.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace ocrglue {
namespace {

// The window's annotation list of a reading kind (2 word, 3 unit, 4
// selection, 13 selection circle...); null for another kind or a window
// without its data core.
app::AnnotationTables* TablesFor(frmChildDoc& window, int16_t kind) {
  // The tables live in the window's data core, so the returned pointer must not be kept beyond it.
  if (!window.Data()) return nullptr;
  app::AnnotationTables& t = window.Data()->Tables();
  return t.GetNextAnnListNum(static_cast<app::AnnListKind>(kind)) < 0 ? nullptr : &t;
}

}  // namespace

// A window counts as being recognised if it has an item in the page queue or is in the file queue.
// Tags of zero or below match neither and are turned away first.
bool PageBeingRecognised(int16_t doc, const OCR::PageQueue& queue, const OCR::FileQueue& files) {
  if (doc <= 0) return false;
  for (const OCR::OCRQueueItem& item : queue.OCRQueue) {
    if (item.doc == doc) return true;
  }
  return files.IsDocInFileQueue(doc);
}

// Gives the middle of the selection's first word in picture view, or the middle of the caret's
// height in text view. Where a check below returns false, x and y keep the caller's values.
bool SelectionOnScreen(frmChildDoc& window, int32_t& x, int32_t& y) {
  return zt::GuardValue("SelectionOnScreen", false, [&] {
    if (window.IsDisplayingPicture()) {
      const Reading::ReadingPage page = ReadingPageOf(window);
      const int32_t word = window.Ports().PageView().SelectStartWord(window.DocTag());
      // The selected word is counted from 1, so 0 means no word here. The upper check also covers
      // a page with no recognised words, and both must come before the index below.
      if (word < 1 || word > static_cast<int32_t>(page.words.size())) return false;
      const Reading::PageWord& pw = page.words[static_cast<std::size_t>(word - 1)];
      // PageRectOnScreen changes its arguments in place, so it gets copies. After it, edges of 100
      // and 140 give a middle of 120.
      int32_t left = pw.left, top = pw.top, right = pw.right, bottom = pw.bottom;
      if (!window.Page().PageRectOnScreen(left, top, right, bottom)) return false;
      x = (left + right) / 2;
      y = (top + bottom) / 2;
      return true;
    }
    int32_t cx = 0, cy = 0, height = 0;
    if (!window.TextBox().CaretOnScreen(cx, cy, height)) return false;
    x = cx * zt::forms::Runtime::TwipsPerPixelX();
    // The caret comes in pixels and is turned into twips. With cy 30, height 17 and 15 twips to
    // the pixel, the whole-number half is 8 and y becomes 38 * 15 = 570.
    y = (cy + height / 2) * zt::forms::Runtime::TwipsPerPixelY();
    return true;
  });
}

Reading::ReadingPage ReadingPageOf(frmChildDoc& window, OCR::WordLayer& layer) {
  Reading::ReadingPage page;
  zt::Guard("ReadingPageOf", [&] {
    const int16_t doc = window.DocTag();
    const int16_t n = window.Ports().Ocr().NumOcrPage(doc);
    const auto ocr = n > 0 ? window.Ports().Ocr().PoolPage(n) : nullptr;
    // Set before the check, so the caller gets the number even when the pool has no page for it.
    page.ocrPage = n;
    if (!ocr) {
      // Asked only when there is no recognised page, so this function never sets both recognising
      // and recognised.
      page.recognising = window.Ports().Ocr().PageBeingRecognised(doc);
      return;
    }
    page.recognised = true;
    // The reading highlight is drawn in the shown picture's pixels: a
    // 150-dpi colour picture has half the page's.
    const bool half = window.Page().Displaying150DPIColor();
    // Every word and line edge stored below goes through this, so that words and lines share one
    // scale: at half size an edge at 300 is stored as 150.
    auto edge = [half](int32_t v) { return half ? static_cast<int32_t>(OCR::HalveToEven(v)) : v; };
    docwindow::WindowOcrPorts& seam = window.Ports().Ocr();
    const int32_t words = layer.VirGetNumWords(doc, ocr);
    // Words inside the page's headers and footers, tested on their
    // full-resolution boxes when reading skips them.
    const bool skipHF = app::Settings.SkipHFOn;
    if (skipHF) seam.LoadHeaderFooters(doc);
    const int32_t lines = layer.VirGetNumLines(doc, ocr);
    page.words.reserve(static_cast<std::size_t>(words));
    for (int32_t i = 1; i <= words; ++i) {
      const ::VirWord w = layer.VirGetWordN(doc, ocr, i);
      Reading::PageWord pw;
      pw.text = w.Text;
      pw.left = edge(w.Left);
      pw.top = edge(w.Top);
      pw.right = edge(w.Right);
      pw.bottom = edge(w.Bottom);
      pw.line = w.LineIndex;
      // Uses w's edges and not pw's, which may already be halved. When skipping is off the test is
      // not made and the flag is false.
      pw.inHeaderFooter = skipHF && seam.RectInHeaderFooter(doc, w.Left, w.Top, w.Right, w.Bottom);
      page.words.push_back(std::move(pw));
    }
    page.lines.reserve(static_cast<std::size_t>(lines));
    for (int32_t i = 1; i <= lines; ++i) {
      // As the line number is the only argument, the layer must already be on this page; keep this
      // after VirGetNumLines.
      const ::VirLine l = layer.VirGetLineN(i);
      Reading::PageLine pl;
      pl.firstWord = l.FirstWord;
      pl.numWords = l.NumWords;
      pl.region = l.Region;
      pl.left = edge(l.Left);
      pl.top = edge(l.Top);
      pl.right = edge(l.Right);
      pl.bottom = edge(l.Bottom);
      page.lines.push_back(pl);
    }
  });
  return page;
}

Reading::ReadingPage ReadingPageOf(frmChildDoc& window) {
  return ReadingPageOf(window, window.Ports().Ocr().Layer());
}

Reading::ReadingPage WindowReadingPage::PageWords(frmChildDoc& window) { return ReadingPageOf(window); }

void WindowReadingPage::AddHighlight(frmChildDoc& window, int32_t top, int32_t left, int32_t bottom,
                                     int32_t right, uint32_t rgb, int16_t kind) {
  pageview::PageWindow* w = pageview::WindowPartOf(window);
  app::AnnotationTables* tables = TablesFor(window, kind);
  // Both are checked before drawing, so no rectangle is put on the page without a list to record
  // it in.
  if (!w || !tables) return;
  Imaging::AnnotationRef a = Imaging::ImgControlAddRect(w->Image(), rgb, false, left, top, right, bottom);
  // The window's lists hold the control's own annotations.
  if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a))
    tables->AddAnnObjectToList(static_cast<app::AnnListKind>(kind), own);
}

// The view in the page view's scroll units; the scroll bars' room is
// taken off as the image view counts it.
Reading::ReadingDocuments::ImageView WindowReadingPage::ViewOf(frmChildDoc& window) {
  Reading::ReadingDocuments::ImageView v;
  pageview::PageWindow* w = pageview::WindowPartOf(window);
  if (!w) return v;
  zt::Guard("HighlightImage", [&] {
    pageview::ImageControl& c = w->Image();
    const pageview::ScreenMetrics m = site_.Ports().Metrics();
    // Scroll units per 1/75 inch: a 300-dpi picture gives 4, which scales the pixel allowances
    // below.
    const double dpi = Imaging::GetPictureOriginalDPI(c) / 75.0;
    // A factor of zero or below is replaced by 1, as marginCap divides by it.
    const double zoom = site_.Zoom().factor > 0 ? site_.Zoom().factor : 1.0;
    auto near = [](double x) { return static_cast<int32_t>(std::nearbyint(x)); };
    v.zoom = zoom;
    v.dpiFactor = dpi > 0 ? dpi : 1.0;
    v.x = Imaging::GetImageControlXScroll(site_, c);
    v.y = Imaging::GetImageControlYScroll(site_, c);
    // The floor of 0 matters in a small window: with a bar of 16 and a dpi factor of 4 the
    // allowance is 80, so a visible height of 60 gives 0 and not -20.
    v.height = std::max(
        0, Imaging::GetVisibleImageHeight(site_, c) - near((m.verticalScrollBarWidth + 4) * dpi));
    v.width = std::max(0, Imaging::GetVisibleImageWidth(site_, c) -
                              near((m.horizontalScrollBarHeight + 16) * dpi));
    // Dividing by zoom first makes the cap independent of the zoom: a zoomed height of 400 at zoom
    // 0.5 is 800, and 800 * 4 / 16 gives 200.
    v.marginCap = near(Imaging::ZoomedImageHeight(site_, c) / zoom * dpi / 16);
  });
  return v;
}

void WindowReadingPage::ScrollImage(frmChildDoc& window, bool vertical, int32_t position) {
  pageview::PageWindow* w = pageview::WindowPartOf(window);
  if (!w) return;
  if (vertical) {
    Imaging::ScrollImageToY(site_, *w, position);
  } else {
    Imaging::ScrollImageToX(site_, *w, position);
  }
}

bool WindowReadingPage::SelectionForward() {
  // The direction is kept in the site's selection state and not in this object, so whatever else
  // uses that state sees a change made here.
  return site_.Ports().State().selection.SelectionExtendsForward;
}

void WindowReadingPage::SetSelectionForward(bool forward) {
  site_.Ports().State().selection.SelectionExtendsForward = forward;
}

void WindowReadingPage::ImageViewChanged(frmChildDoc& window) {
  Imaging::ImageViewChangedNoNote(site_, window.DocTag());
}

}  // namespace ocrglue
