// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONSITE_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONSITE_H

// The seam between the page image control and its annotations.  The
// control keeps the annotations of its page in one list (creation order is
// the hit-test and drawing order), draws the windowless ones while it
// paints, draws every kind while it renders, routes input to them, stores
// them in page files and tells them when the view scrolls or zooms.  The
// kinds themselves (rectangle, highlight, fill, squiggle, stamp, edit,
// text, label) implement CAnnotationBase and are made by the factory the
// control is handed as it is made; they call back into their control through the
// annotation members of CDocuvantCtrl (MoveAnnotation, ShowAnnotation,
// SetAnnotationFrame, ...).
//
// Threads: every call comes on the control's thread.  An asynchronous
// render has the annotations draw on the control's thread, into a
// recording that the worker plays, so Draw never runs on a worker.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "controls/pageimage/hresult.h"
#include "controls/pageimage/picture.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/geometry.h"

namespace ZNDImage {
class CImage;
}
namespace Vistrel {
class CMemoryStream;
}

namespace Docuvant {

class CDocuvantCtrl;
class CVBDataObject;
class CWordCollection;
class CAnnotationFont;
using FontPtr = std::shared_ptr<CAnnotationFont>;

enum class AnnotationKind { Edit, Rectangle, Stamp, Highlight, Fill, Squiggle, Text, Label };

// The argument object of "KeyDown" and "KeyUp": a handler may change the
// key code (0 cancels the key).
struct KeyEventData {
  int32_t keyCode = 0;
  int32_t shift = 0;
};

// The argument of AnnotationEvent.
using AnnotationEventArg = std::variant<std::monostate, int32_t, std::string,
                                        std::vector<int32_t>, std::shared_ptr<KeyEventData>>;

// A key or mouse message offered to a windowless annotation; mouse points
// in client pixels of the control.
struct AnnotationInput {
  enum class Kind {
    KeyDown, KeyUp, Char, MouseMove, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp,
    MiddleDown, MiddleUp
  };
  Kind kind = Kind::MouseMove;
  int32_t keyCode = 0;     // keys: the virtual-key code; Char: the code point
  int32_t x = 0;
  int32_t y = 0;
  int32_t buttons = 0;     // 1 left, 2 right, 4 middle
  int32_t shift = 0;       // 1 Shift, 2 Ctrl, 4 Alt
};

// The drop target of an annotation that takes drops (text and label).
class IAnnotationDropTarget {
 public:
  virtual ~IAnnotationDropTarget() = default;
  // Points in client pixels; effect in and out.
  virtual HRESULT DragEnter(const std::shared_ptr<CVBDataObject>& data, int32_t keyState,
                            zt::gdi::Point point, int32_t& effect) = 0;
  virtual HRESULT DragOver(int32_t keyState, zt::gdi::Point point, int32_t& effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(const std::shared_ptr<CVBDataObject>& data, int32_t keyState,
                       zt::gdi::Point point, int32_t& effect) = 0;
};

// The value of a named property, an Execute argument or its answer.
using AnnotationValue = std::variant<std::monostate, bool, int32_t, std::string,
                                     std::vector<int32_t>, PicturePtr,
                                     std::shared_ptr<CWordCollection>>;

// Automation booleans, as the AutoSize and TabStop getters answer them.
inline constexpr int16_t kVariantTrue = -1;
inline constexpr int16_t kVariantFalse = 0;

// What the program calls on an annotation.  Members a kind does not have
// answer E_NOTIMPL.
class IAnnotation {
 public:
  virtual ~IAnnotation() = default;
  virtual HRESULT put_AutoSize(bool autoSize) { return (void)autoSize, E_NOTIMPL; }
  virtual HRESULT get_AutoSize(int16_t& autoSize) const { return (void)autoSize, E_NOTIMPL; }
  virtual HRESULT put_BackColor(uint32_t colour) = 0;
  virtual HRESULT get_BackColor(uint32_t& colour) const = 0;
  virtual HRESULT putref_Font(const FontPtr& font) { return (void)font, E_NOTIMPL; }
  virtual HRESULT put_Font(const FontPtr& font) { return putref_Font(font); }
  virtual HRESULT get_Font(FontPtr& font) const { return (void)font, E_NOTIMPL; }
  virtual HRESULT put_ForeColor(uint32_t colour) = 0;
  virtual HRESULT get_ForeColor(uint32_t& colour) const = 0;
  // The edit kind's host window (a CAnnotationHost).
  virtual HRESULT get_Window(const void*& window) const { return (void)window, E_NOTIMPL; }
  virtual HRESULT put_TabStop(bool tabStop) { return (void)tabStop, E_NOTIMPL; }
  virtual HRESULT get_TabStop(int16_t& tabStop) const { return (void)tabStop, E_NOTIMPL; }
  virtual HRESULT put_Text(const std::string& text) { return (void)text, E_NOTIMPL; }
  virtual HRESULT get_Text(std::string& text) const { return (void)text, E_NOTIMPL; }
  // Image pixels; tells the control (MoveAnnotation) and keeps the place.
  virtual HRESULT Move(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual HRESULT Show(int32_t show) = 0;
  virtual HRESULT SetFocus() = 0;
  virtual HRESULT GetPreferredImageSize(int32_t& width, int32_t& height) const {
    width = height = 0;
    return S_OK;
  }
  virtual HRESULT GetImagePosition(int32_t& left, int32_t& top, int32_t& right,
                                   int32_t& bottom) const = 0;
  // Names ignore case.
  virtual HRESULT SetProperty(const std::string& name, const AnnotationValue& value) {
    return (void)name, (void)value, E_NOTIMPL;
  }
  virtual HRESULT GetProperty(const std::string& name, AnnotationValue& value) const {
    return (void)name, (void)value, E_NOTIMPL;
  }
  virtual HRESULT Execute(const std::string& function, const AnnotationValue& argument,
                          AnnotationValue& result) {
    return (void)function, (void)argument, (void)result, E_NOTIMPL;
  }
  virtual HRESULT get_Type(std::string& type) const { return (void)type, E_NOTIMPL; }
  virtual HRESULT get_Description(std::string& text) const { return (void)text, E_NOTIMPL; }
  virtual HRESULT put_Description(const std::string& text) { return (void)text, E_NOTIMPL; }
};

class CAnnotationBase : public IAnnotation {
 public:
  ~CAnnotationBase() override = default;
  // The edit kind lives in a window of its own (its host); every other
  // kind is drawn by the control.
  virtual bool IsWindowed() const { return false; }
  // A windowless annotation's shown flag (set by the control's
  // ShowAnnotation); a hidden one is not drawn while painting.
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;

