// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/editannotation.h"

#include <algorithm>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/graphics.h"

namespace Docuvant {

namespace gdi = zt::gdi;

namespace {

// The right-hand edge zones size the box by its right edge.
bool RightZone(int zone) { return zone == 11 || zone == 14 || zone == 17; }

}  // namespace

CEditAnnotation::CEditAnnotation(CDocuvantCtrl& owner, bool multiline)
    : CAnnotationCommon(owner), multiline_(multiline) {
  CAnnotationFont::Description d;
  d.name = "Arial";
  // Sizes are in ten-thousandths of a point, so this is 16 points.
  d.size = 160000;
  d.weight = 400;
  put_Font(CAnnotationFont::Make(d));
}

CEditAnnotation::~CEditAnnotation() = default;

bool CEditAnnotation::IsShown() const { return box_ && box_->Visible(); }
void CEditAnnotation::SetShown(bool shown) {
  if (box_) box_->Show(shown);
}

int32_t CEditAnnotation::Dpi() const {
  int16_t dpi = 0;
  if (CDocuvantCtrl* c = Owner()) c->get_PictureOriginalDPI(dpi);
  // The fallback keeps the text at a usable size when the owner is gone or reports no resolution.
  return dpi > 0 ? dpi : 300;
}

// Six percent of the scale and at least one pixel: 100 gives 6, 50 gives 3, and 10 gives 0, raised
// to 1.
int32_t CEditAnnotation::FrameWidth() const { return std::max(1, scale_ * 6 / 100); }
int32_t CEditAnnotation::MarginWidth() const { return std::max(1, scale_ * 3 / 100); }

gdi::Font CEditAnnotation::ScaledFont(int32_t scale) const {
  gdi::Font f;
  if (font_) {
    const auto& d = font_->Get();
    f.face = d.name;
    // The weight is reduced to bold or not, so the constructor's 400 is drawn as regular.
    f.bold = d.weight >= 600;
    f.italic = d.italic;
    f.underline = d.underline;
  }
  // 7200 is 72 points per inch times 100 percent. At 300 dpi, 16 points and scale 50 the product
  // is 2400000000, too large for 32 bits, and the height comes out as 33 pixels.
  f.pixelHeight = std::max<int>(1, static_cast<int>(int64_t{Dpi()} * fontSize_ * scale / 7200 / 10000));
  return f;
}

void CEditAnnotation::ApplyFont() {
  if (!box_) return;
  box_->SetFont(ScaledFont(scale_));
  box_->SetMargins(MarginWidth(), MarginWidth());
  ApplyLook();
  // Last, because the caret's height comes from the line height of the font just set.
  if (box_->HasFocus()) MakeCaret();
}

// A line high less its own width, so that it stays inside the line.
void CEditAnnotation::MakeCaret() {
  if (!box_) return;
  const int32_t w = MarginWidth();
  box_->CreateCaret(w, box_->LineHeight() - w);
}

void CEditAnnotation::ApplyLook() {
  if (!box_) return;
  box_->SetColours(foreColor_, backColor_);
  box_->SetFrame(foreColor_, FrameWidth());
}

// CEditHost passes its box here and null when it goes. The pointer is not owned, and while it is
// null the annotation works from text_ alone.
void CEditAnnotation::Attach(zt::forms::ChildEdit* box) {
  box_ = box;
  if (!box_) return;
  box_->SetText(text_);
  ApplyFont();
}

HRESULT CEditAnnotation::put_BackColor(uint32_t colour) {
  CAnnotationCommon::put_BackColor(colour);
  ApplyLook();
  return S_OK;
}

HRESULT CEditAnnotation::put_ForeColor(uint32_t colour) {
  CAnnotationCommon::put_ForeColor(colour);
  ApplyLook();
  return S_OK;
}

HRESULT CEditAnnotation::get_Window(const void*& window) const {
  if (!box_) return E_FAIL;
  window = box_;
  return S_OK;
}

HRESULT CEditAnnotation::put_Text(const std::string& text) {
  text_ = text;
  if (box_) box_->SetText(text);
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  if (autoSize != kVariantFalse) Fit();
  return S_OK;
}

HRESULT CEditAnnotation::get_Text(std::string& text) const {
  // While a box is attached its text counts, not the stored copy.
  text = box_ ? box_->Text() : text_;
  return S_OK;
}

HRESULT CEditAnnotation::SetFocus() {
  if (!box_) return E_FAIL;
  box_->Focus();
  return S_OK;
}

// The average character of the unscaled font at the page's resolution,
// with the box's margins.
HRESULT CEditAnnotation::GetPreferredImageSize(int32_t& width, int32_t& height) const {
  const int screen = std::max(1, gdi::ScreenDpiY());
  gdi::Font f = ScaledFont(100);
  // The height in pixels is cleared so that the point size decides, and the font is measured at
  // the screen's resolution.
  f.pixelHeight = 0;
  f.pointSize = static_cast<double>(fontSize_) / 10000.0;
  const gdi::TextMetrics m = gdi::MeasureFont(f, screen);
  // Converts from screen to page resolution: a character 10 wide at 96 dpi is 300 * 10 / 96 = 31
  // on a 300 dpi page, and at scale 100 the margins add 6.
  width = Dpi() * m.averageCharWidth / screen + 2 * MarginWidth();
  height = Dpi() * (m.height + m.externalLeading) / screen;
  return S_OK;
}

HRESULT CEditAnnotation::GetProperty(const std::string& name, AnnotationValue& value) const {
  if (!SameName(name, "Sel")) return E_NOTIMPL;
  int start = 0, end = 0;
  if (box_) {
    box_->Selection(start, end);
  } else {
    // Without a box an empty selection at the end of the text is reported, counted in bytes of the
    // string.
    start = end = static_cast<int>(text_.size());
  }
  value = std::vector<int32_t>{start, end};
  return S_OK;
}

void CEditAnnotation::SetZoomPercent(int32_t scale) {
  scale_ = scale > 0 ? scale : 100;
  ApplyFont();
  if (CDocuvantCtrl* c = Owner()) c->MarkAnnotationsChanged();
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  // Fit measures the text in the box, so it must come after ApplyFont has set the font for the new
  // scale.
  if (autoSize != kVariantFalse) Fit();
}

void CEditAnnotation::OnFontChanged() {
  if (!font_) return;
  // Copied before ApplyFont, since ScaledFont works from fontSize_ and not from the font's own
  // size.
  fontSize_ = font_->Get().size;
  ApplyFont();
}

// Rendering into a caller's context: the text in the context's colours,
// no frame and no background.
void CEditAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t scale, bool rendering,
                           ZNDImage::CImage*, const gdi::Rect&) {
  if (!rendering) return;  // the box paints itself on the window
  std::string text;
  get_Text(text);
  dc.DrawText(target, text, ScaledFont(scale), foreColor_, multiline_ ? gdi::kTextLeft : gdi::kTextSingleLine);
}

