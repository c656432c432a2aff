// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_TEXTSERVICES_H
#define PLATFORM_FORMS_TEXTSERVICES_H

// Windowless text services: a rich-text engine without a window of its
// own, drawn and fed by its host (a text annotation on the page image).
// The host gives the place, is told what changed, and passes keys, mouse
// messages and drops on.  Text is UTF-8; positions count characters.
//
// The program registers an implementation at start (outside/richtext);
// without one CreateTextServices gives none.
//
//   auto services = zt::forms::CreateTextServices(host);
//   services->SetText("note");
//   services->Draw(dc, place, false);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/devicecontext.h"

namespace zt::forms {

struct TextFormat {
  std::string face = "Arial";
  double pointSize = 16;
  bool bold = false;
  bool italic = false;
  gdi::Colour colour = gdi::kBlack;
};

class ITextServicesHost {
 public:
  virtual ~ITextServicesHost() = default;
  // The place of the text, in the host window's client pixels.
  virtual gdi::Rect TxClientRect() const = 0;
  // Client pixels per point of the font (the page's scale).
  virtual double TxPixelsPerPoint() const { return 96.0 / 72.0; }
  virtual void TxInvalidate() {}
  virtual void TxTextChanged() {}
  virtual void TxSelectionChanged(int start, int end) { (void)start, (void)end; }
  // The size the text needs, in client pixels.
  virtual void TxRequestSize(gdi::Size size) { (void)size; }
};

class ITextServices {
 public:
  virtual ~ITextServices() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual int Length() const = 0;
  // end -1: the end of the text.
  virtual void SetSelection(int start, int end) = 0;
  virtual void Selection(int& start, int& end) const = 0;
  virtual std::string SelectedText() const = 0;
  // An undoable change.
  virtual void ReplaceSelection(const std::string& text) = 0;
  virtual bool Undo() = 0;
  virtual void SetFormat(const TextFormat& format) = 0;
  virtual void SetWordWrap(bool wrap) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // Enter breaks the line only in a multi-line text.
  virtual void SetMultiLine(bool multiLine) = 0;
  virtual void SetFocus(bool focused) = 0;
  virtual bool Focused() const = 0;
  // Draws into area; opaque paints background first.  The caret is drawn
  // while focused and not printing.
  virtual void Draw(gdi::DeviceContext& dc, const gdi::Rect& area, bool printing,
                    bool opaque, gdi::Colour background) = 0;
  // Virtual-key codes and shift bits (1 Shift, 2 Ctrl, 4 Alt); true when
  // taken.
  virtual bool KeyDown(int keyCode, int shift) = 0;
  virtual bool Char(uint32_t codePoint) = 0;
  // A left press or a move with the left button held, in client pixels.
  virtual bool Mouse(bool press, gdi::Point at, int shift) = 0;
  // A left double click, in client pixels: the word there is selected.
  virtual bool SelectWordAt(gdi::Point at) = 0;
  virtual bool Cut() = 0;
  virtual bool Copy() = 0;
  virtual bool Paste() = 0;
  // Text dropped at a client point: inserted there.
  virtual bool DropText(gdi::Point at, const std::string& text) = 0;
  // Asks for a size request now.
  virtual void RequestSize() = 0;
  // The caret in client pixels.
  virtual gdi::Rect CaretRect() const = 0;
  // The box of the characters start to end (on the line of start), in
  // client pixels.
  virtual gdi::Rect RangeRect(int start, int end) = 0;
};

using TextServicesMaker = std::function<std::unique_ptr<ITextServices>(ITextServicesHost&)>;
void RegisterTextServices(TextServicesMaker maker);
// None when no implementation is registered.
std::unique_ptr<ITextServices> CreateTextServices(ITextServicesHost& host);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_TEXTSERVICES_H
