// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_PREDICTIONWORDS_H
#define APP_FRAMEFACE_PREDICTIONWORDS_H

// Word prediction's words as the spelling check asks them: the word lists
// its life-list engine holds (the children's word list, which limits the
// suggestions), and a word the student adds to the user dictionary, which
// prediction learns too.  Word prediction implements it.  UI thread only.

#include <string>

namespace app {

class PredictionWords {
 public:
  virtual ~PredictionWords() = default;
  virtual bool IsListLoaded(const std::string& list) = 0;
  // False when the list cannot be read; flags as the engine's list loader.
  virtual bool LoadList(const std::string& list, const std::string& path, int flags) = 0;
  virtual bool IsWordInList(const std::string& list, const std::string& word) = 0;
  // Learned unless the automatic dictionary setting is off.
  virtual void WPAddDictionaryWord(const std::string& word) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_PREDICTIONWORDS_H
