// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_LEXICALDATA_H
#define APP_WORDREF_LEXICALDATA_H

// The dictionary and lexical controls of the program with their word data
// and espeak-ng's pronunciations, made once at start-up and given to the
// look-up's ports.
//
//   LexicalModule::LexicalData data(app::Paths.CommonFilesFolder);
//   ports.dictionary = &data.dictionary;
//   ports.lexical = &data.lexical;

#include <string>
#include <string_view>

#include "outside/lexical/glossane.h"
#include "outside/lexical/lexicon.h"
#include "outside/lexical/phonetics.h"
#include "outside/lexical/wordane.h"

namespace LexicalModule {

// espeak-ng's phonemes, through the speech engine's one owner of its state.
class EspeakPhonemeSource : public zt::lexical::PhonemeSource {
 public:
  std::string SeparatedIpa(std::string_view text) override;
};

struct LexicalData {
  // sharedDataFolder: the shared data folder, which may hold its own copies
  // of the data ("WordNet", "GCIDE").
  explicit LexicalData(const std::string& sharedDataFolder);

  EspeakPhonemeSource phonemes;
  zt::lexical::Lexicon lexicon;
  GLOSSANELib::GlossaneCtrl dictionary;
  WORDANELib::Wordane lexical;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_LEXICALDATA_H
