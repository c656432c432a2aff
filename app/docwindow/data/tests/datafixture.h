// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_TESTS_DATAFIXTURE_H
#define APP_DOCWINDOW_DATA_TESTS_DATAFIXTURE_H

// What the data core's tests share: a recorder of reports, an annotation
// that only knows its place, and a control that records deletions.

#include <memory>
#include <string>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "controls/pageimage/annotationsite.h"
#include "platform/core/errors.h"

namespace app::testing {

using Docuvant::HRESULT;
using Docuvant::S_OK;

// Every report made while it lives, in order.
class RecordedReports {
 public:
  // The reporter keeps a pointer to this object, so the recorder must stay where it was built and
  // must not be copied.
  RecordedReports() {
    zt::SetReporter([this](bool condition, std::string_view text) {
      // The condition is the one that should hold, so a report whose condition is true leaves no
      // text.
      if (!condition) texts.emplace_back(text);
    });
  }
  // Sets no reporter at all instead of the one before, so use one recorder at a time: the end of
  // an inner one would also stop an outer one.
  ~RecordedReports() { zt::SetReporter(nullptr); }
  // Compares the whole text; part of a message does not match.
  bool Has(const std::string& text) const {
    for (const auto& t : texts)
      if (t == text) return true;
    return false;
  }
  std::vector<std::string> texts;
};

// Move changes the stored edges and GetImagePosition returns them. The other calls succeed without
// effect, and both colours read as 0.
class FakeAnnotation : public Docuvant::CAnnotationBase {
 public:
  FakeAnnotation(int32_t l = 0, int32_t t = 0, int32_t r = 0, int32_t b = 0)
      : l_(l), t_(t), r_(r), b_(b) {}
  HRESULT put_BackColor(uint32_t) override { return S_OK; }
  HRESULT get_BackColor(uint32_t& c) const override { return c = 0, S_OK; }
  HRESULT put_ForeColor(uint32_t) override { return S_OK; }
  HRESULT get_ForeColor(uint32_t& c) const override { return c = 0, S_OK; }
  HRESULT Move(int32_t l, int32_t t, int32_t r, int32_t b) override {
    l_ = l, t_ = t, r_ = r, b_ = b;
    return S_OK;
  }
  HRESULT Show(int32_t) override { return S_OK; }
  HRESULT SetFocus() override { return S_OK; }
  HRESULT GetImagePosition(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const override {
    l = l_, t = t_, r = r_, b = b_;
    return S_OK;
  }
  bool IsShown() const override { return true; }
  void SetShown(bool) override {}
  void Draw(zt::gdi::DeviceContext&, const zt::gdi::Rect&, int32_t, bool, ZNDImage::CImage*,
            const zt::gdi::Rect&) override {}
  std::string GetTypeName() const override { return "Rectangle"; }
  HRESULT Save(Vistrel::CMemoryStream&, bool) override { return S_OK; }
  HRESULT Load(Vistrel::CMemoryStream&) override { return S_OK; }

 private:
  int32_t l_, t_, r_, b_;
};

inline AnnotationRef MakeAnnotation(int32_t l = 0, int32_t t = 0, int32_t r = 0, int32_t b = 0) {
  // Each call makes a separate object, so two annotations at the same place can still be told
  // apart by their reference.
  return std::make_shared<FakeAnnotation>(l, t, r, b);
}

class RecordingControl : public AnnotationControl {
 public:
  void DeleteAnnotation(AnnotationRef& ref) override {
    // Recorded before the refusal, so a deletion that raises is in the list too.
    deleted.push_back(ref);
    if (ref == refuse) zt::Raise(5, "cannot delete");
  }
  std::vector<AnnotationRef> deleted;
  AnnotationRef refuse;
};

}  // namespace app::testing

#endif  // APP_DOCWINDOW_DATA_TESTS_DATAFIXTURE_H
