// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/annotation.h"

#include <cctype>
#include <charconv>

#include "controls/pageimage/annotations/annotationrecord.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "platform/core/text.h"

namespace Docuvant {

// Keeps the state annotations share (place, colours, font, strings) and moves it between callers,
// the owning control and a stored record. Calls that touch the control go through Owner(), which
// gives null once the control is gone. Save writes the base record, then the kind's fields; Load
// reads both in that order before it changes any shared value, then applies them through the
// setters. The free functions compare names without case and convert loosely typed property
// values.
bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both strings must end together, so "Tex" does not match "Text".
  return i == a.size() && b[i] == '\0';
}

// True gives -1, as automation's VARIANT_TRUE does. The text " +12 " is trimmed and loses its
// plus, which from_chars does not accept, giving 12. "12a" leaves a character unread and an
// oversized number sets ec, so both end as nullopt.
std::optional<int32_t> ValueToInt(const AnnotationValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? -1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string_view t = zt::text::TrimAny(*s, " ");
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return n;
    if (SameName(std::string(t), "true")) return -1;
    if (SameName(std::string(t), "false")) return 0;
  }
  return std::nullopt;
}

std::optional<bool> ValueToBool(const AnnotationValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  // Text goes through the integer rules too: "true" becomes -1 and so true, "0" becomes false.
  if (auto n = ValueToInt(v)) return *n != 0;
  return std::nullopt;
}

CAnnotationCommon::CAnnotationCommon(CDocuvantCtrl& owner)
    : owner_(&owner), ownerAlive_(owner.LifeToken()) {}

// The font is shared and may outlive this annotation, while its watcher holds a bare this pointer,
// so the watch has to end here.
CAnnotationCommon::~CAnnotationCommon() {
  if (font_ && fontCookie_ != 0) font_->Unadvise(fontCookie_);
}

CDocuvantCtrl* CAnnotationCommon::Owner() const {
  // The token must still exist and still hold true; either test failing hides the stored pointer.
  const auto alive = ownerAlive_.lock();
  return alive && *alive ? owner_ : nullptr;
}

void CAnnotationCommon::Invalidate() const {
  if (CDocuvantCtrl* c = Owner()) c->InvalidateImageRect(place_);
}

HRESULT CAnnotationCommon::put_AutoSize(bool autoSize) {
  autoSize_ = autoSize;
  return S_OK;
}
HRESULT CAnnotationCommon::get_AutoSize(int16_t& v) const {
  v = autoSize_ ? kVariantTrue : kVariantFalse;
  return S_OK;
}
HRESULT CAnnotationCommon::put_BackColor(uint32_t colour) {
  // Keeps the low 24 bits: 0xFF336699 is stored as 0x336699.
  backColor_ = colour & 0xFFFFFF;
  return S_OK;
}
HRESULT CAnnotationCommon::get_BackColor(uint32_t& colour) const {
  colour = backColor_;
  return S_OK;
}
HRESULT CAnnotationCommon::put_ForeColor(uint32_t colour) {
  foreColor_ = colour & 0xFFFFFF;
  return S_OK;
}
HRESULT CAnnotationCommon::get_ForeColor(uint32_t& colour) const {
  colour = foreColor_;
  return S_OK;
}

HRESULT CAnnotationCommon::putref_Font(const FontPtr& font) {
  // The cookie belongs to the old font, so it is given back before font_ is replaced. Zero means
  // no watch, which is also the state after a null font is set.
  if (font_ && fontCookie_ != 0) font_->Unadvise(fontCookie_);
  fontCookie_ = 0;
  font_ = font;
  // The watcher lives no longer than this annotation: it is unadvised in
  // the destructor and whenever the font changes.
  if (font_) fontCookie_ = font_->Advise([this] { OnFontChanged(); });
  // Advise only registers the watcher, so the switch to another font is announced here, also when
  // the new font is null.
  OnFontChanged();
  return S_OK;
}
HRESULT CAnnotationCommon::get_Font(FontPtr& font) const {
  font = font_;
  return S_OK;
}

HRESULT CAnnotationCommon::put_TabStop(bool tabStop) {
  tabStop_ = tabStop;
  return S_OK;
}
HRESULT CAnnotationCommon::get_TabStop(int16_t& v) const {
  v = tabStop_ ? kVariantTrue : kVariantFalse;
  return S_OK;
}
HRESULT CAnnotationCommon::put_Text(const std::string& text) {
  text_ = text;
  return S_OK;
}
HRESULT CAnnotationCommon::get_Text(std::string& text) const {
  text = text_;
  return S_OK;
}

HRESULT CAnnotationCommon::Move(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CDocuvantCtrl* c = Owner();
  // Runs before place_ is overwritten, so during this call Place() still returns the old rectangle
  // while the arguments carry the new one.
  if (c) c->MoveAnnotation(*this, left, top, right, bottom);
  place_ = {left, top, right, bottom};
  if (c) c->MarkAnnotationsChanged();
  return S_OK;
}

HRESULT CAnnotationCommon::Show(int32_t show) {
  if (CDocuvantCtrl* c = Owner()) c->ShowAnnotation(*this, show);
  return S_OK;
}

HRESULT CAnnotationCommon::GetImagePosition(int32_t& left, int32_t& top, int32_t& right,
                                            int32_t& bottom) const {
  left = place_.left, top = place_.top, right = place_.right, bottom = place_.bottom;
  return S_OK;
}

HRESULT CAnnotationCommon::get_Type(std::string& type) const {
  type = GetTypeName();
  return S_OK;
}
HRESULT CAnnotationCommon::get_Description(std::string& text) const {
  text = description_;
  return S_OK;
}
HRESULT CAnnotationCommon::put_Description(const std::string& text) {
  description_ = text;
  return S_OK;
}

HRESULT CAnnotationCommon::Save(Vistrel::CMemoryStream& stream, bool) {
  AnnotationRecord r;
  r.place = place_;
  r.backColor = backColor_;
  r.foreColor = foreColor_;
  r.autoSize = autoSize_;
  r.tabStop = tabStop_;
  r.text = text_;
  r.description = description_;
  r.font = font_;
  r.Write(stream);
  return SaveOwn(stream);
}

HRESULT CAnnotationCommon::Load(Vistrel::CMemoryStream& stream) {
  const std::size_t start = stream.Position();
  std::optional<AnnotationRecord> r = AnnotationRecord::Read(stream);
  if (!r) return E_FAIL;
  // ReadOwn must only park its values, since it can still fail here. The seek then also takes back
  // the base block that was already read.
  if (!ReadOwn(stream)) {
    stream.Seek(start);
    return E_FAIL;
  }
  // Reached only when both parts were read. Going through Move tells a living control about the
  // new place and marks its annotations changed.
  Move(r->place.left, r->place.top, r->place.right, r->place.bottom);
  // The stored colours are the annotation's: a reloaded highlight keeps
  // its colour.
  put_BackColor(r->backColor);
  put_ForeColor(r->foreColor);
  put_AutoSize(r->autoSize);
  put_TabStop(r->tabStop);
  put_Text(r->text);
  put_Font(r->font);
  put_Description(r->description);
  // Comes last, so the kind applies its own fields on top of base values already in place.
  ApplyOwn();
  return S_OK;
}

}  // namespace Docuvant
