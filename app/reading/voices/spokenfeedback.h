// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_SPOKENFEEDBACK_H
#define APP_READING_VOICES_SPOKENFEEDBACK_H

// How the program talks to its users besides reading documents: message
// boxes, tool and button names, control texts, document and dictionary
// texts, spelled and proofread forms.  Each service decides whether to
// speak (settings, reading, closing, the Options dialog's speech test),
// which voice speaks (the English message voice, or the voice the caller
// switched to) and how the text is prepared; all of it is finally spoken
// through Voices::Speak (voices.h).
//
// A text that came from a user or a document never becomes a live speech
// tag: SpeakText and SpeakControlText double its backslashes, so only the
// reading engine's own marks are tags.  Button names are the program's own
// captions and go as they stand.
//
// SpeakMessage, SpeakControlText, SpeakButtonName and ShutUpAll are the
// app::SpeechPorts of app/core/speechhook.h (VoiceSpeechPorts), which the
// program hands to whoever speaks.  SpeakText, SilentZNDLBox,
// GetSpelledText and GetProofreadText are members of Voices (voices.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/speechhook.h"

namespace vocalonModule {

class Voices;

// Every backslash doubled.
std::string DoubleBackslashes(std::string_view text);

// The services as the core's speech ports, over the program's voices.
class VoiceSpeechPorts : public app::SpeechPorts {
 public:
  // voices outlives this object.
  explicit VoiceSpeechPorts(Voices& voices) : voices_(voices) {}

  void ShutUpAll() override;
  bool SpeakMessage(const std::string& text) override;
  void SpeakControlText(const std::string& text) override;
  void SpeakButtonName(const std::string& text) override;

 private:
  // The services are silent while the program closes, while a document is
  // read aloud and while the Options dialog tests the voice.
  bool MaySpeakFeedback();

  Voices& voices_;
};

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_SPOKENFEEDBACK_H
