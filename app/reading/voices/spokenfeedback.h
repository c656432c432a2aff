// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_SPOKENFEEDBACK_H
#define APP_READING_VOICES_SPOKENFEEDBACK_H

// How the program talks to its users besides reading documents: message
// boxes, tool and button names, control texts, document and dictionary
// texts, spelled and proofread forms.  Each service decides whether to
// speak (settings, reading, closing, the Options dialog's speech test),
// which voice speaks (the English message voice, or the voice the caller
// switched to) and how the text is prepared; all of it is finally spoken
// through vocalonModule::Speak.
//
// A text that came from a user or a document never becomes a live speech
// tag: SpeakText and SpeakControlText double its backslashes, so only the
// reading engine's own marks are tags.  Button names are the program's own
// captions and go as they stand.
//
// SpeakMessage, SpeakControlText, SpeakButtonName and ShutUpAll are the
// procedures of app/core/speechhook.h: InstallSpeechServices (voiceworkers.h)
// makes them these.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/speechhook.h"
#include "app/frameface/speaker.h"

namespace vocalonModule {

// Document or dictionary text, through both pronunciation lists, in the
// active voice (callers switch the voice first for a text of its own
// language).  Non-breaking spaces become blanks; an empty text one blank.
void SpeakText(const std::string& text, app::Speaker who = app::Speaker::Reading);
// The message box with speech off, for messages about the voice itself;
// the button pressed.
int16_t SilentZNDLBox(const std::string& text, int buttons, int icon);
// Every backslash doubled.
std::string DoubleBackslashes(std::string_view text);
// The active voice's spelled form; the text itself without a voice.
std::string GetSpelledText(const std::string& text);
// The active voice's proofreading form; "" without a voice.
std::string GetProofreadText(const std::string& text);

// The services as the core's speech ports.
class SpeechServices : public app::SpeechPorts {
 public:
  void ShutUpAll() override;
  bool SpeakMessage(const std::string& text) override;
  void SpeakControlText(const std::string& text) override;
  void SpeakButtonName(const std::string& text) override;
};

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_SPOKENFEEDBACK_H
