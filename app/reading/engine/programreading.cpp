// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/programreading.h"

#include "app/core/programstate.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/frameface/readingevents.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/textunits.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/textedit/textboxmodule.h"
#include "controls/speech/refereedvoice.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace Reading {

void ProgramReadingSpeech::Speak(const std::string& text) { voices_.Speak(text); }
void ProgramReadingSpeech::ShutUpAll() { voices_.ShutUpAll(); }
// Having no refereed voice counts as not speaking.
bool ProgramReadingSpeech::IsSpeaking() {
  auto voice = voices_.GetRefereedVoice();
  return voice && voice->IsSpeaking();
}
void ProgramReadingSpeech::SpeakText(const std::string& text) { voices_.SpeakText(text); }
void ProgramReadingSpeech::SwitchSpeakerLanguage(int32_t language) {
  voices_.SwitchSpeakerLanguage(language);
}
std::string ProgramReadingSpeech::ChangePronunciation(const std::string& text) {
  return voices_.ChangePronunciation(text, true, false);
}
void ProgramReadingSpeech::SetVolume(int32_t percent) { voices_.SetVolume(percent); }
// The language and the silent setting are asked of the program at each call, so a change during a
// reading shows at the next question.
int32_t ProgramReadingSpeech::ReadingLanguage() { return app::ReadingLanguage(); }
bool ProgramReadingSpeech::SilentReading() { return app::SilentReading; }

namespace {

// Each entry point runs its body under its report name.
template <class F>
void Run(std::string_view name, F&& body) {
  // The name is a label typed at each call and need not match the method: ReadOneWord reports as
  // readOneWord. Run returns nothing, so methods with a result, such as ParagraphEnds, call the
  // engine directly.
  zt::Guard(name, std::forward<F>(body));
}

}  // namespace

void SpellingText::ReadingSetup() { engine_.ReadingSetup(); }
void SpellingText::SetupReadingString(int16_t doc) {
  engine_.SetupReadingString(doc, false);
  // Cleared only once the engine has returned, so a setup that throws leaves the text marked
  // stale.
  stale_ = false;
}
// There is no shorter road here: the quick form does the full setup.
void SpellingText::SetupReadingStringQuick(int16_t doc) { SetupReadingString(doc); }
std::u32string SpellingText::ReadingText() { return engine_.State().ReadingString; }
// The text counts as valid only if it is not marked stale, the engine has built it, and it was
// built for this document. A string built for document 1 is not valid for document 2.
bool SpellingText::ReadingTextValid(int16_t doc) {
  const ReadingState& s = engine_.State();
  return !stale_ && s.ReadingStringBuilt && s.ReadingDoc == doc;
}
// Marks only this object's view of the text; the engine's own ReadingStringBuilt stays as it was.
// Passing true therefore lifts the stale mark but cannot make an unbuilt string valid.
void SpellingText::SetReadingStringBuilt(bool built) { stale_ = !built; }
int32_t SpellingText::VirWordFromChar(int32_t offset) { return engine_.VirWordFromChar(offset); }
int32_t SpellingText::CharFromVirWord(int32_t word) { return engine_.CharFromVirWord(word); }
void SpellingText::StopReadingIfActive() { engine_.StopReadingIfActive(); }

bool DocWindowReading::IsReading() { return engine_.IsReading(); }
// ReadingActive and ReadingSession are separate flags of the engine's state, so this and
// SessionActive can answer differently.
bool DocWindowReading::DocumentReading() { return engine_.State().ReadingActive; }
bool DocWindowReading::SessionActive() { return engine_.State().ReadingSession; }
// Goes straight to the engine and tells no observers, unlike EngineReading::StopReading.
void DocWindowReading::StopReading() { Run("StopReading", [&] { engine_.StopReading(); }); }
void DocWindowReading::StopReadingAndClear() {
  Run("StopReadingAndClear", [&] { engine_.StopReadingAndClear(); });
}
void DocWindowReading::StopReadingOnUserAction() {
  Run("StopReadingOnUserAction", [&] { engine_.StopReadingOnUserAction(); });
}
void DocWindowReading::ResetReading() { Run("ResetReading", [&] { engine_.ResetReading(); }); }
void DocWindowReading::ReadingSetup() { engine_.ReadingSetup(); }
void DocWindowReading::StartReadingQuiet() {
  Run("StartReadingQuiet", [&] { engine_.StartReadingQuiet(); });
}
void DocWindowReading::ResetReadingString(bool force) {
  Run("ResetReadingString", [&] { engine_.ResetReadingString(force); });
}
void DocWindowReading::ContinueAfterSound() { engine_.ContinueAfterSound(); }
void DocWindowReading::UpdateReadingAfterPaste() { engine_.UpdateReadingAfterPaste(); }
void DocWindowReading::ClearReadingSelections() {
  Run("ClearReadingSelections", [&] { engine_.ClearReadingSelections(); });
}
// Only the button reaches the engine; the second argument is dropped, here and in ReadingMouseUp.
void DocWindowReading::ReadingMouseDown(int16_t button, int32_t) {
  Run("ReadingMouseDown", [&] { engine_.ReadingMouseDown(button); });
}
void DocWindowReading::ReadingMouseUp(int16_t button, int32_t) {
  Run("ReadingMouseUp", [&] { engine_.ReadingMouseUp(button); });
}
void DocWindowReading::ReadOneWord() { Run("readOneWord", [&] { engine_.readOneWord(); }); }
void DocWindowReading::PageRecognised(int16_t doc) {
  Run("PageRecognised", [&] { engine_.PageRecognised(doc); });
}
std::vector<int32_t> DocWindowReading::ParagraphEnds(int16_t doc) {
  return engine_.ParagraphEnds(doc);
}
void DocWindowReading::RefreshASRCommandSet() { asrModule::RefreshASRCommandSet(); }
void DocWindowReading::UpdateCommandSetOnClose() { asrModule::UpdateCommandSetOnClose(); }
void DocWindowReading::HighlightImage(int16_t doc, int32_t start, int32_t length, int32_t colour,
                                      int16_t listKind, int16_t scrollType, bool clearFirst) {
  (void)clearFirst;  // the window empties the list of its kind itself
  // Callers give a colour number while the engine takes an RGB value, so it is converted here. The
  // number is narrowed to 16 bits first and must fit in them.
  Run("HighlightImage", [&] {
    engine_.HighlightImage(doc, start, length, ColorNumberToRGB(static_cast<int16_t>(colour)),
                           listKind, scrollType, true, 0);
  });
}

