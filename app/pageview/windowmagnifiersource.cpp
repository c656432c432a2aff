// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/windowmagnifiersource.h"

#include <memory>

#include "app/documents/wordlayer/virlayer.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "outside/ocr/ocrpage.h"

namespace pageview {

// Answers the magnifier by looking the document tag up among the site's windows afresh on each
// call, so no window pointer is kept between calls. The one thing held is the page picture, which
// keeps the bitmap handed out alive. Where a window, page or word is missing, the answer is false
// or null and the caller's output is left as it was.
int16_t WindowMagnifierSource::ActiveDocTag() { return site_.Ports().ActiveDocTag(); }

bool WindowMagnifierSource::ShowsPageImage(int16_t doc) {
  PageWindow* w = site_.WindowOf(doc);
  return w && !w->IsDisplayingText();
}

const zt::gdi::Bitmap* WindowMagnifierSource::PagePicture(int16_t doc) {
  PageWindow* w = site_.WindowOf(doc);
  // Assigning null matters too: a call that finds no page image lets go of the picture held
  // before, so the earlier bitmap pointer must not be used after it.
  picture_ = w && !w->IsDisplayingText() ? w->Image().Picture() : nullptr;
  return picture_ ? &picture_->Bitmap() : nullptr;
}

bool WindowMagnifierSource::PageWord(int16_t doc, int32_t n, Word& word) {
  PageWindow* w = site_.WindowOf(doc);
  const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
  OCR::WordLayer& layer = site_.Ports().Layer();
  // Words count from 1, so with 40 words 1 to 40 pass and 0 and 41 are refused.
  if (!page || n < 1 || n > layer.VirGetNumWords(doc, page)) return false;
  const VirWord v = layer.VirGetWordN(doc, page, n);
  // Recognised pixels are twice the shown ones on the 150-dpi colour picture.
  const int32_t k = w->Displaying150DPIColor() ? 2 : 1;
  word.id = v.WordID;
  word.text = v.Text;
  word.top = v.Top / k;
  // Whole-number division drops the fraction: with k at 2, a left edge of 301 becomes 150.
  word.left = v.Left / k;
  word.bottom = v.Bottom / k;
  word.right = v.Right / k;
  return true;
}

bool WindowMagnifierSource::FrameAreas(Area& frame, Area& documents) {
  FrameControls& f = site_.Frame();
  const MainWindowPlace m = f.MainPlace();
  if (m.width <= 0 || m.height <= 0 || m.documentsRight <= m.documentsLeft ||
      m.documentsBottom <= m.documentsTop || f.Minimized())
    return false;
  frame = {m.left, m.top, m.left + m.width, m.top + m.height};
  documents = {m.documentsLeft, m.documentsTop, m.documentsRight, m.documentsBottom};
  return true;
}

PrefFileModule::PrefFiles& WindowMagnifierSource::Prefs() { return site_.Ports().Prefs(); }

bool WindowMagnifierSource::WordOnScreen(int16_t doc, int32_t n, Area& place) {
  PageWindow* w = site_.WindowOf(doc);
  if (!w || w->IsDisplayingText() || !w->OcrPage() || n < 1) return false;
  const Rect r = Selection::getImageWordRect(site_, *w, n);
  // A rectangle without width or height counts as no place on screen.
  if (r.right <= r.left || r.bottom <= r.top) return false;
  place = {r.left, r.top, r.right, r.bottom};
  return true;
}

void WindowMagnifierSource::CheckCommand(bool on) {
  site_.Ports().CheckTool(app::CommandId::mnuViewMagnifySpokenWord, on);
  site_.Ports().CheckToolbarButton(32, on);
}

}  // namespace pageview
