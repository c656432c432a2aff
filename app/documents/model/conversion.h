// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_CONVERSION_H
#define APP_DOCUMENTS_MODEL_CONVERSION_H

// A foreign document converted to RTF by the conversion control.

#include <string>

#include "app/documents/model/docwindows.h"

namespace transmuto {
class CTransmutoCtrl;
}

namespace app {

// Converted into the temp folder of docs, the input format found by the
// converter: the .rtf written, or its .txt twin when only that was; ""
// and the converter's reason when nothing was written.
ConvertedDocument ConvertToRtfWith(Documents& docs, transmuto::CTransmutoCtrl& control,
                                   const std::string& path);

// The conversion the documents ask for, by control, which outlives it.
class ControlConversion final : public DocConversion {
 public:
  explicit ControlConversion(transmuto::CTransmutoCtrl& control) : control_(control) {}
  ConvertedDocument ConvertToRtf(Documents& docs, const std::string& path) override {
    return ConvertToRtfWith(docs, control_, path);
  }

 private:
  transmuto::CTransmutoCtrl& control_;
};

}  // namespace app

#endif  // APP_DOCUMENTS_MODEL_CONVERSION_H
