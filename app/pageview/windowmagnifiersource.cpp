// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/windowmagnifiersource.h"

#include <memory>

#include "app/documents/wordlayer/virlayer.h"
#include "app/pageview/pageviewhost.h"
#include "outside/ocr/ocrpage.h"

namespace pageview {

int16_t WindowMagnifierSource::ActiveDocTag() { return Host().ActiveDocTag(); }

bool WindowMagnifierSource::ShowsPageImage(int16_t doc) {
  PageWindow* w = WindowOf(doc);
  return w && !w->IsDisplayingText();
}

const zt::gdi::Bitmap* WindowMagnifierSource::PagePicture(int16_t doc) {
  PageWindow* w = WindowOf(doc);
  picture_ = w && !w->IsDisplayingText() ? w->Image().Picture() : nullptr;
  return picture_ ? &picture_->Bitmap() : nullptr;
}

bool WindowMagnifierSource::PageWord(int16_t doc, int32_t n, Word& word) {
  PageWindow* w = WindowOf(doc);
  const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
  if (!page || n < 1 || n > OCR::VirGetNumWords(doc, page)) return false;
  const VirWord v = OCR::VirGetWordN(doc, page, n);
  // Recognised pixels are twice the shown ones on the 150-dpi colour picture.
  const int32_t k = w->Displaying150DPIColor() ? 2 : 1;
  word.id = v.WordID;
  word.text = v.Text;
  word.top = v.Top / k;
  word.left = v.Left / k;
  word.bottom = v.Bottom / k;
  word.right = v.Right / k;
  return true;
}

void WindowMagnifierSource::CheckCommand(bool on) {
  Host().CheckTool("mnuViewMagnifySpokenWord", on);
  Host().CheckToolbarButton(32, on);
}

}  // namespace pageview
