// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_FRMSYLLABLES_H
#define APP_WORDREF_FRMSYLLABLES_H

// The "Word Syllables" dialog: a word split into syllables with its
// pronunciation, spoken syllable by syllable through the current voice
// while the syllable being spoken is highlighted, and a pronunciation key.
// The voice's bookmarks reach SyllabBookmark through the frame's speech
// routing while the dialog speaks; each bookmark but the end mark (3)
// starts the next syllable.
//
// States: empty (no word yet), loaded (a pronunciation shown), not found,
// edited (the word was changed after a look-up: Pronounce and Next look
// the typed word up).

#include <cstdint>
#include <string>

#include "outside/lexical/definitionview.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace LexicalModule {
class Lookup;
}

class frmSyllables : public zt::forms::Form {
 public:
  explicit frmSyllables(LexicalModule::Lookup& lookup);
  ~frmSyllables() override;

  void GetSyllablesWord();
  void LoadSyllables(const std::string& word);
  void SyllabBookmark(int32_t markNum);

  void OnLoad() override;
  void OnUnload() override;

  // The pronunciation shown (the dictionary's notation); "" when none.
  const std::string& CurrentPronunciation() const { return currentPronunciation_; }
  int PronunciationIndex() const { return pronunciationIndex_; }
  bool SyllablesLoaded() const { return syllablesLoaded_; }
  bool EngineSupported() const { return engineSupported_; }

  zt::forms::Label& Label1;
  zt::forms::TextBox& txtWordFirst;
  zt::forms::Label& Label2;
  zt::forms::TextBox& txtSyllables;
  zt::forms::Label& LabDefn;
  zt::forms::Label& Label3;
  zt::lexical::DefinitionView& ATXPhonetics;
  zt::forms::CommandButton& CmdRepeat;
  zt::forms::CommandButton& cmdNext;
  zt::forms::CommandButton& cmdSyllablesCancel;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::CheckBox& KeyCheckBox;
  zt::lexical::DefinitionView& ATXKey;

 private:
  void ShowPronunciationKey();
  void ShowPronunciation(int n);
  void DisplayPhonetics(const std::string& pronunciation);
  void SpeakPronunciation(const std::string& pronunciation);
  void ClearSyllableHighlight();
  void CmdRepeat_Click();
  void cmdNext_Click();
  void txtWordFirst_Change();

  LexicalModule::Lookup& lookup_;
  std::string currentPronunciation_;
  bool syllablesLoaded_ = false;
  bool engineSupported_ = true;
  int pronunciationIndex_ = 1;
  int bookmarkCount_ = 0;
  bool loading_ = false;
};

// The phonetic font takes a character of code 128 and above, but for
// â ä î ô û.
bool IsPhoneticFontChar(char32_t c);

#endif  // APP_WORDREF_FRMSYLLABLES_H
