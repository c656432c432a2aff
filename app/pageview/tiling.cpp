// Zandrel Tessaly - GPL-3.0-or-later
// Tiling of master and sub-document windows.  The master/sub relation is
// kept as the windows' tags; each is turned into its window here, where it
// is read.
#include <cstdint>

#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"

namespace captureModule {
namespace {

using pageview::PageViewSite;
using pageview::PageWindow;

// Arranges document windows inside the frame and undoes the arrangement when one closes or its
// footnote state ends. TileDocs first finds the real master and writes the marks, then either lays
// out the controls only (type 2) or places the master at the top left and the sub window in the
// next cascade slot. The closing and ending functions rely on those marks, so they must be written
// before a window is placed. Sizes are in twips; metrics in pixels are converted first.
int32_t Round(double v) { return static_cast<int32_t>(zt::vb::RoundHalfEven(v)); }

}  // namespace

// Works from the client area alone, without touching a window. Slot k moves down by a tenth of the
// height and across by a twentieth of the width: slot 2 in 9000 x 12000 starts at 1800 and 1200.
Placement SubWindowPlacement(int32_t k, int32_t clientH, int32_t clientW, int32_t screenHeight) {
  Placement p;
  auto place = [&](int32_t slot) {
    p.top = Round(slot * 0.1 * clientH);
    p.left = Round(slot * 0.05 * clientW);
  };
  place(k);
  p.width = Round(0.7 * clientW);
  if (clientH < 6000) p.height = Round(0.8 * clientH);
  else if (screenHeight >= 960 && clientH >= 8000) p.height = Round(0.4 * clientH);
  else p.height = Round(0.6 * clientH);
  // Past the middle in either direction the cascade starts again at slot 1; the size is kept. In a
  // height of 9000, slot 5 at 4500 still stands and slot 6 at 5400 does not.
  if (p.top > clientH / 2.0 || p.left > clientW / 2.0) place(1);
  return p;
}

namespace {
// Restoring a window may take more than one pass of the events; a window
// that never leaves its state is placed as it is.
constexpr int kRestoreAttempts = 10;

void RestoreToNormal(PageViewSite& site, PageWindow& w) {
  for (int i = 0; i < kRestoreAttempts && w.WindowState() != pageview::kWindowNormal; ++i) {
    w.SetWindowState(pageview::kWindowNormal);
    // The state may change only once pending events have run, so they are let through before the
    // loop tests it again.
    site.Ports().DoEvents();
  }
}
}  // namespace

void TileDocs(PageViewSite& site, int16_t type, int16_t master, int16_t sub) {
  if (type == 1 && sub < 1) return;
  auto step = [](auto&& body) { zt::Guard("Error tiling docs", body); };
  int16_t effective = master;
  step([&] {
    if (sub >= 1) {
      if (master >= 1) {
        PageWindow* m = site.WindowOf(master);
        // A sub window given as master stands for its own master. One look-up is enough, because
        // the tag stored below is already the resolved one.
        if (m && m->View().MasterDocument > 0) effective = m->View().MasterDocument;
        // Other types, such as 0, place the windows but leave the relation as it is.
        if (type == 1 || type == 2) {
          if (PageWindow* e = site.WindowOf(effective)) {
            e->EditView([](pageview::WindowViewState& v) { v.IsMasterDocument = true; });
          }
          if (PageWindow* s = site.WindowOf(sub)) {
            s->EditView([&](pageview::WindowViewState& v) {
              v.IsSubDocument = true;
              v.MasterDocument = effective;
              v.SubDocumentType = type;
            });
          }
        }
      }
    } else if (PageWindow* m = site.WindowOf(master)) {
      // Without a sub window the master itself gets the footnote state. This holds for type 0 as
      // well as 2, since type 1 has returned above.
      m->EditView([](pageview::WindowViewState& v) {
        v.IsSubDocument = true;
        v.SubDocumentType = 2;
      });
    }
  });
  const int32_t clientH = site.Frame().ClientHeight();
  const int32_t clientW = site.Frame().ClientWidth();
  const pageview::ScreenMetrics metrics = site.Ports().Metrics();
  if (type == 2) {
    step([&] {
      PageWindow* e = site.WindowOf(effective);
      if (!e) return;
      e->SizeDocControls();
      // The text's caret at the place last pressed with the right button.
      if (e->IsDisplayingText()) {
        const docwindow::Point at = site.Windows().lastRightPress;
        e->PlaceTextCaretAt(at.x, at.y);
      } else if (site.Ports().State().thumbnailPaneShown) {
        e->CheckThumbnailDisplay();
      }
    });
    return;
  }
  // Pixels to twips: a frame of 4 pixels at 15 twips is 60.
  const int32_t frameW = metrics.frameWidth * metrics.twipsPerPixelX;
  const int32_t frameH = metrics.frameHeight * metrics.twipsPerPixelY;
  const int32_t thumbH = metrics.verticalThumbHeight * metrics.twipsPerPixelY;
  if (PageWindow* e = site.WindowOf(effective)) {
    step([&] {
      // Set before the window is restored and placed, so that resize handling running meanwhile
      // can see it.
      e->EditView([](pageview::WindowViewState& v) { v.BeingTiled = true; });
      const int32_t rulerH = e->RulerHeight();
      RestoreToNormal(site, *e);
      // A picture gives up room for two scroll thumbs and the frame; a text window is instead made
      // higher by the frame.
      const int32_t height = e->IsDisplayingText() ? clientH + frameH - rulerH
                                                   : clientH - rulerH - 2 * thumbH - frameH;
      e->SetPlacement(0, 0, clientW - frameW, height);
      e->EditView([](pageview::WindowViewState& v) { v.BeingDeactivated = false; });
      site.Ports().DoEvents();
      // The window's resize arrived while it was placed, before the flag was
      // cleared, and an inactive window's resize leaves its controls as they
      // were (the extraction's new document is the active one): laid out
      // here, its page follows the new size at once.
      e->SizeDocControls();
    });
    // Stands outside the guarded body, so that leaving that body early does not skip it.
    e->EditView([](pageview::WindowViewState& v) { v.BeingTiled = false; });
  }
  PageWindow* s = site.WindowOf(sub);
  if (!s) return;
  step([&] {
    int32_t n = 0;
    for (const pageview::OpenWindow& open : site.OpenWindows()) {
      if (open.tag == sub) continue;
      PageWindow* o = open.window;
      if (o->View().IsSubDocument && o->View().SubDocumentType == 1 &&
          o->View().MasterDocument == effective && clientH > 0) {
        // Turns a sibling's top back into its slot: 900 / (0.1 x 9000) = 1, so the new window goes
        // to slot 2. The last sibling in the list decides, not the lowest on screen. A client
        // height of zero is kept out above, as it would divide by zero.
        n = Round(o->Top() / (0.1 * clientH));
      }
    }
    s->SetWindowState(pageview::kWindowNormal);
    const Placement p = SubWindowPlacement(n + 1, clientH, clientW, metrics.screenHeight);
    s->SetPlacement(p.top, p.left, p.width, p.height);
    s->SetDocWidth(p.width - 300);
    s->BringToFront();
    s->SetWindowState(pageview::kWindowNormal);
  });
}

void DocumentWindowClosing(PageViewSite& site, int16_t tag) {
  PageWindow* w = site.WindowOf(tag);
  if (!w) return;
  const pageview::WindowViewState v = w->View();
  if (v.IsMasterDocument) {
    // The tags are collected first and looked up again one by one, because closing a window can
    // change the list being walked.
    std::vector<int16_t> subs;
    for (const pageview::OpenWindow& open : site.OpenWindows()) {
      const pageview::WindowViewState s = open.window->View();
      if (open.tag != tag && s.IsSubDocument && s.SubDocumentType != 0 && s.MasterDocument == tag)
        subs.push_back(open.tag);
    }
    for (int16_t sub : subs)
      if (PageWindow* s = site.WindowOf(sub); s && !s->IsUnloading()) s->Close();
  }
  if (!v.IsSubDocument || v.MasterDocument <= 0 || v.MasterDocument == tag) return;
  PageWindow* m = site.WindowOf(v.MasterDocument);
  if (!m || m->IsUnloading()) return;
  for (const pageview::OpenWindow& open : site.OpenWindows()) {
    const pageview::WindowViewState s = open.window->View();
    // As long as another sub window of the same master is open, the master keeps its tiled place.
    if (open.tag != tag && s.IsSubDocument && s.MasterDocument == v.MasterDocument) return;
  }
  const PageWindow::SavedPlace place = m->SavedPlacement();
  m->SetWindowState(place.state);
  // The size is put back only for a normal window with a real saved size; for the other states
  // restoring the state is enough.
  if (place.state == pageview::kWindowNormal && place.width > 0 && place.height > 0)
    m->SetPlacement(place.top, place.left, place.width, place.height);
}

void EndSubDocument(PageViewSite& site, int16_t tag) {
  PageWindow* w = site.WindowOf(tag);
  if (!w) return;
  pageview::WindowViewState v = w->View();
  // Only the footnote state ends here; a tiled sub window of type 1 keeps its marks.
  if (v.SubDocumentType != 2 || !v.IsSubDocument) return;
  v.SubDocumentType = 0;
  v.IsSubDocument = false;
  w->SetView(v);
  if (Imaging::GetImageControlVisible(w->Image())) {
    w->SetIsPicture();
    site.Ports().ResetReadingString();
  }
  // Comes after the marks are cleared, so that the layout is worked out for a window without the
  // footnote.
  w->SizeDocControls();
  if (site.Ports().State().thumbnailPaneShown) w->CheckThumbnailDisplay();
}

}  // namespace captureModule
