// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_TESTS_BOXDOCUMENTS_H
#define APP_PREDICTION_TESTS_BOXDOCUMENTS_H

// The documents port for one rich-text box on a form, for the tests and
// the tools that type into it: the active document is the box's, its
// caret read off the box.

#include <cstdint>

#include "app/prediction/tests/nullports.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/form.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"

namespace WPModule::testing {

class BoxDocuments : public NullPredictionDocuments {
 public:
  BoxDocuments(zt::forms::Form& form, ATX45Lib::ATX45& box, int16_t docTag = 1)
      : form_(form), box_(box), doc_(docTag) {}

  int16_t ActiveDocTag() override { return doc_; }
  ATX45Lib::TextDocument* TextBox(int16_t doc) override { return doc == doc_ ? &box_ : nullptr; }
  bool TextBoxVisible(int16_t doc) override { return doc == doc_ && box_.Visible(); }
  void FocusTextBox(int16_t doc) override {
    if (doc == doc_) box_.SetFocus();
  }
  void FocusWindow(int16_t doc) override {
    if (doc != doc_) return;
    form_.Activate();
    box_.SetFocus();
  }
  void MarkDirty(int16_t) override { ++changes; }
  bool CaretOnScreen(int16_t doc, int32_t& x, int32_t& y) override {
    if (doc != doc_ || !form_.Visible()) return false;
    int32_t cx = 0, cy = 0, height = 0;
    box_.CaretPosition(cx, cy, height);
    const zt::forms::FrameMetrics frame = zt::forms::MeasureFrame(form_);
    // The form's place is its frame's; the client starts inside the frame.
    x = zt::forms::TwipsToPixelsX(form_.Left() + box_.Left() + cx) + frame.borderX;
    y = zt::forms::TwipsToPixelsY(form_.Top() + box_.Top() + cy) + frame.caption;
    return true;
  }
  int changes = 0;  // MarkDirty calls

 private:
  zt::forms::Form& form_;
  ATX45Lib::ATX45& box_;
  int16_t doc_;
};

}  // namespace WPModule::testing

#endif  // APP_PREDICTION_TESTS_BOXDOCUMENTS_H
