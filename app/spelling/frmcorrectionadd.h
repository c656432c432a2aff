// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_FRMCORRECTIONADD_H
#define APP_SPELLING_FRMCORRECTIONADD_H

// "Add Correction": one permanent correction for the OCR correction list
// of the current OCR language (a word as the recogniser writes it, its
// replacement, whether case matters), which recognised pages get from then
// on.  The correction list editor's "Add New..." shows it modally and
// reads the list afresh afterwards; the list file is written when that
// editor is confirmed.

#include "app/spelling/spellcheck.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmCorrectionAdd : public zt::forms::Form {
 public:
  explicit frmCorrectionAdd(Spelling::SpellCheck& check);
  ~frmCorrectionAdd() override;

  void OnLoad() override;

  zt::forms::Label& lblReplace;
  zt::forms::TextBox& txtReplace;
  zt::forms::Label& lblWith;
  zt::forms::TextBox& txtWith;
  zt::forms::CheckBox& chkCase;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void Ok();
  // A message with the OK button and the information icon, owned by the
  // dialog; aside: out of the top-most layer while it shows.
  int Message(const std::string& text, bool aside, int buttons = 0, const std::string* prompt = nullptr);

  Spelling::SpellCheck& check_;
};

#endif  // APP_SPELLING_FRMCORRECTIONADD_H
