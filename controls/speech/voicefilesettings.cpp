// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/voicefilesettings.h"

#include <cstdio>
#include <memory>
#include <string>

#include "controls/speech/registryclasses.h"
#include "controls/speech/vocaloninfo.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// The path buffers of the stored layout hold 259 characters.
constexpr std::size_t kMaxPathChars = 259;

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

}  // namespace

void ReadVoiceFileSettings(CVocalonInfo& info, const CRegistryKey* ownKey) {
  bool anyEmpty = false;
  for (const FileSetting& s : kFileSettings) {
    std::string& path = info.*s.field;
    if (ownKey) {
      bool found = false;
      std::string value = ownKey->ReadString(s.ownName, {}, &found);
      if (found) path = zt::text::Left(value, kMaxPathChars);
    }
    anyEmpty |= path.empty();
  }
  if (!anyEmpty) return;
  const std::unique_ptr<CRegistryKey> defaults =
      CMachineRegistry("Software\\ZNDL").Open(RegAccess::kRead);
  if (!defaults) return;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "Lang%02x_", info.ModeInfo.languageId & 0xFFu);
  for (const FileSetting& s : kFileSettings) {
    std::string& path = info.*s.field;
    if (path.empty()) {
      path = zt::text::Left(defaults->ReadString(std::string(prefix) + s.languageSuffix),
                            kMaxPathChars);
    }
  }
}

}  // namespace vocalon
