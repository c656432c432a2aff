// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frameside.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/framebars.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/navigatorpane.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/highlights/highlightsface.h"
#include "app/modes/statefacts.h"
#include "app/pageview/pageviewface.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/textedit/textwindow.h"
#include "platform/core/errors.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"

namespace mainframe {
namespace {

// Puts one long-lived object between the main frame and the parts of the program that call it, so
// they hold stable references while the frame comes and goes. FrameSide owns small adapters, and
// those shown here each keep a reference to the same frame pointer, which Attach sets. A call
// enters through an accessor such as Face or PageViewControls, reads that pointer afresh, and goes
// on to the frame, its combo bars, its navigator or its command bar. With a null pointer, setters
// do nothing and queries answer zero, false, null or empty, so calls may come before Attach.
class FaceOf final : public app::FrameFace {
 public:
  // The parameter is a reference to the pointer, not a copy of it: a frame attached later is seen
  // here without the adapter being rebuilt. The pointer variable must therefore outlive the
  // adapter.
  explicit FaceOf(frmMDI*& frame) : frame_(frame) {}
  void SetStatusText(const std::string& text) override {
    if (frame_) frame_->SetStatusText(text);
  }
  std::string StatusText() override { return frame_ ? frame_->StatusText() : std::string(); }
  // Null while no frame is attached, so callers have to test the result before making a child
  // window under it.
  zt::forms::MdiForm* MdiParent() override { return frame_; }
  int32_t ClientWidth() override { return frame_ ? frame_->CalcClientWidth() : 0; }
  int32_t ClientHeight() override { return frame_ ? frame_->CalcClientHeight() : 0; }

