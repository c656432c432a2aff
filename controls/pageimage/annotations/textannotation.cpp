// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/textannotation.h"

#include <algorithm>
#include <cmath>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "controls/pageimage/vbdataobject.h"
#include "controls/pageimage/wordcollection.h"
#include "controls/pageimage/wordparser.h"
#include "platform/forms/hostedcontrol.h"

namespace Docuvant {

namespace gdi = zt::gdi;

namespace {

// U+00A0 encoded in UTF-8, two bytes long, so a saved text has one byte more for each space.
constexpr const char* kNoBreakSpace = "\xC2\xA0";
// The bit in the shift state of an input message that stands for Ctrl.
constexpr int kShiftCtrl = 2;

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, or the loop would never end.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}
// The pair is not fully reversible: a no-break space that was in the text itself comes back from a
// record as a plain space.
std::string ToNoBreak(const std::string& s) { return ReplaceAll(s, " ", kNoBreakSpace); }
std::string FromNoBreak(const std::string& s) { return ReplaceAll(s, kNoBreakSpace, " "); }

// Code points of UTF-8 text, with the byte offset of each.
struct CodePoint {
  // The offset and size count bytes, while the index in the vector counts code points. Words needs
  // both.
  char32_t c;
  std::size_t at, size;
};
// The lead byte decides the length, and the bytes after it add six bits each. C2 A0 gives 2, then
// (2 << 6) | 0x20 = 0xA0. A stray continuation byte becomes an entry of its own, so malformed text
// still moves the loop forward.
std::vector<CodePoint> CodePoints(const std::string& s) {
  std::vector<CodePoint> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // A sequence cut off by the end of the string gets a shorter size, which keeps later
    // substrings inside the text.
    out.push_back({c, i, std::min(n, s.size() - i)});
    i += n;
  }
  return out;
}
// The no-break space separates words too, as do the Unicode line and paragraph separators.
bool IsDelimiter(char32_t c) {
  return c == 0xA0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v' || c == 0x2029 || c == 0x2028;
}

}  // namespace