bool EngineReading::IsReading() { return engine_.IsReading(); }
void EngineReading::StartReading() { engine_.StartReading(); }
bool EngineReading::ReadingAllowed() { return app::FeatureLocks.ReadingEnabled; }
bool EngineReading::DocumentReading() { return engine_.State().ReadingActive; }
void EngineReading::ClearReadingActive() { engine_.ClearReadingActive(); }
// Marks the speech as not stopped, the reverse of what the benchmark's recording voice sets when
// silenced so that the next Read waits for no earlier speech.
void EngineReading::ReadingSpeechHandedOn() { engine_.SetSpeechStopped(false); }
void EngineReading::StopReading() {
  // Observers hear of the stop before the engine acts on it, so inside ReadingStopped the engine's
  // state is still that from before the stop. The call also lies outside Run, so its errors do not
  // go under the report name.
  TellStopped();
  Run("StopReading", [&] { engine_.StopReading(); });
}
void EngineReading::StopReadingIfActive() {
  // Observers are told even when no reading is active; the check for that lies in the engine and
  // comes after.
  TellStopped();
  Run("StopReadingIfActive", [&] { engine_.StopReadingIfActive(); });
}
void EngineReading::StopReadingNoSelect() {
  TellStopped();
  Run("StopReadingNoSelect", [&] { engine_.StopReadingNoSelect(); });
}
// Observers are called in the order they were added. ReadingStopped must not add another one, as
// growing the vector would invalidate this loop.
void EngineReading::TellStopped() {
  for (app::ReadingEvents* o : observers_) o->ReadingStopped();
}
void EngineReading::ResetReading() { Run("ResetReading", [&] { engine_.ResetReading(); }); }
void EngineReading::ResetReadingString(bool clearImageSelection) {
  Run("ResetReadingString", [&] { engine_.ResetReadingString(clearImageSelection); });
}
audioexport::PageReadingText EngineReading::ShownPageReadingText(int16_t doc) {
  // The reset comes first so that the setup builds the text afresh instead of keeping an earlier
  // string. This is more than a query: it replaces the engine's reading string, which SpellingText
  // also reads.
  engine_.ResetReadingString(false);
  engine_.SetupReadingString(doc, false);
  return {engine_.ReadingText(), engine_.State().MajorTextEnd};
}
std::string EngineReading::ShownPageText(int16_t doc) {
  const audioexport::PageReadingText page = ShownPageReadingText(doc);
  std::u32string text = zt::text::Decode(page.text);
  // The end counts characters from 1, so the text is decoded before the cut and the character at
  // the end itself goes too. With 10 characters, an end of 7 keeps the first 6, while 0, -1 or 10
  // leaves all of them. The test for above 0 also keeps the subtraction from wrapping to a huge
  // size.
  if (page.majorTextEnd > 0 && page.majorTextEnd < static_cast<int32_t>(text.size()))
    text.resize(page.majorTextEnd - 1);
  return zt::text::Encode(text);
}
void EngineReading::PauseOrResumeReadingCommand() {
  Run("PauseOrResumeReadingCommand", [&] { engine_.PauseOrResumeReadingCommand(); });
}
void EngineReading::ReadPreviousUnit() { Run("ReadPreviousUnit", [&] { engine_.ReadPreviousUnit(); }); }
void EngineReading::ReadNextUnit() { Run("ReadNextUnit", [&] { engine_.ReadNextUnit(); }); }
void EngineReading::BookmarkEvent(int32_t mark) {
  Run("BookmarkEvent", [&] { engine_.BookmarkEvent(mark); });
}
void EngineReading::SpeechStoppedEvent() {
  Run("SpeechStoppedEvent", [&] { engine_.SpeechStoppedEvent(); });
}

