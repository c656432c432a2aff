// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voices.h"

#include <cmath>
#include <memory>

#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/application.h"
#include "app/core/usersettings.h"
#include "app/modes/commandsets.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/reading/voices/pronunciationlists.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voicechoice.h"
#include "app/reading/voices/voicemoduleports.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace app {
// Owns the speech control and the active voice: it creates the control on demand, activates and
// releases voices, and passes on speech, speed and volume. ActivateVoice is the centre; it fills
// state_ with the voice, its referee and its speed range, which Speak, ShutUpAll, the speed and
// volume methods and the questions about the active voice then use. One previous voice is kept so
// that switching back is cheap. ReleaseSpeechControl takes this down in reverse, letting go of the
// voices before the control. Voice indexes are 1-based throughout, and without an active voice the
// primitives do nothing or return false.
bool SilentReading = false;
// 0 is no valid voice index, so it stands until VoiceLanguages::SetDefaultVoice stores one.
int16_t MessageVoiceIndex = 0;
}  // namespace app

namespace vocalonModule {

namespace {

bool Active(const std::shared_ptr<vocalon::CVoice>& voice) {
  return voice && voice->IsActive();
}

// Waits, letting the UI loop's events run, while the voice speaks, at most
// kReleaseWaitMs of the loop's clock.
void WaitWhileSpeaking(const std::function<bool()>& speaking) {
  zt::EventLoop* loop = zt::EventLoop::Current();
  // A thread without an event loop returns at once, without waiting for the voice.
  if (!loop) return;
  zt::Clock& clock = loop->GetClock();
  const int64_t deadline = clock.NowMs() + kReleaseWaitMs;
  // Events already queued run first, since one of them may be the very notice that ends the
  // speech.
  loop->RunPending();
  while (speaking()) {
    // The time left is worked out anew on each round, so a stream of other events cannot stretch
    // the wait beyond the deadline.
    const int64_t left = deadline - clock.NowMs();
    if (left <= 0) {
      LexicalModule::DebugLog("ReleaseVoices: a voice was still speaking");
      return;
    }
    loop->WaitForWork(left, [&] { return !speaking(); });
    loop->RunPending();
  }
}

}  // namespace

// --- The control ------------------------------------------------------------

SpeechControl::SpeechControl() = default;
SpeechControl::~SpeechControl() = default;

vocalon::CVocalonCtrl& SpeechControl::Control() {
  // The control is made on first use, and the thread is checked at that moment. The loop is asked
  // for with UiOrNull so that a program without one raises the error below instead of using a null
  // pointer.
  if (!control_) {
    zt::EventLoop* ui = zt::EventLoop::UiOrNull();
    if (!ui || !ui->IsLoopThread())
      zt::Raise(5, "The speech control is made on the user-interface thread");
    control_ = std::make_unique<vocalon::CVocalonCtrl>();
  }
  return *control_;
}

void SpeechControl::Drop() { control_.reset(); }

void Voices::ReleaseSpeechControl() {
  // Asking Made first matters, because Control() would create a control just to drop it again.
  if (!speech_.Made()) return ResetState();
  // The local copy keeps the referee alive during the call. An exception is reported and swallowed
  // so that the release below still takes place.
  if (auto referee = state_.ActiveRefereedVoice) {
    try {
      referee->ShutUpAll();
    } catch (const std::exception&) {
      zt::ReportCurrentException("vocalonModule.ReleaseSpeechControl");
    }
  }
  // The voices are let go while the control still exists. ResetState then clears what
  // ReleaseVoices leaves, such as the speed range and the output volume.
  ReleaseVoices();
  ResetState();
  // The voices' last notifications hold them until they have run.
  if (zt::EventLoop* loop = zt::EventLoop::Current())
    for (int i = 0; i < 8; ++i) loop->RunPending();
  speech_.Drop();
}

std::shared_ptr<vocalon::CRefereedVoice> Voices::GetRefereedVoice() {
  return state_.ActiveRefereedVoice;
}

Voices::Voices(VoiceModulePorts& neighbours, const VoiceParts& parts, SpeechControl& speech,
               app::Modes& modes, PrefFileModule::PrefFiles& prefs)
    : neighbours_(neighbours),
      parts_(parts),
      speech_(speech),
      modes_(modes),
      prefs_(prefs),
      lists_(std::make_unique<PronunciationLists>()),
      languages_(std::make_unique<VoiceLanguages>(speech, neighbours)) {}
Voices::~Voices() = default;

app::LanguagePorts& Voices::Languages() { return *languages_; }

void Voices::ResetState() { state_ = ActiveVoiceState(); }

// --- Activation -------------------------------------------------------------

void Voices::ResetVoiceIndexes() {
  // No valid index equals -1, so the next ActivateVoice fetches its voice from the list again,
  // even if state_ still holds that voice object.
  state_.ActiveVoiceIndex = -1;
  state_.PreviousVoiceIndex = -1;
}

// Tries three routes in turn: the voice is already active, it is the previous one, or it must be
// fetched and activated. All three end in the same refresh of referee, speed range and volume.
// Returns false when the index is out of range or the voice is not active afterwards.
bool Voices::ActivateVoice(int16_t voiceIndex, bool showErrors, int32_t language) {
  return zt::GuardValue("vocalonModule.ActivateVoice", false, [&] {
    auto& s = state_;
    if (voiceIndex < 1 || voiceIndex > speech_.GetVoiceCount()) {
      // The message appears once for a run of failures in the same language. Language 1036 failing
      // twice shows one box; another language failing in between makes it show again.
      if (showErrors && language != s.LastInvalidSpeakerLanguage) {
        SilentZNDLBox("Invalid speaker. (Language = " + std::to_string(language) + ")", 0, 64);
        s.LastInvalidSpeakerLanguage = static_cast<int16_t>(language);
      }
      return false;
    }
    // Silences the old voice while its referee is still the one in state_. In silent reading this
    // also sets the stored output volume to 0, which the new voice takes over below.
    ShutUpAll();
    if (voiceIndex == s.ActiveVoiceIndex && s.ActiveVoice) {
      // Already active.
    } else if (voiceIndex == s.PreviousVoiceIndex && s.PreviousVoice) {
      // Voice and index are swapped as pairs. With voice 3 active and 5 previous, asking for 5
      // makes 5 active and 3 previous, without a new activation; asking for 7 would make 3
      // previous and let go of 5.
      std::swap(s.ActiveVoice, s.PreviousVoice);
      std::swap(s.ActiveVoiceIndex, s.PreviousVoiceIndex);
    } else {
      // The new voice stays in a local until it is known to be active, so a failure leaves the
      // active and previous voices in state_ unchanged.
      std::shared_ptr<vocalon::CVoice> voice;
      bool ok = false;
      try {
        voice = speech_.Control().Voices()->Item(voiceIndex);
        if (voice) {
          neighbours_.SetStatusText("Changing voice. Please wait.");
          LexicalModule::DebugLog("Activating voice: " + voice->SpeakerName());
          voice->Activate();
          // Activate returning without an exception is not taken as success; the voice itself is
          // asked.
          ok = voice->IsActive();
        }
      } catch (const std::exception&) {
        // Reported below as the activation's failure, as every cause is.
        ok = false;
      }
      if (!ok) {
        LexicalModule::DebugLog("Error activating voice");
        if (showErrors)
          SilentZNDLBox("Cannot activate voice: " + (voice ? voice->SpeakerName() : std::string()),
                        0, 64);
        return false;
      }
      // The order counts: the active voice has to move to the previous slot before the new one
      // takes its place.
      s.PreviousVoice = std::move(s.ActiveVoice);
      s.PreviousVoiceIndex = s.ActiveVoiceIndex;
      s.ActiveVoice = std::move(voice);
      s.ActiveVoiceIndex = voiceIndex;
      LexicalModule::DebugLog("Voice Activated");
      neighbours_.SetStatusText("");
    }
    // Needed for the first two routes as well, since a voice kept in state_ may have stopped being
    // active in the meantime.
    if (!Active(s.ActiveVoice)) return false;
    // The referee belongs to one voice, so it is taken again after each switch. Left as it was,
    // Speak and ShutUpAll would still address the former voice.
    s.ActiveRefereedVoice = s.ActiveVoice->Referee(vocalon::VOCALONPR_Reading);
    s.MinSpeed = static_cast<int16_t>(s.ActiveVoice->MinSpeed());
    s.MaxSpeed = static_cast<int16_t>(s.ActiveVoice->MaxSpeed());
    // The output volume holds for whichever voice speaks.
    if (s.OutputVolume >= 0) s.ActiveVoice->SetVolume(s.OutputVolume);
    SetAppBarSpeedRange();
    return true;
  });
}

bool Voices::ActivateVoiceWithSpeed(int16_t voiceIndex, int32_t language, int32_t speed) {
  if (!ActivateVoice(voiceIndex, true, language)) return false;
  SetVoiceSpeed(speed, true);
  return true;
}

bool Voices::ActivateVoiceForLanguage(int16_t voiceIndex, int32_t language) {
  const bool ok = ActivateVoiceWithSpeed(voiceIndex, language,
                                         Language::GetLanguageSpeed(language, prefs_));
  // Runs after a failed activation too, so the stored answer matches whichever voice is active
  // now.
  GetVoiceCanEncodeMP3();
  return ok;
}

void Voices::ReleaseVoices() {
  zt::Guard("vocalonModule.ReleaseVoices", [this] {
    auto& s = state_;
    // The wait comes before the resets, so that speech under way can finish within the time limit
    // instead of being cut off.
    if (auto referee = s.ActiveRefereedVoice)
      WaitWhileSpeaking([&] { return referee->IsSpeaking(); });
    s.ActiveRefereedVoice.reset();
    s.ActiveVoice.reset();
    s.ActiveVoiceIndex = -1;
    // With ActiveVoice already empty this sets the stored MP3 answer to false.
    GetVoiceCanEncodeMP3();
    // The previous voice may still be finishing its speech, so it gets a wait of its own before it
    // is let go.
    if (auto previous = s.PreviousVoice) {
      WaitWhileSpeaking([&] { return previous->IsSpeaking(); });
      s.PreviousVoice.reset();
      s.PreviousVoiceIndex = -1;
    }
  });
}

// --- Primitives -------------------------------------------------------------

bool Voices::Speak(const std::string& text, app::Speaker who) {
  // A copy of the pointer keeps the referee alive even if the call leads to state_ being changed.
  auto referee = state_.ActiveRefereedVoice;
  if (!referee) return false;
  try {
    referee->Speak(text, static_cast<int32_t>(who));
  } catch (const std::exception&) {
    // A voice that cannot speak leaves the program silent, never stopped:
    // reading's state stays as it was.
    return false;
  }
  // Reported only after Speak went through. Reading waits for the end of a text handed on, and a
  // text that failed would have no such end.
  if (who == app::Speaker::Reading && parts_.reading) parts_.reading->ReadingSpeechHandedOn();
  return true;
}

void Voices::ShutUpAll() {
  zt::Guard("vocalonModule.ShutUpAll", [this] {
    // Applies silent reading at each stop, so a voice that became active after the switch was
    // turned on is muted as well.
    if (app::SilentReading) SetVolume(0);
    if (auto referee = state_.ActiveRefereedVoice) {
      try {
        referee->ShutUpAll();
      } catch (const std::exception&) {
        zt::ReportCurrentException("vocalonModule.ShutUpAll");
      }
    }
    // Done even when there is no referee or its ShutUpAll threw, so that reading's flag does not
    // stay set after a stop.
    if (parts_.reading) parts_.reading->ClearReadingActive();
  });
}

// --- Speed and volume -------------------------------------------------------

void Voices::SetVoiceSpeed(int32_t speed, bool log) {
  zt::Guard("vocalonModule.SetVoiceSpeed", [&] {
    // The log entry comes before the voice test, so a chosen speed is logged even while no voice
    // is active.
    if (log && parts_.users) parts_.users->LogServerEvent(314, std::to_string(speed));
    auto& voice = state_.ActiveVoice;
    if (!voice) return;
    voice->SetSpeed(speed);
    voice->SetMinSpeechRate(voice->RecommendedMinSpeechRate());
  });
}

// Applies a speed in three places: the active voice, the in-memory choice for the reading language
// and the stored "<Language>ReadingSpeed", the entry LoadLanguageVoice reads. Leaving one out
// would let the speed change back at a later voice switch or program start.
void Voices::ChangeSpeedInternational(int32_t speed) {
  zt::Guard("vocalonModule.ChangeSpeedInternational", [&] {
    SetVoiceSpeed(speed, true);
    const int32_t lang = app::Settings.ReadingLanguage_v8;
    Language::SetLanguageSpeed(lang, speed);
    prefs_.SaveToPrefFile(varModule::SettingsKey("Speech"),
                                       Language::GetLangNameFromID(lang) + "ReadingSpeed",
                                       std::to_string(speed));
  });
}

void Voices::ChangeToolbarSpeed(const std::string& direction) {
  zt::Guard("vocalonModule.ChangeToolbarSpeed", [&] {
    if (direction != "Down" && direction != "Up") return;
    // Starts from the text in the box, not from the voice's speed. Val reads text without a
    // leading number as 0, which the limits below then raise to the minimum.
    int32_t speed = zt::vb::CLng(zt::vb::Val(neighbours_.WpmText()));
    speed += direction == "Up" ? 5 : -5;
    const auto& s = state_;
    // Keeps the step within the active voice's range: with a maximum of 180, "Up" from 178 gives
    // 183 and is cut to 180. The corrected value is the one shown, stored and sent to the app bar.
    if (speed < s.MinSpeed) speed = s.MinSpeed;
    if (speed > s.MaxSpeed) speed = s.MaxSpeed;
    SetSpeedOnToolbar(speed);
    ChangeSpeedInternational(speed);
    if (parts_.appBar) parts_.appBar->Notify(5, speed);
  });
}

void Voices::SetSpeedOnToolbar(int32_t wordsPerMinute) {
  zt::Guard("vocalonModule.SetSpeedOnToolbar", [&] {
    neighbours_.SetWpmText(std::to_string(wordsPerMinute));
    const int32_t doc = neighbours_.ActiveDocTag();
    // The browser gets the speed as a short command, for example "W170;" for 170 words per minute,
    // and only when a document is active.
    if (neighbours_.BrowserAddOn() && doc > 0)
      neighbours_.SendToBrowser(doc, "W" + std::to_string(wordsPerMinute) + ";");
  });
}

void Voices::SetAppBarSpeedRange() {
  try {
    if (parts_.appBar) parts_.appBar->AppBarSpeedRange(state_.MinSpeed, state_.MaxSpeed);
  } catch (const std::exception&) {
    // The app bar only shows the range; nothing depends on it.
  }
}

void EnableSpeedControls(app::Modes& modes) { modes.EnableReadingSpeed(true); }

// Maps 0 to 100 percent onto the volume control's range of 0 to 65535.
int32_t VolumeFromPercent(int32_t percent) {
  // Halves go up, so 70 percent is 45875 as the volume control expects.
  return static_cast<int32_t>(std::lround(percent * 655.35));
}

void Voices::SetVolume(int32_t percent) {
  zt::Guard("vocalonModule.SetVolume", [&] {
    auto& s = state_;
    if (!s.ActiveVoice) return;
    const int32_t v = VolumeFromPercent(percent);
    // Remembered in the control's units, not as a percentage, because ActivateVoice hands the
    // value straight to the next voice. Without an active voice the method has already returned
    // and the stored volume is unchanged.
    s.OutputVolume = v;
    s.ActiveVoice->SetVolume(v);
  });
}

// --- Questions --------------------------------------------------------------

int16_t SpeechControl::GetVoiceCount() {
  return zt::GuardValue("vocalonModule.GetVoiceCount", int16_t(0), [this] {
    return static_cast<int16_t>(Control().Voices()->Count());
  });
}

std::string SpeechControl::VocalonSpeakerName(int16_t index) {
  return zt::GuardValue("vocalonModule.VocalonSpeakerName", std::string(), [&] {
    const auto voices = Control().Voices();
    const auto& records = voices->Records();
    // Callers count voices from 1 and the vector from 0, hence the lower limit of 1 here and the
    // subtraction below.
    if (index < 1 || index > static_cast<int16_t>(records.size()))
      zt::Raise(9, "Subscript out of range");
    return records[static_cast<std::size_t>(index - 1)].ModeInfo.szSpeaker;
  });
}

int32_t SpeechControl::VocalonSpeakerLanguage(int16_t index) {
  return zt::GuardValue("vocalonModule.VocalonSpeakerLanguage", int32_t(0), [&] {
    const auto voices = Control().Voices();
    const auto& records = voices->Records();
    if (index < 1 || index > static_cast<int16_t>(records.size()))
      zt::Raise(9, "Subscript out of range");
    return static_cast<int32_t>(records[static_cast<std::size_t>(index - 1)].ModeInfo.languageId);
  });
}

int32_t Voices::GetActiveVoiceLanguage() {
  const auto& v = state_.ActiveVoice;
  // Going through uint16_t keeps an identifier between 0 and 65535, so -1 can only mean that there
  // is no active voice.
  return v ? static_cast<int32_t>(static_cast<uint16_t>(v->Language())) : -1;
}

std::string Voices::GetActiveVoiceProductName() {
  const auto& v = state_.ActiveVoice;
  return v ? v->ProductName() : std::string();
}

std::string Voices::GetActiveVoiceManufacturer() {
  const auto& v = state_.ActiveVoice;
  return v ? v->Manufacturer() : std::string();
}

std::string Voices::GetActiveVoiceEngineName() {
  const std::string maker = GetActiveVoiceManufacturer();
  const std::string product = GetActiveVoiceProductName();
  // A maker and product of the same name are shown once, otherwise both: "IBM" and "ViaVoice" give
  // "IBM ViaVoice". Without a voice both are empty and so is the result.
  return maker == product ? maker : maker + " " + product;
}

std::string Voices::GetActiveVoiceDescription() {
  return GetActiveVoiceEngineName() + ", " +
         Language::GetLangDisplayNameFromID(GetActiveVoiceLanguage());
}

// The pattern has to cover the whole text, and case counts. '?' stands for one character and '*'
// for any number, including none.
bool LikePattern(const std::string& text, const std::string& pattern) {
  // Iterative wildcard match with one back-track point per '*'.
  std::size_t t = 0, p = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Notes where the star is and lets it match nothing at first; mark is where the text after
      // the star is tried from.
      star = p++;
      mark = t;
    } else if (star != std::string::npos) {
      // On a mismatch the latest star takes in one more character and the rest is tried again. For
      // "aab" against "*ab", the first try fails at the second 'a'; mark moves to 1 and "ab" then
      // matches. Going back to the latest star is enough, as an earlier one could gain nothing by
      // taking more.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up here, and only stars may remain in the pattern, so "DEC" matches "DEC*"
  // but not "DECtalk".
  return p == pattern.size();
}

// One matching pattern is enough. A pattern without a leading star, such as "L&H*", matches only
// at the start of the product name.
bool Voices::ProductLike(std::initializer_list<const char*> patterns) {
  const auto& v = state_.ActiveVoice;
  if (!v) return false;
  for (const char* p : patterns)
    if (LikePattern(v->ProductName(), p)) return true;
  return false;
}

bool Voices::IsFlexTalkVoice() { return ProductLike({"FlexTalk*"}); }
bool Voices::IsScansoftOrLHVoice() { return ProductLike({"*Scansoft*", "L&H*"}); }
bool Voices::IsDECtalkVoice() { return ProductLike({"DEC*"}); }
bool Voices::IsScanSoftVoice() { return ProductLike({"*ScanSoft*"}); }
bool Voices::IsViaVoiceVoice() { return ProductLike({"*ViaVoice*"}); }
bool Voices::IsEloquenceVoice() { return ProductLike({"*Eloquence*"}); }

bool Voices::VoiceSupportsPhoTag() {
  return zt::GuardValue("vocalonModule.VoiceSupportsPhoTag", false, [this] {
    const auto& v = state_.ActiveVoice;
    return v && v->SupportsPhoTag();
  });
}

bool Voices::GetVoiceCanEncodeMP3() {
  auto& s = state_;
  // Cleared first, so that a missing voice or a question that throws leaves false and not the
  // former voice's answer.
  s.VoiceCanEncodeMP3 = false;
  if (!s.ActiveVoice) return false;
  zt::Guard("vocalonModule.GetVoiceCanEncodeMP3", [&] {
    // Asked, never set: the live voice's file format stays as it was, and
    // only a voice that can write audio files counts as able to.
    s.VoiceCanEncodeMP3 = s.ActiveVoice->SupportsAudioDestinationFile() ==
                          vocalon::kAudioFilesAvailable;
  });
  return s.VoiceCanEncodeMP3;
}

// Returns the answer last stored by GetVoiceCanEncodeMP3 without asking the voice, so it is only
// as current as that call.
bool Voices::CheckVoiceCanEncodeMP3() { return state_.VoiceCanEncodeMP3; }

int16_t Voices::VoiceCount() { return speech_.GetVoiceCount(); }

audioexport::ExportVoice Voices::Voice(int16_t index) {
  const auto voices = speech_.Control().Voices();
  const auto& records = voices->Records();
  // Unlike the speaker questions above, this method has no guard, so the error reaches the caller.
  if (index < 1 || index > static_cast<int16_t>(records.size())) zt::Raise(9, "Subscript out of range");
  const vocalon::TtsModeInfo& m = records[static_cast<std::size_t>(index - 1)].ModeInfo;
  return {m.szMfgName, m.szProductName, m.szModeName, m.szSpeaker, m.languageId};
}

int32_t Voices::ReadingLanguage() { return app::ReadingLanguage(); }

std::string Voices::LanguageDisplayName(int32_t language) { return GetLanguageDisplayName(language); }

void Voices::SwitchToReadingLanguage() { SwitchSpeakerLanguage(app::ReadingLanguage()); }
void Voices::SpeakInReadingLanguage(const std::string& text) {
  // The switch has to come first, or the text would be spoken by whichever voice was active
  // before.
  SwitchToReadingLanguage();
  SpeakText(text);
}

int16_t Voices::LanguageVoice(int32_t language) {
  return Language::GetLanguageVoice(language, Languages(), prefs_);
}

int32_t Voices::LanguageSpeed(int32_t language) {
  return Language::GetLanguageSpeed(language, prefs_);
}

bool Voices::EditingLocked() { return !app::FeatureLocks.EditPronEnabled; }

// The range is the one recorded at the last successful activation; the voice is not asked again.
int32_t Voices::ActiveVoiceMinSpeed() { return state_.MinSpeed; }
int32_t Voices::ActiveVoiceMaxSpeed() { return state_.MaxSpeed; }
int32_t Voices::LanguageSpeed() { return LanguageSpeed(app::ReadingLanguage()); }
bool Voices::VoiceCommandsAvailable() { return asrModule::VoiceCommandsAvailable(); }

bool Voices::SilentReading() { return app::SilentReading; }

void Voices::ToggleSilentReading() {
  zt::Guard("varModule.ToggleSilentReading", [this] {
    // The flag changes before anything else, because ShutUpAll reads it to decide whether to mute.
    app::SilentReading = !app::SilentReading;
    VoiceReading* reading = parts_.reading;
    if (reading) reading->StopReadingIfActive();
    if (app::SilentReading) {
      // Asked after the stop, so the volume drops here only if a document's reading still runs.
      // Otherwise it stays as it is until the next ShutUpAll sets it to 0.
      if (reading && reading->DocumentReading()) SetVolume(0);
    } else {
      // Returns to the volume in the settings, since SetVolume(0) has overwritten the stored
      // output volume.
      SetVolume(app::Settings.Volume);
    }
    modes_.SetSilentReadingTools();
  });
}

}  // namespace vocalonModule