// Dropped text goes into the text where it lands.
class CTextAnnotation::DropTarget : public IAnnotationDropTarget {
 public:
  explicit DropTarget(CTextAnnotation* owner) : owner_(owner) {}
  // The target is shared and may outlive its annotation. The annotation's destructor calls this,
  // and the methods that use the owner check for null.
  void Forget() { owner_ = nullptr; }
  HRESULT DragEnter(const std::shared_ptr<CVBDataObject>& data, int32_t, gdi::Point,
                    int32_t& effect) override {
    bool text = false;
    if (owner_ == nullptr || !data || data->GetFormat(kFormatText, text) != S_OK) return E_FAIL;
    // Kept for DragOver, which is not given the data.
    hasText_ = text;
    effect = text ? 1 : 0;
    return S_OK;
  }
  HRESULT DragOver(int32_t, gdi::Point, int32_t& effect) override {
    effect = owner_ != nullptr && hasText_ ? 1 : 0;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(const std::shared_ptr<CVBDataObject>& data, int32_t, gdi::Point point,
               int32_t& effect) override {
    std::string text;
    // The effect tells whether text went in: it stays 0 on the paths that insert nothing, although
    // they too return S_OK.
    effect = 0;
    if (owner_ == nullptr || !owner_->services_ || !data ||
        data->GetData(kFormatText, text) != S_OK)
      return S_OK;
    // No-break spaces become plain ones here as in put_Text, so the text holds the same characters
    // whichever way they came in.
    if (owner_->services_->DropText(point, FromNoBreak(text))) effect = 1;
    return S_OK;
  }

 private:
  // Not owned; null after Forget.
  CTextAnnotation* owner_;
  bool hasText_ = false;
};

CTextAnnotation::CTextAnnotation(CDocuvantCtrl& owner, bool multiline, bool noEdit)
    : CSimpleAnnotation(owner) {
  // The base version is called by name because there are no services to update yet. The bits set
  // below leave word wrap out, which agrees with AutoSize being on.
  CAnnotationCommon::put_AutoSize(true);  // a new text does not wrap
  bits_ = kTextHideSelection | (multiline ? kTextMultiLine : 0) | (noEdit ? kTextReadOnly : 0);
}

CTextAnnotation::~CTextAnnotation() {
  if (dropTarget_) dropTarget_->Forget();
}

// Second step of construction. The services are created first, because the font set further down
// is passed on to them from OnFontChanged. On false there are no services, and members such as
// put_Text answer E_POINTER.
bool CTextAnnotation::Setup() {
  services_ = zt::forms::CreateTextServices(*this);
  if (!services_) return false;
  services_->SetMultiLine((bits_ & kTextMultiLine) != 0);
  services_->SetReadOnly((bits_ & kTextReadOnly) != 0);
  services_->SetWordWrap((bits_ & kTextWordWrap) != 0);
  CAnnotationFont::Description d;
  // Font sizes are in ten-thousandths of a point, so this is 16 points.
  d.size = 16 * 10000;
  put_Font(CAnnotationFont::Make(d));
  dropTarget_ = std::make_shared<DropTarget>(this);
  // The value does not change; the call is made for its side effect of sending the frame flags to
  // the control.
  SetProperty("Border", border_);
  return true;
}

// The base goes first, since its own Setup assigns Border and creates the drop target. The
// settings below then switch off moving, the frame and drops.
bool CLabelAnnotation::Setup() {
  if (!CTextAnnotation::Setup()) return false;
  SetProperty("Draggable", false);
  SetProperty("Border", false);
  SetProperty("AcceptDrops", false);
  return true;
}

int32_t CTextAnnotation::Dpi() const {
  int16_t dpi = 0;
  if (CDocuvantCtrl* c = Owner()) c->get_PictureOriginalDPI(dpi);
  // Without a control, or with a resolution that is not positive, 300 stands in, so the size
  // calculations never work with zero.
  return dpi > 0 ? dpi : 300;
}

void CTextAnnotation::Fire(const std::string& name, const AnnotationEventArg& argument) {
  if (CDocuvantCtrl* c = Owner()) c->FireAnnotationEvent(*this, name, argument);
}

// The draggable flag is a parameter so that KillFocus can forbid moving without touching
// draggable_, which GetProperty reports.
void CTextAnnotation::PushFrame(bool frameShown, bool draggable) {
  if (CDocuvantCtrl* c = Owner()) c->SetAnnotationFrame(*this, frameShown, border_, draggable, resizable_);
}
void CTextAnnotation::PushFrame(bool frameShown) { PushFrame(frameShown, draggable_); }

// ---- members

HRESULT CTextAnnotation::put_AutoSize(bool autoSize) {
  CAnnotationCommon::put_AutoSize(autoSize);
  if (services_) {
    // Forgetting the fitted text keeps TxRequestSize from dismissing the coming request as one it
    // has already handled.
    lastFitted_.reset();
    // AutoSize and word wrap exclude each other. The bit, which goes into the record, and the
    // services must change together.
    bits_ = autoSize ? bits_ & ~kTextWordWrap : bits_ | kTextWordWrap;
    services_->SetWordWrap(!autoSize);
    services_->RequestSize();
  }
  return S_OK;
}

HRESULT CTextAnnotation::put_BackColor(uint32_t colour) {
  CAnnotationCommon::put_BackColor(colour);
  // A transparent text does not paint its background, so a new colour shows nothing to redraw.
  if (activated_ && !transparent_) Invalidate();
  return S_OK;
}

HRESULT CTextAnnotation::put_ForeColor(uint32_t colour) {
  CAnnotationCommon::put_ForeColor(colour);
  format_.colour = foreColor_;
  if (services_) services_->SetFormat(format_);
  return S_OK;
}

HRESULT CTextAnnotation::put_Text(const std::string& text) {
  if (!services_) return E_POINTER;
  services_->SetText(FromNoBreak(text));
  return S_OK;
}

HRESULT CTextAnnotation::get_Text(std::string& text) const {
  if (!services_) return E_POINTER;
  text = services_->Text();
  return S_OK;
}

HRESULT CTextAnnotation::Move(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CAnnotationCommon::Move(left, top, right, bottom);
  if (!activated_) {
    // Placed in the control for the first time: the frame flags reach it.
    activated_ = true;
    PushFrame(transparent_ ? focused_ || border_ : border_);
  }
  // An automatic size may replace the right and bottom just given: a box from 5,5 to 6,6 grows at
  // once to at least the preferred size.
  if (services_) services_->RequestSize();
  Invalidate();
  return S_OK;
}

HRESULT CTextAnnotation::SetFocus() {
  if (!services_) return E_POINTER;
  if (focused_) return S_OK;
  Invalidate();
  services_->SetFocus(true);
  // Set before the control and the program are told, so a handler that calls SetFocus again
  // returns at the check above instead of starting over.
  focused_ = true;
  services_->SetSelection(0, 0);
  PushFrame(true);
  if (CDocuvantCtrl* c = Owner()) c->AnnotationGotFocus(*this);
  Fire("GotFocus", std::string());
  return S_OK;
}

void CTextAnnotation::KillFocus() {
  if (!services_ || !focused_) return;
  services_->SetFocus(false);
  // Cleared before the notifications for the same reason as in SetFocus: a nested call finds
  // nothing left to do.
  focused_ = false;
  // Not movable until it has the focus again or a frame property is set;
  // its own Draggable setting stays.
  PushFrame(border_, false);
  if (CDocuvantCtrl* c = Owner()) c->AnnotationLostFocus(*this);
  Fire("LostFocus", std::string());
  Invalidate();
}

// The smallest box the fitting will choose, one character cell in image pixels, as worked out in
// OnFontChanged.
HRESULT CTextAnnotation::GetPreferredImageSize(int32_t& width, int32_t& height) const {
  width = preferredWidth_;
  height = preferredHeight_;
  return S_OK;
}

HRESULT CTextAnnotation::SetProperty(const std::string& name, const AnnotationValue& value) {
  if (SameName(name, "Sel")) {
    if (!services_) return E_POINTER;
    if (const auto* v = std::get_if<std::vector<int32_t>>(&value)) {
      // Further elements are ignored; fewer than two do not make a range.
      if (v->size() < 2) return E_INVALIDARG;
      services_->SetSelection((*v)[0], (*v)[1]);
      return S_OK;
    }
    if (!std::holds_alternative<int32_t>(value)) return E_INVALIDARG;
    const int32_t at = std::get<int32_t>(value);
    services_->SetSelection(at, at);
    return S_OK;
  }
  if (SameName(name, "SelText")) {
    const auto* s = std::get_if<std::string>(&value);
    if (s == nullptr) return E_INVALIDARG;
    if (!services_) return E_POINTER;
    services_->ReplaceSelection(FromNoBreak(*s));
    return S_OK;
  }
  if (SameName(name, "Words")) return E_NOTIMPL;
  // A flag added here needs its own branch below: the last else handles Bottomless and would take
  // in a name that has none. GetProperty has a separate list, which must also be extended.
  static const char* const kFlags[] = {"NoEdit", "Transparent", "Draggable", "Resizable", "Border",
                                       "EnableCutCopyPaste", "EnableTextDrags", "AcceptDrops",
                                       "Bottomless"};
  const auto* flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                  [&](const char* f) { return SameName(name, f); });
  if (flag == std::end(kFlags)) return CSimpleAnnotation::SetProperty(name, value);
  const auto on = ValueToInt(value);
  if (!on) return E_INVALIDARG;
  const bool b = *on != 0;
  // The spelling from the table, not the caller's, so the exact comparisons below hold even when
  // SameName accepted a different case.
  const std::string f = *flag;
  if (f == "NoEdit") {
    // The bit is kept beside the services' own state because SaveOwn writes the bits.
    bits_ = b ? bits_ | kTextReadOnly : bits_ & ~kTextReadOnly;
    if (services_) services_->SetReadOnly(b);
  } else if (f == "Transparent") {
    transparent_ = b;
    Invalidate();
    PushFrame(transparent_ ? focused_ : border_);
  } else if (f == "Draggable" || f == "Resizable" || f == "Border") {
    (f == "Draggable" ? draggable_ : f == "Resizable" ? resizable_ : border_) = b;
    PushFrame(transparent_ ? focused_ || border_ : border_);
  } else if (f == "EnableCutCopyPaste") {
    enableCutCopyPaste_ = b;
  } else if (f == "EnableTextDrags") {
    enableTextDrags_ = b;
  } else if (f == "AcceptDrops") {
    acceptDrops_ = b;
  } else {
    bottomless_ = b;
    int16_t autoSize = 0;
    get_AutoSize(autoSize);
    // With AutoSize on, the size is already fitted both ways, so Bottomless asks for a new size
    // only when AutoSize is off.
    if (b && autoSize == kVariantFalse && services_) services_->RequestSize();
  }
  return S_OK;
}

