// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_TESTS_CONTROLFIXTURE_H
#define CONTROLS_PAGEIMAGE_TESTS_CONTROLFIXTURE_H

// What the control's tests share: the forms runtime offscreen, a UI loop
// on a hand-moved clock, a form with the control's window, a sink that
// writes every event as one line, small pages and text layers, and fake
// annotations.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/testing/notices.h"
#include "platform/testing/uiloop.h"

namespace Docuvant::testing {

namespace gdi = zt::gdi;

// Turns what the control does into plain data that tests can compare. EventLog is the control's
// event sink, FakeFactory makes the annotations the control asks for and keeps them, and
// ControlTest owns the loop, form, control and optional voice. Calls between control and fake go
// both ways: the control has the fake draw, take input and change its shown state, while the
// fake's Move and Show call back into the control. A derived fixture chooses the annotation kinds
// and window size before the base SetUp runs, because the control is built there.
struct EventLog : DocuvantEvents {
  std::vector<std::string> lines;
  int32_t dropEffect = -1;  // what OLEDragOver and OLEDragDrop set, when not -1
  void Add(const std::string& s) { lines.push_back(s); }
  static std::string Mouse(const char* n, int16_t b, int16_t s, int32_t x, int32_t y) {
    std::ostringstream o;
    o << n << ' ' << b << ' ' << s << ' ' << x << ',' << y;
    return o.str();
  }
  void SpeechStopped() override { Add("SpeechStopped"); }
  void MouseDown(int16_t b, int16_t s, int32_t x, int32_t y) override { Add(Mouse("MouseDown", b, s, x, y)); }
  void MouseDownImage(int16_t b, int16_t s, int32_t x, int32_t y) override {
    Add(Mouse("MouseDownImage", b, s, x, y));
  }
  void MouseUp(int16_t b, int16_t s, int32_t x, int32_t y) override { Add(Mouse("MouseUp", b, s, x, y)); }
  void MouseUpImage(int16_t b, int16_t s, int32_t x, int32_t y) override {
    Add(Mouse("MouseUpImage", b, s, x, y));
  }
  void MouseMove(int16_t b, int16_t s, int32_t x, int32_t y) override { Add(Mouse("MouseMove", b, s, x, y)); }
  // Kept out of the log, so a mouse move adds one line, not two.
  void MouseMoveImage(int16_t, int16_t, int32_t, int32_t) override {}
  // The event carries no button or shift state. Zeros fill their places to keep the mouse line
  // format, as in "DoubleClick 0 0 3,4".
  void DoubleClick(int32_t x, int32_t y) override { Add(Mouse("DoubleClick", 0, 0, x, y)); }
  void DoubleClickImage(int32_t x, int32_t y) override { Add(Mouse("DoubleClickImage", 0, 0, x, y)); }
  // Top comes before left here, the reverse of the x,y order in the mouse lines.
  void OriginChanged(int32_t top, int32_t left) override {
    Add("OriginChanged " + std::to_string(top) + "," + std::to_string(left));
  }
  void AnnotationClicked(const AnnotationPtr& a) override { Add("AnnotationClicked " + Name(a)); }
  void AnnotationDoubleClicked(const AnnotationPtr& a) override {
    Add("AnnotationDoubleClicked " + Name(a));
  }
  void DraggingStarted(const AnnotationPtr& a) override { Add("DraggingStarted " + Name(a)); }
  void DraggingStopped(const AnnotationPtr& a) override { Add("DraggingStopped " + Name(a)); }
  // The event's argument is not logged, so a test can check the name but not the value.
  void AnnotationEvent(const AnnotationPtr& a, const std::string& e, const AnnotationEventArg&) override {
    Add("AnnotationEvent " + Name(a) + " " + e);
  }
  void WriteToVistrelPageAsyncDone() override { Add("WriteDone"); }
  void RenderAsyncDone() override { Add("RenderDone"); }
  void OLEDragOver(const std::shared_ptr<CVBDataObject>& data, int32_t& effect, int32_t b,
                   int32_t s, int32_t x, int32_t y, int32_t state) override;
  void OLEDragDrop(const std::shared_ptr<CVBDataObject>& data, int32_t& effect, int32_t b,
                   int32_t s, int32_t x, int32_t y) override;
  static std::string Name(const AnnotationPtr& a);
  // Matches at the start of a line only, so "MouseDown" also counts "MouseDownImage" lines, and a
  // longer prefix is needed to tell them apart.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Empties the log as it returns it, so the next comparison sees just what happened since.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// A windowless annotation that fills its place with its back colour and
// keeps its rectangle as its record.
class FakeAnnotation : public CAnnotationBase {
 public:
  FakeAnnotation(CDocuvantCtrl& owner, std::string type) : owner_(owner), type_(std::move(type)) {}
  HRESULT put_BackColor(uint32_t c) override { back_ = c; return S_OK; }
  HRESULT get_BackColor(uint32_t& c) const override { c = back_; return S_OK; }
  HRESULT put_ForeColor(uint32_t c) override { fore_ = c; return S_OK; }
  HRESULT get_ForeColor(uint32_t& c) const override { c = fore_; return S_OK; }
  // The control is told first, while GetImagePosition still gives the old place. The rectangle is
  // then stored whether or not the control knows this annotation.
  HRESULT Move(int32_t l, int32_t t, int32_t r, int32_t b) override {
    owner_.MoveAnnotation(*this, l, t, r, b);
    rect_ = {l, t, r, b};
    owner_.MarkAnnotationsChanged();
    return S_OK;
  }
  // Leaves shown_ alone. That flag changes in SetShown, so IsShown reflects what the control
  // decided and not what was asked for.
  HRESULT Show(int32_t show) override {
    owner_.ShowAnnotation(*this, show);
    return S_OK;
  }
  HRESULT SetFocus() override {
    ++focused;
    return S_OK;
  }
  HRESULT GetImagePosition(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const override {
    l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
    return S_OK;
  }
  bool IsShown() const override { return shown_; }
  void SetShown(bool s) override { shown_ = s; }
  // Paints no frame, so a frame pixel seen in a test was drawn by the control. The scale and
  // rendering flag are those of the latest call.
  void Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t scale, bool rendering,
            ZNDImage::CImage*, const gdi::Rect&) override {
    dc.FillRect(target, back_);
    lastScale = scale;
    lastRendering = rendering;
    ++draws;
  }
  std::string GetTypeName() const override { return type_; }
  HRESULT Save(Vistrel::CMemoryStream& s, bool) override {
    // Fails before anything is written, so the stream gets no partial record.
    if (failSave) return E_FAIL;
    // Load reads the same order: left, top, right, bottom, then the text. The colours are not part
    // of the record, so a loaded fake has its defaults.
    s.WriteI32(rect_.left), s.WriteI32(rect_.top), s.WriteI32(rect_.right), s.WriteI32(rect_.bottom);
    s.WriteArchiveString(text);
    return S_OK;
  }
  HRESULT Load(Vistrel::CMemoryStream& s) override {
    gdi::Rect r;
    // Reading ends at the first field that fails, and the annotation then keeps its old place.
    if (!s.ReadI32(r.left) || !s.ReadI32(r.top) || !s.ReadI32(r.right) || !s.ReadI32(r.bottom) ||
        !s.ReadArchiveString(text))
      return E_FAIL;
    // Goes through Move so that the control learns the loaded place too.
    Move(r.left, r.top, r.right, r.bottom);
    return S_OK;
  }
  bool IsInteractive() const override { return interactive; }
  bool OnInputMessage(const AnnotationInput& in) override {
    // The message is recorded even when it is then declined. takesInput decides what the control
    // is told.
    inputs.push_back(static_cast<int>(in.kind));
    return takesInput;
  }
  void KillFocus() override { ++killFocus; }
  void OnViewMoved() override { ++viewMoved; }

