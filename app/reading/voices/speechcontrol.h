// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_SPEECHCONTROL_H
#define APP_READING_VOICES_SPEECHCONTROL_H

// The program's one speech control, the main frame's.  Reading aloud
// speaks through the active voice's refereed voice (voices.h); every text
// carries its speaker (app/frameface/speaker.h), and the frame's
// speech-event routing (app/frame/speechroute.h) installs its sink on
// this control and gives each event to the speaker of its text.
//
//   vocalonModule::SpeechControl& speech = programVoices.Speech();
//   speech.Control().SetEventSink(&frameRouting);   // UI thread; made now
//   ...
//   voices.ReleaseVoices();                         // program end
//   voices.ReleaseSpeechControl();                  // (voices.h)
//
// The engines must be registered before the first Control() (the program
// does it at start, tests register the scripted engine): the control builds
// its voice list once, from what is registered then.

#include <cstdint>
#include <memory>
#include <string>

namespace vocalon {
class CVocalonCtrl;
class CRefereedVoice;
}  // namespace vocalon

namespace vocalonModule {

// Holds the control, made at its first use rather than with this object:
// the engines and the UI thread are ready only then, and a release drops
// it so that the next use lists the voices again.  The program makes one
// (ProgramVoices) and hands it to those who ask about the voices.
class SpeechControl {
 public:
  SpeechControl();
  ~SpeechControl();
  SpeechControl(const SpeechControl&) = delete;
  SpeechControl& operator=(const SpeechControl&) = delete;

  // The control, made now if it is not yet.  UI thread only: asked on
  // another thread it raises zt::Error 5.
  vocalon::CVocalonCtrl& Control();
  bool Made() const { return control_ != nullptr; }
  // Drops the control; the next Control() makes a new one.
  void Drop();

  // Questions about the control's voices, addressed by their 1-based
  // index; 0 or "" when the control cannot answer.
  int16_t GetVoiceCount();
  std::string VocalonSpeakerName(int16_t index);
  int32_t VocalonSpeakerLanguage(int16_t index);

 private:
  std::unique_ptr<vocalon::CVocalonCtrl> control_;
};

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_SPEECHCONTROL_H