// Needs services_, which GetProperty checks before calling. It walks the code points, asks the
// services for the box of each run without delimiters and scales that box from client to image
// pixels.
std::shared_ptr<CWordCollection> CTextAnnotation::Words() const {
  CWordParser words(1, 1, 1);
  const std::string text = services_->Text();
  const std::vector<CodePoint> points = CodePoints(text);
  const gdi::Rect place = Place(), client = TxClientRect();
  auto toImage = [&](int32_t v, int32_t clientStart, int32_t clientExtent, int32_t imageStart,
                     int32_t imageExtent) {
    // For a box from 5 to 60 in the image shown from 10 to 120 in the client, 32 becomes 5 + 22 *
    // 55 / 110 = 16. An empty client extent yields the start, which avoids dividing by zero.
    return clientExtent > 0 ? imageStart + (v - clientStart) * imageExtent / clientExtent : imageStart;
  };
  for (std::size_t i = 0; i < points.size();) {
    if (IsDelimiter(points[i].c)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < points.size() && !IsDelimiter(points[j].c)) ++j;
    // The services take code point positions here, while the substring below needs byte offsets;
    // for text beyond ASCII the two differ.
    const gdi::Rect r = services_->RangeRect(static_cast<int>(i), static_cast<int>(j));
    // points[j - 1] exists because the character at i was no delimiter, so j is at least i + 1.
    const std::size_t from = points[i].at, to = points[j - 1].at + points[j - 1].size;
    words.AddWord(std::string_view(text).substr(from, to - from),
                  {Rect{toImage(r.left, client.left, client.Width(), place.left, place.Width()),
                        toImage(r.top, client.top, client.Height(), place.top, place.Height()),
                        toImage(r.right, client.left, client.Width(), place.left, place.Width()),
                        toImage(r.bottom, client.top, client.Height(), place.top, place.Height())}});
    // One separator per word is enough, however many delimiters stood between them; "one  two"
    // gives two words.
    words.AddText(" ");
    i = j;
  }
  words.Finish();
  return std::make_shared<CWordCollection>(words);
}