  std::string text;
  bool interactive = false, takesInput = false, failSave = false;
  int draws = 0, killFocus = 0, viewMoved = 0, focused = 0;
  int32_t lastScale = 0;
  bool lastRendering = false;
  std::vector<int> inputs;

 private:
  // A plain reference: Move and Show need the control to be alive, even when a test holds the fake
  // longer.
  CDocuvantCtrl& owner_;
  std::string type_;
  uint32_t back_ = 0xFFFFFF, fore_ = 0;
  gdi::Rect rect_;
  bool shown_ = false;
};

class FakeFactory : public IAnnotationFactory {
 public:
  AnnotationPtr Create(AnnotationKind kind, CDocuvantCtrl& owner,
                       const AnnotationCreateArgs&) override {
    // Indexed by the numeric value of the kind, so the order must match AnnotationKind, and a new
    // kind needs its name added here.
    static const char* names[] = {"Edit", "Rectangle", "Stamp", "Highlight", "Fill", "Squiggle", "Text", "Label"};
    auto a = std::make_shared<FakeAnnotation>(owner, names[static_cast<int>(kind)]);
    // Shares ownership, so a fake can still be examined after the control has deleted it. The
    // newest is at the back.
    made.push_back(a);
    return a;
  }
  std::vector<std::shared_ptr<FakeAnnotation>> made;
};

// A page image of 8-bit grey, white, with black rectangles.
ZNDImage::ImageRef GrayPage(int w, int h, std::vector<gdi::Rect> black = {}, int dpi = 0);
// A text layer: each word with its box.
struct WordBox {
  std::string text;
  // In the text layer's own pixels, at the OCR resolution. The right edge is outside: a box from
  // 10 to 30 is not hit at x 30.
  gdi::Rect box;
};
std::string TextLayer(const std::vector<WordBox>& words);

class ControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  void SetUp() override;
  void TearDown() override;