void CEditAnnotation::Fit() {
  if (!Owner() || !box_) return;
  const gdi::Size text = box_->TextExtent();
  const int32_t w = text.width + 2 * (MarginWidth() + FrameWidth());
  const int32_t h = text.height + 2 * FrameWidth();
  const double perPixel = scale_ > 0 ? 100.0 / scale_ : 1.0;
  const gdi::Rect p = Place();
  // The box is measured in window pixels and the place is in image pixels. At scale 150 a width of
  // 100 is 66.67, and adding 0.999 before the cut makes it 67, so the text is not squeezed. The
  // top left corner stays put.
  CAnnotationCommon::Move(p.left, p.top, p.left + static_cast<int32_t>(w * perPixel + 0.999),
                          p.top + static_cast<int32_t>(h * perPixel + 0.999));
  KeepCaretInView();
}

// The caret's place, one widest character across, beyond an edge of the
// control's client area scrolls the control by the overlap.
void CEditAnnotation::KeepCaretInView() {
  CDocuvantCtrl* c = Owner();
  zt::forms::HostedControl* window = c ? c->Window() : nullptr;
  if (!window || !box_) return;
  const gdi::Rect caret = box_->CaretPlace();
  // Gives a signed distance: a caret from 590 to 610 in a client area of 600 gives 10, one
  // starting at -5 gives -5. When both edges stick out, the near one wins.
  auto overlap = [](int32_t lo, int32_t hi, int32_t end) -> int32_t {
    if (lo < 0) return lo;
    if (hi > end) return hi - end;
    return 0;
  };
  if (const int32_t dx = overlap(caret.left, caret.right, window->ClientWidth())) {
    int32_t pos = 0;
    c->get_HorizontalScrollPos(pos);
    c->put_HorizontalScrollPos(pos + dx);
  }
  if (const int32_t dy = overlap(caret.top, caret.bottom, window->ClientHeight())) {
    int32_t pos = 0;
    c->get_VerticalScrollPos(pos);
    c->put_VerticalScrollPos(pos + dy);
  }
}