HRESULT CTextAnnotation::GetProperty(const std::string& name, AnnotationValue& value) const {
  if (SameName(name, "Words")) {
    if (!services_) return E_POINTER;
    value = Words();
    return S_OK;
  }
  if (SameName(name, "Sel")) {
    if (!services_) return E_POINTER;
    int s = 0, e = 0;
    services_->Selection(s, e);
    value = std::vector<int32_t>{s, e};
    return S_OK;
  }
  if (SameName(name, "SelText")) {
    if (!services_) return E_POINTER;
    value = services_->SelectedText();
    return S_OK;
  }
  const std::pair<const char*, bool> flags[] = {
      {"NoEdit", (bits_ & kTextReadOnly) != 0}, {"Transparent", transparent_},
      {"Draggable", draggable_},                {"Resizable", resizable_},
      {"Border", border_},                      {"EnableCutCopyPaste", enableCutCopyPaste_},
      {"EnableTextDrags", enableTextDrags_},    {"AcceptDrops", acceptDrops_},
      {"Bottomless", bottomless_}};
  // A name found here does not reach the base class; others fall through to it.
  for (const auto& [n, v] : flags) {
    if (SameName(name, n)) {
      value = v;
      return S_OK;
    }
  }
  return CSimpleAnnotation::GetProperty(name, value);
}

