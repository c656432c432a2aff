// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_FRMRANKSPELL_H
#define APP_SPELLING_FRMRANKSPELL_H

// "Ranked Spelling": every misspelled word of the active document once,
// ranked by how often it occurs.  The document is tabulated one page per
// 10 ms tick (the dialog repaints and Cancel works between pages); then the
// student picks one action per word (Change All, Skip All, Add, or none),
// which Apply or OK carry into the document and the dictionaries.

#include <memory>
#include <string>

#include "app/spelling/rankedspelling.h"
#include "outside/spelling/dialogcontrols.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"

class frmRankSpell : public zt::forms::Form {
 public:
  explicit frmRankSpell(Spelling::SpellCheck& check);
  ~frmRankSpell() override;

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

  // The working half; a new one (an empty base, the document active now)
  // each time the dialog loads.
  Spelling::RankedSpelling& Model() { return *model_; }

  zt::forms::Label& lblStatus;
  SpellingControls::ReportView& lvMisspellings;
  zt::forms::Label& lblCurrentWord;
  SpellingControls::WordTextBox& TextOrig;
  zt::forms::Label& lblChangeTo;
  SpellingControls::WordTextBox& TextReplace;
  zt::forms::Label& lblSuggestions;
  SpellingControls::WordListBox& ReplaceList;
  zt::forms::CommandButton& cmdContext;
  zt::forms::CommandButton& ChangeAllButton;
  zt::forms::CommandButton& SkipAllButton;
  zt::forms::CommandButton& AddButton;
  zt::forms::CommandButton& ClearButton;
  zt::forms::CommandButton& moreButton;
  zt::forms::CommandButton& ReadButton;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::CommandButton& cmdApply;
  zt::forms::CommandButton& DoneButton;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::Timer& tmrStats;

 private:
  void Tick();
  void FillTable();
  void ShowRow(bool gotFocus);
  void SetTabulatingState();
  void UpdateApplyButton();
  void UpdateReadButton();
  void SpeakRankedWord(const std::string& text);
  void SetReplace();
  void SetAction(Spelling::RankedSpellAction action, const char* label, const char* status);
  void ClearAction();
  void SelectNextMisspelling();
  void MoreOrFewer();
  void Context();
  void Apply();
  void Ok();
  void Cancel();
  void Pointers(int pointer);
  Spelling::MisspellingRecord* Selected();
  std::string Status(const char* message) const;

  Spelling::SpellCheck& check_;
  std::unique_ptr<Spelling::RankedSpelling> model_;
  int32_t currentLanguage_ = 0;
  bool limitAtLoad_ = false;
  bool engineChecked_ = false;
};

#endif  // APP_SPELLING_FRMRANKSPELL_H
