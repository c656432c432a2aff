// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voicechoice.h"

#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/core/startup.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "controls/speech/engines/espeakparameters.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

#include <algorithm>
#include <cstdlib>

namespace varModule {

namespace {

// Picks, stores and recalls a voice and a speed per language, with voices named by maker and
// speaker in the preference files and by a 1-based list index in memory. LoadLanguageVoice takes
// the stored names, with GetDefaultVoice supplying the English fallback, has FindVoiceIndex turn
// them into an index and hands index and speed to the Language functions. SetVoiceInfo goes the
// other way, from a chosen index to stored names. An index holds only for the current voice list,
// which is why names are what gets saved. VoiceLanguages at the end offers the same lookup to the
// language procedures through their port.
std::string SpeechKey() { return SettingsKey("Speech"); }

std::string Read(PrefFileModule::PrefFiles& prefs, const std::string& name,
                 const zt::vb::TextValue& def, PrefFileModule::PendingWrites* pending = nullptr) {
  return prefs.GetFromPrefFile(SpeechKey(), name, def, pending);
}

void Save(PrefFileModule::PrefFiles& prefs, const std::string& name, const std::string& value,
          PrefFileModule::PendingWrites* pending = nullptr) {
  prefs.SaveToPrefFile(SpeechKey(), name, value, pending);
}

// Accepts plain digits only, after trimming: " 180 " passes, while "", "-5" and "170.5" fail.
// GetDefaultVoice relies on this to keep its default speed when the stored text is not a whole
// number.
bool IsNumber(const std::string& text) {
  const std::string t = zt::text::Trim(text);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// The language identifier of the desktop's locale (LC_ALL, LC_MESSAGES,
// then LANG: "en_US.UTF-8" is en-US); 0 for "C", "POSIX" or none known.
uint16_t DesktopLanguageId() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset. The first one with text decides alone:
    // with LC_ALL=C and LANG=en_US.UTF-8 the result is 0, not en-US.
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Cuts the encoding and modifier, so "de_DE@euro" gives "de_DE" and "C.UTF-8" gives "C", which
  // the next line then recognises. Without either mark the find gives npos and the whole text
  // stays.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return 0;
  std::replace(locale.begin(), locale.end(), '_', '-');
  return vocalon::LanguageIdForEspeak({locale});
}

}  // namespace

// These three functions build the names under which LoadLanguageVoice reads and SetVoiceInfo
// saves. GetDefaultVoice spells the English ones out, so a changed suffix here has to be changed
// there too.
std::string VoiceManufacturerKey(int32_t language) {
  return Language::GetLangNameFromID(language) + "VoiceManufacturer";
}
std::string ReadingVoiceKey(int32_t language) {
  return Language::GetLangNameFromID(language) + "ReadingVoice";
}
std::string ReadingSpeedKey(int32_t language) {
  return Language::GetLangNameFromID(language) + "ReadingSpeed";
}

// Compares maker and speaker exactly, case included, whereas FindVoiceIndex ignores case.
bool IsVoiceInstalled(vocalonModule::SpeechControl& speech, const std::string& manufacturer,
                      const std::string& speaker) {
  return zt::GuardValue("varModule.IsVoiceInstalled", false, [&] {
    const auto voices = speech.Control().Voices();
    for (const auto& r : voices->Records())
      if (r.ModeInfo.szMfgName == manufacturer && r.ModeInfo.szSpeaker == speaker) return true;
    return false;
  });
}

int16_t FindVoiceIndex(vocalonModule::SpeechControl& speech, int32_t language,
                       const std::string& speaker, const std::string& manufacturer) {
  return zt::GuardValue("varModule.FindVoiceIndex", int16_t(0), [&] {
    const std::string maker = zt::text::UCase(manufacturer);
    const std::string name = zt::text::UCase(speaker);
    // 0 means that no voice of the language was found. Real results start at 1, one above the
    // position in records.
    int16_t result = 0;
    const auto voices = speech.Control().Voices();
    const auto& records = voices->Records();
    // No voice chosen: the language's voice of the desktop's own variety
    // (en-US, en-GB), else of the language's default variety (sub-language
    // 1: en-US, fr-FR), before the first one listed.  espeak-ng lists its
    // voices by identifier, so on a "C" locale the first English one would
    // be the Caribbean voice.
    if (maker.empty() && name.empty()) {
      const uint16_t desktop = DesktopLanguageId();
      // A Windows language identifier keeps the primary language in its low 10 bits and the
      // variety above them. English is 9, so 9 | 1024 gives 1033, which is en-US. The desktop's
      // identifier counts only when it is of the language asked for: a British desktop looking for
      // a French voice puts 0 here and goes straight to fr-FR.
      const uint16_t wanted[] = {
          Language::SamePrimaryLanguage(desktop, language) ? desktop : uint16_t(0),
          static_cast<uint16_t>(Language::PrimaryLangID(language) | (1 << 10))};
      // The outer loop runs over varieties, so a desktop match late in the list beats a
      // default-variety match early in it. When neither is listed, control falls through to the
      // general search below.
      for (const uint16_t variety : wanted) {
        if (variety == 0) continue;
        for (std::size_t i = 0; i < records.size(); ++i)
          if (records[i].ModeInfo.languageId == variety) return static_cast<int16_t>(i + 1);
      }
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto& mode = records[i].ModeInfo;
      if (!Language::SamePrimaryLanguage(mode.languageId, language)) continue;
      const auto index = static_cast<int16_t>(i + 1);
      // The first voice of the language is the weakest answer, kept in case nothing below fits
      // better.
      if (result == 0) result = index;
      if (maker.empty() || maker == zt::text::UCase(mode.szMfgName)) {
        // A voice of the right maker replaces the weaker answer, and each further one replaces the
        // last. Take English voices 1 Acme/Ann, 2 IBM/Bob and 3 IBM/Reed: asking for IBM and Reed
        // moves result from 1 to 2 and returns 3, while asking for IBM and an unlisted speaker
        // ends with 3, the maker's last voice. With a speaker but no maker, result stays at the
        // first voice unless the speaker matches.
        if (!maker.empty()) result = index;
        if (name.empty() || name == zt::text::UCase(mode.szSpeaker)) return index;
      }
    }
    return result;
  });
}

std::string GetDefaultVoice(vocalonModule::SpeechControl& speech, PrefFileModule::PrefFiles& prefs,
                            int32_t language, std::string& manufacturer,
                            PrefFileModule::PendingWrites* pending) {
  // Cleared before the language test, so a caller asking for another language than English gets
  // both names empty.
  manufacturer.clear();
  if (!Language::LangIsEnglish(language)) return {};
  return zt::GuardValue("varModule.GetDefaultVoice", std::string(), [&] {
    manufacturer = Read(prefs, "EnglishVoiceManufacturer", std::string(), pending);
    std::string speaker = Read(prefs, "EnglishReadingVoice", std::string(), pending);
    // A speaker already stored under the English name ends the search here, so the copying further
    // down does not overwrite it.
    if (!speaker.empty()) return speaker;
    manufacturer = Read(prefs, "VoiceManufacturer", std::string(), pending);
    speaker = Read(prefs, "ReadingVoice", std::string(), pending);
    int32_t speed = 170;
    if (!speaker.empty()) {
      const std::string older = Read(prefs, "ReadingSpeed", std::string(), pending);
      // A missing or non-numeric older speed leaves 170 in place.
      if (IsNumber(older)) speed = zt::vb::CLng(zt::vb::Val(older));
    }
    // Installed voices are looked for only when neither the English nor the older values name a
    // speaker. The first pair found wins, so the order of the tests is the order of preference.
    if (speaker.empty()) {
      if (IsVoiceInstalled(speech, "Voiceware", "VW Kate")) {
        manufacturer = "Voiceware";
        speaker = "VW Kate";
      } else if (IsVoiceInstalled(speech, "IBM", "Reed")) {
        manufacturer = "IBM";
        speaker = "Reed";
      }
    }
    // Nothing is saved when no speaker was found, so a later call searches again and can pick up a
    // voice installed since.
    if (speaker.empty()) return std::string();
    // Speaker, maker and speed are written together under the English names, so the next lookup
    // can stop at the first speaker test.
    Save(prefs, "EnglishReadingVoice", speaker, pending);
    Save(prefs, "EnglishVoiceManufacturer", manufacturer, pending);
    Save(prefs, "EnglishReadingSpeed", std::to_string(speed), pending);
    return speaker;
  });
}

void LoadLanguageVoice(vocalonModule::Voices& voices, int32_t language,
                       PrefFileModule::PendingWrites* pending) {
  zt::Guard("varModule.LoadLanguageVoice", [&] {
    vocalonModule::SpeechControl& speech = voices.Speech();
    PrefFileModule::PrefFiles& prefs = voices.Prefs();
    std::string defaultMaker;
    // This has to run before the reads below: for English it may write the very entries they ask
    // for. Its results also serve as their defaults, while for other languages the defaults are
    // empty and FindVoiceIndex chooses by variety.
    const std::string defaultSpeaker =
        GetDefaultVoice(speech, prefs, language, defaultMaker, pending);
    const std::string speaker = Read(prefs, ReadingVoiceKey(language), defaultSpeaker, pending);
    const std::string maker = Read(prefs, VoiceManufacturerKey(language), defaultMaker, pending);
    const int16_t speed =
        prefs.GetIntFromPrefFile(SpeechKey(), ReadingSpeedKey(language), 170, pending);
    // The index may be 0 here, when no installed voice speaks the language.
    Language::SetLanguageVoice(language, FindVoiceIndex(speech, language, speaker, maker),
                               voices.Languages());
    Language::SetLanguageSpeed(language, speed);
  });
}

void SetVoiceInfo(vocalonModule::Voices& voices, int16_t voiceIndex, int32_t speed) {
  zt::Guard("varModule.SetVoiceInfo", [&] {
    const auto list = voices.Speech().Control().Voices();
    const auto& records = list->Records();
    // The range is tested before anything is saved, so an index outside the list leaves stored and
    // in-memory choices as they were.
    if (voiceIndex < 1 || voiceIndex > static_cast<int16_t>(records.size()))
      zt::Raise(9, "Subscript out of range");
    const auto& mode = records[static_cast<std::size_t>(voiceIndex - 1)].ModeInfo;
    const int32_t language = mode.languageId;
    PrefFileModule::PrefFiles& prefs = voices.Prefs();
    // The names come from the voice's own record and the keys from its own language, not from the
    // current reading language. Choosing a French voice while reading English therefore changes
    // only the French entries.
    Save(prefs, VoiceManufacturerKey(language), mode.szMfgName);
    Save(prefs, ReadingVoiceKey(language), mode.szSpeaker);
    Save(prefs, ReadingSpeedKey(language), std::to_string(speed));
    Language::SetLanguageVoice(language, voiceIndex, voices.Languages());
    Language::SetLanguageSpeed(language, speed);
    // Only the primary language is compared, so a British voice also updates the speed while the
    // reading language is American English.
    if (Language::SamePrimaryLanguage(language, app::ReadingLanguage())) {
      voices.SetVoiceSpeed(speed, true);
      voices.SetSpeedOnToolbar(speed);
    }
  });
}

}  // namespace varModule

namespace vocalonModule {

int16_t VoiceLanguages::GetVoiceCount() { return speech_.GetVoiceCount(); }
int32_t VoiceLanguages::VoiceLanguage(int16_t voice) {
  return speech_.VocalonSpeakerLanguage(voice);
}
int16_t VoiceLanguages::FindVoiceIndex(int32_t language, const std::string& speaker,
                                       const std::string& maker) {
  return varModule::FindVoiceIndex(speech_, language, speaker, maker);
}
// The index kept here is the program-wide message voice, separate from the active reading voice
// that Voices holds.
void VoiceLanguages::SetDefaultVoice(int16_t voice) { app::MessageVoiceIndex = voice; }
void VoiceLanguages::SetStatusText(const std::string& text) { neighbours_.SetStatusText(text); }
int32_t VoiceLanguages::ReadingLanguage() { return app::ReadingLanguage(); }
std::string VoiceLanguages::ScanLanguageName() { return app::ScanLanguageName; }

}  // namespace vocalonModule
