// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakvoices.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_set>

#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakparameters.h"
#include "controls/speech/registryclasses.h"
#include "controls/speech/voicefilesettings.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

constexpr const char* kDriversKey = "Software\\ZNDL\\SAPIDrivers";

}  // namespace

CVocalonInfo MakeSynthVoiceRecord(const EspeakVoice& voice) {
  CVocalonInfo info;
  info.engineKind = EngineKind::kSynth;
  TtsModeInfo& mode = info.ModeInfo;
  mode.gEngineID = "espeak-ng";
  mode.gModeID = voice.identifier;  // what the engine loads
  mode.szMfgName = kEspeakManufacturer;
  mode.szProductName = kEspeakManufacturer;
  mode.szModeName = voice.name;
  mode.szSpeaker = voice.name;
  mode.szDialect = voice.language;
  mode.languageId = LanguageIdForEspeak(voice.languages);
  // espeak-ng counts 1 male, 2 female.
  if (voice.gender == 1) mode.wGender = kGenderMale;
  if (voice.gender == 2) mode.wGender = kGenderFemale;
  if (voice.age > 0) mode.wAge = static_cast<uint16_t>(voice.age);
  info.bUseVoiceThread = true;
  info.nVolume = 100;
  info.nPitch = kEspeakMiddlePitch;
  info.nSpeed = 11;  // the middle step of the speed table
  info.nAudioFileSupport = kAudioFilesAvailable;
  info.bRecommendedMinRate = true;
  info.szPitchFormat = kEspeakPitchFormat;
  info.szVoiceBegin = EspeakVoiceSelectText(voice.name);
  info.szVoiceEnd = kEspeakVoiceEndText;
  info.szEmphasisOn = kEspeakEmphasisOn;
  info.szEmphasisOff = kEspeakEmphasisOff;
  return info;
}

void AppendHeldBackFirst(std::vector<CVocalonInfo>& list, std::vector<CVocalonInfo> found) {
  if (found.empty()) return;
  CVocalonInfo held = std::move(found.front());
  bool placed = false;
  for (std::size_t i = 1; i < found.size(); ++i) {
    if (!placed && found[i].ModeInfo.szMfgName == held.ModeInfo.szMfgName) {
      list.push_back(std::move(held));
      placed = true;
    }
    list.push_back(std::move(found[i]));
  }
  if (!placed) list.push_back(std::move(held));
}

void AddSynthVoices(std::vector<CVocalonInfo>& list) {
  std::vector<EspeakVoice> voices;
  try {
    voices = EspeakEngine::ListVoices();
  } catch (const zt::Error& e) {
    // No espeak-ng data: no voices of this engine.  No espeak-ng at all
    // (its module missing) is a broken installation the user is told of,
    // once.
    static std::atomic<bool> told{false};
    if (e.Number() == zt::errnum::kComponentMissing && !told.exchange(true))
      zt::ReportCurrentException("AddSynthVoices");
    return;
  }
  // The registry is read once for the whole list: the voices that have a
  // key of their own, and the language defaults.
  std::unordered_set<std::string> ownKeys;
  if (const auto drivers = CMachineRegistry(kDriversKey).Open(RegAccess::kRead)) {
    for (int32_t i = 0, n = drivers->SubKeyCount(); i < n; ++i)
      ownKeys.insert(zt::text::Fold(drivers->EnumKeyName(i)));
  }
  const VoiceFileDefaults defaults = VoiceFileDefaults::Read();
  std::vector<CVocalonInfo> found;
  for (const EspeakVoice& voice : voices) {
    if (voice.name.empty()) continue;
    CVocalonInfo info = MakeSynthVoiceRecord(voice);
    // A backslash would make the name address another key.
    std::unique_ptr<CRegistryKey> ownKey;
    if (info.ModeInfo.szModeName.find('\\') == std::string::npos &&
        ownKeys.count(zt::text::Fold(info.ModeInfo.szModeName)) != 0)
      ownKey = CMachineRegistry(std::string(kDriversKey) + "\\" + info.ModeInfo.szModeName)
                   .Open(RegAccess::kRead);
    defaults.Fill(info, ownKey.get());
    found.push_back(std::move(info));
  }
  AppendHeldBackFirst(list, std::move(found));
}

}  // namespace vocalon
