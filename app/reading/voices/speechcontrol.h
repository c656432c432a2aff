// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_SPEECHCONTROL_H
#define APP_READING_VOICES_SPEECHCONTROL_H

// The program's one speech control, the main frame's, and the flags its
// events set.  Reading aloud speaks through the active voice's refereed
// voice (voices.h); the frame's speech-event routing installs its sink on
// this control (SetEventSink) and sets the two flags below.
//
//   auto& control = vocalonModule::Vocalon1();   // UI thread; made now
//   control.SetEventSink(&frameRouting);
//   ...
//   vocalonModule::ReleaseVoices();              // program end
//   vocalonModule::ReleaseSpeechControl();
//
// The engines must be registered before the first call (the program does
// it at start, tests register the scripted engine): the control builds its
// voice list once, from what is registered then.

#include <memory>

namespace vocalon {
class CVocalonCtrl;
class CRefereedVoice;
}  // namespace vocalon

namespace app {
// Set by the frame's speech-stopped handler; cleared by every speak that
// reached a voice.  The reading engine tests it.
extern bool SpeechStopped;
}  // namespace app

namespace vocalonModule {

// The main frame's speech control, made at the first call.  UI thread
// only: asked on another thread it raises zt::Error 5.
vocalon::CVocalonCtrl& Vocalon1();
bool HasSpeechControl();
// Drops the control (after ReleaseVoices); the next Vocalon1 makes a new
// one.  UI thread.
void ReleaseSpeechControl();

// The active voice's refereed voice at reading priority; null without an
// active voice.  Every speak and stop of the program goes through it.
std::shared_ptr<vocalon::CRefereedVoice> GetRefereedVoice();

// A tool or button name is being spoken: the frame's speech-stopped
// handler clears it and passes that event to nobody else.
extern bool SpeakingButtonName;

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_SPEECHCONTROL_H
