// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_WORDCHECK_H
#define APP_FRAMEFACE_WORDCHECK_H

// The spelling engine as the parts that check words on their own ask it
// (word prediction before it learns a word, the vocabulary lists' wizard):
// the engine of the reading language opened, a word checked, a word added
// to the user dictionary without a question.  The spelling check
// implements it.  UI thread only.

#include <string>

namespace app {

class WordCheck {
 public:
  virtual ~WordCheck() = default;
  virtual void SpellCheckInit() = 0;
  // A word the engine fails on counts as correct.
  virtual bool IsWordCorrect(const std::string& word) = 0;
  virtual void AddWordToDictionaryOnly(const std::string& word) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_WORDCHECK_H
