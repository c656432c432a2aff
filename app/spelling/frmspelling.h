// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_FRMSPELLING_H
#define APP_SPELLING_FRMSPELLING_H

// "Word Spelling": says a word, its letters one by one, and the word
// again; while the letters are spoken they appear in a one-line box, the
// letter being spoken in the word colour and those before it in the
// section colour of the reading highlight.  It opens on the selected word
// of the active document.  The frame routes the speech control's bookmark
// events to SpellingBookmark while SpellingWordActive is set:
//
//   "cat" spoken as  cat \Pau=350\ , \mrk=2\ c, \mrk=5\ a, \mrk=8\ t, \mrk=10\ \Pau=350\ cat
//   marks reached:   "c" (c current), "ca" (a current), "cat" (t current),
//                    "cat" (all in the section colour)

#include <string>

#include "app/spelling/spellcheck.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmSpelling : public zt::forms::Form {
 public:
  explicit frmSpelling(Spelling::SpellCheck& check);
  ~frmSpelling() override;

  void OnLoad() override;
  void OnUnload() override;

  void SpellWord(const std::string& word);
  void SpellingBookmark(int32_t mark);
  bool SpellingWordActive() const { return spellingWordActive_; }
  int16_t SpelledLetterIndex() const { return spelledLetterIndex_; }

  // The first word of a selection: up to the first blank or control
  // character, a word hyphenated at a line end joined without its hyphen.
  static std::string FirstWordOf(const std::string& selection);

  zt::forms::TextBox& WordBox;
  ATX45Lib::ATX45& ATX;
  zt::forms::CommandButton& SpellButton;
  zt::forms::CommandButton& DoneButton;
  zt::forms::CommandButton& cmdHelp;

 private:
  Spelling::SpellCheck& check_;
  bool spellingWordActive_ = false;
  int16_t spelledLetterIndex_ = 0;
  std::string lastSpelledWord_;
};

#endif  // APP_SPELLING_FRMSPELLING_H