HRESULT CTextAnnotation::Execute(const std::string& function, const AnnotationValue&,
                                 AnnotationValue& result) {
  result = {};
  bool done = false;
  if (SameName(function, "Cut")) {
    if (!services_) return E_POINTER;
    done = services_->Cut();
  } else if (SameName(function, "Copy")) {
    if (!services_) return E_POINTER;
    done = services_->Copy();
  } else if (SameName(function, "Paste")) {
    if (!services_) return E_POINTER;
    done = services_->Paste();
  } else {
    return E_NOTIMPL;
  }
  // S_FALSE means the command is known but the services reported nothing done, in contrast to
  // E_NOTIMPL for an unknown one.
  return done ? S_OK : S_FALSE;
}

// ---- what the control calls

void CTextAnnotation::SetZoomPercent(int32_t scale) {
  // The last fitted size is in client pixels, so after zooming out the same text measures less and
  // would not count as grown. Zeroing it lets the next request through.
  if (scale < scale_) lastWidth_ = lastHeight_ = 0;
  scale_ = scale;
  // The format is unchanged, but it is set again after scale_ because TxPixelsPerPoint depends on
  // the scale.
  if (services_) services_->SetFormat(format_);
  Invalidate();
}

void CTextAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t, bool rendering,
                           ZNDImage::CImage*, const gdi::Rect&) {
  // Rendering draws even an annotation that is not shown.
  if (!services_ || (!IsShown() && !rendering)) return;
  // The placeholder below is for an empty text without the focus on screen; a focused one goes
  // through the services, and rendering never includes the dotted frame.
  if (!empty_ || focused_ || rendering) {
    services_->Draw(dc, target, rendering, !transparent_, backColor_);
    return;
  }
  if (transparent_) {
    const gdi::Pen dotted{foreColor_, 1, gdi::Pen::Style::Dot};
    dc.DrawPolyline({{target.left, target.top}, {target.right, target.top},
                     {target.right, target.bottom}, {target.left, target.bottom},
                     {target.left, target.top}},
                    dotted);
  } else {
    dc.FillRect(target, backColor_);
  }
}

void CTextAnnotation::OnFontChanged() {
  if (!font_) return;  // the formatting stays as it was
  const auto& d = font_->Get();
  // 16 points arrive as 160000 and give 320 twips, at 20 twips to the point.
  const int64_t twips = d.size * 20 / 10000;
  // Must run before pointSize is overwritten. A smaller font shrinks the text, so the remembered
  // size is dropped as it is when zooming out.
  if (twips < static_cast<int64_t>(format_.pointSize * 20)) lastWidth_ = lastHeight_ = 0;
  format_.face = d.name.substr(0, 32);
  format_.bold = d.weight >= 700;
  format_.italic = d.italic;
  format_.pointSize = static_cast<double>(twips) / 20.0;
  format_.colour = foreColor_;
  // An inch has 1440 twips: 320 * 300 / 1440 gives 66 pixels. The width uses twice the divisor,
  // hence half the height, 33.
  preferredHeight_ = static_cast<int32_t>(twips * Dpi() / 1440);
  preferredWidth_ = static_cast<int32_t>(twips * Dpi() / 2880);
  // A font change can call for a new box although the text is the same and has not grown. The flag
  // makes TxRequestSize accept requests that arrive during SetFormat.
  fontChanging_ = true;
  if (services_) services_->SetFormat(format_);
  fontChanging_ = false;
}

