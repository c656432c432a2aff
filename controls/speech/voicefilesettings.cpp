// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/voicefilesettings.h"

#include <cstdio>
#include <memory>
#include <string>

#include "controls/speech/registryclasses.h"
#include "controls/speech/vocaloninfo.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"

namespace vocalon {
namespace {

// The path buffers of the stored layout hold 259 characters.
constexpr std::size_t kMaxPathChars = 259;

// One row ties a path member of the record to its value name in the voice's own key and to its
// suffix among the language defaults, so one loop serves all the paths.
struct FileSetting {
  std::string CVocalonInfo::*field;
  const char* ownName;
  const char* languageSuffix;
};

constexpr FileSetting kFileSettings[] = {
    {&CVocalonInfo::szPronunciationFile, "PronunciationFile", "Pronunciation"},
    {&CVocalonInfo::szPhoneticsFile, "PhoneticsFile", "Phonetics"},
    {&CVocalonInfo::szProofreadFile, "ProofreadFile", "Proofread"},
};

// The paths from the voice's own key; true when one is still empty.
bool ReadOwnPaths(CVocalonInfo& info, const CRegistryKey* ownKey) {
  bool anyEmpty = false;
  for (const FileSetting& s : kFileSettings) {
    std::string& path = info.*s.field;
    if (ownKey) {
      bool found = false;
      std::string value = ownKey->ReadString(s.ownName, {}, &found);
      // A value that is not found keeps the path the record already had; one found but empty
      // clears it, which lets the language default step in.
      if (found) path = zt::text::Left(value, kMaxPathChars);
    }
    anyEmpty |= path.empty();
  }
  return anyEmpty;
}

std::string LanguagePrefix(const CVocalonInfo& info) {
  char prefix[16];
  // Only the low byte counts, so regional variants share their defaults: 0x0407 and 0x0807 both
  // give "Lang07_".
  std::snprintf(prefix, sizeof prefix, "Lang%02x_", info.ModeInfo.languageId & 0xFFu);
  return prefix;
}

}  // namespace

VoiceFileDefaults VoiceFileDefaults::Read() {
  VoiceFileDefaults defaults;
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    const zt::registry::Root root = reg.MachineRoot();
    if (!reg.KeyExists(root, "Software\\ZNDL")) return defaults;
    for (auto& [name, value] : reg.OpenKey(root, "Software\\ZNDL").TypedValues()) {
      // Names are folded here and again in Fill, and the two must stay alike or no lookup matches.
      if (value.type == zt::registry::ValueType::kString ||
          value.type == zt::registry::ValueType::kExpandString)
        defaults.strings_.emplace(zt::text::Fold(name), std::move(value.data));
    }
  } catch (...) {
    // Defaults that cannot be read leave the paths empty.
    defaults.strings_.clear();
  }
  return defaults;
}

void VoiceFileDefaults::Fill(CVocalonInfo& info, const CRegistryKey* ownKey) const {
  // ReadOwnPaths has to come first in this test: it stores the voice's own paths, which is needed
  // even when there are no defaults.
  if (!ReadOwnPaths(info, ownKey) || strings_.empty()) return;
  const std::string prefix = LanguagePrefix(info);
  for (const FileSetting& s : kFileSettings) {
    std::string& path = info.*s.field;
    if (!path.empty()) continue;
    auto it = strings_.find(zt::text::Fold(prefix + s.languageSuffix));
    if (it != strings_.end()) path = zt::text::Left(it->second, kMaxPathChars);
  }
}

void ReadVoiceFileSettings(CVocalonInfo& info, const CRegistryKey* ownKey) {
  if (!ReadOwnPaths(info, ownKey)) return;
  // Opened on each call that still has an empty path; for a list of voices, one Read followed by a
  // Fill per voice avoids that.
  const std::unique_ptr<CRegistryKey> defaults =
      CMachineRegistry("Software\\ZNDL").Open(RegAccess::kRead);
  if (!defaults) return;
  const std::string prefix = LanguagePrefix(info);
  for (const FileSetting& s : kFileSettings) {
    std::string& path = info.*s.field;
    if (path.empty())
      path = zt::text::Left(defaults->ReadString(prefix + s.languageSuffix), kMaxPathChars);
  }
}

}  // namespace vocalon
