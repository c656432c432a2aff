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

}  // namespace app

#endif  // APP_DOCUMENTS_MODEL_CONVERSION_H