// Returns true when the message is used up. Mouse messages are settled in the switch; key messages
// leave it and pass the program's KeyDown or KeyUp handler before the services see them.
bool CTextAnnotation::OnInputMessage(const AnnotationInput& in) {
  using Kind = AnnotationInput::Kind;
  if (!services_ || !IsInteractive()) return false;
  CDocuvantCtrl* c = Owner();
  switch (in.kind) {
    case Kind::LeftDown:
      // The focus comes before the click is passed on, because SetFocus puts the caret at the
      // start and would otherwise undo the position clicked.
      if (!focused_) SetFocus();
      // The capture keeps a selection drag coming here after the pointer leaves the box; LeftUp
      // releases it.
      if (c) c->SetAnnotationCapture(*this);
      return services_->Mouse(true, {in.x, in.y}, in.shift);
    case Kind::MouseMove:
      return (in.buttons & 1) ? services_->Mouse(false, {in.x, in.y}, in.shift) : true;
    case Kind::LeftUp:
      if (c) c->ReleaseAnnotationCapture();
      return true;
    case Kind::LeftDoubleClick: return services_->SelectWordAt({in.x, in.y});
    case Kind::RightUp: Fire("ContextMenu", int32_t{0}); return true;
    case Kind::RightDown: return true;
    default: break;
  }
  // After a cancelled key down, its character and key up end here without events. The next key
  // down is not caught and resets the flag.
  if (keySwallowed_ && (in.kind == Kind::KeyUp || in.kind == Kind::Char)) return true;
  int32_t key = in.keyCode;
  if (in.kind == Kind::KeyDown || in.kind == Kind::KeyUp) {
    auto data = std::make_shared<CKeyEventData>(in.keyCode, in.shift);
    Fire(in.kind == Kind::KeyDown ? "KeyDown" : "KeyUp", std::shared_ptr<KeyEventData>(data));
    // The handler shares this object: a 0 cancels the key, and another code replaces it in the
    // steps below.
    if (data->keyCode == 0) {
      keySwallowed_ = in.kind == Kind::KeyDown;
      return true;
    }
    keySwallowed_ = false;
    key = data->keyCode;
    // Done on release, when the key's character is already in the text and the caret stands at its
    // new place.
    if (in.kind == Kind::KeyUp) ShowCaret();
  }
  if (!enableCutCopyPaste_) {
    // Ctrl with a letter arrives as the letter's number in the alphabet: 3 is C, 22 is V and 24 is
    // X. The key down is blocked separately below, since either message could trigger the command.
    if (in.kind == Kind::Char && (key == 3 || key == 22 || key == 24)) return true;
    if (in.kind == Kind::KeyDown && (in.shift & kShiftCtrl) && (key == 'C' || key == 'V' || key == 'X'))
      return true;
  }
  if (in.kind == Kind::KeyDown) return services_->KeyDown(key, in.shift);
  if (in.kind == Kind::KeyUp) return true;
  if (in.kind == Kind::Char) {
    // The character is passed on before KeyPress is sent, so a handler that reads the text finds
    // it there.
    const bool taken = services_->Char(static_cast<uint32_t>(key));
    Fire("KeyPress", in.keyCode);
    return taken;
  }
  return false;
}

// Scrolls the control so that the caret is inside its client area.
void CTextAnnotation::ShowCaret() {
  CDocuvantCtrl* c = Owner();
  zt::forms::HostedControl* w = c ? c->Window() : nullptr;
  if (w == nullptr || !services_) return;
  // The caret is in client pixels, so what sticks out is added to the scroll position. With
  // position 100, a client width of 200 and a right edge at 230, the new position is 130; a
  // negative left edge scrolls back.
  const gdi::Rect caret = services_->CaretRect();
  int32_t h = 0, v = 0;
  c->get_HorizontalScrollPos(h);
  c->get_VerticalScrollPos(v);
  if (caret.left < 0) {
    c->put_HorizontalScrollPos(h + caret.left);
  } else if (caret.right > w->ClientWidth()) {
    c->put_HorizontalScrollPos(h + caret.right - w->ClientWidth());
  }
  if (caret.top < 0) {
    c->put_VerticalScrollPos(v + caret.top);
  } else if (caret.bottom > w->ClientHeight()) {
    c->put_VerticalScrollPos(v + caret.bottom - w->ClientHeight());
  }
}

