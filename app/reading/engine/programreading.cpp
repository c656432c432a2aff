// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/programreading.h"

#include "app/core/speechhook.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingworkers.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "controls/speech/refereedvoice.h"
#include "platform/core/errors.h"

namespace Reading {

void ProgramReadingSpeech::Speak(const std::string& text) { vocalonModule::Speak(text); }
void ProgramReadingSpeech::ShutUpAll() { vocalonModule::ShutUpAll(); }
bool ProgramReadingSpeech::IsSpeaking() {
  auto voice = vocalonModule::GetRefereedVoice();
  return voice && voice->IsSpeaking();
}
void ProgramReadingSpeech::SpeakText(const std::string& text) { vocalonModule::SpeakText(text); }
void ProgramReadingSpeech::SwitchSpeakerLanguage(int32_t language) {
  vocalonModule::SwitchSpeakerLanguage(language);
}
std::string ProgramReadingSpeech::ChangePronunciation(const std::string& text) {
  return vocalonModule::ChangePronunciation(text, true, false);
}
void ProgramReadingSpeech::SetVolume(int32_t percent) { vocalonModule::SetVolume(percent); }
int32_t ProgramReadingSpeech::ReadingLanguage() { return app::ReadingLanguage(); }
bool ProgramReadingSpeech::SilentReading() { return app::SilentReading; }
bool ProgramReadingSpeech::SpeechStopped() { return app::SpeechStopped; }
void ProgramReadingSpeech::SetSpeechStopped(bool stopped) { app::SpeechStopped = stopped; }

namespace {
template <class F>
void OnEngine(std::string_view name, F&& body) {
  zt::Guard(name, [&] {
    if (ReadingEngine* e = Engine()) body(*e);
  });
}
}  // namespace

bool DocWindowReading::IsReading() {
  ReadingEngine* e = Engine();
  return e && e->IsReading();
}
bool DocWindowReading::DocumentReading() {
  ReadingEngine* e = Engine();
  return e && e->State().ReadingActive;
}
bool DocWindowReading::SessionActive() {
  ReadingEngine* e = Engine();
  return e && e->State().ReadingSession;
}
void DocWindowReading::StopReading() { Reading::StopReading(); }
void DocWindowReading::StopReadingAndClear() { Reading::StopReadingAndClear(); }
void DocWindowReading::StopReadingOnUserAction() { Reading::StopReadingOnUserAction(); }
void DocWindowReading::ResetReading() { Reading::ResetReading(); }
void DocWindowReading::ResetReadingString(bool force) { Reading::ResetReadingString(force); }
void DocWindowReading::ClearReadingSelections() {
  OnEngine("ClearReadingSelections", [](ReadingEngine& e) { e.ClearReadingSelections(); });
}
void DocWindowReading::ReadingMouseDown(int16_t button, int32_t selLength) {
  (void)selLength;
  Reading::ReadingMouseDown(button);
}
void DocWindowReading::ReadingMouseUp(int16_t button, int32_t selLength) {
  (void)selLength;
  Reading::ReadingMouseUp(button);
}
void DocWindowReading::ReadOneWord() { Reading::readOneWord(); }
void DocWindowReading::HighlightImage(int16_t doc, int32_t start, int32_t length, int32_t colour,
                                      int16_t listKind, int16_t scrollType, bool clearFirst) {
  (void)clearFirst;  // the window empties the list of its kind itself
  OnEngine("HighlightImage", [&](ReadingEngine& e) {
    e.HighlightImage(doc, start, length, ColorNumberToRGB(static_cast<int16_t>(colour)), listKind,
                     scrollType, true, 0);
  });
}

WindowDocuments& InstallProgramReading() {
  static WindowDocuments documents;
  static ProgramReadingSpeech speech;
  static DocWindowReading seam;
  static ReadingEngine engine(ReadingPorts{nullptr, &documents, &speech, nullptr, nullptr});
  InstallEngine(&engine);
  docwindow::SetReadingSeam(&seam);
  RegisterReadingWorkers();
  return documents;
}

}  // namespace Reading
