// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATION_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATION_H

// What every annotation kind shares: its place on the page (image pixels),
// colours, font, the two stored strings, the stored record, and the road
// to its control.  CSimpleAnnotation adds the shown flag of the kinds the
// control draws itself.
//
// An annotation keeps a plain pointer to the control that made it and a
// weak token of the control's life: once the control is gone, Move and
// Show only keep their values.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/pageimage/annotations/annotationfont.h"
#include "controls/pageimage/annotationsite.h"
#include "platform/gdi/geometry.h"

namespace Docuvant {

struct AnnotationRecord;

// Conversions of named property values; nullopt when the value does not
// convert (E_INVALIDARG for the caller).
std::optional<int32_t> ValueToInt(const AnnotationValue& v);
std::optional<bool> ValueToBool(const AnnotationValue& v);
// Case-blind name comparison.
bool SameName(const std::string& a, const char* b);

// The argument object of "KeyDown" and "KeyUp".
class CKeyEventData : public KeyEventData {
 public:
  CKeyEventData(int32_t key, int32_t shiftState) {
    keyCode = key;
    shift = shiftState;
  }
  HRESULT get_KeyCode(int32_t& v) const { return v = keyCode, S_OK; }
  HRESULT put_KeyCode(int32_t v) { return keyCode = v, S_OK; }
  HRESULT get_Shift(int32_t& v) const { return v = shift, S_OK; }
};

class CAnnotationCommon : public CAnnotationBase {
 public:
  explicit CAnnotationCommon(CDocuvantCtrl& owner);
  ~CAnnotationCommon() override;
  CAnnotationCommon(const CAnnotationCommon&) = delete;
  CAnnotationCommon& operator=(const CAnnotationCommon&) = delete;

  // IAnnotation as every kind has it.
  HRESULT put_AutoSize(bool autoSize) override;
  HRESULT get_AutoSize(int16_t& autoSize) const override;
  HRESULT put_BackColor(uint32_t colour) override;
  HRESULT get_BackColor(uint32_t& colour) const override;
  HRESULT putref_Font(const FontPtr& font) override;
  HRESULT get_Font(FontPtr& font) const override;
  HRESULT put_ForeColor(uint32_t colour) override;
  HRESULT get_ForeColor(uint32_t& colour) const override;
  HRESULT put_TabStop(bool tabStop) override;
  HRESULT get_TabStop(int16_t& tabStop) const override;
  HRESULT put_Text(const std::string& text) override;
  HRESULT get_Text(std::string& text) const override;
  HRESULT Move(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  HRESULT Show(int32_t show) override;
  HRESULT SetFocus() override { return E_NOTIMPL; }
  HRESULT GetImagePosition(int32_t& left, int32_t& top, int32_t& right,
                           int32_t& bottom) const override;
  HRESULT get_Type(std::string& type) const override;
  HRESULT get_Description(std::string& text) const override;
  HRESULT put_Description(const std::string& text) override;

  // The record: the base block, then the kind's fields.  A record that is
  // short or lies about a length is refused and nothing changes.
  HRESULT Save(Vistrel::CMemoryStream& stream, bool clearDirty) override;
  HRESULT Load(Vistrel::CMemoryStream& stream) override;

  zt::gdi::Rect Place() const { return place_; }
  CDocuvantCtrl* Owner() const;

 protected:
  // The kind's fields after the base block.
  virtual HRESULT SaveOwn(Vistrel::CMemoryStream& stream) { return (void)stream, S_OK; }
  // Reads them into pending state; false when they are damaged.
  virtual bool ReadOwn(Vistrel::CMemoryStream& stream) { return (void)stream, true; }
  // Applies what ReadOwn read.
  virtual void ApplyOwn() {}
  // Repaints the annotation's place (without erasing).
  void Invalidate() const;

  uint32_t backColor_ = 0xFFFFFF;
  uint32_t foreColor_ = 0;
  FontPtr font_;

 private:
  CDocuvantCtrl* owner_;
  std::weak_ptr<const bool> ownerAlive_;
  bool autoSize_ = false;
  bool tabStop_ = false;
  std::string text_;
  std::string description_;
  zt::gdi::Rect place_;
  uint32_t fontCookie_ = 0;
};

class CSimpleAnnotation : public CAnnotationCommon {
 public:
  using CAnnotationCommon::CAnnotationCommon;
  bool IsShown() const override { return shown_; }
  void SetShown(bool shown) override { shown_ = shown; }

 private:
  bool shown_ = false;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATION_H