 private:
  frmMDI*& frame_;
};

// From the frame's top down to its document area, as shown: the caption,
// menu and strips summed leave out the separators between the strips and
// the layout's spacing, which put places in the document windows too high.
int32_t DocumentAreaBelowTop(const frmMDI& f) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // When the area's position cannot be had, the summed height stands in: less exact, but still
  // usable for placing a window.
  if (!zt::forms::DocumentAreaOnScreen(f, left, top, right, bottom)) return f.GetToolbarAreaHeight();
  return top - f.Top();
}

// The frame's own controls as the page view and the text box operations
// reach them.
class FrameControlsOf final : public pageview::FrameControls, public TextBoxModule::TextFrame {
 public:
  explicit FrameControlsOf(frmMDI*& frame) : frame_(frame) {}
  pageview::MainWindowPlace MainPlace() override {
    pageview::MainWindowPlace p;
    frmMDI* f = frame_;
    // Without a frame the caller gets the place as its own defaults leave it.
    if (!f) return p;
    p.left = f->Left();
    p.top = f->Top();
    p.width = f->Width();
    p.height = f->Height();
    zt::forms::DocumentAreaOnScreen(*f, p.documentsLeft, p.documentsTop, p.documentsRight,
                                    p.documentsBottom);
    p.toolbarArea = DocumentAreaBelowTop(*f);
    p.nonClientTop = f->NonClientTopHeight();
    // The qualification is needed: inside this class plain Bars names the private member function
    // below, which would hide the namespace's bar state.
    p.toolbarsAtTop = mainframe::Bars.toolbarAlignment == 1;
    const zt::forms::FrameMetrics child = zt::forms::MeasureChildFrame(*f);
    // The child frame is measured in pixels, while the rest of the place is in twips. With a
    // caption of 22 pixels, a border of 4 and 15 twips per pixel this gives (22 + 4) * 15 = 390.
    p.captionAndFrame = (child.caption + child.borderY) * zt::forms::Runtime::TwipsPerPixelY();
    p.borderAndFrame = child.borderX * zt::forms::Runtime::TwipsPerPixelX();
    return p;
  }
  void SetStatusPanel(const std::string& panel, const std::string& text) override {
    if (frmMDI* f = frame_) f->sbrStatusBar.SetPanelText(panel, text);
  }
  void EnablePageControls(bool enable) override {
    // The one null test covers two cases, no frame and a frame without combo bars, because Bars()
    // answers null for both. The other page and zoom setters rely on the same test.
    if (ComboBars* b = Bars()) b->EnablePageControls(enable);
  }
  void SetPageSelectionEnabled(bool enabled) override {
    if (ComboBars* b = Bars()) b->SetPageSelectionEnabled(enabled);
  }
  void SetPageCaptions(const std::string& first, const std::string& last) override {
    if (ComboBars* b = Bars()) b->SetPageCaptions(first, last);
  }
  void SetPageBoxText(const std::string& text) override {
    if (ComboBars* b = Bars()) b->SetPageText(text);
  }
  void SetLastPageCaption(const std::string& last) override {
    if (ComboBars* b = Bars()) b->SetLastPageCaption(last);
  }
  void EnableZoomControls(bool enable) override {
    if (ComboBars* b = Bars()) b->SetZoomEnabled(enable);
  }
  void SetZoomText(const std::string& text) override {
    if (ComboBars* b = Bars()) b->SetZoomText(text);
  }
  std::string ZoomText() override {
    ComboBars* b = Bars();
    return b ? b->ZoomText() : std::string();
  }
  void SetZoomList(const std::vector<std::string>& entries) override {
    if (ComboBars* b = Bars()) b->SetZoomList(entries);
  }
  void ShowNavigator(bool show) override {
    if (frmMDI* f = frame_) f->pctThumbHolder.SetVisible(show);
  }
  pageview::Rect ShrinkPicture() override {
    frmMDI* f = frame_;
    if (!f) return {};
    const NavigatorGeometry& g = f->Navigator().Geometry();
    // The navigator keeps a corner and a size, but the rectangle is handed over as edges: a left
    // of 100 and a width of 600 give a right edge of 700.
    return {g.picLeft, g.picTop, g.picLeft + g.picWidth, g.picTop + g.picHeight};
  }
  void MoveViewRect(int32_t left, int32_t top, int32_t width, int32_t height) override {
    if (frmMDI* f = frame_) f->Navigator().MoveViewRect(left, top, width, height);
  }
  void SetNavigatorPicture(const zt::gdi::Bitmap& picture, int32_t width, int32_t height) override {
    if (frmMDI* f = frame_) f->Navigator().SetPicture(picture, width, height);
  }
  void EnableNavigator(bool on) override {
    if (frmMDI* f = frame_) f->Navigator().Enable(on);
  }
  int32_t ClientHeight() override {
    frmMDI* f = frame_;
    return f ? f->CalcClientHeight() : 0;
  }
  int32_t ClientWidth() override {
    frmMDI* f = frame_;
    return f ? f->CalcClientWidth() : 0;
  }
  bool Minimized() override {
    frmMDI* f = frame_;
    // Without a frame the answer is false, the same as for a window that is not minimised.
    return f && zt::forms::GetWindowState(*f) == zt::forms::WindowState::Minimized;
  }
  int16_t MousePointer() override {
    frmMDI* f = frame_;
    return f ? static_cast<int16_t>(f->GetMousePointer()) : 0;
  }
  void SetMousePointer(int16_t pointer) override {
    if (frmMDI* f = frame_) {
      // Only 11 is told apart; any other number gives the default pointer. A value read from
      // MousePointer() and handed back therefore survives only if it was one of these two.
      f->SetMousePointer(pointer == 11 ? zt::forms::MousePointer::Hourglass
                                       : zt::forms::MousePointer::Default);
    }
  }
  // TextBoxModule::TextFrame: the main window's place and strips, twips.
  int32_t MainLeft() override { return frame_ ? frame_->Left() : 0; }
  int32_t MainTop() override { return frame_ ? frame_->Top() : 0; }
  // Uses the same helper as MainPlace's toolbarArea, so both interfaces agree on where the
  // documents begin.
  int32_t ToolbarAreaHeight() override { return frame_ ? DocumentAreaBelowTop(*frame_) : 0; }
  // The document windows' frame, which the document area draws, not the
  // window manager's frame around the main window.
  int32_t CaptionAndFrameHeight() override {
    if (!frame_) return 0;
    const zt::forms::FrameMetrics m = zt::forms::MeasureChildFrame(*frame_);
    return (m.caption + m.borderY) * zt::forms::Runtime::TwipsPerPixelY();
  }
  int32_t BorderAndFrameWidth() override {
    return frame_ ? zt::forms::MeasureChildFrame(*frame_).borderX * zt::forms::Runtime::TwipsPerPixelX() : 0;
  }
  void SetTBPageNumber(int32_t page, int32_t offset) override {
    if (ComboBars* b = Bars()) b->SetTBPageNumber(page, offset);
  }
  void ShowPageStatus(int32_t page, int32_t count, int32_t offset) override {
    // The count is raised to the page when it lags behind, so the page shown never exceeds the
    // total passed on: page 12 with a count of 10 is formatted with a count of 12.
    SetStatusPanel("page", viewerModule::PageDisplayText(page, std::max(count, page), offset));
  }

 private:
  ComboBars* Bars() const { return frame_ ? frame_->Combos() : nullptr; }
  frmMDI*& frame_;
};

// The command bar the frame's load built, as the modes find it.
class CommandBarOf final : public app::ActiveCommandBar {
 public:
  explicit CommandBarOf(frmMDI*& frame) : frame_(frame) {}
  zt::commandbar::Tavrix* ActiveTB() override {
    // Two things can be missing, the frame or its command bar, and both end as null.
    FrameCommandBar* bar = frame_ ? frame_->CommandBar() : nullptr;
    return bar ? &bar->Bar() : nullptr;
  }

