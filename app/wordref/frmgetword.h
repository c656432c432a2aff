// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_FRMGETWORD_H
#define APP_WORDREF_FRMGETWORD_H

// The word prompt of a look-up command with no selected word: captioned by
// its caller through the look-up's wordPromptText, it hands the typed word
// back the same way (empty when cancelled).  The word box offers the
// recent look-up words.

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace LexicalModule {
class Lookup;
}

class frmGetWord : public zt::forms::Form {
 public:
  explicit frmGetWord(LexicalModule::Lookup& lookup);
  void OnLoad() override;

  zt::forms::Label& lblWord;
  zt::forms::ComboBox& comboWord;
  zt::forms::CommandButton& cmdWordOK;
  zt::forms::CommandButton& cmdWordCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void cmdWordOK_Click();
  void cmdHelp_Click();

  LexicalModule::Lookup& lookup_;
};

#endif  // APP_WORDREF_FRMGETWORD_H
