// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_CONVERSIONSTATUS_H
#define CONTROLS_CONVERSION_CONVERSIONSTATUS_H

// The conversion control's results, in one table.  The control reports
// every failure as one of these codes, never as an exception: 0 and 101 to
// 106 for printing a document into a TIFF file, negative codes for text
// conversion.

#include <cstdint>
#include <string>

namespace transmuto {

enum TiffStatus : int32_t {
  kTiffOk = 0,
  kNoVirtualPrinter = 101,
  kReceiverBusy = 102,
  kPrintFailed = 103,
  kPrintTimedOut = 104,
  kPrintAborted = 105,
  kPagesNotWritten = 106,  // pages arrived but could not all be written to the file
};

enum TextStatus : int32_t {
  kFormatNotRecognised = -1,
  kInputConverterMissing = -2,
  kInputConverterNoInfo = -3,
  kInputConverterNoImport = -4,
  kOutputConverterMissing = -5,
  kOutputConverterNoInfo = -6,
  kConversionFailed = -7,  // the converter ran but gave no target
  kConversionCancelled = -8,  // the user gave up on it
};

// The text of a status ("" for success and for codes it does not know).
std::string StatusText(int32_t status);

// Results of the print route; any but kRouteStarted makes kPrintFailed.
enum PrintRouteResult : int32_t {
  kRouteStarted = 0,
  kRouteNoFileType = 2,
  kRouteNoPrintCommand = 3,
  kRouteNoClient = 4,
  kRouteCannotStart = 5,
  kRouteSubmitFailed = 6,
};

// Setting a read-only property.
inline constexpr int32_t kReadOnlyProperty = 383;

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_CONVERSIONSTATUS_H
