// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/vocalonreading.h"

#include <cmath>

#include "app/reading/engine/reading.h"
#include "controls/speech/refereedvoice.h"
#include "platform/core/errors.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"

namespace Reading {

// Speaks reading text through one voice of the speech control and passes that control's events to
// an attached engine. The constructor activates the voice and takes its refereed channel, which
// Speak, ShutUpAll and IsSpeaking depend on; without it they do nothing or answer false. SpeakText
// doubles backslashes on the way, so a\b goes out as a\\b, while Speak sends its text as it
// stands.
std::string DoubleBackslashes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    if (c == '\\') out.push_back('\\');
  }
  return out;
}

VocalonReadingSpeech::VocalonReadingSpeech(vocalon::CVocalonCtrl& control, int32_t voiceIndex) {
  auto voices = control.Voices();
  if (!voices) return;
  voice_ = voices->Item(voiceIndex);
  // A voice that will not activate is dropped, so SetVolume skips it too and HasVoice answers
  // false.
  if (!voice_ || !voice_->Activate()) {
    voice_.reset();
    return;
  }
  refereed_ = voice_->Referee(vocalon::VOCALONPR_Reading);
}

VocalonReadingSpeech::~VocalonReadingSpeech() = default;

void VocalonReadingSpeech::Speak(const std::string& text) {
  if (refereed_) refereed_->Speak(text);
}

void VocalonReadingSpeech::ShutUpAll() {
  if (refereed_) refereed_->ShutUpAll();
}

bool VocalonReadingSpeech::IsSpeaking() { return refereed_ && refereed_->IsSpeaking(); }

void VocalonReadingSpeech::SpeakText(const std::string& text) { Speak(DoubleBackslashes(text)); }

void VocalonReadingSpeech::SwitchSpeakerLanguage(int32_t) {}

std::string VocalonReadingSpeech::ChangePronunciation(const std::string& text) { return text; }

int32_t VocalonReadingSpeech::ReadingLanguage() { return 9; }

bool VocalonReadingSpeech::SilentReading() { return false; }

// 100 gives 65535 and 20 gives 13107; the percentage is not limited here.
void VocalonReadingSpeech::SetVolume(int32_t percent) {
  // percent x 655.35, to the nearest, a half to the even neighbour.
  if (voice_) voice_->SetVolume(static_cast<int32_t>(std::nearbyint(percent * 655.35)));
}

void VocalonReadingSpeech::BookMark(const std::shared_ptr<vocalon::CVoice>& voice, int32_t markNum) {
  (void)voice;
  // Marks are dropped until Attach has set an engine.
  if (engine_) zt::Guard("BookmarkEvent", [&] { engine_->BookmarkEvent(markNum); });
}

void VocalonReadingSpeech::SpeechStopped(const std::shared_ptr<vocalon::CVoice>& voice) {
  (void)voice;
  if (engine_) zt::Guard("SpeechStoppedEvent", [&] { engine_->SpeechStoppedEvent(); });
}

}  // namespace Reading
