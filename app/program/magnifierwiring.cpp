// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/magnifierwiring.h"

#include "app/documents/wordlayer/virlayer.h"
#include "app/modes/statemodule.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "app/pageview/pageviewhost.h"
#include "controls/pageimage/picture.h"

namespace program {

namespace {

// The active window's page, picture and words through the page view.
class Source final : public pageview::MagnifierSource {
 public:
  int16_t ActiveDocTag() override { return pageview::Host().ActiveDocTag(); }
  bool ShowsPageImage(int16_t doc) override {
    pageview::PageWindow* w = pageview::WindowOf(doc);
    return w && !w->IsDisplayingText();
  }
  const zt::gdi::Bitmap* PagePicture(int16_t doc) override {
    pageview::PageWindow* w = pageview::WindowOf(doc);
    // Held until the next call, so the bitmap stays while it is drawn.
    picture_ = w && !w->IsDisplayingText() ? w->Image().Picture() : nullptr;
    return picture_ ? &picture_->Bitmap() : nullptr;
  }
  bool PageWord(int16_t doc, int32_t n, Word& word) override {
    pageview::PageWindow* w = pageview::WindowOf(doc);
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
  void CheckCommand(bool on) override {
    StateModule::CheckTool("mnuViewMagnifySpokenWord", on);
    StateModule::CheckToolbarButton(32, on);
  }

 private:
  Docuvant::PicturePtr picture_;
};

}  // namespace

struct ProgramMagnifier::Impl {
  Source source;
  pageview::MagnifierWindow window{source};
};

ProgramMagnifier::ProgramMagnifier() : d_(std::make_unique<Impl>()) {}
ProgramMagnifier::~ProgramMagnifier() = default;

bool ProgramMagnifier::Loaded() const { return d_->window.Loaded(); }
void ProgramMagnifier::ToggleMagnifySpokenWord() { d_->window.Toggle(); }
void ProgramMagnifier::Unload() { d_->window.Unload(); }

void ProgramMagnifier::MagnifyImageWord(int32_t word) {
  if (pageview::frmHighlightDisplay* f = d_->window.Window()) f->DisplayImageWord(word);
}
void ProgramMagnifier::MagnifyTextWord(int32_t first, int32_t last, const std::u32string& readingText) {
  if (pageview::frmHighlightDisplay* f = d_->window.Window()) f->DisplayTextWord(first, last, readingText);
}
void ProgramMagnifier::MagnifyWordString(const std::string& text) {
  if (pageview::frmHighlightDisplay* f = d_->window.Window()) f->DisplayWordString(text);
}
void ProgramMagnifier::RaiseMagnifier() {
  if (pageview::frmHighlightDisplay* f = d_->window.Window()) f->SetTopmost();
}
void ProgramMagnifier::ApplyChangedSettings() {
  if (pageview::frmHighlightDisplay* f = d_->window.Window()) f->ApplyChangedSettings();
}

void ProgramMagnifier::HideMagnifier(bool force) {
  if (pageview::frmHighlightDisplay* f = d_->window.Window()) f->HideMagnifier(force);
}

}  // namespace program
