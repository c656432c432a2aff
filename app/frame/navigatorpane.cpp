// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/navigatorpane.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/docwindow/docwindowface.h"
#include "app/frame/frameports.h"
#include "app/highlights/highlightsface.h"
#include "app/pageview/pageviewface.h"
#include "platform/core/convert.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/devicecontext.h"

namespace mainframe {

namespace {
// Shows a shrunken page with a red rectangle marking the visible part, and lets the user move that
// part by dragging or with four arrow buttons. The hosted control's handler turns mouse pixels
// into twips and passes them to the pane, which keeps one geometry for painting, hit testing and
// scrolling. A drag runs from Press through Drag to Release: only the rectangle moves on the way,
// and the page is scrolled once at the end. Free functions do the arithmetic on plain structs,
// without touching a control.
int32_t Round(double v) { return static_cast<int32_t>(zt::vb::RoundHalfEven(v)); }
constexpr double kDragThreshold = 18;
}  // namespace

// Starts a drag when the left button goes down within the view rectangle, edges included. Any
// other press ends a drag that was under way.
void NavigatorPress(NavigatorDrag& drag, const NavigatorGeometry& g, int button, double x, double y) {
  drag.active = false;
  if (button != 1) return;
  // The mouse position counts from the picture's corner but the rectangle's from the holder's, so
  // the picture's offset is taken off first.
  const double left = g.rectLeft - g.picLeft, top = g.rectTop - g.picTop;
  if (x < left || x > left + g.rectWidth || y < top || y > top + g.rectHeight) return;
  drag.active = true;
  drag.startLeft = g.rectLeft;
  drag.startTop = g.rectTop;
  drag.pressX = Round(x);
  drag.pressY = Round(y);
}

// Works from the position at the press, not from the last move, so rounding errors don't add up.
// With startLeft 300, pressX 100 and x 150, left becomes 300 - (100 - 150) = 350.
void NavigatorMove(const NavigatorDrag& drag, NavigatorGeometry& g, double x, double y) {
  if (!drag.active) return;
  const int32_t left = Round(drag.startLeft - (drag.pressX - x));
  const int32_t top = Round(drag.startTop - (drag.pressY - y));
  // Each axis has its own threshold, so a mostly sideways drag doesn't shift the rectangle up or
  // down. A distance of exactly 18 still counts as no move.
  if (std::abs(drag.pressX - x) > kDragThreshold) {
    // Stops the rectangle at the picture's right edge: with picLeft 120, picWidth 1000 and
    // rectWidth 400, rectLeft goes no further than 720.
    if (left + g.rectWidth > g.picLeft + g.picWidth) g.rectLeft = g.picLeft + g.picWidth - g.rectWidth;
    else if (left < g.picLeft) g.rectLeft = g.picLeft;
    else g.rectLeft = left;
  }
  if (std::abs(drag.pressY - y) > kDragThreshold) {
    if (top + g.rectHeight > g.picTop + g.picHeight) g.rectTop = g.picTop + g.picHeight - g.rectHeight;
    else if (top < g.picTop) g.rectTop = g.picTop;
    else g.rectTop = top;
  }
}

// Scales the rectangle's offset within the thumbnail up to the zoomed page. An offset of 250 in a
// picture 1000 wide, on a page zoomed to 8000, scrolls to 2000.
std::pair<int32_t, int32_t> NavigatorScroll(const NavigatorGeometry& g, int32_t zoomedWidth,
                                            int32_t zoomedHeight) {
  // The product is formed as a double, so large sizes can't overflow int32_t, and a width of zero
  // gives 0 instead of a division by zero.
  const int32_t x = g.picWidth > 0 ? Round(double(zoomedWidth) * (g.rectLeft - g.picLeft) / g.picWidth) : 0;
  const int32_t y = g.picHeight > 0 ? Round(double(zoomedHeight) * (g.rectTop - g.picTop) / g.picHeight) : 0;
  return {x, y};
}

namespace {

// imgShrink: the shrunken page stretched over the control, the view
// rectangle drawn over it in red.
class ShrinkHandler final : public zt::forms::HostedControlHandler {
 public:
  explicit ShrinkHandler(NavigatorPane& pane) : pane_(pane) {}
  void OnPaint(zt::gdi::DeviceContext& dc) override {
    const zt::gdi::Rect all = dc.Bounds();
    // The white ground is all that shows while there is no picture.
    dc.FillRect(all, zt::gdi::kWhite);
    if (!picture.IsEmpty()) dc.StretchBlit(all, picture, picture.Bounds());
    if (!showRect) return;
    const NavigatorGeometry& g = pane_.Geometry();
    const int tx = zt::forms::Runtime::TwipsPerPixelX(), ty = zt::forms::Runtime::TwipsPerPixelY();
    const int l = (g.rectLeft - g.picLeft) / tx, t = (g.rectTop - g.picTop) / ty;
    // Painting is in pixels and the geometry in twips. At least 2 pixels are kept each way, so a
    // tiny view rectangle can still be seen.
    const zt::gdi::Rect r{l, t, l + std::max(g.rectWidth / tx, 2), t + std::max(g.rectHeight / ty, 2)};
    dc.DrawRectangle(r, zt::gdi::Pen{zt::gdi::Rgb(255, 0, 0), 2}, zt::gdi::Brush{zt::gdi::kWhite, true});
  }
  void OnMouse(const zt::forms::MouseInput& in) override {
    if (!control) return;
    const int32_t x = in.x * zt::forms::Runtime::TwipsPerPixelX();
    const int32_t y = in.y * zt::forms::Runtime::TwipsPerPixelY();
    using A = zt::forms::MouseAction;
    switch (in.action) {
      // The capture keeps moves and the button's release coming here when the pointer leaves the
      // control during a drag.
      case A::LeftDown: control->SetCapture(); pane_.Press(1, x, y); break;
      case A::RightDown: pane_.Press(2, x, y); break;
      case A::Move: pane_.Drag(x, y); break;
      case A::LeftUp: control->ReleaseCapture(); pane_.Release(); break;
      default: break;
    }
  }
  // Mouse input that arrives after this is ignored by the null test in OnMouse.
  void OnDestroy() override { control = nullptr; }

