// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_EDITANNOTATION_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_EDITANNOTATION_H

// The edit annotation ("Edit"): the one kind with a window of its own, a
// single- or multi-line edit box laid over the page by its host
// (CEditHost, made by the factory for a control with a window).  The user
// types into it; a press on its edges moves it, or widens and narrows it
// by its right edge, through the control's drag.  Without a window it
// keeps its text and record and draws only when rendered.

#include <memory>
#include <string>

#include "controls/pageimage/annotations/annotation.h"
#include "platform/forms/hostedcontrol.h"

namespace Docuvant {

class CEditAnnotation final : public CAnnotationCommon, public zt::forms::ChildEditHandler {
 public:
  CEditAnnotation(CDocuvantCtrl& owner, bool multiline);
  ~CEditAnnotation() override;

  bool IsWindowed() const override { return true; }
  bool IsShown() const override;
  void SetShown(bool shown) override;

  HRESULT put_BackColor(uint32_t colour) override;
  HRESULT put_ForeColor(uint32_t colour) override;
  HRESULT get_Window(const void*& window) const override;
  HRESULT put_Text(const std::string& text) override;
  HRESULT get_Text(std::string& text) const override;
  HRESULT SetFocus() override;
  HRESULT GetPreferredImageSize(int32_t& width, int32_t& height) const override;
  HRESULT GetProperty(const std::string& name, AnnotationValue& value) const override;

  void SetZoomPercent(int32_t scale) override;
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale, bool rendering,
            ZNDImage::CImage* page, const zt::gdi::Rect& source) override;
  std::string GetTypeName() const override { return "Edit"; }
  void OnFontChanged() override;

  bool MultiLine() const { return multiline_; }
  // The box its host lays on the control's window (null without one).
  void Attach(zt::forms::ChildEdit* box);
  zt::forms::ChildEdit* Box() const { return box_; }
  // The frame's and the margins' widths at the present scale; the caret
  // is as wide as a margin.
  int32_t FrameWidth() const;
  int32_t MarginWidth() const;

  // The box's reports.
  void OnEditFocus(bool in) override;
  void OnEditChanged() override;
  void OnEditContextMenu() override;
  bool OnEditPress(int zone, zt::gdi::Point client, int shift) override;
  zt::forms::CursorShape EditZoneCursor(int zone) override;

 protected:
  HRESULT SaveOwn(Vistrel::CMemoryStream& stream) override;
  bool ReadOwn(Vistrel::CMemoryStream& stream) override;
  void ApplyOwn() override;

 private:
  int32_t Dpi() const;
  // The edit font at the present scale (points x 10000 -> client pixels).
  zt::gdi::Font ScaledFont(int32_t scale) const;
  void ApplyFont();
  void ApplyLook();
  // AutoSize: the box fits its longest line and its lines, and the
  // control scrolls to keep the caret in view.
  void Fit();
  void KeepCaretInView();
  // The caret while the box has the focus, at the present font and scale.
  void MakeCaret();
  void Fire(const std::string& name, const AnnotationEventArg& argument);

  bool multiline_;
  int32_t scale_ = 100;
  int64_t fontSize_ = 160000;  // 16 points
  std::string text_;           // while there is no box
  zt::forms::ChildEdit* box_ = nullptr;
  uint32_t pendingMultiline_ = 0;
  std::string pendingText_;
};

// The host of an edit annotation on its control's window.
class CEditHost final : public CAnnotationHost {
 public:
  CEditHost(zt::forms::HostedControl& window, CEditAnnotation& annotation);
  ~CEditHost() override;
  zt::gdi::Rect WindowRect() const override;
  void MoveWindow(const zt::gdi::Rect& rect) override;
  void ShowWindow(bool show) override;
  bool HasFocus() const override;
  void Focus() override;

 private:
  CEditAnnotation& annotation_;
  std::unique_ptr<zt::forms::ChildEdit> box_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_EDITANNOTATION_H
