// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICES_H
#define APP_READING_VOICES_VOICES_H

// The voices of the main frame's speech control (speechcontrol.h):
// activating and swapping them, the two primitives every speech of the program goes through (speak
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
#include <initializer_list>
#include <memory>
#include <string>

#include "app/frameface/modeactions.h"
#include "app/frameface/speaker.h"
#include "app/frameface/voice.h"
#include "app/online/browserlink/browserlinkports.h"
#include "app/options/optionsports.h"
#include "app/reading/audioexport/audioexportports.h"
#include "app/reading/listeditors/listeditorports.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/spelling/spellingports.h"
#include "app/underlying/proofeditvoice.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class LanguagePorts;
class Modes;
}
namespace vocalon {
class CVoice;
}
namespace swaplex {
class CSwaplexCtrl;
}

namespace vocalonModule {

class VoiceLanguages;
class VoiceModulePorts;
struct VoiceParts;
struct PronunciationLists;
struct PronunciationListState;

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
// How long ReleaseVoices waits for each voice that still speaks.
inline constexpr int64_t kReleaseWaitMs = 3000;

// The program's voices: the active and previous voice with their state,
// the two pronunciation lists (readinglanguage.h) and the neighbours they
// ask.  The program makes one (ProgramVoices) and hands it to those who
// speak; the procedures of readinglanguage.h and spokenfeedback.h that
// touch a voice are its members too.  They are also what audio export asks
// of the voices, the voice and its pronunciation list as the list editors
// edit them, the voices as web reading and the app bar ask them, and the
// voice of the underlying text's change-word dialog.
class Voices final : public Options::OptionsVoiceTest,
                     public app::Voice,
                     public audioexport::ExportVoices,
                     public browserlink::LinkVoices,
                     public listeditors::PronunciationVoice,
                     public listeditors::EditedList,
                     public app::ReadingLanguageChoice,
                     public ProofEditVoice,
                     public Spelling::SpellingSpeech {
 public:
  // All outlive this object.
  // prefs: the user's preference files, which keep the voices, speeds,
  // reading language and reading mode chosen.
  Voices(VoiceModulePorts& neighbours, const VoiceParts& parts, SpeechControl& speech,
         app::Modes& modes, PrefFileModule::PrefFiles& prefs);
  ~Voices() override;
  Voices(const Voices&) = delete;
  Voices& operator=(const Voices&) = delete;

  VoiceModulePorts& Ports() { return neighbours_; }
  const VoiceParts& Parts() const { return parts_; }
  PrefFileModule::PrefFiles& Prefs() { return prefs_; }
  // The speech control whose voices these are.
  SpeechControl& Speech() { return speech_; }
  // These voices as the language procedures ask them (voicechoice.h).
  app::LanguagePorts& Languages();
  ActiveVoiceState& State() { return state_; }
  // Drops both voices and every field back to its start value.
  void ResetState();

  // --- The speech control's end (speechcontrol.h) --------------------------
  // Drops the control (after ReleaseVoices); its next use makes a new one.
  // UI thread.
  void ReleaseSpeechControl();
  // The active voice's refereed voice at reading priority; null without an
  // active voice.  Every speak and stop of the program goes through it.
  std::shared_ptr<vocalon::CRefereedVoice> GetRefereedVoice();

  // --- Activation -----------------------------------------------------------
  void ResetVoiceIndexes();
  bool ActivateVoice(int16_t voiceIndex, bool showErrors, int32_t language);
  bool ActivateVoiceWithSpeed(int16_t voiceIndex, int32_t language, int32_t speed) override;
  bool ActivateVoiceForLanguage(int16_t voiceIndex, int32_t language);
  // Program end: waits (letting events run) while the voices speak, at most
  // kReleaseWaitMs of the UI loop's clock for each, then drops them.
  void ReleaseVoices();

  // --- The primitives -------------------------------------------------------
  // Speak hands the text to the refereed voice as it stands (it may carry
  // speech tags; callers escape what users typed or documents hold), tagged
  // with who asked, so its events go back to them.  True when the text
  // reached a voice.
  bool Speak(const std::string& text, app::Speaker who = app::Speaker::Reading) override;
  // Silences every voice (muted first while reading is silent).
  void ShutUpAll() override;
  // Reading runs with the volume at 0 or at the user's again.
  void ToggleSilentReading();
  bool SilentReading() override;

  // --- Speed and volume -----------------------------------------------------
  void SetVoiceSpeed(int32_t speed, bool log) override;
  void ChangeSpeedInternational(int32_t speed) override;
  // "Down", "Up" or "Text" (nothing).
  void ChangeToolbarSpeed(const std::string& direction);
  void SetSpeedOnToolbar(int32_t wordsPerMinute) override;
  void SetAppBarSpeedRange() override;
  // The active voice's speed range, words per minute.
  int32_t ActiveVoiceMinSpeed() override;
  int32_t ActiveVoiceMaxSpeed() override;
  // The speed the user chose for the reading language.
  int32_t LanguageSpeed() override;
  // Voice commands can be had on this machine.
  bool VoiceCommandsAvailable() override;
  // Percent 0-100 of the speech output.
  void SetVolume(int32_t percent) override;

  // --- The active voice -----------------------------------------------------
  int32_t GetActiveVoiceLanguage() override;
  std::string GetActiveVoiceProductName() override;
  std::string GetActiveVoiceManufacturer();
  std::string GetActiveVoiceEngineName() override;
  std::string GetActiveVoiceDescription() override;
  bool IsFlexTalkVoice();
  bool IsScansoftOrLHVoice();
  bool IsDECtalkVoice() override;
  bool IsScanSoftVoice();
  bool IsViaVoiceVoice() override;
  bool IsEloquenceVoice();
  bool VoiceSupportsPhoTag() override;
  bool GetVoiceCanEncodeMP3();
  bool CheckVoiceCanEncodeMP3();

  // --- Reading language (readinglanguage.h) ---------------------------------
  void ChangeReadingLanguage(int32_t language) override;
  // A language with the top bit set stands for the reading language.
  bool SwitchSpeakerLanguage(int32_t language) override;
  bool CheckPhraseUnitForLanguage();
  // The reading language (readinglanguage.h) and a language's name as the
  // user reads it.
  int32_t ReadingLanguage() override;
  std::string LanguageDisplayName(int32_t language) override;
  // Makes a voice of the reading language the active one.
  void SwitchToReadingLanguage() override;
  // ProofEditVoice: the change-word dialog's text, in that voice.
  void SpeakInReadingLanguage(const std::string& text) override;
  // The voice and the speed the user chose for a language.
  int16_t LanguageVoice(int32_t language) override;
  int32_t LanguageSpeed(int32_t language) override;

  // --- The speech control's voices, by their 1-based index ------------------
  int16_t VoiceCount() override;
  // Error 9 for an index out of range.
  audioexport::ExportVoice Voice(int16_t index) override;

  // --- Pronunciation lists (readinglanguage.h) ------------------------------
  PronunciationListState& PronState();
  // The two lists (the voice's and the document's).
  swaplex::CSwaplexCtrl& srPronounce();
  swaplex::CSwaplexCtrl& srPronounceLocal();
  // Closes both without saving and resets their state (tests, program end).
  void ResetPronunciationLists();
  std::string ChangePronunciation(const std::string& text, bool listMode,
                                  bool skipDocumentList = false) override;
  // The text after both lists, as plain text (no speech tags).
  std::string ChangePronunciation(const std::string& text) override;
  // The word after the voice's list alone, as plain text.
  std::string CurrentPronunciation(const std::string& word) override;
  // The document's own list, opened for it, holds entries.
  bool DocumentListHasEntries(int16_t doc) override;
  // The teacher locked pronunciation editing.
  bool EditingLocked() override;
  // The voice's list as its editor edits it: saved (when changed) or
  // dropped, and opened again from its file; the factory copy for the
  // active voice's language.
  swaplex::CSwaplexCtrl& List() override;
  void SaveAndReopen() override;
  void DiscardAndReopen() override;
  std::string FactoryFile() override;
  void InitSrPronounce();
  void InitSrPronounceLocal(int32_t docTag);
  void ExitSrPronounce();
  void DiscardSrPronounce();
  std::string PronunciationListName(int32_t language);
  std::string GetUserPronunciationFile(int32_t language);
  std::string GetFactoryPronunciationFile(int32_t language);

  // --- Spoken feedback (spokenfeedback.h) -----------------------------------
  // Document or dictionary text, through both pronunciation lists, in the
  // active voice (callers switch the voice first for a text of its own
  // language).  Non-breaking spaces become blanks; an empty text one blank.
  void SpeakText(const std::string& text, app::Speaker who = app::Speaker::Reading) override;
  // A text the user typed, never speech tags, in the active voice.
  void SpeakPlainText(const std::string& text, app::Speaker who) override;
  // A typed character so, in the active voice's proofreading form.
  void SpeakCharacter(const std::string& character) override;
  // The message box with speech off, for messages about the voice itself;
  // the button pressed.
  int16_t SilentZNDLBox(const std::string& text, int buttons, int icon);
  // The active voice's spelled form; the text itself without a voice.
  std::string GetSpelledText(const std::string& text) override;
  // The active voice's proofreading form; "" without a voice.
  std::string GetProofreadText(const std::string& text);

 private:
  bool ProductLike(std::initializer_list<const char*> patterns);

  VoiceModulePorts& neighbours_;
  const VoiceParts& parts_;
  SpeechControl& speech_;
  app::Modes& modes_;
  PrefFileModule::PrefFiles& prefs_;
  ActiveVoiceState state_;
  std::unique_ptr<PronunciationLists> lists_;
  std::unique_ptr<VoiceLanguages> languages_;
};

// The speech control's, for every voice alike.
void EnableSpeedControls(app::Modes& modes);
// percent x 655.35, rounded half to even.
int32_t VolumeFromPercent(int32_t percent);

// A case-sensitive wildcard match ('*' any run, '?' one character).
bool LikePattern(const std::string& text, const std::string& pattern);

}  // namespace vocalonModule

namespace app {
// Reading runs with the volume at 0; not stored, false at start.
extern bool SilentReading;
// The voice of spoken messages: the voice chosen for English.
extern int16_t MessageVoiceIndex;
}  // namespace app

#endif  // APP_READING_VOICES_VOICES_H
