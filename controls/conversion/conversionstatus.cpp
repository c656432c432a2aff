// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/conversionstatus.h"

namespace transmuto {
namespace {

// Turns a status code into its English sentence by searching one table from the top. Printing and
// text conversion codes can share the table because their ranges do not meet: 101 to 106 against
// -1 to -8.
struct Entry {
  int32_t code;
  const char* text;
};

// Success has no entry, so 0 falls through to the empty string just like an unknown code. A new
// status needs a row here, or its text stays empty.
constexpr Entry kTexts[] = {
    {kNoVirtualPrinter, "There is no virtual printer installed."},
    {kReceiverBusy, "Another application is using the virtual printer."},
    {kPrintFailed, "The attempt to print to the virtual printer failed."},
    {kPrintTimedOut, "Print job timed out."},
    {kPrintAborted, "Printout was aborted."},
    {kPagesNotWritten, "Some printed pages could not be written to the file."},
    {kFormatNotRecognised, "The format of the file was not recognised."},
    {kInputConverterMissing, "There is no converter for the format of the file."},
    {kInputConverterNoInfo, "The converter for the format of the file cannot describe it."},
    {kInputConverterNoImport, "The converter for the format of the file cannot read it."},
    {kOutputConverterMissing, "There is no converter for the format asked for."},
    {kOutputConverterNoInfo, "The converter for the format asked for cannot describe it."},
    {kConversionFailed, "The file could not be converted."},
    {kConversionCancelled, "The conversion was cancelled."},
};

}  // namespace

std::string StatusText(int32_t status) {
  for (const Entry& e : kTexts)
    if (e.code == status) return e.text;
  // Reached for PrintRouteResult values too, such as 2, which have no row.
  return std::string();
}

}  // namespace transmuto
