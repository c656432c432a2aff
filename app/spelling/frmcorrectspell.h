// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_FRMCORRECTSPELL_H
#define APP_SPELLING_FRMCORRECTSPELL_H

// "Spelling Correction": the modal dialog of an interactive spell check.
// It shows one misspelled word with a replacement box and suggestions;
// every button hands the word back to the check, which shows the next
// misspelling in the same open dialog or ends the check and closes it.  A
// second frame of the same form is the private dictionary editor, reached
// from the correction view or opened alone (EditPrivateDictionary).  The
// dialog places itself off the misspelled word.

#include <string>

#include "app/spelling/spellcheck.h"
#include "outside/spelling/dialogcontrols.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmCorrectSpell : public zt::forms::Form, public Spelling::CorrectionView {
 public:
  explicit frmCorrectSpell(Spelling::SpellCheck& check);
  ~frmCorrectSpell() override;

  // The dialog's public operations.
  void SetCaptionByLang();
  void dontCoverError(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void InternalEditPrivateDictionary();
  void EditPrivateDictionary();
  bool DictionaryOnly() const { return dictionaryOnly_; }

  // CorrectionView
  void Prepare(const std::string& word) override;
  void DontCoverError(const Spelling::TwipsRect& r) override { dontCoverError(r.left, r.top, r.right, r.bottom); }
  void AddSuggestion(const std::string& suggestion) override;
  void SetReplacement(const std::string& text) override;
  void SetSpellMousePointer(int pointer) override;
  void MakeSkipDefault() override;
  void ShowModal() override;
  void Unload() override;
  std::string MisspelledText() override;
  zt::forms::Form* Window() override { return this; }

  void OnLoad() override;
  void OnActivate() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;

  zt::forms::Frame& CorrectionFrame;
  zt::forms::Label& Label1;
  SpellingControls::WordTextBox& TextOrig;
  zt::forms::Label& Label2;
  SpellingControls::WordTextBox& TextReplace;
  zt::forms::Label& Label3;
  SpellingControls::WordListBox& ReplaceList;
  zt::forms::CommandButton& IgnoreButton;
  zt::forms::CommandButton& ChangeButton;
  zt::forms::CommandButton& ReadButton;
  zt::forms::CommandButton& AddButton;
  zt::forms::CommandButton& SkipAllButton;
  zt::forms::CommandButton& ChangeAllButton;
  zt::forms::CommandButton& moreButton;
  zt::forms::CommandButton& DictionaryButton;
  zt::forms::CommandButton& DoneButton;
  zt::forms::CommandButton& cmdHelp;

  zt::forms::Frame& DictionaryFrame;
  zt::forms::Label& Label4;
  SpellingControls::WordTextBox& DictNewWord;
  zt::forms::CommandButton& DictAddButton;
  zt::forms::Label& Label5;
  SpellingControls::WordListBox& WordList;
  zt::forms::CommandButton& DictRemoveButton;
  zt::forms::CommandButton& DictReadButton;
  zt::forms::CommandButton& DictcmdHelp;
  zt::forms::CommandButton& DictDoneButton;

 private:
  void SpeakWord(const std::string& text);
  void SpeakReplacement() { SpeakWord(TextReplace.Text()); }
  void UpdateRead();
  void UpdateDictButtons();
  void ShowCorrectionView();
  void Exit();
  void MoreOrFewer();
  void SuggestionClicked();
  void SuggestionDoubleClicked();
  void DictAdd();
  void DictRemove();
  void DictRead();
  void DictDone();

  Spelling::SpellCheck& check_;
  bool dictionaryOnly_ = false;
  bool exitRequested_ = false;
  int32_t correctionWidth_ = 0, correctionHeight_ = 0;
  int32_t dictionaryWidth_ = 0, dictionaryHeight_ = 0;
  std::string correctionCaption_, dictionaryCaption_;
  bool limitAtLoad_ = false;
};

#endif  // APP_SPELLING_FRMCORRECTSPELL_H
