// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKDLL_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKDLL_H

// The software DECtalk library bound at run time: its 21 entry points by
// name (dectalkabi.h), loaded when the object is made, resolved on first
// use.  A missing library or entry point is no error here: the caller
// finds a null function and decides.

#include "controls/common/dynamicdll.h"
#include "controls/speech/engines/hardware/dectalkabi.h"

namespace vocalon {

class SpeechLibraries;

class CDECTalkDLL : public ctlcommon::CDynamicDLL {
 public:
  // Software DECtalk's library, from where libraries say.
  explicit CDECTalkDLL(const SpeechLibraries& libraries);

  template <class Fn>
  Fn Get(int which) {
    return functions_[which].As<Fn>();
  }

  enum Entry {
    kStartupEx,
    kShutdown,
    kVersion,
    kGetCaps,
    kGetStatus,
    kSpeak,
    kPause,
    kResume,
    kReset,
    kGetRate,
    kSetRate,
    kGetSpeaker,
    kSetSpeaker,
    kGetSpeakerParams,
    kSync,
    kVersionEx,
    kOpenWaveOutFile,
    kCloseWaveOutFile,
    kOpenInMemory,
    kCloseInMemory,
    kAddBuffer,
    kEntryCount,
  };

 private:
  ctlcommon::CDllFunction functions_[kEntryCount];
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKDLL_H
