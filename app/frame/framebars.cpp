// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framebars.h"

#include <algorithm>

#include "app/docwindow/docwindowface.h"
#include "app/frame/combobars.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/framecommands.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/catalogue.h"
#include "app/toolbars/layoutplan.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/toolbar.h"

namespace mainframe {
namespace {

using zt::forms::ToolBar;
using zt::forms::ToolButton;

// The variants' heights, twips: large with captions, large without, small.
constexpr int32_t kLargeCaptionHeight = 780;
constexpr int32_t kLargeHeight = 600;
constexpr int32_t kSmallHeight = 390;

std::string IconFile(const frmMDI& frame, std::string_view icon) {
  return frame.IconFolder() + "/" + std::string(icon) + ".svg";
}

// Gives the toolbar code one interface to four toolbars, chosen by index: 0 and 1 are the large
// and small variants of the first bar, 2 and 3 those of the second. It refers to the owner's frame
// pointer rather than copying it, so it follows the frame as that is set or cleared.
class BarAdapter final : public Toolbars::BarControl {
 public:
  BarAdapter(frmMDI*& frame, int index) : frame_(frame), index_(index) {}
  ToolBar* Bar() const {
    if (!frame_) return nullptr;
    ToolBar* bars[4] = {&frame_->tlbTB0Large, &frame_->tlbTB0Small, &frame_->tlbTB1Large, &frame_->tlbTB1Small};
    return bars[index_];
  }
  int ButtonCount() override { return Bar() ? Bar()->ButtonCount() : 0; }
  bool AddButton(const std::string& key, const std::string& caption, int style,
                 const std::string& imageKey) override {
    ToolBar* bar = Bar();
    // A key may stand only once on a bar, as later calls find the button by it; separators (style
    // 3) are exempt and may repeat. False means that nothing was added.
    if (!bar || (style != 3 && bar->Button(key))) return false;
    const auto kind = style == 3   ? zt::forms::ButtonStyle::Separator
                      : style == 1 ? zt::forms::ButtonStyle::Check
                                   : zt::forms::ButtonStyle::Default;
    ToolButton& b = bar->AddButton(key, caption, kind);
    // The stored set names the button; its row is read once, here.
    b.SetCommand(ToolbarRowIndex(key));
    if (!imageKey.empty()) SetPicture(b, imageKey);
    return true;
  }
  void RemoveButton(int index) override {
    if (ToolBar* bar = Bar()) bar->RemoveButton(index);
  }
  bool HasButton(const std::string& key) override { return Bar() && Bar()->Button(key); }
  void SetToolTip(const std::string& key, const std::string& text) override {
    if (ToolButton* b = Find(key)) b->SetToolTipText(text);
  }
  void SetImage(const std::string& key, const std::string& imageKey) override {
    if (ToolButton* b = Find(key)) SetPicture(*b, imageKey);
  }
  void SetButtonVisible(const std::string& key, bool visible) override {
    if (ToolButton* b = Find(key)) b->SetVisible(visible);
  }
  int32_t Height() override {
    // Odd indexes are the small variants, which have one height. A large one depends on its bar's
    // size setting: 0 gives 780 with captions, any other value 600.
    if (index_ % 2 == 1) return kSmallHeight;
    const int16_t size = index_ == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize;
    return size == 0 ? kLargeCaptionHeight : kLargeHeight;
  }

 private:
  ToolButton* Find(const std::string& key) const { return Bar() ? Bar()->Button(key) : nullptr; }
  void SetPicture(ToolButton& b, const std::string& imageKey) const {
    const std::string_view icon = Toolbars::IconForImageKey(imageKey);
    // An image key without an icon leaves the button's picture as it is. The frame is not tested
    // here because callers already have a button, which they can only get through a frame that is
    // set.
    if (!icon.empty()) b.SetImage(std::string(icon), IconFile(*frame_, icon));
  }
  frmMDI*& frame_;
  int index_;
};

// A thin view of one toolbar button. Its methods use the pointer untested, so it must be set
// before the adapter is handed out, as FrameBars::Button does.
class ButtonAdapter final : public app::FrameButton {
 public:
  ToolButton* button = nullptr;
  const std::string& Key() const override { return button->Key(); }
  void SetEnabled(bool enabled) override { button->SetEnabled(enabled); }
  void SetVisible(bool visible) override { button->SetVisible(visible); }
  void SetValue(int32_t value) override { button->SetValue(value); }
};

}  // namespace

// The state behind FrameBars: the frame, the four toolbar adapters and the one button adapter. The
// command bar and the combo controls are looked up afresh at each call instead of being stored, so
// a change of the active command bar is seen at once.
struct FrameBars::Impl {
  explicit Impl(frmMDI*& f) : frame(f), bars{{f, 0}, {f, 1}, {f, 2}, {f, 3}} {}
  // A reference to the caller's pointer variable, which must outlive this object. While it is null
  // the methods do nothing or return an empty result.
  frmMDI*& frame;
  BarAdapter bars[4];
  ButtonAdapter button;
  // The alignment last applied, where 2 is the bottom and any other value the top. ApplyLayout
  // compares against it to dock again only on a change.
  int16_t dockedAlignment = 1;

