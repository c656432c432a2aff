// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SCANNERERRORS_H
#define CONTROLS_SCANNER_SCANNERERRORS_H

// The scanner control's error codes and texts, in one table, and its few
// messages to the user.  A failure reaches the host as zt::Error with the
// code and the text of the code.

#include <cstdint>
#include <functional>
#include <string>

namespace capturon {

enum ScannerError : int32_t {
  kErrInvalidSource = 1000,
  kErrNotInitialized = 1001,
  kErrPixelType = 1002,
  kErrRotation = 1003,
  kErrScanInProgress = 1004,
  kErrFeederNotReady = 1005,
  kErrNeedsAccuPage = 1007,
  // The framework's answers to members that make no sense in design mode.
  kErrSetNotSupported = 383,
  kErrGetNotSupported = 394,
};

// The text of a code ("" for 1007, which has none, and for unknown codes).
const char* ScannerErrorText(int32_t code);
[[noreturn]] void RaiseScannerError(int32_t code);

// Messages to the user (the one-instance warning, the about box), through
// the handler a host hands the control (a message box); without one they
// go to the reporter.  Called on the control's thread only: a scan thread
// never shows a message.
using MessageHandler = std::function<void(const std::string& text, const std::string& caption)>;
void ShowMessage(const MessageHandler& handler, const std::string& text,
                 const std::string& caption);

}  // namespace capturon

#endif  // CONTROLS_SCANNER_SCANNERERRORS_H
