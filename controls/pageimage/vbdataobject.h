// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_VBDATAOBJECT_H
#define CONTROLS_PAGEIMAGE_VBDATAOBJECT_H

// What a drag over the page brings, as the control's drag events and the
// annotations see it: plain text only.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/pageimage/hresult.h"
#include "platform/forms/hostedcontrol.h"

namespace Docuvant {

inline constexpr int16_t kFormatText = 1;

class CVBDataObject {
 public:
  explicit CVBDataObject(std::shared_ptr<const zt::forms::DragData> data)
      : data_(std::move(data)) {}
  // Format 1 (text) only; E_POINTER without dragged data.
  HRESULT GetData(int16_t format, std::string& text) const;
  HRESULT GetFormat(int16_t format, bool& exists) const;
  HRESULT Clear();
  HRESULT SetData();
  HRESULT Files();
  const std::shared_ptr<const zt::forms::DragData>& Inner() const { return data_; }

 private:
  std::shared_ptr<const zt::forms::DragData> data_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_VBDATAOBJECT_H