  // The combo strips are bars 2 and 3 in this interface but 0 and 1 in ComboBars, hence the
  // subtraction. Other bar numbers give null, which the callers test.
  zt::forms::Control* Item(int bar, int item) const {
    ComboBars* combos = frame ? frame->Combos() : nullptr;
    if (!combos || (bar != 2 && bar != 3)) return nullptr;
    return combos->Bar(bar - 2).Item(item);
  }
  zt::commandbar::Tavrix* Bar() const { return frame ? frame->Ports().modes.ActiveTB() : nullptr; }
};

FrameBars::FrameBars(frmMDI*& frame) : d_(std::make_unique<Impl>(frame)) {}
FrameBars::~FrameBars() = default;

// --- the bar area -----------------------------------------------------------------

Toolbars::BarControl* FrameBars::ButtonBarControl(int bar, bool small) {
  if (!d_->frame || (bar != 0 && bar != 1)) return nullptr;
  // Two adapters stand side by side for each bar, large then small: bar 1 small is 1 * 2 + 1 = 3,
  // the small variant of the second bar.
  return &d_->bars[bar * 2 + (small ? 1 : 0)];
}

int32_t FrameBars::ComboItemWidth(int bar, int item) {
  zt::forms::Control* c = d_->Item(bar, item);
  return c ? c->Width() : 0;
}

void FrameBars::HideComboItem(int bar, int item) {
  if (zt::forms::Control* c = d_->Item(bar, item)) c->SetVisible(false);
}

void FrameBars::PlaceComboItem(int bar, int item, int32_t left, int32_t top) {
  zt::forms::Control* c = d_->Item(bar, item);
  if (!c) return;
  // The controls stand in the strip's holder, right of its toggle.
  zt::forms::Frame& holder = bar == 2 ? d_->frame->fraHideTB2 : d_->frame->fraHideTB3;
  // The left given is measured on the strip, while Move works within the holder. With a holder at
  // 240, for example, a left of 1000 becomes 760.
  c->Move(left - holder.Left(), top);
  c->SetVisible(true);
}

void FrameBars::SetComboStripHeight(int bar, int32_t height) {
  if (!d_->frame || (bar != 2 && bar != 3)) return;
  zt::forms::Frame& strip = bar == 2 ? d_->frame->pctTB2 : d_->frame->pctTB3;
  strip.Move(strip.Left(), strip.Top(), strip.Width(), height);
}

// Carries a finished plan over to the controls and works out no layout of its own beyond guarding
// widths and heights. The local arrays follow the plan's index order: 0 to 3 are the button bars,
// large and small in turn, and 4 and 5 the combo strips. Changing the order in one array without
// the others would put a part's place on the wrong control.
void FrameBars::ApplyLayout(const Toolbars::ToolbarLayoutPlan& plan) {
  frmMDI* f = d_->frame;
  if (!f) return;
  const int32_t width = f->Width();
  zt::forms::Frame* pictures[6] = {&f->pctTB0Large, &f->pctTB0Small, &f->pctTB1Large,
                                   &f->pctTB1Small, &f->pctTB2,      &f->pctTB3};
  ToolBar* controls[4] = {&f->tlbTB0Large, &f->tlbTB0Small, &f->tlbTB1Large, &f->tlbTB1Small};
  zt::forms::Frame* holders[2] = {&f->fraHideTB2, &f->fraHideTB3};
  for (int i = 0; i < Toolbars::kPictureCount; ++i) {
    const Toolbars::PlacedPart& p = plan.pictures[i];
    const Toolbars::PlacedPart& t = plan.toggles[i];
    // A hidden part is not moved, so it keeps its last place until a plan shows it again.
    if (p.visible) pictures[i]->Move(0, p.top, width, p.height);
    pictures[i]->SetVisible(p.visible);
    // A plan without a toggle width falls back to the standard one, and the height is kept at 1 or
    // more.
    f->toggles[i]->Move(0, 0, t.width > 0 ? t.width : Toolbars::kToggleWidth, std::max(t.height, 1));
    f->toggles[i]->SetVisible(t.visible);
    f->toggles[i]->SetToolTipText(plan.toggleTips[i]);
    if (i < 4) {
      // The bar takes the width right of the toggle; the lower bound of 0 keeps a very narrow
      // window from giving a negative width.
      controls[i]->Move(Toolbars::kToggleWidth, 0, std::max(width - Toolbars::kToggleWidth, 0), p.height);
      controls[i]->SetVisible(plan.inner[i]);
    } else {
      zt::forms::Frame& holder = *holders[i - 4];
      holder.Move(Toolbars::kToggleWidth, 0, std::max(width - Toolbars::kToggleWidth, 0), p.height);
      holder.SetVisible(plan.inner[i]);
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Toolbars::PlacedPart& s = plan.separators[i];
    if (s.visible) f->fraTBSep[i]->Move(0, s.top, width, s.height);
    f->fraTBSep[i]->SetVisible(s.visible);
  }
  // Docking is redone only when the side changes, while the extent below is set on each call
  // because the height can change with the side staying the same.
  if (plan.alignment != d_->dockedAlignment) {
    d_->dockedAlignment = plan.alignment;
    zt::forms::DockControl(*f, f->pctToolbars,
                           plan.alignment == 2 ? zt::forms::Dock::Bottom : zt::forms::Dock::Top, plan.height);
  }
  f->pctToolbars.SetVisible(true);
  zt::forms::SetDockedExtent(f->pctToolbars,
                             plan.alignment == 2 ? zt::forms::Dock::Bottom : zt::forms::Dock::Top, plan.height);
  // Set before the windows are fitted below, so that they are fitted with the status bar already
  // in its new state.
  f->sbrStatusBar.SetVisible(Bars.statusBarOn);
  // A bar shown above takes its height from the document area: windows
  // reaching its bottom are made shorter rather than left under the
  // status bar.
  zt::forms::KeepChildrenInDocumentArea(*f);
}

void FrameBars::SetMainMenu(bool visible, PrefFileModule::PendingWrites* pending) {
  // Bar() is null without a frame or an active command bar, and then the request is dropped. The
  // call names the namespace because the member of the same name would hide the free function.
  if (d_->Bar() && d_->frame) {
    mainframe::SetMainMenu(d_->frame->Ports().modes, d_->frame->Ports().prefs, visible, pending);
  }
}

// Each window lays out its ruler as ShowRuler says.
void FrameBars::UpdateRulers() {
  frmMDI* f = d_->frame;
  if (!f) return;
  docwindow::FrameDocuments& documents = f->Ports().documents;
  for (const docwindow::WindowEntry& w : documents.OpenWindows())
    documents.SizeDocControls(w.docTag);
}

void FrameBars::LetEventsRun() {
  // Handlers of waiting events can run inside this call, so a caller should read again any state
  // they might change.
  if (d_->frame) zt::forms::Runtime::DoEvents();
}

void FrameBars::SetBusy(bool busy) {
  if (d_->frame) {
    // The pointer is set outright and not counted: the first call with false ends the hourglass,
    // even after several calls with true.
    d_->frame->SetMousePointer(busy ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default);
  }
}

zt::forms::Form* FrameBars::Window() { return d_->frame; }

// --- the command bar ----------------------------------------------------------------

bool FrameBars::Exists(const std::string& id) { return d_->Bar() && d_->Bar()->Tools().Find(id) != nullptr; }

std::string FrameBars::Name(const std::string& id) {
  auto tool = d_->Bar() ? d_->Bar()->Tools().Find(id) : nullptr;
  // An unknown id and a tool without a name both give an empty string; Exists tells them apart.
  return tool ? tool->Name() : std::string();
}

void FrameBars::SetName(const std::string& id, const std::string& name) {
  if (auto tool = d_->Bar() ? d_->Bar()->Tools().Find(id) : nullptr) tool->SetName(name);
}

bool FrameBars::Enabled(const std::string& id) {
  auto tool = d_->Bar() ? d_->Bar()->Tools().Find(id) : nullptr;
  // A hidden tool counts as not enabled, whatever its own enabled state, and so does an unknown
  // id.
  return tool && tool->Enabled() && tool->Visible();
}

void FrameBars::AddTool(const std::string& id, const std::string& caption, const std::string& band) {
  zt::commandbar::Tavrix* bar = d_->Bar();
  if (!bar) return;
  auto tool = bar->Tools().Find(id);
  // A tool already known under this id is reused, with its caption and type set anew, and is then
  // added to the band given.
  if (!tool) tool = bar->Tools().Add(id);
  tool->SetName(caption);
  tool->SetType(zt::commandbar::kTypeCommand);
  bar->Bars(band).Tools().Add(id);
}

void FrameBars::RemoveTool(const std::string& id) {
  zt::commandbar::Tavrix* bar = d_->Bar();
  // The lookup comes first, so removing an unknown id does nothing.
  if (bar && bar->Tools().Find(id)) bar->Tools().Remove(id);
}

// --- buttons by key -------------------------------------------------------------------

app::FrameButton* FrameBars::Button(std::string_view toolbar, std::string_view key) {
  frmMDI* f = d_->frame;
  if (!f) return nullptr;
  // The cast gives null both for an unknown name and for a control that is not a toolbar, so
  // either case ends as no button.
  auto* bar = dynamic_cast<ToolBar*>(f->FindControl(std::string(toolbar)));
  ToolButton* b = bar ? bar->Button(key) : nullptr;
  if (!b) return nullptr;
  // One adapter serves all calls. The next successful call points it at another button, so a
  // caller must finish with the result before asking again and must not keep it.
  d_->button.button = b;
  return &d_->button;
}

}  // namespace mainframe
