// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICES_H
#define APP_READING_VOICES_VOICES_H

// The voices of the main frame's speech control: activating and swapping
// them, the two primitives every speech of the program goes through (speak
// a text, stop all speech), speed and volume, and questions about the
// active voice.  A voice is addressed by its 1-based index in the control's
// Voices collection; -1 is no voice, 0 what the voice search gives when no
// voice fits.
//
// Two voices stay activated: the active one and the previous one, so that
// the message voice and the reading voice swap without a new activation.
// The volume is the volume of the speech output: it is kept here and given
// to every voice that becomes active, never to the system mixer.
//
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/frameface/speaker.h"
#include "app/reading/voices/speechcontrol.h"

namespace vocalon {
class CVoice;
}

namespace vocalonModule {

struct ActiveVoiceState {
  std::shared_ptr<vocalon::CVoice> ActiveVoice;
  int16_t ActiveVoiceIndex = -1;
  std::shared_ptr<vocalon::CVoice> PreviousVoice;
  int16_t PreviousVoiceIndex = -1;
  std::shared_ptr<vocalon::CRefereedVoice> ActiveRefereedVoice;
  int16_t MinSpeed = 0, MaxSpeed = 0;
  bool VoiceCanEncodeMP3 = false;
  int16_t LastInvalidSpeakerLanguage = 0;
  // The speech output's volume (0-65535) last set; -1 until set.
  int32_t OutputVolume = -1;
};
// The program's state; tests reset it with ResetVoiceState.
ActiveVoiceState& VoiceState();
// Drops both voices and every field back to its start value.
void ResetVoiceState();

// Activation.
void ResetVoiceIndexes();
bool ActivateVoice(int16_t voiceIndex, bool showErrors, int32_t language);
bool ActivateVoiceWithSpeed(int16_t voiceIndex, int32_t language, int32_t speed);
bool ActivateVoiceForLanguage(int16_t voiceIndex, int32_t language);
// Program end: waits (letting events run) while the voices speak, at most
// kReleaseWaitMs of the UI loop's clock for each, then drops them.
inline constexpr int64_t kReleaseWaitMs = 3000;
void ReleaseVoices();

// The primitives.  Speak hands the text to the refereed voice as it stands
// (it may carry speech tags; callers escape what users typed or documents
// hold), tagged with who asked, so its events go back to them.  ShutUpAll
// is declared with the speech seam (app/core/speechhook.h).  True when the
// text reached a voice.
bool Speak(const std::string& text, app::Speaker who = app::Speaker::Reading);

// Speed and volume.
void SetVoiceSpeed(int32_t speed, bool log);
void ChangeSpeedInternational(int32_t speed);
// "Down", "Up" or "Text" (nothing).
void ChangeToolbarSpeed(const std::string& direction);
void SetSpeedOnToolbar(int32_t wordsPerMinute);
void SetAppBarSpeedRange();
void EnableSpeedControls();
// Percent 0-100 of the speech output.
void SetVolume(int32_t percent);
// percent x 655.35, rounded half to even.
int32_t VolumeFromPercent(int32_t percent);

// Questions.
int16_t GetVoiceCount();
std::string VocalonSpeakerName(int16_t index);
int32_t VocalonSpeakerLanguage(int16_t index);
int32_t GetActiveVoiceLanguage();
std::string GetActiveVoiceProductName();
std::string GetActiveVoiceManufacturer();
std::string GetActiveVoiceEngineName();
std::string GetActiveVoiceDescription();
bool IsFlexTalkVoice();
bool IsScansoftOrLHVoice();
bool IsDECtalkVoice();
bool IsScanSoftVoice();
bool IsViaVoiceVoice();
bool IsEloquenceVoice();
bool VoiceSupportsPhoTag();
bool GetVoiceCanEncodeMP3();
bool CheckVoiceCanEncodeMP3();
// A case-sensitive wildcard match ('*' any run, '?' one character).
bool LikePattern(const std::string& text, const std::string& pattern);

}  // namespace vocalonModule

namespace app {
// Reading runs with the volume at 0; not stored, false at start.
extern bool SilentReading;
// The voice of spoken messages: the voice chosen for English.
extern int16_t MessageVoiceIndex;
}  // namespace app

namespace varModule {
void ToggleSilentReading();
}  // namespace varModule

#endif  // APP_READING_VOICES_VOICES_H
