// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICEERRORS_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICEERRORS_H

// The errors of the hardware and library speech engines: one table of
// codes and texts.  A text has one "%s", filled with the port or library.
// Raised from an engine's constructor they leave the voice inactive with
// the text as its activation error; during speech they end the speech
// with a stopped event and are reported through zt::Report on the
// engine's thread.

#include <cstdint>
#include <string>

namespace vocalon {

enum DeviceError : int32_t {
  kErrDeviceNoAnswer = 130,     // the probe got no reply, or a wrong one
  kErrDeviceStalled = 131,      // it stopped taking bytes or answering
  kErrDeviceLost = 132,         // unplugged, or the line failed
  kErrLibraryMissing = 133,     // the synthesizer's library is not installed
  kErrLibraryIncomplete = 134,  // it lacks an entry point the engine needs
  kErrLibraryRefused = 135,     // it would not start the synthesizer
};

// The text of a code with its "%s" filled ("" for an unknown code).
std::string DeviceErrorText(int32_t code, const std::string& subject);
[[noreturn]] void RaiseDeviceError(int32_t code, const std::string& subject);
// Reports the error under procName through zt::Report, without throwing.
void ReportDeviceError(const char* procName, int32_t code, const std::string& subject);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICEERRORS_H