  zt::forms::HostedControl* control = nullptr;
  zt::gdi::Bitmap picture;
  bool showRect = false;

 private:
  NavigatorPane& pane_;
};

}  // namespace

struct NavigatorPane::Impl {
  Impl(NavigatorPane& pane, FramePorts& neighbours) : n(neighbours), handler(pane) {}
  FramePorts& n;
  ShrinkHandler handler;
  NavigatorGeometry g;
  NavigatorDrag drag;
  bool enabled = false;
  zt::forms::HostedControl* shrink = nullptr;
  zt::forms::Frame* controls = nullptr;
  zt::forms::CommandButton* buttons[4] = {};

  // A document window is active and shows its page image.
  bool ImageActive() {
    const int16_t doc = n.documents.ActiveDocTag();
    return doc > 0 && n.view.ImageControlVisible(doc);
  }
  void LeaveHighlighter() {
    // The highlights part may be absent, so it is tested before use.
    if (n.highlights && n.highlights->HighlighterActive()) n.highlights->CancelHighlighter(n.documents.ActiveDocTag());
  }
  void Repaint() {
    if (shrink) shrink->Invalidate();
  }
};

NavigatorPane::NavigatorPane(zt::forms::Form& form, zt::forms::Control& holder, FramePorts& neighbours)
    : d_(std::make_unique<Impl>(*this, neighbours)) {
  Impl& d = *d_;
  d.shrink = &form.Add<zt::forms::HostedControl>("imgShrink", &d.handler, &holder);
  // The handler needs the control for mouse capture, but the control exists only after Add. Until
  // this line OnMouse ignores input.
  d.handler.control = d.shrink;
  d.shrink->SetClientEdge(true);
  d.shrink->Move(d.g.picLeft, d.g.picTop, d.g.picWidth, d.g.picHeight);
  d.controls = &form.Add<zt::forms::Frame>("fraThumbControls", &holder);
  d.controls->Move(120, 2880, 1800, 1850);
  d.controls->SetToolTipText("Thumbnail Controls");
  struct Button {
    const char* name;
    const char* caption;
    const char* tip;
    int32_t left, top;
  };
  // The order is the direction code that Arrow receives: 0 up, 1 down, 2 left, 3 right. Moving a
  // row changes what its button does.
  static constexpr Button kButtons[] = {
      {"cmdThumbUp", "\u25B2", "Move Viewing Window Up", 650, 240},
      {"cmdThumbDown", "\u25BC", "Move Viewing Window Down", 650, 1200},
      {"cmdThumbLeft", "\u25C0", "Move Viewing Window Left", 155, 720},
      {"cmdThumbRight", "\u25B6", "Move Viewing Window Right", 1130, 720},
  };
  for (int i = 0; i < 4; ++i) {
    const Button& b = kButtons[i];
    zt::forms::CommandButton& button = form.Add<zt::forms::CommandButton>(b.name, d.controls);
    button.SetCaption(b.caption);
    button.SetToolTipText(b.tip);
    button.Move(b.left, b.top, 495, 495);
    // The buttons stay off until Enable(true).
    button.SetEnabled(false);
    button.Click = [this, i] { Arrow(i); };
    d.buttons[i] = &button;
  }
}

NavigatorPane::~NavigatorPane() {
  // The form holds the control while the pane owns its handler, so the handler is detached before
  // Impl is destroyed.
  if (d_->shrink) d_->shrink->SetHandler(nullptr);
}

const NavigatorGeometry& NavigatorPane::Geometry() const { return d_->g; }
bool NavigatorPane::Enabled() const { return d_->enabled; }
bool NavigatorPane::HasPicture() const { return !d_->handler.picture.IsEmpty(); }

void NavigatorPane::SetPicture(const zt::gdi::Bitmap& picture, int32_t width, int32_t height) {
  Impl& d = *d_;
  d.handler.picture = picture;
  // At least 1, which keeps the divisor in NavigatorScroll above zero. The view rectangle keeps
  // its old place until MoveViewRect sets it.
  d.g.picWidth = std::max(width, 1);
  d.g.picHeight = std::max(height, 1);
  d.shrink->Move(d.g.picLeft, d.g.picTop, d.g.picWidth, d.g.picHeight);
  d.Repaint();
}

void NavigatorPane::MoveViewRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  Impl& d = *d_;
  d.g.rectLeft = left;
  d.g.rectTop = top;
  d.g.rectWidth = width;
  d.g.rectHeight = height;
  d.Repaint();
}

