// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_TRIPLETALKLINK_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_TRIPLETALKLINK_H

// A TripleTalk unit (USB or PCI) through its byte library
// (tripletalkdll.h), as a device link: a reader thread polls the library
// for index bytes, a writer thread sends queued buffers byte by byte under
// the kind's writer lock.  A stop writes 0x18 at once, ahead of anything
// queued, then queues the end of section after the buffer being cut.
//
// One link per kind, shared by that kind's engines; the last engine to let
// go stops and joins both threads before the library is unloaded.

#include <memory>
#include <string>

#include "controls/speech/engines/hardware/devicelink.h"
#include "controls/speech/engines/hardware/tripletalkdll.h"

namespace vocalon {

class CTripleTalkLink final : public CDeviceLink {
 public:
  // The kind's link, binding its library (from where libraries say) when
  // no engine holds it.  zt::Error kErrLibraryMissing,
  // kErrLibraryIncomplete (no status entry point) or kErrDeviceNoAnswer
  // (the status says no unit).
  static std::shared_ptr<CTripleTalkLink> Acquire(CTripleTalkDLL::Kind kind,
                                                  const SpeechLibraries& libraries);
  ~CTripleTalkLink() override;

  bool Send(std::string bytes) override;
  void Abort() override;
  bool IsLost() const override { return false; }

 private:
  explicit CTripleTalkLink(std::unique_ptr<CTripleTalkDLL> library);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_TRIPLETALKLINK_H
