// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_FUZZ_PAGESTREAMPROBE_H
#define CONTROLS_PAGEIMAGE_FUZZ_PAGESTREAMPROBE_H

// One run of the control's readers of stored bytes over arbitrary input:
// its saved properties, a picture's byte form, and a page whose annotation
// streams are the input cut at each 0xFE byte.  Shared by the fuzzer and
// the robustness test; a fault shows as a crash or a sanitizer report.

#include <memory>
#include <string>
#include <string_view>

#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "controls/pageimage/pagefile/vistrelpage.h"
#include "controls/pageimage/picture.h"
#include "platform/core/eventloop.h"

namespace Docuvant {

// Reads a rectangle and a text as its record, as the kinds do.
class ProbeAnnotation final : public CAnnotationBase {
 public:
  explicit ProbeAnnotation(CDocuvantCtrl& owner) : owner_(owner) {}
  HRESULT put_BackColor(uint32_t) override { return S_OK; }
  HRESULT get_BackColor(uint32_t& c) const override { return c = 0, S_OK; }
  HRESULT put_ForeColor(uint32_t) override { return S_OK; }
  HRESULT get_ForeColor(uint32_t& c) const override { return c = 0, S_OK; }
  HRESULT Move(int32_t l, int32_t t, int32_t r, int32_t b) override {
    owner_.MoveAnnotation(*this, l, t, r, b);
    rect_ = {l, t, r, b};
    return S_OK;
  }
  HRESULT Show(int32_t show) override { return owner_.ShowAnnotation(*this, show), S_OK; }
  HRESULT SetFocus() override { return S_OK; }
  HRESULT GetImagePosition(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const override {
    l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
    return S_OK;
  }
  bool IsShown() const override { return shown_; }
  void SetShown(bool s) override { shown_ = s; }
  void Draw(zt::gdi::DeviceContext&, const zt::gdi::Rect&, int32_t, bool, ZNDImage::CImage*,
            const zt::gdi::Rect&) override {}
  std::string GetTypeName() const override { return "Rectangle"; }
  HRESULT Save(Vistrel::CMemoryStream&, bool) override { return S_OK; }
  HRESULT Load(Vistrel::CMemoryStream& s) override {
    zt::gdi::Rect r;
    std::string text;
    if (!s.ReadI32(r.left) || !s.ReadI32(r.top) || !s.ReadI32(r.right) || !s.ReadI32(r.bottom) ||
        !s.ReadArchiveString(text))
      return static_cast<HRESULT>(0x80004005u);
    return Move(r.left, r.top, r.right, r.bottom);
  }

 private:
  CDocuvantCtrl& owner_;
  zt::gdi::Rect rect_;
  bool shown_ = false;
};

class ProbeFactory final : public IAnnotationFactory {
 public:
  AnnotationPtr Create(AnnotationKind, CDocuvantCtrl& owner, const AnnotationCreateArgs&) override {
    return std::make_shared<ProbeAnnotation>(owner);
  }
};

inline void ProbePageStreams(std::string_view bytes) {
  zt::EventLoop* ui = zt::EventLoop::UiOrNull();
  std::unique_ptr<zt::EventLoop> own;
  if (ui == nullptr) {
    own = std::make_unique<zt::EventLoop>();
    zt::EventLoop::InstallUi(own.get());
  }
  {
    Vistrel::CMemoryStream properties{std::string(bytes)};
    CDocuvantCtrl control(nullptr);
    control.Load(properties);
    Vistrel::CMemoryStream picture{std::string(bytes)};
    (void)CPicture::Load(picture);
  }
  {
    Vistrel::StreamList streams;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      if (i == bytes.size() || static_cast<unsigned char>(bytes[i]) == 0xFE) {
        streams.push_back(std::make_shared<Vistrel::CMemoryStream>(std::string(bytes.substr(start, i - start))));
        start = i + 1;
      }
    }
    Vistrel::CVistrelPage page;
    page.SetAnnotationStreams(streams);
    CDocuvantCtrl control(std::make_shared<ProbeFactory>());
    control.LoadFromVistrelPage(&page);
  }
  if (own) zt::EventLoop::InstallUi(nullptr);
}

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_FUZZ_PAGESTREAMPROBE_H
