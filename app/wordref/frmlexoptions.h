// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_FRMLEXOPTIONS_H
#define APP_WORDREF_FRMLEXOPTIONS_H

// The "Dictionary Lookup" dialog (Look Up Word I Type...): the user types a
// word, or picks a recent one, and chooses what to look up.  The dialog is
// hidden before the look-up starts and unloaded after it, so the result
// window or the syllables dialog is never covered by it.

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace LexicalModule {
class Lookup;
}

class frmLexOptions : public zt::forms::Form {
 public:
  explicit frmLexOptions(LexicalModule::Lookup& lookup);

  // Shows the dialog modally, or says why it cannot open.
  void GetWord();

  void OnLoad() override;
  void OnUnload() override;

  zt::forms::Label& lblWord;
  zt::forms::ComboBox& comboWord;
  zt::forms::CommandButton& cmdDefinition;
  zt::forms::CommandButton& cmdSynonyms;
  zt::forms::CommandButton& cmdSyllables;
  zt::forms::CommandButton& cmdPicture;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void LookUp(const char* command);
  void cmdSyllables_Click();
  bool NeedsWord();

  LexicalModule::Lookup& lookup_;
};

#endif  // APP_WORDREF_FRMLEXOPTIONS_H
