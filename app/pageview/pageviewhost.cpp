// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pageviewhost.h"

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/pageview/viewstate.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/convert.h"

#include <algorithm>
#include <climits>

namespace app {

int16_t MyZoomPercent() { return Settings.MyZoomValue; }
int16_t DefaultFitCode() { return Settings.ImageDefaultFitCode; }

void ResetPageViewState() {
  ZoomState() = {};
}

}  // namespace app

namespace pageview {
namespace {

// No windows, no frame: what the page view sees before they exist.
class NoWindows : public PageViewHost {
 public:
  PageWindow* Window(int16_t) override { return nullptr; }
  int16_t ActiveDocTag() override { return 0; }
  int16_t UpperBound() override { return 0; }
};

class NoFrame : public FrameControls {
 public:
  void SetStatusPanel(const std::string&, const std::string&) override {}
  void EnablePageControls(bool) override {}
  void SetPageCaptions(const std::string&, const std::string&) override {}
  void SetPageBoxText(const std::string&) override {}
  void EnableZoomControls(bool) override {}
  void SetZoomText(const std::string&) override {}
  std::string ZoomText() override { return {}; }
  void SetZoomList(const std::vector<std::string>&) override {}
  void ShowNavigator(bool) override {}
  Rect ShrinkPicture() override { return {}; }
  void MoveViewRect(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t ClientHeight() override { return 0; }
  int32_t ClientWidth() override { return 0; }
};

NoWindows gNoWindows;
NoFrame gNoFrame;
PageViewSite* gSite = nullptr;

}  // namespace

PageViewSite::PageViewSite(PageViewHost* host, FrameControls* frame, ColorLayerDecoder* decoder)
    : host_(host), frame_(frame), decoder_(decoder), previous_(gSite) {
  gSite = this;
}
PageViewSite::~PageViewSite() {
  if (gSite == this) gSite = previous_;
}

PageViewHost& Host() { return gSite && gSite->host_ ? *gSite->host_ : gNoWindows; }
FrameControls& Frame() { return gSite && gSite->frame_ ? *gSite->frame_ : gNoFrame; }
ColorLayerDecoder* GetColorLayerDecoder() { return gSite ? gSite->decoder_ : nullptr; }

PageWindow* WindowOf(int16_t tag) { return tag >= 1 ? Host().Window(tag) : nullptr; }

PageWindow* ActiveWindow(int16_t* tag) {
  const int16_t active = Host().ActiveDocTag();
  if (tag) *tag = active;
  return WindowOf(active);
}

std::vector<OpenWindow> OpenWindows() {
  std::vector<OpenWindow> open;
  for (int16_t t = 1; t <= Host().UpperBound(); ++t) {
    if (PageWindow* w = Host().Window(t)) open.push_back({t, w});
  }
  return open;
}

void PageViewHost::SpeakButtonName(const std::string& text) {
  vocalonModule::SpeakButtonName(text);
}

int32_t PageViewHost::VirGetNumWords(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page) {
  return OCR::VirGetNumWords(tag, page);
}

int32_t PageViewHost::VirGetIndexOfWord(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                        const std::shared_ptr<zt::ocr::Word>& word) {
  return OCR::VirGetIndexOfWord(tag, page, word);
}

int32_t PageViewHost::WordNumberToVirIndex(int32_t n, int16_t tag) {
  return OCR::WordNumberToVirIndex(n, tag);
}

Rect PageViewHost::VirGetWordRect(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                  int32_t n) {
  const VirWord w = OCR::VirGetWordN(tag, page, n);
  return {w.Left, w.Top, w.Right, w.Bottom};
}

PageViewHost::WordPlace PageViewHost::VirGetWordPlace(int16_t tag,
                                                     const std::shared_ptr<zt::ocr::OcrPage>& page,
                                                     int32_t n) {
  const VirWord w = OCR::VirGetWordN(tag, page, n);
  const VirRect line = OCR::VirGetLineRectOfWord(w);
  return {w.Left, w.Right, line.Top, line.Bottom, OCR::VirGetWordContainerLeft(tag, w)};
}

TextDimensions PageViewHost::GetTextDimensions(int16_t tag) {
  TextDimensions d;
  PageWindow* w = tag >= 1 ? Window(tag) : nullptr;
  if (!w) return d;
  const std::shared_ptr<zt::ocr::OcrPage> page = w->OcrPage();
  if (!page || page->Regions().Count() < 1) return d;
  int32_t top = INT32_MAX, left = INT32_MAX, bottom = INT32_MIN, right = INT32_MIN;
  for (const auto& region : page->Regions()) {
    const zt::ocr::OcrRect& r = region->Rect();
    top = std::min(top, r.top);
    left = std::min(left, r.left);
    bottom = std::max(bottom, r.bottom);
    right = std::max(right, r.right);
  }
  const bool half = w->Displaying150DPIColor();
  auto scale = [&](int32_t v) {
    return static_cast<int16_t>(half ? zt::vb::RoundHalfEven(v / 2.0) : v);
  };
  return {scale(top), scale(left), scale(bottom), scale(right)};
}

void PageViewHost::SaveSetting(const std::string& group, const std::string& name,
                               const std::string& value) {
  PrefFileModule::SaveToPrefFile(varModule::SettingsKey(group), name, value);
}

}  // namespace pageview
