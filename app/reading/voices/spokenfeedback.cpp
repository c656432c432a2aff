// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/spokenfeedback.h"

#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"

namespace vocalonModule {

namespace {

// Non-breaking spaces (U+00A0) become blanks; an empty text one blank.
std::string RestoreSpaces(const std::string& text) {
  if (text.empty()) return " ";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      out.push_back(' ');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string DoubleBackslashes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    if (c == '\\') out.push_back('\\');
  }
  return out;
}

// Plain text: its backslashes doubled, so no typed word becomes a tag.
void Voices::SpeakPlainText(const std::string& text, app::Speaker who) {
  Speak(DoubleBackslashes(text), who);
}

void Voices::SpeakCharacter(const std::string& character) {
  SpeakPlainText(GetProofreadText(character), app::Speaker::Reading);
}

void Voices::SpeakText(const std::string& text, app::Speaker who) {
  zt::Guard("vocalonModule.SpeakText", [&] {
    // Escaped first, so the lists work in the speech tag language: their
    // replacements come back escaped too, and no part of the document or
    // of its own list can become a tag.
    const std::string escaped = DoubleBackslashes(RestoreSpaces(text));
    Speak(ChangePronunciation(escaped, true, false), who);
  });
}

int16_t Voices::SilentZNDLBox(const std::string& text, int buttons, int icon) {
  // The flag comes back however the box ends.
  struct Restore {
    bool saved = app::SpeakMessagesOn;
    ~Restore() { app::SpeakMessagesOn = saved; }
  } restore;
  app::SpeakMessagesOn = false;
  return neighbours_.MessageBox(text, buttons, icon, true);
}

std::string Voices::GetSpelledText(const std::string& text) {
  return zt::GuardValue("vocalonModule.GetSpelledText", text, [&] {
    const auto& v = State().ActiveVoice;
    return v ? v->Spelling(text) : text;
  });
}

std::string Voices::GetProofreadText(const std::string& text) {
  return zt::GuardValue("vocalonModule.GetProofreadText", std::string(), [&] {
    const auto& v = State().ActiveVoice;
    return v ? v->Proofread(text) : std::string();
  });
}

// --- The ports' procedures ----------------------------------------------------

bool VoiceSpeechPorts::MaySpeakFeedback() {
  VoiceReading* reading = voices_.Parts().reading;
  return !app::ProgramClosing && !(reading && reading->IsReading()) &&
         !voices_.Ports().SpeechTestRunning();
}

void VoiceSpeechPorts::ShutUpAll() { voices_.ShutUpAll(); }

bool VoiceSpeechPorts::SpeakMessage(const std::string& text) {
  return zt::GuardValue("vocalonModule.SpeakMessage", false, [&] {
    voices_.ShutUpAll();
    const bool ok =
        voices_.ActivateVoiceForLanguage(app::MessageVoiceIndex, app::InterfaceLanguageId);
    if (app::SilentReading) voices_.SetVolume(app::Settings.Volume);
    voices_.Speak(text);
    return ok;
  });
}

void VoiceSpeechPorts::SpeakControlText(const std::string& text) {
  zt::Guard("vocalonModule.SpeakControlText", [&] {
    if (!MaySpeakFeedback() || !app::SpeakMessagesOn) return;
    // Until the program ends; the stored setting keeps its value.
    if (!SpeakMessage(DoubleBackslashes(text))) app::SpeakMessagesOn = false;
  });
}

void VoiceSpeechPorts::SpeakButtonName(const std::string& text) {
  zt::Guard("vocalonModule.SpeakButtonName", [&] {
    if (!MaySpeakFeedback() || !app::SpeakButtonsOn) return;
    voices_.ShutUpAll();
    if (!voices_.SwitchSpeakerLanguage(app::InterfaceLanguageId)) app::SpeakButtonsOn = false;
    if (app::SilentReading) voices_.SetVolume(app::Settings.Volume);
    // Its end is nobody's: reading never takes it for its own.
    voices_.Speak(text, app::Speaker::ToolName);
  });
}

}  // namespace vocalonModule