// The frame as reading meets it: the read settings, the key capture's
// Shift, the status bar through the page view of the windows, the reading
// mode bit, the message box and the usage log.
class ProgramReadingFrame final : public ReadingFrame {
 public:
  ProgramReadingFrame(WindowDocuments& documents, app::Modes& modes,
                      ReadingPointers* pointers)
      : documents_(documents), modes_(modes), pointers_(pointers) {}
  std::string ReadByText() override { return app::Settings.ReadUnit; }
  // The mode is matched by its exact text, so a setting that is neither "Continuous" nor "Word by
  // word" answers false to both questions.
  bool ContinuousMode() override { return app::Settings.ReadMode == "Continuous"; }
  bool WordByWordMode() override { return app::Settings.ReadMode == "Word by word"; }
  // Bit 0 is Shift, as of the last key captured and not as the keyboard stands now.
  bool ShiftHeld() override { return (app::State.LastKeyShiftState & 1) != 0; }
  void SetStatusText(const std::string& text) override { documents_.SetStatusText(text); }
  void ClearStatusText() override { SetStatusText(""); }
  void SetReadingState(bool on) override { modes_.SetReadingState(on); }
  void Message(const std::string& text) override { zt::ShowNotice(text, zt::mb::kExclamation | zt::mb::kOk); }
  void LogEvent(int16_t code, const std::string& caption) override {
    UserLog::logUserEventError(code, caption, "");
  }
  bool ReadingEnabled() override { return app::FeatureLocks.ReadingEnabled; }
  void ShowBusyPointer(bool busy) override {
    // The pointers are optional; without them the busy pointer is simply not shown.
    if (pointers_) pointers_->ShowHourglass(busy);
  }

 private:
  WindowDocuments& documents_;
  app::Modes& modes_;
  ReadingPointers* pointers_;
};

// Members are built in the order declared, whatever the order of the initialisers. The units and
// the frame need the documents, the engine needs all four before it, and the last members need the
// engine. Keep that order: destruction runs in reverse, so the engine goes before the ports it
// points to.
struct ProgramReading::Impl {
  Impl(app::Documents& docs, ReadingAnnotations& neighbours, HighlighterRuns& highlights,
       LanguageTags& languages, ReadingBubbleNotes& bubbles, vocalonModule::Voices& voices,
       app::Modes& modes, WindowPagePorts& page,
       ReadingMagnifier* magnifier,
       ReadingPointers* pointers, ReadingVoiceNotes* voiceNotes, Options::SpeechTest* speechTest)
      : documents(docs, page, magnifier),
        speech(voices),
        units(documents, &highlights, &languages),
        frame(documents, modes, pointers),
        engine(ReadingPorts{&units, &documents, &speech, &neighbours, &frame, &bubbles, voiceNotes,
                            speechTest}) {}
  WindowDocuments documents;
  ProgramReadingSpeech speech;
  TextUnitFinder units;
  ProgramReadingFrame frame;
  ReadingEngine engine;
  DocWindowReading seam{engine};
  SpellingText spellingText{engine};
  // Declared before the face, which is handed this list; AddObserver fills it later.
  std::vector<app::ReadingEvents*> observers;
  EngineReading face{engine, observers};
};

ProgramReading::ProgramReading(app::Documents& docs, ReadingAnnotations& neighbours,
                               HighlighterRuns& highlights, LanguageTags& languages,
                               ReadingBubbleNotes& bubbles, vocalonModule::Voices& voices,
                               app::Modes& modes, WindowPagePorts& page,
                               ReadingMagnifier* magnifier,
                               ReadingPointers* pointers, ReadingVoiceNotes* voiceNotes,
                               Options::SpeechTest* speechTest)
    : d_(std::make_unique<Impl>(docs, neighbours, highlights, languages, bubbles, voices, modes,
                                page, magnifier, pointers, voiceNotes, speechTest)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which this file defines.
ProgramReading::~ProgramReading() = default;

// This and the accessors below return references into Impl, good only as long as the
// ProgramReading lives.
ReadingEngine& ProgramReading::Engine() { return d_->engine; }
WindowDocuments& ProgramReading::Documents() { return d_->documents; }
docwindow::WindowReadingPorts& ProgramReading::WindowReadingPorts() { return d_->seam; }
Spelling::SpellingReading& ProgramReading::SpellingReading() { return d_->spellingText; }
EngineReading& ProgramReading::Face() { return d_->face; }
// The pointer is kept but not owned, and nothing here removes it, so the observer must outlive the
// last stop it could be told of. It must not be null, and one added twice is told twice.
void ProgramReading::AddObserver(app::ReadingEvents* observer) { d_->observers.push_back(observer); }

}  // namespace Reading
