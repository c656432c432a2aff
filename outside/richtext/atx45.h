// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_RICHTEXT_ATX45_H
#define OUTSIDE_RICHTEXT_ATX45_H

// The rich-text box: a TextDocument shown and edited in a window, placed
// on a form like the runtime's own controls.
//
//   auto& box = form.Add<ATX45Lib::ATX45>("TextBox1");
//   box.SetWriteProtect(ATX45Lib::kProgramWrites);
//   box.SetSelStart(box.TextLength());
//   box.SetSelText("appended");
//   box.SetWriteProtect(saved);
//
// Changes made through the members raise no change notice; the user's do:
// ATXChange(5, caret) when the caret moves, (6, start, end) when the
// selection changes, (9, paragraph) when the caret enters another
// paragraph, (20, position) for a typed character, (19, first, last) for
// any other change of the text.  Notices arrive on the UI thread after the
// window event that caused them.  Key and character events pass their key
// by reference: set to 0, the box drops it.  Mouse positions are twips in
// the text area.  The box itself handles Ctrl+Right and Shift+Ctrl+Left
// (word steps), Ctrl+Enter (a page break) and Insert (overtype).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "outside/richtext/textdocument.h"
#include "platform/gdi/bitmap.h"
#include "platform/forms/widgetcontrol.h"

namespace ATX45Lib {

// Change notice codes.
inline constexpr int16_t kChangeCaret = 5;
inline constexpr int16_t kChangeSelection = 6;
inline constexpr int16_t kChangeParagraph = 9;
// Text put in from the first position to the second (a paste, a typed-over
// selection).
inline constexpr int16_t kChangeText = 19;
// An edit at one place: a typed character, or text removed there.
inline constexpr int16_t kChangeTyped = 20;

class ATX45 : public zt::forms::WidgetControl, public TextDocument {
 public:
  ATX45(zt::forms::Form& form, std::string name, zt::forms::Control* container = nullptr);
  ~ATX45() override;

  // The box's members win over the control's of the same name.
  using TextDocument::SetFontBold;
  using TextDocument::SetFontSize;

  int32_t ScrollVert() const override;
  void SetScrollVert(int32_t twips) override;
  int32_t ScrollHorz() const override;
  void SetScrollHorz(int32_t twips) override;
  int32_t TextAreaHeight() const override;
  void SetDocWidth(int32_t twips) override;
  void SetWrapWidth(int32_t twips) override;
  void SetWriteProtect(int16_t value) override;

  // The box's own scroll bars (0 none, 1 horizontal, 2 vertical, 3 both,
  // the default) and its frame (0 none, 1 the default).
  void SetScrollBars(int16_t code);
  void SetBorderStyle(int16_t style);
  // Whether text dragged from elsewhere may be dropped into the box (on
  // by default).
  void EnableDragDrop(bool on);
  // Caret width in pixels; 0 hides the caret.
  int32_t CaretWidth() const;
  void SetCaretWidth(int32_t pixels);
  bool Overtype() const;
  int32_t BackColor() const;
  void SetBackColor(int32_t rgb);
  // A picture behind the text, at a distance from the left edge.
  void SetBackPicture(const std::string& path);
  void SetBackPictureX(int32_t twips);
  // The custom pointer's picture.
  void SetMouseIcon(const std::string& path);
  // The pointer over the box (0 default, 2 cross, 11 hourglass, 15 size
  // all, 99 custom), over its text (3 I-beam, 10 custom) and the second
  // pointer (13), as the forms runtime numbers them.
  int16_t MousePointerCode() const;
  void SetMousePointerCode(int16_t code);
  int16_t TextAreaPointer() const;
  void SetTextAreaPointer(int16_t code);
  int16_t SecondPointer() const;
  void SetSecondPointer(int16_t code);
  // Where the caret stands in the text area, twips.
  void CaretPosition(int32_t& x, int32_t& y, int32_t& height) const;
  // The caret's top left on the screen and its height, in pixels; false
  // while the box is not shown.
  bool CaretOnScreen(int32_t& x, int32_t& y, int32_t& height) const;
  // A key press and release as if typed (Windows key code; shift 1 Shift,
  // 2 Ctrl, 4 Alt), handled before this returns.
  void SendKey(int keyCode, int shift);
  // The clipboard keys (Ctrl+C, Ctrl+X, Ctrl+V and their Insert and Delete
  // forms) go first to the window's shortcuts, so that the window's own
  // Cut, Copy and Paste act; a key no shortcut takes comes to the box.
  // Off: the box keeps them, as a text control does.
  void SetClipboardKeysToWindow(bool on);
  // Test driver: the box as the screen shows it now, frame and all.
  zt::gdi::Bitmap Paint() const;

  std::function<void(int16_t code, int32_t first, int32_t second)> ATXChange;
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(int& keyCode, int shift)> KeyUp;
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseDown;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseMove;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseUp;
  // A long text's layout, made in steps after its load or a change of
  // width, is done (LaidOut() holds again): lines and pages count right.
  std::function<void()> LayoutDone;

  struct View;

 protected:
  void SelectionMoved() override;

 private:
  std::unique_ptr<View> v_;
};

}  // namespace ATX45Lib

#endif  // OUTSIDE_RICHTEXT_ATX45_H
