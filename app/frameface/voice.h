// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_VOICE_H
#define APP_FRAMEFACE_VOICE_H

// The program's voices as the parts below them speak with them: a text
// handed to the voice for a speaker, the active voice's facts and forms,
// its language and volume.  The voices implement it and are handed to
// every part that speaks on its own (the look-up's dialogs, spelling,
// word prediction, the vocabulary lists).  UI thread only.

#include <cstdint>
#include <string>

#include "app/frameface/speaker.h"

namespace app {

class Voice {
 public:
  virtual ~Voice() = default;
  // The text as it stands (it may carry speech tags; callers escape what
  // users typed or documents hold), tagged with who asked, so its marks
  // and its end go back to them; true when it reached a voice.
  virtual bool Speak(const std::string& text, Speaker who) = 0;
  // Document or dictionary text, through the pronunciation lists, in the
  // active voice.
  virtual void SpeakText(const std::string& text, Speaker who) = 0;
  // One typed character in its proofreading form, without pronunciation
  // lists; what was typed never becomes a speech tag.
  virtual void SpeakCharacter(const std::string& character) = 0;
  // Silences every voice.
  virtual void ShutUpAll() = 0;
  // A language with the top bit set stands for the reading language.
  virtual bool SwitchSpeakerLanguage(int32_t language) = 0;
  // Percent 0-100 of the speech output.
  virtual void SetVolume(int32_t percent) = 0;
  virtual int32_t GetActiveVoiceLanguage() = 0;
  virtual std::string GetActiveVoiceProductName() = 0;
  virtual bool IsDECtalkVoice() = 0;
  virtual bool IsViaVoiceVoice() = 0;
  virtual bool VoiceSupportsPhoTag() = 0;
  // The active voice's spelled form; the text itself without a voice.
  virtual std::string GetSpelledText(const std::string& text) = 0;
  // The text rewritten by the active document's pronunciation list
  // (unless skipped) and the voice's; listMode picks the form the lists
  // write.
  virtual std::string ChangePronunciation(const std::string& text, bool listMode,
                                          bool skipDocumentList) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_VOICE_H
