// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_HOSTEDCONTROL_H
#define PLATFORM_FORMS_HOSTEDCONTROL_H

// The window of a control that draws and handles its input itself (the page
// image control): a client area painted through a device context, two
// scroll bars the control manages, an optional sunken edge, the mouse,
// wheel, keys, input method text, focus, mouse capture, cursors, a caret
// and drops.  Everything the window system reports goes to the handler,
// on the UI thread, as the window messages of the original runtime would.
//
// Scroll bars follow the control's ranges: a bar shows while its page is
// smaller than its range (max - min), and its position runs from min to
// max - page.  The window never moves a bar itself; a click or drag on a
// bar becomes OnScroll with the request code, and the handler sets the new
// position.
//
// Tests drive the same handlers offscreen through the Simulate members and
// read the painted client area with Paint.
//
// The form owns the window (made with Form::Add).  OnDestroy tells the
// handler that the window is gone; the handler lets go of it there, or
// detaches itself first with SetHandler(nullptr).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/devicecontext.h"

namespace zt::forms {

enum class MouseAction {
  Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, MiddleDown, MiddleUp
};

// buttons held during the action (1 left, 2 right, 4 middle; a button
// going down counts, one coming up no longer does); shift 1 Shift, 2 Ctrl,
// 4 Alt.  Client pixels.
struct MouseInput {
  MouseAction action = MouseAction::Move;
  int x = 0;
  int y = 0;
  int buttons = 0;
  int shift = 0;
};

enum class ScrollBarKind { Horizontal, Vertical };

// Request codes of OnScroll.
inline constexpr int kScrollLineUp = 0;
inline constexpr int kScrollLineDown = 1;
inline constexpr int kScrollPageUp = 2;
inline constexpr int kScrollPageDown = 3;
inline constexpr int kScrollThumbPosition = 4;
inline constexpr int kScrollThumbTrack = 5;
inline constexpr int kScrollTop = 6;
inline constexpr int kScrollBottom = 7;
inline constexpr int kScrollEndScroll = 8;

struct ScrollRange {
  int32_t min = 0;
  int32_t max = 0;
  int32_t page = 0;
  int32_t pos = 0;
};

enum class CursorShape {
  Default, Arrow, Cross, IBeam, SizeAll, SizeNeSw, SizeNS, SizeNwSe, SizeWE, UpArrow, Wait,
  No, ArrowWait, Help
};

// What a drag brings.  Key state as the drop protocol gives it: 1 left
// button, 2 right, 16 middle, 4 Shift, 8 Ctrl, 32 Alt.  Effects: 0 none,
// 1 copy, 2 move, 4 link, added.
struct DragData {
  bool hasText = false;
  std::string text;
  std::vector<std::string> files;
};
struct DragInput {
  std::shared_ptr<const DragData> data;
  int keyState = 0;
  int x = 0;  // client pixels
  int y = 0;
  int effect = 0;  // the effects the source allows
};

class HostedControlHandler {
 public:
  virtual ~HostedControlHandler() = default;
  // The window is going away: last call before the handler loses it.
  virtual void OnDestroy() {}
  // dc's clip box is the area to paint, in client pixels.
  virtual void OnPaint(gdi::DeviceContext& dc) = 0;
  virtual void OnSize(int clientWidth, int clientHeight) { (void)clientWidth, (void)clientHeight; }
  virtual void OnMouse(const MouseInput& input) { (void)input; }
  // delta in the usual steps of 120 per notch, positive away from the user.
  virtual void OnWheel(int delta, const MouseInput& at) { (void)delta, (void)at; }
  // Virtual-key codes (control.h); true when handled.
  virtual bool OnKeyDown(int keyCode, int shift) { return (void)keyCode, (void)shift, false; }
  virtual bool OnKeyUp(int keyCode, int shift) { return (void)keyCode, (void)shift, false; }
  // A character typed or committed by the input method (a code point).
  virtual bool OnChar(uint32_t codePoint) { return (void)codePoint, false; }
  // Tab and Enter before the form's own keyboard handling; true when the
  // control took the key.  Otherwise the form moves the focus (Tab) or
  // presses its default button (Enter).
  virtual bool OnTranslateAccelerator(int keyCode, int shift) {
    return (void)keyCode, (void)shift, false;
  }
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnScroll(ScrollBarKind bar, int code, int position) {
    (void)bar, (void)code, (void)position;
  }
  // Drops: each answers the effect it takes (0 refuses).
  virtual int OnDragEnter(const DragInput& input) { return (void)input, 0; }
  virtual int OnDragOver(const DragInput& input) { return (void)input, 0; }
  virtual void OnDragLeave() {}
  virtual int OnDrop(const DragInput& input) { return (void)input, 0; }
};

class HostedControl : public Control {
 public:
  HostedControl(Form& form, std::string name, HostedControlHandler* handler,
                Control* container = nullptr);
  ~HostedControl() override;

