// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_VOICEFILESETTINGS_H
#define CONTROLS_SPEECH_VOICEFILESETTINGS_H

// The letter table files of a voice record (pronunciation, phonetic letter
// names, proofreading names), as engine discovery fills them.

#include <string>
#include <unordered_map>

namespace vocalon {

class CRegistryKey;
struct CVocalonInfo;

// Each of the three paths from the voice's own key ("PronunciationFile",
// "PhoneticsFile", "ProofreadFile") when given and present; a path still
// empty then comes from the language defaults under the machine's
// "Software\ZNDL" ("Lang09_Pronunciation" ... for language 0x0409: the low
// 8 bits of the language in two lower-case hex digits).  Missing values
// leave a path empty; paths are cut to 259 characters.
void ReadVoiceFileSettings(CVocalonInfo& info, const CRegistryKey* ownKey);

// The same for a whole list of voices, with the language defaults read
// once.
class VoiceFileDefaults {
 public:
  static VoiceFileDefaults Read();
  void Fill(CVocalonInfo& info, const CRegistryKey* ownKey) const;

 private:
  std::unordered_map<std::string, std::string> strings_;  // by folded name
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_VOICEFILESETTINGS_H