 private:
  frmMDI*& frame_;
};

// The modes enable, label and pick the combo bars' controls by name.
class ModeControlsOf final : public app::FrameControls {
 public:
  explicit ModeControlsOf(frmMDI*& frame) : frame_(frame) {}
  void SetEnabled(std::string_view control, bool enabled) override {
    if (ComboBars* b = Bars()) b->Controls().SetEnabled(control, enabled);
  }
  void SetToolTip(std::string_view control, std::string_view text) override {
    if (ComboBars* b = Bars()) b->Controls().SetToolTip(control, text);
  }
  void SetListIndex(std::string_view control, int32_t index) override {
    if (ComboBars* b = Bars()) b->Controls().SetListIndex(control, index);
  }

 private:
  ComboBars* Bars() const { return frame_ ? frame_->Combos() : nullptr; }
  frmMDI*& frame_;
};

}  // namespace

// The frame pointer must stay the first member. Members are initialised in order of declaration,
// so it is already null when the adapters bind to it, and it is destroyed after them.
struct FrameSide::Impl {
  Impl() : face(frame), controls(frame), modeControls(frame), commandBar(frame), bars(frame) {}
  frmMDI* frame = nullptr;
  FaceOf face;
  FrameControlsOf controls;
  ModeControlsOf modeControls;
  CommandBarOf commandBar;
  FrameBars bars;
};

FrameSide::FrameSide() : d_(std::make_unique<Impl>()) {}
// Defined here and not in the header because the unique_ptr needs the complete Impl to delete it.
FrameSide::~FrameSide() = default;

// The frame is only borrowed and never deleted here. Attach null before the frame is destroyed, or
// every adapter would go on using a dangling pointer.
void FrameSide::Attach(frmMDI* frame) { d_->frame = frame; }
frmMDI* FrameSide::Frame() const { return d_->frame; }
zt::forms::Form* FrameSide::MainWindow() { return d_->frame; }
app::CommandBarPorts* FrameSide::Menus() const { return d_->frame ? d_->frame->Menus() : nullptr; }
zt::commandbar::Tavrix* FrameSide::CommandBar() {
  FrameCommandBar* bar = d_->frame ? d_->frame->CommandBar() : nullptr;
  return bar ? &bar->Bar() : nullptr;
}
app::FrameFace& FrameSide::Face() { return d_->face; }
// This and TextControls hand out the same object under different interfaces. The reference stays
// valid as long as this FrameSide, whatever frame is attached.
pageview::FrameControls& FrameSide::PageViewControls() { return d_->controls; }
TextBoxModule::TextFrame& FrameSide::TextControls() { return d_->controls; }
app::FrameControls& FrameSide::ModeControls() { return d_->modeControls; }
// The bars object answers this and the next three bar interfaces, apart from the command bar, so
// they all work on one state.
Toolbars::ToolbarFrame& FrameSide::ToolbarFrame() { return d_->bars; }
Toolbars::CommandTools& FrameSide::CommandTools() { return d_->bars; }
Options::OptionsBars& FrameSide::Bars() { return d_->bars; }
app::FrameToolbars& FrameSide::ModeToolbars() { return d_->bars; }
app::ActiveCommandBar& FrameSide::ModeCommandBar() { return d_->commandBar; }

void FrameSide::PrepareForCommand() {
  if (d_->frame) d_->frame->PrepareForCommand();
}

bool FrameSide::StepReadingSpeedOnBars(bool up) {
  ComboBars* bars = d_->frame ? d_->frame->Combos() : nullptr;
  if (!bars) return false;
  // Runs the spin button's own click procedures, so a step from elsewhere takes the same path as a
  // click. True means that the bars took the step, not that the speed changed.
  up ? bars->WPMUpClicked() : bars->WPMDownClicked();
  return true;
}

void FrameSide::SetMousePointer(int pointer) {
  if (d_->frame) {
    d_->frame->SetMousePointer(pointer == 11 ? zt::forms::MousePointer::Hourglass
                                             : zt::forms::MousePointer::Default);
  }
}

// Goes back to the default pointer, not to whichever one was shown before the hourglass.
void FrameSide::RestoreMousePointer() { SetMousePointer(0); }

std::string FrameSide::MainCaption() {
  const frmMDI* mdi = d_->frame;
  const std::string frame = mdi ? mdi->Caption() : std::string();
  // The cast gives null both for no active child and for a child window of another kind; either
  // way the plain frame caption is returned.
  const auto* child = mdi ? dynamic_cast<const frmChildDoc*>(mdi->ActiveChild()) : nullptr;
  const std::string name = child ? child->GetMyCaptionName() : std::string();
  // A frame captioned "Reader" with a document named "Letter" gives "Reader - [Letter]". Without a
  // frame both parts are empty, and so is the result.
  return name.empty() ? frame : frame + " - [" + name + "]";
}

}  // namespace mainframe
