// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voicechoice.h"

#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace varModule {

namespace {

std::string SpeechKey() { return SettingsKey("Speech"); }

std::string Read(const std::string& name, const zt::vb::TextValue& def) {
  return PrefFileModule::GetFromPrefFile(SpeechKey(), name, def);
}

void Save(const std::string& name, const std::string& value) {
  PrefFileModule::SaveToPrefFile(SpeechKey(), name, value);
}

bool IsNumber(const std::string& text) {
  const std::string t = zt::text::Trim(text);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string VoiceManufacturerKey(int32_t language) {
  return Language::GetLangNameFromID(language) + "VoiceManufacturer";
}
std::string ReadingVoiceKey(int32_t language) {
  return Language::GetLangNameFromID(language) + "ReadingVoice";
}
std::string ReadingSpeedKey(int32_t language) {
  return Language::GetLangNameFromID(language) + "ReadingSpeed";
}

bool IsVoiceInstalled(const std::string& manufacturer, const std::string& speaker) {
  return zt::GuardValue("varModule.IsVoiceInstalled", false, [&] {
    for (const auto& r : vocalonModule::Vocalon1().Voices()->Records())
      if (r.ModeInfo.szMfgName == manufacturer && r.ModeInfo.szSpeaker == speaker) return true;
    return false;
  });
}

int16_t FindVoiceIndex(int32_t language, const std::string& speaker,
                       const std::string& manufacturer) {
  return zt::GuardValue("varModule.FindVoiceIndex", int16_t(0), [&] {
    const std::string maker = zt::text::UCase(manufacturer);
    const std::string name = zt::text::UCase(speaker);
    int16_t result = 0;
    const auto& records = vocalonModule::Vocalon1().Voices()->Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto& mode = records[i].ModeInfo;
      if (!Language::SamePrimaryLanguage(mode.languageId, language)) continue;
      const auto index = static_cast<int16_t>(i + 1);
      if (result == 0) result = index;
      if (maker.empty() || maker == zt::text::UCase(mode.szMfgName)) {
        if (!maker.empty()) result = index;
        if (name.empty() || name == zt::text::UCase(mode.szSpeaker)) return index;
      }
    }
    return result;
  });
}

std::string GetDefaultVoice(int32_t language, std::string& manufacturer) {
  manufacturer.clear();
  if (!Language::LangIsEnglish(language)) return {};
  return zt::GuardValue("varModule.GetDefaultVoice", std::string(), [&] {
    manufacturer = Read("EnglishVoiceManufacturer", std::string());
    std::string speaker = Read("EnglishReadingVoice", std::string());
    if (!speaker.empty()) return speaker;
    manufacturer = Read("VoiceManufacturer", std::string());
    speaker = Read("ReadingVoice", std::string());
    int32_t speed = 170;
    if (!speaker.empty()) {
      const std::string older = Read("ReadingSpeed", std::string());
      if (IsNumber(older)) speed = zt::vb::CLng(zt::vb::Val(older));
    }
    if (speaker.empty()) {
      if (IsVoiceInstalled("Voiceware", "VW Kate")) {
        manufacturer = "Voiceware";
        speaker = "VW Kate";
      } else if (IsVoiceInstalled("IBM", "Reed")) {
        manufacturer = "IBM";
        speaker = "Reed";
      }
    }
    if (speaker.empty()) return std::string();
    Save("EnglishReadingVoice", speaker);
    Save("EnglishVoiceManufacturer", manufacturer);
    Save("EnglishReadingSpeed", std::to_string(speed));
    return speaker;
  });
}

void LoadLanguageVoice(int32_t language) {
  zt::Guard("varModule.LoadLanguageVoice", [&] {
    std::string defaultMaker;
    const std::string defaultSpeaker = GetDefaultVoice(language, defaultMaker);
    const std::string speaker = Read(ReadingVoiceKey(language), defaultSpeaker);
    const std::string maker = Read(VoiceManufacturerKey(language), defaultMaker);
    const int16_t speed = PrefFileModule::GetIntFromPrefFile(SpeechKey(), ReadingSpeedKey(language), 170);
    Language::SetLanguageVoice(language, FindVoiceIndex(language, speaker, maker));
    Language::SetLanguageSpeed(language, speed);
  });
}

void SetVoiceInfo(int16_t voiceIndex, int32_t speed) {
  zt::Guard("varModule.SetVoiceInfo", [&] {
    const auto& records = vocalonModule::Vocalon1().Voices()->Records();
    if (voiceIndex < 1 || voiceIndex > static_cast<int16_t>(records.size()))
      zt::Raise(9, "Subscript out of range");
    const auto& mode = records[static_cast<std::size_t>(voiceIndex - 1)].ModeInfo;
    const int32_t language = mode.languageId;
    Save(VoiceManufacturerKey(language), mode.szMfgName);
    Save(ReadingVoiceKey(language), mode.szSpeaker);
    Save(ReadingSpeedKey(language), std::to_string(speed));
    Language::SetLanguageVoice(language, voiceIndex);
    Language::SetLanguageSpeed(language, speed);
    if (Language::SamePrimaryLanguage(language, app::ReadingLanguage())) {
      vocalonModule::SetVoiceSpeed(speed, true);
      vocalonModule::SetSpeedOnToolbar(speed);
    }
  });
}

}  // namespace varModule
