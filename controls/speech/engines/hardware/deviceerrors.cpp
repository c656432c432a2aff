// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/deviceerrors.h"

#include "platform/core/errors.h"

namespace vocalon {
namespace {

// Turns an error code and the name of a port or library into one message, then raises or reports
// it. DeviceErrorText fills the table's text, RaiseDeviceError throws it, and ReportDeviceError
// runs that same throw inside zt::Guard, so both routes carry the same wording.
struct Entry {
  int32_t code;
  const char* text;
};

constexpr Entry kTexts[] = {
    {kErrDeviceNoAnswer, "The speech synthesizer on %s does not answer."},
    {kErrDeviceStalled, "The speech synthesizer on %s stopped answering; speech was ended."},
    {kErrDeviceLost, "The speech synthesizer on %s was disconnected; speech was ended."},
    {kErrLibraryMissing, "The speech synthesizer library %s is not installed."},
    {kErrLibraryIncomplete, "The speech synthesizer library %s is incomplete."},
    {kErrLibraryRefused, "The speech synthesizer of %s could not be started."},
};

}  // namespace

std::string DeviceErrorText(int32_t code, const std::string& subject) {
  for (const Entry& e : kTexts) {
    if (e.code != code) continue;
    std::string text = e.text;
    const std::size_t at = text.find("%s");
    // COM3 with kErrDeviceNoAnswer gives "The speech synthesizer on COM3 does not answer."; the
    // search runs once, so a "%s" inside subject stays as it is.
    if (at != std::string::npos) text.replace(at, 2, subject);
    return text;
  }
  return {};
}

void RaiseDeviceError(int32_t code, const std::string& subject) {
  throw zt::Error(code, DeviceErrorText(code, subject));
}

void ReportDeviceError(const char* procName, int32_t code, const std::string& subject) {
  zt::Guard(procName, [&] { RaiseDeviceError(code, subject); });
}

}  // namespace vocalon