void CEditAnnotation::Fire(const std::string& name, const AnnotationEventArg& argument) {
  if (CDocuvantCtrl* c = Owner()) c->FireAnnotationEvent(*this, name, argument);
}

void CEditAnnotation::OnEditFocus(bool in) {
  if (in) {
    if (CDocuvantCtrl* c = Owner()) c->AnnotationGotFocus(*this);
    if (box_) {
      box_->Raise();
      box_->SetSelection(0, 0);
      MakeCaret();
    }
    Fire("GotFocus", std::string());
  } else {
    if (box_) box_->DestroyCaret();
    Fire("LostFocus", std::string());
  }
}

void CEditAnnotation::OnEditChanged() {
  // Keeps the stored copy in step with typing, so the text outlives the box.
  if (box_) text_ = box_->Text();
  if (CDocuvantCtrl* c = Owner()) c->MarkAnnotationsChanged();
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  if (autoSize != kVariantFalse) Fit();
}

void CEditAnnotation::OnEditContextMenu() { Fire("ContextMenu", int32_t{0}); }

bool CEditAnnotation::OnEditPress(int zone, gdi::Point client, int shift) {
  CDocuvantCtrl* c = Owner();
  // Fired before the tests below, so a press in the text or with a key held is reported as a click
  // too.
  if (c) c->FireAnnotationClicked(*this);
  if (shift != 0) return true;  // a press with a key held changes nothing
  // Zone 1 is the text area, where EditZoneCursor shows the I-beam; no drag starts there.
  if (zone == 1) return false;
  if (box_) box_->Raise();
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  // The right edge sizes the box only while AutoSize is off, because Fit sets the width otherwise;
  // elsewhere the drag moves it. EditZoneCursor tests the same condition, so change both together.
  if (c) c->BeginAnnotationDrag(*this, RightZone(zone) && autoSize == kVariantFalse, client);
  return true;
}

zt::forms::CursorShape CEditAnnotation::EditZoneCursor(int zone) {
  using zt::forms::CursorShape;
  if (zone == 1) return CursorShape::IBeam;
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  return RightZone(zone) && autoSize == kVariantFalse ? CursorShape::SizeWE : CursorShape::SizeAll;
}

// ---- the record: the multi-line flag, then the text

HRESULT CEditAnnotation::SaveOwn(Vistrel::CMemoryStream& s) {
  s.WriteU32(multiline_ ? 1 : 0);
  std::string text;
  get_Text(text);
  s.WriteArchiveString(text);
  return S_OK;
}

bool CEditAnnotation::ReadOwn(Vistrel::CMemoryStream& s) {
  // Both values wait in pending members; a record cut short leaves the shown text and mode alone.
  return s.ReadU32(pendingMultiline_) && s.ReadArchiveString(pendingText_);
}

void CEditAnnotation::ApplyOwn() {
  const bool multiline = pendingMultiline_ != 0;
  if (multiline != multiline_) {
    multiline_ = multiline;
    if (box_) box_->SetMultiLine(multiline);
  }
  // Set after the mode, so the box takes the text, and Fit measures it, in the new mode.
  put_Text(pendingText_);
}

// ---- the host

CEditHost::CEditHost(zt::forms::HostedControl& window, CEditAnnotation& annotation)
    : annotation_(annotation),
      box_(std::make_unique<zt::forms::ChildEdit>(window, annotation.MultiLine(), annotation)) {
  // Hands over the text, font and colours that the annotation held while it had no box.
  annotation_.Attach(box_.get());
}

// This body runs before the member box_ is destroyed, so the annotation drops its pointer while
// the box still exists.
CEditHost::~CEditHost() { annotation_.Attach(nullptr); }

gdi::Rect CEditHost::WindowRect() const { return box_->Geometry(); }
void CEditHost::MoveWindow(const gdi::Rect& rect) { box_->SetGeometry(rect); }
void CEditHost::ShowWindow(bool show) { box_->Show(show); }
bool CEditHost::HasFocus() const { return box_->HasFocus(); }
void CEditHost::Focus() { box_->Focus(); }

}  // namespace Docuvant