  // The control's calls, in this order of declaration.
  // scale: the control's picture scale in percent.
  virtual void SetZoomPercent(int32_t scale) { (void)scale; }
  // target in device pixels of dc; page: the zoomed picture, with the
  // part of it the annotation covers (source).  rendering: into a
  // caller's context or a printer, not the control's window.
  virtual void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
                    bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) = 0;
  virtual void OnViewMoved() {}
  // "Edit", "Rectangle", "Stamp", "Highlight", "Fill", "Squiggle", "Text"
  // or "Label".
  virtual std::string GetTypeName() const = 0;
  // The annotation's stored record.
  virtual HRESULT Save(Vistrel::CMemoryStream& stream, bool clearDirty) = 0;
  virtual HRESULT Load(Vistrel::CMemoryStream& stream) = 0;
  virtual void OnFontChanged() {}
  virtual bool IsInteractive() const { return false; }
  virtual bool OnInputMessage(const AnnotationInput& input) { return (void)input, false; }
  virtual std::shared_ptr<IAnnotationDropTarget> GetDropTarget() { return nullptr; }
  virtual void KillFocus() {}
};

using AnnotationPtr = std::shared_ptr<CAnnotationBase>;

// The window of a windowed annotation on the control's window.
class CAnnotationHost {
 public:
  virtual ~CAnnotationHost() = default;
  // Client pixels of the control.
  virtual zt::gdi::Rect WindowRect() const = 0;
  virtual void MoveWindow(const zt::gdi::Rect& rect) = 0;
  virtual void ShowWindow(bool show) = 0;
  // The outer size its frame adds around the annotation's place.
  virtual zt::gdi::Size FrameSize() const { return {}; }
  virtual bool HasFocus() const = 0;
  virtual void Focus() = 0;
};

struct AnnotationCreateArgs {
  bool multiline = false;
  bool noEdit = false;
  bool hasBorder = false;
  uint32_t colour = 0;
  PicturePtr picture;
};

// Makes the annotation kinds; handed to each control that hosts them.
class IAnnotationFactory {
 public:
  virtual ~IAnnotationFactory() = default;
  virtual AnnotationPtr Create(AnnotationKind kind, CDocuvantCtrl& owner,
                               const AnnotationCreateArgs& args) = 0;
  // The host window of a windowed annotation (null without a control
  // window).
  virtual std::unique_ptr<CAnnotationHost> CreateHost(CDocuvantCtrl& owner,
                                                      CAnnotationBase& annotation) {
    (void)owner, (void)annotation;
    return nullptr;
  }
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONSITE_H
