// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voiceworkers.h"

#include "app/core/application.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/mainframe/frameworkers.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voicechoice.h"
#include "app/reading/voices/voices.h"
#include "platform/core/convert.h"

namespace vocalonModule {

namespace {

using mainframe::SetWorker;
using mainframe::WorkerCall;

// The settings load's voice follow-ups.
class VoicesSettingsSink : public app::SettingsSink {
 public:
  void LoadLanguageVoice(int32_t language) override { varModule::LoadLanguageVoice(language); }
  void ChangeReadingLanguage(int32_t language) override {
    // The namespace must be spelled out here and in the other forwards of the same name: an
    // unqualified call would find this member first and recurse without end.
    vocalonModule::ChangeReadingLanguage(language);
  }
  // Only the index is stored, so nothing is spoken or activated here. The language services
  // installed below write the same variable through SetDefaultVoice.
  void SetMessageVoice(int16_t voice) override { app::MessageVoiceIndex = voice; }
  void SpeakMessage(const std::string& text) override { vocalonModule::SpeakMessage(text); }
  void SwitchSpeakerLanguage(int32_t language) override {
    vocalonModule::SwitchSpeakerLanguage(language);
  }
  void ActivateVoiceForLanguage(int16_t voice, int32_t language) override {
    // The sink's method returns nothing, so the success flag of the call is dropped and the
    // settings load goes on either way.
    vocalonModule::ActivateVoiceForLanguage(voice, language);
  }
  void ApplyVoiceCommandsSetting() override { asrModule::ApplyVoiceCommandsSetting(); }
  void ClearVoiceCommandSet() override { asrModule::DeactivateCommandSet(); }
};

// Built on the first call and the same object ever after. UninstallSpeechServices depends on that
// fixed address to recognise its own sink.
SpeechServices& Services() {
  static SpeechServices services;
  return services;
}

VoicesSettingsSink& SettingsFollowUps() {
  static VoicesSettingsSink sink;
  return sink;
}

// A worker that takes nothing and gives nothing.
mainframe::Worker Plain(void (*procedure)()) {
  // The procedure pointer is captured by value, since the worker outlives this call. The 0 is only
  // there because a worker must return a number.
  return [procedure](WorkerCall&) {
    procedure();
    return 0;
  };
}

// Looks the language up at each call, so a worker that falls back on this voice follows a change
// of reading language without being registered again.
int32_t ReadingVoice() { return Language::GetLanguageVoice(app::ReadingLanguage()); }
int32_t ReadingSpeed() { return Language::GetLanguageSpeed(app::ReadingLanguage()); }

}  // namespace

// Binds each procedure name to a small adapter. Input arrives in the call's number, text and flag;
// a number or a yes/no (1 or 0) goes back as the return value, and a string goes back in the
// call's text. Procedures without arguments or result go through Plain.
void RegisterVoicesWorkers() {
  // vocalonModule
  SetWorker("vocalonModule.ResetVoiceIndexes", Plain(&ResetVoiceIndexes));
  SetWorker("vocalonModule.ReleaseVoices", Plain(&ReleaseVoices));
  SetWorker("vocalonModule.ShutUpAll", Plain(&ShutUpAll));
  // number: the voice (0: the reading language's); the reading language.
  SetWorker("vocalonModule.ActivateVoiceForLanguage", [](WorkerCall& c) {
    // Voices count from 1, which leaves 0 free to mean "not given": number 3 activates voice 3,
    // number 0 the voice stored for the reading language. The language passed on is the reading
    // language in both cases.
    const int32_t voice = c.number != 0 ? c.number : ReadingVoice();
    return ActivateVoiceForLanguage(static_cast<int16_t>(voice), app::ReadingLanguage()) ? 1 : 0;
  });
  // number: the speed (0: the reading language's); flag: log it.
  SetWorker("vocalonModule.SetVoiceSpeed", [](WorkerCall& c) {
    // Only the speed has a fallback; the log flag is passed on as it came, also when the reading
    // language's speed is used.
    SetVoiceSpeed(c.number != 0 ? c.number : ReadingSpeed(), c.flag);
    return 0;
  });
  // text: the percentage ("": the user's volume).
  SetWorker("vocalonModule.SetVolume", [](WorkerCall& c) {
    // Empty text, not zero, selects the user's volume, so "0" still reaches SetVolume as a volume
    // of its own. That is why this worker takes text where the speed worker takes a number.
    SetVolume(c.text.empty() ? app::Settings.Volume : zt::vb::CLng(zt::vb::Val(c.text)));
    return 0;
  });
  SetWorker("vocalonModule.ChangeToolbarSpeed", [](WorkerCall& c) {
    ChangeToolbarSpeed(c.text);
    return 0;
  });
  SetWorker("vocalonModule.ChangeSpeedInternational", [](WorkerCall& c) {
    ChangeSpeedInternational(c.number);
    return 0;
  });
  SetWorker("vocalonModule.SetSpeedOnToolbar", [](WorkerCall& c) {
    SetSpeedOnToolbar(c.number);
    return 0;
  });
  SetWorker("vocalonModule.ChangeReadingLanguage", [](WorkerCall& c) {
    ChangeReadingLanguage(c.number);
    return 0;
  });
  SetWorker("vocalonModule.SwitchSpeakerLanguage",
            [](WorkerCall& c) { return SwitchSpeakerLanguage(c.number) ? 1 : 0; });
  SetWorker("vocalonModule.SpeakText", [](WorkerCall& c) {
    SpeakText(c.text);
    return 0;
  });
  SetWorker("vocalonModule.SpeakMessage",
            [](WorkerCall& c) { return SpeakMessage(c.text) ? 1 : 0; });
  SetWorker("vocalonModule.SpeakButtonName", [](WorkerCall& c) {
    SpeakButtonName(c.text);
    return 0;
  });
  SetWorker("vocalonModule.SpeakControlText", [](WorkerCall& c) {
    SpeakControlText(c.text);
    return 0;
  });
  SetWorker("vocalonModule.InitSrPronounce", Plain(&InitSrPronounce));
  SetWorker("vocalonModule.ExitSrPronounce", Plain(&ExitSrPronounce));
  SetWorker("vocalonModule.DiscardSrPronounce", Plain(&DiscardSrPronounce));
  SetWorker("vocalonModule.GetActiveVoiceDescription", [](WorkerCall& c) {
    // The description replaces whatever text the caller passed in; the returned 0 says nothing
    // about success.
    c.text = GetActiveVoiceDescription();
    return 0;
  });
  SetWorker("vocalonModule.CheckVoiceCanEncodeMP3",
            [](WorkerCall&) { return CheckVoiceCanEncodeMP3() ? 1 : 0; });
  // varModule
  SetWorker("varModule.ToggleSilentReading", Plain(&varModule::ToggleSilentReading));
  // number: the voice; text: the speed.
  SetWorker("varModule.SetVoiceInfo", [](WorkerCall& c) {
    // A call has a single number field and the voice takes it, so the speed travels as text and is
    // converted here.
    varModule::SetVoiceInfo(static_cast<int16_t>(c.number), zt::vb::CLng(zt::vb::Val(c.text)));
    return 0;
  });
  // Language
  SetWorker("Language.BuildAvailableVocalonLangList", Plain(&Language::BuildAvailableVocalonLangList));
  // viewerModule
  SetWorker("viewerModule.UpdateReadMenus", Plain(&viewerModule::UpdateReadMenus));
  SetWorker("viewerModule.SaveReadMode", Plain(&viewerModule::SaveReadMode));
  SetWorker("viewerModule.RefreshSpeedOnToolbar", Plain(&viewerModule::RefreshSpeedOnToolbar));
  // asrModule
  SetWorker("asrModule.RefreshASRCommandSet", Plain(&asrModule::RefreshASRCommandSet));
  SetWorker("asrModule.DeactivateCommandSet", Plain(&asrModule::DeactivateCommandSet));
  SetWorker("asrModule.UpdateCommandSetOnClose", Plain(&asrModule::UpdateCommandSetOnClose));
  SetWorker("asrModule.ApplyVoiceCommandsSetting", Plain(&asrModule::ApplyVoiceCommandsSetting));
  SetWorker("asrModule.VoiceCommandsAvailable",
            [](WorkerCall&) { return asrModule::VoiceCommandsAvailable() ? 1 : 0; });
  // What the frame's speaker, language and speed boxes ask (number: a voice
  // from 1; text: a lower-case language name).
  SetWorker("vocalonModule.GetVoiceCount", [](WorkerCall&) { return int32_t{GetVoiceCount()}; });
  SetWorker("vocalonModule.VocalonSpeakerName", [](WorkerCall& c) {
    // The voice number is narrowed to 16 bits, the type used for voices throughout, so callers
    // must stay within that range.
    c.text = VocalonSpeakerName(static_cast<int16_t>(c.number));
    return 0;
  });
  SetWorker("vocalonModule.VocalonSpeakerLanguage", [](WorkerCall& c) {
    return VocalonSpeakerLanguage(static_cast<int16_t>(c.number));
  });
  SetWorker("vocalonModule.ActiveVoiceMinSpeed",
            [](WorkerCall&) { return int32_t{VoiceState().MinSpeed}; });
  SetWorker("vocalonModule.ActiveVoiceMaxSpeed",
            [](WorkerCall&) { return int32_t{VoiceState().MaxSpeed}; });
  SetWorker("vocalonModule.LanguageIdFromName",
            [](WorkerCall& c) { return LanguageIdFromName(c.text); });
}

// Connects the voices to the rest of the program: first the two sinks, then the callbacks of the
// language module, and the named workers last. The core code reaches the voices only through these
// hooks and needs no link to this module.
void InstallSpeechServices() {
  app::SetSpeechSink(&Services());
  app::SetSettingsSink(&SettingsFollowUps());
  // A reference to the application's own object; a copy would leave the program without the
  // callbacks assigned below.
  auto& l = app::App().languages;
  l.GetVoiceCount = [] { return GetVoiceCount(); };
  l.VoiceLanguage = [](int16_t v) { return VocalonSpeakerLanguage(v); };
  l.FindVoiceIndex = [](int32_t lang, const std::string& speaker, const std::string& maker) {
    return varModule::FindVoiceIndex(lang, speaker, maker);
  };
  // The language module's default voice ends up as the message voice, the same index the settings
  // sink sets.
  l.SetDefaultVoice = [](int16_t voice) { app::MessageVoiceIndex = voice; };
  l.ReadingLanguage = [] { return app::ReadingLanguage(); };
  RegisterVoicesWorkers();
}

void UninstallSpeechServices() {
  // Each sink is removed only if it is still the one installed here, so a sink that another caller
  // has put in its place stays.
  if (app::GetSpeechSink() == &Services()) app::SetSpeechSink(nullptr);
  if (&app::Sink() == &SettingsFollowUps()) app::SetSettingsSink(nullptr);
  // Unlike the sinks, the callbacks are cleared without asking who set them.
  auto& l = app::App().languages;
  l.GetVoiceCount = nullptr;
  l.VoiceLanguage = nullptr;
  l.FindVoiceIndex = nullptr;
  l.SetDefaultVoice = nullptr;
  l.ReadingLanguage = nullptr;
}

}  // namespace vocalonModule
