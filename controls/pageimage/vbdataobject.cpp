// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/vbdataobject.h"

#include "controls/pageimage/controlerrors.h"

namespace Docuvant {

// Answers for the text of a held drag, testing the format before the pointer, so an unsupported
// format gives DV_E_FORMATETC even when nothing is held. GetData empties the caller's string
// first, so a failure never leaves old text in it.
HRESULT CVBDataObject::GetData(int16_t format, std::string& text) const {
  text.clear();
  if (format != kFormatText) return DV_E_FORMATETC;
  if (!data_) return E_POINTER;
  if (!data_->hasText) return DV_E_FORMATETC;
  text = data_->text;
  return S_OK;
}

// Missing text is no failure here: exists becomes false with S_OK. On a failure exists keeps its
// old value.
HRESULT CVBDataObject::GetFormat(int16_t format, bool& exists) const {
  if (format != kFormatText) return DV_E_FORMATETC;
  if (!data_) return E_POINTER;
  exists = data_->hasText;
  return S_OK;
}

HRESULT CVBDataObject::Clear() { return E_NOTIMPL; }
HRESULT CVBDataObject::SetData() { return E_NOTIMPL; }
HRESULT CVBDataObject::Files() { return E_NOTIMPL; }

}  // namespace Docuvant
