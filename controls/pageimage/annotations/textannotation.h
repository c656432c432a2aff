// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_TEXTANNOTATION_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_TEXTANNOTATION_H

// The text annotation: a windowless rich-text box over the page, on the
// windowless text services the program registers (platform/forms).  It
// takes typing, selection, the clipboard and dropped text inside the page
// image control, grows to fit its text when asked, and tells the program
// of focus, changes, selections and keys through the control.  The
// stored record keeps spaces as no-break spaces, as page files always
// have; the text services hold plain spaces, so lines wrap between words.
//
// The label is a text annotation that cannot be edited, takes no input,
// has no frame and accepts no drops.

#include <memory>
#include <optional>
#include <string>

#include "controls/pageimage/annotations/annotation.h"
#include "platform/forms/textservices.h"

namespace Docuvant {

// Property bits of the stored record.
inline constexpr uint32_t kTextMultiLine = 0x2;
inline constexpr uint32_t kTextReadOnly = 0x4;
inline constexpr uint32_t kTextHideSelection = 0x20;
inline constexpr uint32_t kTextWordWrap = 0x400;

class CTextAnnotation : public CSimpleAnnotation, public zt::forms::ITextServicesHost {
 public:
  CTextAnnotation(CDocuvantCtrl& owner, bool multiline, bool noEdit);
  ~CTextAnnotation() override;
  // Makes the text services; false without them.
  virtual bool Setup();

  std::string GetTypeName() const override { return "Text"; }
  HRESULT put_AutoSize(bool autoSize) override;
  HRESULT put_BackColor(uint32_t colour) override;
  HRESULT put_ForeColor(uint32_t colour) override;
  HRESULT put_Text(const std::string& text) override;
  HRESULT get_Text(std::string& text) const override;
  HRESULT Move(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  HRESULT SetFocus() override;
  HRESULT GetPreferredImageSize(int32_t& width, int32_t& height) const override;
  HRESULT SetProperty(const std::string& name, const AnnotationValue& value) override;
  HRESULT GetProperty(const std::string& name, AnnotationValue& value) const override;
  HRESULT Execute(const std::string& function, const AnnotationValue& argument,
                  AnnotationValue& result) override;

  void SetZoomPercent(int32_t scale) override;
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
            bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) override;
  void OnViewMoved() override { Invalidate(); }
  void OnFontChanged() override;
  bool IsInteractive() const override { return true; }
  bool OnInputMessage(const AnnotationInput& input) override;
  std::shared_ptr<IAnnotationDropTarget> GetDropTarget() override;
  void KillFocus() override;

  // The text services' host.
  zt::gdi::Rect TxClientRect() const override;
  double TxPixelsPerPoint() const override;
  void TxInvalidate() override { Invalidate(); }
  void TxTextChanged() override;
  void TxSelectionChanged(int start, int end) override;
  void TxRequestSize(zt::gdi::Size size) override;

  zt::forms::ITextServices* Services() const { return services_.get(); }
  // The words of the text with their boxes in image pixels, numbered from 1.
  std::shared_ptr<CWordCollection> Words() const;

 protected:
  HRESULT SaveOwn(Vistrel::CMemoryStream& stream) override;
  bool ReadOwn(Vistrel::CMemoryStream& stream) override;
  void ApplyOwn() override;
  void Fire(const std::string& name, const AnnotationEventArg& argument);
  // Pushes the frame flags to the control.
  void PushFrame(bool frameShown);
  void PushFrame(bool frameShown, bool draggable);
  void ShowCaret();
  int32_t Dpi() const;

  std::unique_ptr<zt::forms::ITextServices> services_;
  uint32_t bits_;
  zt::forms::TextFormat format_;
  bool activated_ = false;
  bool focused_ = false;
  bool empty_ = true;
  bool transparent_ = true;
  bool border_ = true;
  bool draggable_ = true;
  bool resizable_ = false;
  bool enableCutCopyPaste_ = true;
  bool enableTextDrags_ = true;
  bool acceptDrops_ = true;
  bool bottomless_ = false;
  bool keySwallowed_ = false;
  bool fontChanging_ = false;
  int32_t scale_ = 100;
  int32_t preferredWidth_ = 0, preferredHeight_ = 0;
  std::optional<std::string> lastFitted_;
  int32_t lastWidth_ = 0, lastHeight_ = 0;

 private:
  class DropTarget;
  std::shared_ptr<DropTarget> dropTarget_;
  uint32_t pendingBits_ = 0;
  std::string pendingText_;
};

class CLabelAnnotation : public CTextAnnotation {
 public:
  CLabelAnnotation(CDocuvantCtrl& owner, bool multiline) : CTextAnnotation(owner, multiline, true) {}
  bool Setup() override;
  std::string GetTypeName() const override { return "Label"; }
  HRESULT SetFocus() override { return E_NOTIMPL; }
  bool IsInteractive() const override { return false; }
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_TEXTANNOTATION_H
