// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKUSBLINK_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKUSBLINK_H

// The DECtalk on USB through its driver library (dectalkabi.h), as a
// device link shared by every USB DECtalk engine of the process.  Opening
// it checks the synthesizer, starts a reader thread and runs the
// handshake: 0x01 0x02 0x3F answered by six bytes within a second, the
// last two giving a version of at least 2.3.  The reader collects bytes up
// to each "]" and passes on "[:index N]" replies.
//
// The last engine to let go stops the reader and waits for it, a bounded
// time, before the library is closed and unloaded; a reader that does not
// end (stuck inside the library) is reported and the library is then left
// loaded, since unloading it under a running thread would crash.

#include <memory>
#include <string>

#include "controls/speech/engines/hardware/devicelink.h"

namespace vocalon {

class SpeechLibraries;

class CDectalkUsbLink final : public CDeviceLink {
 public:
  // The link, binding the driver library (from where libraries say) when
  // no engine holds it.  zt::Error kErrLibraryMissing,
  // kErrLibraryIncomplete, kErrDeviceNoAnswer.
  static std::shared_ptr<CDectalkUsbLink> Acquire(const SpeechLibraries& libraries);
  ~CDectalkUsbLink() override;

  // Writes the bytes with the library at once; false when it refuses them.
  bool Send(std::string bytes) override;
  // The library's immediate stop.
  void Abort() override;
  bool IsLost() const override { return false; }

  static constexpr int kHandshakeMs = 1000;
  static constexpr int kReaderStopMs = 2000;

 private:
  explicit CDectalkUsbLink(const SpeechLibraries& libraries);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The handshake reply the link accepts (six bytes, the version in the last
// two compared signed: above 2, or 2 with at least 3 before it).
bool AcceptUsbHandshake(const std::string& sixBytes);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKUSBLINK_H