void NavigatorPane::Enable(bool on) {
  Impl& d = *d_;
  d.enabled = on;
  d.handler.showRect = on;
  for (zt::forms::CommandButton* b : d.buttons) b->SetEnabled(on);
  // Switching off drops a drag under way, so a later Release scrolls nothing.
  if (!on) d.drag.active = false;
  d.Repaint();
}

void NavigatorPane::Press(int button, int32_t x, int32_t y) {
  Impl& d = *d_;
  if (!d.ImageActive()) return;
  // The highlighter is let go by any press on the thumbnail of an active page image, even one that
  // misses the rectangle.
  d.LeaveHighlighter();
  NavigatorPress(d.drag, d.g, button, x, y);
}

void NavigatorPane::Drag(int32_t x, int32_t y) {
  Impl& d = *d_;
  if (!d.drag.active || !d.ImageActive()) return;
  NavigatorMove(d.drag, d.g, x, y);
  d.Repaint();
}

void NavigatorPane::Release() {
  Impl& d = *d_;
  if (!d.drag.active || !d.ImageActive()) return;
  d.drag.active = false;
  const int16_t doc = d.n.documents.ActiveDocTag();
  // The zoomed size is read at the release, so the scroll position fits the zoom in force at that
  // moment.
  const auto [x, y] = NavigatorScroll(d.g, d.n.view.ZoomedImageWidth(doc), d.n.view.ZoomedImageHeight(doc));
  d.n.view.SetImageScroll(doc, x, y);
}

// Asks the view to scroll and leaves the rectangle alone; outside a drag, MoveViewRect is what
// places it.
void NavigatorPane::Arrow(int direction) {
  Impl& d = *d_;
  d.LeaveHighlighter();
  switch (direction) {
    case 0: d.n.view.ThumbScrollUp(); break;
    case 1: d.n.view.ThumbScrollDown(); break;
    case 2: d.n.view.ThumbScrollLeft(); break;
    default: d.n.view.ThumbScrollRight(); break;
  }
}

}  // namespace mainframe