  // Needs the window that SetUp creates; a control a test makes by itself has none until
  // CreateControlWindow.
  zt::forms::HostedControl& Win() { return *ctl->Window(); }
  // The window's resolution: picture and text layer at it draw 1:1 at zoom 100.
  void OneToOne();
  // The window painted.
  gdi::Bitmap Shot() { return Win().Paint(); }
  void Click(int x, int y, int shift = 0) {
    Win().SimulateMouse(zt::forms::MouseAction::LeftDown, x, y, shift);
    Win().SimulateMouse(zt::forms::MouseAction::LeftUp, x, y, shift);
  }
  void Pump() {
    // Several rounds, because work done in one may post more for the next. The fixed count keeps
    // work that reposts itself from looping forever, and the manual clock does not advance.
    for (int i = 0; i < 20; ++i) loop.RunPending();
  }
  // A refereed voice of the scripted engine, given to the control; its
  // events come one per Step.
  void AttachVoice();
  // Plays the next event of the voice; false when none is left.
  bool StepSpeech();
  // Reads the page until word is highlighted.
  void ReadUntilHighlight(int32_t word);

  // Declared before the loop, which holds a pointer to it: members are destroyed in reverse order,
  // so the clock outlives the loop.
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  std::unique_ptr<zt::testing::ScopedUiLoop> ui;
  std::unique_ptr<zt::testing::RecordedNotices> notices;
  std::unique_ptr<zt::forms::Form> form;
  // The annotation kinds the control is made with (a fixture sets them
  // before SetUp); none by default.
  std::shared_ptr<IAnnotationFactory> kinds;
  std::unique_ptr<CDocuvantCtrl> ctl;
  // Made with the fixture, so a test can set dropEffect at any time; the control gets it at the
  // end of SetUp.
  std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
  // Read once in SetUp, so a change made after that does not resize the window.
  int width = 80, height = 60;  // the window, in pixels

  std::shared_ptr<vocalon::ScriptedEngineScript> script =
      std::make_shared<vocalon::ScriptedEngineScript>();
  std::unique_ptr<vocalon::CVocalonCtrl> speech;
  std::shared_ptr<vocalon::CVoice> voice;
  std::shared_ptr<vocalon::CRefereedVoice> referee;
};

}  // namespace Docuvant::testing

#endif  // CONTROLS_PAGEIMAGE_TESTS_CONTROLFIXTURE_H
