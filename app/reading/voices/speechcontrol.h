// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_SPEECHCONTROL_H
#define APP_READING_VOICES_SPEECHCONTROL_H

// The program's one speech control, the main frame's.  Reading aloud
// speaks through the active voice's refereed voice (voices.h); every text
// carries its speaker (app/frameface/speaker.h), and the frame's
// speech-event routing (app/frame/speechroute.h) installs its sink on
// this control and gives each event to the speaker of its text.
//
//   auto& control = vocalonModule::Vocalon1();   // UI thread; made now
//   control.SetEventSink(&frameRouting);
//   ...
//   voices.ReleaseVoices();                      // program end
//   voices.ReleaseSpeechControl();               // (voices.h)
//
// The engines must be registered before the first call (the program does
// it at start, tests register the scripted engine): the control builds its
// voice list once, from what is registered then.

#include <memory>

namespace vocalon {
class CVocalonCtrl;
class CRefereedVoice;
}  // namespace vocalon

namespace vocalonModule {

// The main frame's speech control, made at the first call.  UI thread
// only: asked on another thread it raises zt::Error 5.
vocalon::CVocalonCtrl& Vocalon1();
bool HasSpeechControl();

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_SPEECHCONTROL_H
