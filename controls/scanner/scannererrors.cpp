// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/scannererrors.h"

#include "platform/core/errors.h"

namespace capturon {
namespace {

// Turns scanner error codes into fixed texts by a linear search of a constant table, and raises a
// code together with its text. Messages for the user take a separate route: the caller's handler
// if one is set, otherwise the program's reporter.
struct Entry {
  int32_t code;
  const char* text;
};

constexpr Entry kErrors[] = {
    {kErrInvalidSource, "Invalid source index."},
    {kErrNotInitialized, "TWAIN is not initialized yet."},
    {kErrPixelType, "Pixel type must be between 0 and 2."},
    {kErrRotation, "Rotation must be by 0, 90, 180, or 270 degrees."},
    {kErrScanInProgress, "Scan currently in progress."},
    {kErrFeederNotReady, "The document feeder is not ready."},
    {kErrNeedsAccuPage, ""},
    {kErrSetNotSupported, "Set not supported"},
    {kErrGetNotSupported, "Get not supported"},
};

}  // namespace

const char* ScannerErrorText(int32_t code) {
  for (const Entry& e : kErrors)
    if (e.code == code) return e.text;
  // A code without an entry still yields a valid C string, never null.
  return "";
}

void RaiseScannerError(int32_t code) { zt::Raise(code, ScannerErrorText(code)); }

void ShowMessage(const MessageHandler& handler, const std::string& text,
                 const std::string& caption) {
  if (handler) {
    handler(text, caption);
    return;
  }
  // Caption "Scan" and text "Failed" are reported as "Scan: Failed".
  zt::Report(false, caption.empty() ? text : caption + ": " + text);
}

}  // namespace capturon
