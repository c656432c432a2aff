// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/lexicaldata.h"

#include "controls/speech/engines/espeakphonemes.h"

namespace LexicalModule {

// Links espeak-ng's phonemes to the lexicon, which both word controls share, and gives the
// dictionaries their data folder.
std::string EspeakPhonemeSource::SeparatedIpa(std::string_view text) {
  return vocalon::EspeakSeparatedIpa(text);
}

// Members are built in declaration order, so phonemes and lexicon exist before whatever refers to
// them.
LexicalData::LexicalData(const std::string& sharedDataFolder)
    : lexicon({}, &phonemes), dictionary(lexicon), lexical(lexicon) {
  for (int member = 1; member <= 5; ++member)
    if (auto* d = dictionary.Dictionary(member)) d->SetDataFolder(sharedDataFolder);
}

}  // namespace LexicalModule