  void SetHandler(HostedControlHandler* handler);

  // The area the control draws in, without the edge and the scroll bars;
  // and the same with the scroll bars (what a bar's appearing takes from).
  int ClientWidth() const;
  int ClientHeight() const;
  int FullClientWidth() const;
  int FullClientHeight() const;
  static int ScrollBarWidth();   // of the vertical bar
  static int ScrollBarHeight();  // of the horizontal bar
  int LogicalDpiX() const;
  int LogicalDpiY() const;
  int ColourDepth() const;

  // Null: the whole client area.  erase fills the area with the window's
  // background before OnPaint.
  void Invalidate(const gdi::Rect* area = nullptr, bool erase = false);
  // Paints what is invalid now.
  void UpdateWindow();
  // Whether some of the client area is invalid and not yet painted.
  bool HasInvalidArea() const;

  void SetScrollRange(ScrollBarKind bar, const ScrollRange& range, bool redraw = true);
  // Both bars at once: the client area is laid out once for the two, not
  // once for each bar that comes or goes (each lay-out resizes the client
  // area, which the control answers).
  void SetScrollRanges(const ScrollRange& horizontal, const ScrollRange& vertical,
                       bool redraw = true);
  ScrollRange GetScrollRange(ScrollBarKind bar) const;
  void SetScrollPos(ScrollBarKind bar, int32_t pos, bool redraw = true);

  void SetClientEdge(bool on);
  bool HasClientEdge() const;

  bool HasKeyboardFocus() const;
  void TakeFocus();
  // The container's handling of Tab (focus to the next or previous tab
  // stop) and Enter (the default button); true when it took the key.
  bool PassKeyToContainer(int keyCode, int shift);
  // Another control of the form that Tab could reach.
  bool FormHasOtherTabStop() const;

  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;

  void SetCursorShape(CursorShape shape);
  // The pointer the control shows (Default when it shows its container's).
  CursorShape GetCursorShape() const;
  // An icon's pixels as the mouse cursor.
  void SetCustomCursor(const gdi::Bitmap& image, gdi::Point hotSpot);
  // The mouse pointer, in client pixels.
  gdi::Point CursorPos() const;
  gdi::Point ScreenToClient(gdi::Point screen) const;
  gdi::Point ClientToScreen(gdi::Point client) const;
  void SetCursorPos(gdi::Point client);

  void CreateCaret(int width, int height);
  void SetCaretPos(gdi::Point client);
  void ShowCaret(bool show);
  void DestroyCaret();

  void AcceptDrops(bool accept);
  // A drag of plain text out of the control, begun now with the left
  // button held; returns once the text is dropped or the drag given up:
  // the effect taken (1 copy, 2 move), 0 when none.
  int DragText(const std::string& text);

  // The toggle state of Scroll Lock, kept from its key presses in any
  // hosted control (as the keyboard keeps it for the whole desktop).
  static bool ScrollLockOn();
  // Lines a wheel notch scrolls (never the page-at-a-time setting here).
  static int WheelScrollLines();

  // Test drivers: the window system's events, built and delivered to the
  // window as it would deliver them.
  gdi::Bitmap Paint(const gdi::Rect* area = nullptr);
  // The same into a bitmap of the client's size (resized when it is not).
  void PaintInto(gdi::Bitmap& into, const gdi::Rect* area = nullptr);
  void SimulateMouse(MouseAction action, int x, int y, int shift = 0);
  void SimulateWheel(int delta, int x = 0, int y = 0, int shift = 0);
  void SimulateKey(int keyCode, int shift = 0, bool down = true);
  void SimulateText(const std::string& utf8);
  // A click on a part of a bar (the request codes above; thumb track moves
  // the thumb to position).
  void SimulateScroll(ScrollBarKind bar, int code, int position = 0);
  // kind: 0 enter, 1 over, 2 leave, 3 drop; answers the effect taken.
  int SimulateDrag(int kind, const DragData& data, int x, int y, int keyState, int effect = 1);
  void SimulateFocus(bool in);

