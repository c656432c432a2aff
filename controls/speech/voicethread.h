// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_VOICETHREAD_H
#define CONTROLS_SPEECH_VOICETHREAD_H

// The two threads the engines of voices run on: one for voices that need a
// device or driver library, one for all others.  Made on first need, kept
// until a speech control is destroyed (StopVoiceThreads); the next voice
// made after that starts new ones.  Voices hold their thread, so a thread
// that was stopped refuses their calls instead of vanishing under them.

#include <memory>

#include "controls/common/callablethread.h"

namespace vocalon {

class CVoiceThread : public ctlcommon::CCallableThread {
 public:
  explicit CVoiceThread(zt::EventLoop* owner);
  ~CVoiceThread() override;
};

// The thread for a voice whose record names a driver (driver) or not;
// started when there is none, waiting until it is ready.  Null when it
// could not start.  Control's thread.
std::shared_ptr<CVoiceThread> GetVoiceThread(bool driver);
// Stops the software voice thread, then the driver voice thread, letting
// the calls queued on them run first.
void StopVoiceThreads();

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_VOICETHREAD_H