std::shared_ptr<IAnnotationDropTarget> CTextAnnotation::GetDropTarget() {
  return acceptDrops_ && services_ ? dropTarget_ : nullptr;
}

// ---- the text services' host

gdi::Rect CTextAnnotation::TxClientRect() const {
  CDocuvantCtrl* c = Owner();
  return c ? c->ImageToClient(Place()) : Place();
}

// Points to client pixels: 300 DPI at 50 percent gives 300 / 72 * 0.5, about 2.08 pixels per
// point.
double CTextAnnotation::TxPixelsPerPoint() const { return Dpi() / 72.0 * scale_ / 100.0; }

void CTextAnnotation::TxTextChanged() {
  // Updated before the program is told, so a redraw caused by its handler already chooses between
  // text and placeholder correctly.
  empty_ = services_ == nullptr || services_->Length() == 0;
  if (CDocuvantCtrl* c = Owner()) c->MarkAnnotationsChanged();
  Fire("Changed", std::string());
}

void CTextAnnotation::TxSelectionChanged(int start, int end) {
  Fire("SelChange", std::vector<int32_t>{start, end});
}

// Fits the box to the size the services ask for, in client pixels. AutoSize sets width and height,
// Bottomless alone sets the height, and with neither the request is ignored.
void CTextAnnotation::TxRequestSize(gdi::Size size) {
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  const bool automatic = autoSize != kVariantFalse;
  if (!services_ || (!automatic && !bottomless_)) return;
  std::string text;
  get_Text(text);
  // An automatic box counts as grown when both sides did, a bottomless one when either did. This
  // matters just for an unchanged text, as a new text is fitted anyway.
  const bool grew = automatic ? size.width > lastWidth_ && size.height > lastHeight_
                              : size.width > lastWidth_ || size.height > lastHeight_;
  if (!grew && lastFitted_ == text && !fontChanging_) return;
  lastWidth_ = size.width;
  lastHeight_ = size.height;
  lastFitted_ = text;
  // Back to image pixels, rounded up so that the text is not cut: 33 client pixels at 40 percent
  // are 82.5, hence 83.
  const double perPixel = scale_ > 0 ? 100.0 / scale_ : 1.0;
  const auto w = static_cast<int32_t>(std::ceil(size.width * perPixel));
  const auto h = static_cast<int32_t>(std::ceil(size.height * perPixel));
  const gdi::Rect p = Place();
  // A fixed width stays: a bottomless box grows downwards alone.
  const int32_t right = automatic ? p.left + std::max(w, preferredWidth_) : p.right;
  // The base Move is called on purpose: this class's own Move asks the services for their size
  // again and would lead back here.
  CAnnotationCommon::Move(p.left, p.top, right, p.top + std::max(h, preferredHeight_));
}

// ---- the record: property bits, then the text

HRESULT CTextAnnotation::SaveOwn(Vistrel::CMemoryStream& s) {
  // ReadOwn reads in this same order; changing one without the other would break stored records.
  s.WriteU32(bits_);
  s.WriteArchiveString(ToNoBreak(services_ ? services_->Text() : std::string()));
  return S_OK;
}

bool CTextAnnotation::ReadOwn(Vistrel::CMemoryStream& s) {
  // Both values go into pending members, so a record that ends early leaves the current bits and
  // text as they were.
  return s.ReadU32(pendingBits_) && s.ReadArchiveString(pendingText_);
}

void CTextAnnotation::ApplyOwn() {
  if (pendingBits_ != bits_) {
    bits_ = pendingBits_;
    if (services_) {
      // The modes are set before the text, so that the text arrives under the record's own
      // multi-line and wrap settings.
      services_->SetReadOnly((bits_ & kTextReadOnly) != 0);
      services_->SetWordWrap((bits_ & kTextWordWrap) != 0);
      services_->SetMultiLine((bits_ & kTextMultiLine) != 0);
    }
  }
  if (services_) services_->SetText(FromNoBreak(pendingText_));
  int16_t autoSize = 0;
  get_AutoSize(autoSize);
  if (autoSize != kVariantFalse && services_) services_->RequestSize();
}

}  // namespace Docuvant