  struct Window;

 private:
  friend class ChildEdit;
  Window* window_;
};

// What an edit box laid on a hosted window reports (the page image
// control's edit annotations).  Points in the hosted window's client
// pixels.
class ChildEditHandler {
 public:
  virtual ~ChildEditHandler() = default;
  virtual void OnEditFocus(bool in) { (void)in; }
  virtual void OnEditChanged() {}
  virtual void OnEditContextMenu() {}
  // A left press.  zone: 1 inside, else the edge's hit-test code (10
  // left, 11 right, 12 top, 13 top-left, 14 top-right, 15 bottom, 16
  // bottom-left, 17 bottom-right).  True takes the press from the edit.
  virtual bool OnEditPress(int zone, gdi::Point client, int shift) {
    return (void)zone, (void)client, (void)shift, false;
  }
  // The edge zone under the pointer, for its cursor.
  virtual CursorShape EditZoneCursor(int zone) { return zone == 1 ? CursorShape::IBeam : CursorShape::SizeAll; }
};

// A single- or multi-line edit box on a hosted window's client area, with
// a frame of its own, hidden until shown.  The box goes with this object,
// or with the window when that goes first (every member then does
// nothing and answers empty).
class ChildEdit {
 public:
  ChildEdit(HostedControl& on, bool multiline, ChildEditHandler& handler);
  ~ChildEdit();
  ChildEdit(const ChildEdit&) = delete;
  ChildEdit& operator=(const ChildEdit&) = delete;

  // A new style keeps the text.
  void SetMultiLine(bool multiline);
  bool MultiLine() const;
  // The outer rectangle, frame included, in the window's client pixels;
  // the window's client area cuts what lies beyond it.
  void SetGeometry(const gdi::Rect& client);
  gdi::Rect Geometry() const;
  // Hiding keeps the keyboard focus in the box when it has it, so that a
  // box hidden and shown again while the view scrolls goes on taking the
  // keys typed; a box still hidden once the present event is handled
  // gives the focus on.
  void Show(bool show);
  bool Visible() const;
  bool HasFocus() const;
  void Focus();
  void Raise();
  void SetText(const std::string& text);
  std::string Text() const;
  // Characters; end is the selection's end.
  void Selection(int& start, int& end) const;
  void SetSelection(int start, int end);
  void SetFont(const gdi::Font& font);
  void SetColours(gdi::Colour fore, gdi::Colour back);
  void SetFrame(gdi::Colour colour, int width);
  void SetMargins(int left, int right);
  void Margins(int& left, int& right) const;
  // Lines of the text, as the box shows them (not wrapped).
  std::vector<std::string> Lines() const;
  // What the text needs in the box's font: its widest line and one widest
  // character across, its lines' height (line spacing x lines + 1) down.
  gdi::Size TextExtent() const;
  // The line spacing of the box's font (character height and leading).
  int LineHeight() const;

  // A caret of the given size at the text cursor, drawn by the box in
  // place of the edit's own and blinking while the box has the focus;
  // DestroyCaret gives the edit its own caret back.
  void CreateCaret(int width, int height);
  void DestroyCaret();
  // The caret as the box draws it, in the window's client pixels; empty
  // without one.
  gdi::Rect CaretRect() const;
  // Where the text cursor stands: one widest character across and one
  // line down from its top-left, in the window's client pixels.
  gdi::Rect CaretPlace() const;

  // Test drivers: a left press at a point of the box (its own pixels) and
  // text typed at the caret.
  void SimulatePress(int x, int y, int shift = 0);
  void SimulateText(const std::string& utf8);

  struct Box;

 private:
  Box* box_ = nullptr;  // cleared by the box when the window takes it down
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_HOSTEDCONTROL_H
