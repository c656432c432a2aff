// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_TRIPLETALKDLL_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_TRIPLETALKDLL_H

// The TripleTalk byte libraries, USB and PCI: five entry points each.
//
//   int  <p>_WriteByte(unsigned char)           queues a byte for the unit
//   int  <p>_WriteByteImmediate(unsigned char)  sends it ahead of the queue
//   int  <p>_ReadyCheck(void)
//   unsigned char <p>_ReadByte(void)            next byte, 0xFF for none;
//                                                never blocks
//   int  USBTT_CheckWdmStatus(void) / PCITT_CheckVxdStatus(void)
//                                                non-zero: the unit is there
//
// <p> is USBTT or PCITT.  A library that does not load leaves the object
// with no library; an entry point that is missing is null.

#include <string>

#include "controls/common/dynamicdll.h"

namespace vocalon {

class SpeechLibraries;

class CTripleTalkDLL : public ctlcommon::CDynamicDLL {
 public:
  enum class Kind { kUsb, kPci };
  using WriteByteFn = int (*)(unsigned char);
  using ReadyCheckFn = int (*)();
  using ReadByteFn = unsigned char (*)();
  using CheckStatusFn = int (*)();

  // The kind's library, from where libraries say.
  CTripleTalkDLL(Kind kind, const SpeechLibraries& libraries);

  Kind GetKind() const { return kind_; }
  // The file that was loaded, or the name asked for when none was.
  std::string LoadedPath();

  WriteByteFn WriteByte();
  WriteByteFn WriteByteImmediate();
  ReadyCheckFn ReadyCheck();
  ReadByteFn ReadByte();
  CheckStatusFn CheckStatus();

 private:
  Kind kind_;
  ctlcommon::CDllFunction writeByte_;
  ctlcommon::CDllFunction writeByteImmediate_;
  ctlcommon::CDllFunction readyCheck_;
  ctlcommon::CDllFunction readByte_;
  ctlcommon::CDllFunction checkStatus_;
};

// The file a loaded library came from (its path on disk, links resolved),
// found through any of its symbols; empty when it cannot be told.
std::string LoadedLibraryFile(void* symbol);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_TRIPLETALKDLL_H
