// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_TEXTCONVERSION_H
#define CONTROLS_CONVERSION_TEXTCONVERSION_H

// The conversion control's text side as the program's import and export
// ask it: the formats it reads and writes, the RTF identifiers and the
// conversion of one file.  The control (transmutoctrl.h) implements it; a
// test hands its own lists and conversion.  UI thread only.

#include <cstdint>
#include <string>

#include "controls/conversion/conversion.h"

namespace transmuto {

class TextConversion {
 public:
  virtual ~TextConversion() = default;
  // The formats read (input) and written (output), sorted by description;
  // forceInit lists the converters afresh.  A view valid while the
  // conversion lives.
  virtual CFormatCollection TextInputFormats(bool forceInit) = 0;
  virtual CFormatCollection TextOutputFormats(bool forceInit) = 0;
  virtual int32_t RTFInputIdentifier() const = 0;
  virtual int32_t RTFOutputIdentifier() const = 0;
  // A status code (conversionstatus.h): > 0 written, else why not.
  virtual int32_t ConvertFileEx(const std::string& fromFileName, const std::string& toFileName,
                                int32_t fromConvertId, int32_t toConvertId, int32_t flags) = 0;
  // Why the last conversion failed, in words for the user ("" after a
  // success).
  virtual const std::string& FailureReason() const = 0;
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_TEXTCONVERSION_H
