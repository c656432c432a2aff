// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_FRMPRONOUNCENEW_H
#define APP_READING_LISTEDITORS_FRMPRONOUNCENEW_H

// "New Pronunciation": one pronunciation for the word selected in the
// active document, added to the active voice's list; "Edit" hands the word
// over to the whole list ("Pronunciations").

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace listeditors {

class ListEditors;

class frmPronounceNew : public zt::forms::Form {
 public:
  explicit frmPronounceNew(ListEditors& editors);

  void OnLoad() override;
  void OnUnload() override;

  // The word a selection proposes: its first word, without the
  // punctuation around it, a hyphen at a line break joined, at most 40
  // characters looked at.
  static std::string WordOfSelection(const std::string& selection);

  // Edit was pressed: "Pronunciations" is to be shown next.
  bool EditRequested() const { return editRequested_; }

  zt::forms::Label& lblWordCaption;
  zt::forms::TextBox& txtWord;
  zt::forms::Label& lblPronCaption;
  zt::forms::TextBox& txtPron;
  zt::forms::CheckBox& boxCase;
  zt::forms::CheckBox& boxAuto;
  zt::forms::CommandButton& cmdTest;
  zt::forms::CommandButton& cmdEdit;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::Label& lblLang;
  zt::forms::Label& lblProd;

 private:
  void Test();
  void Edit();
  void OK();
  int Message(const std::string& text, int style, const std::string& prompt = {},
              bool owned = true);

  ListEditors& editors_;
  bool editRequested_ = false;
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_FRMPRONOUNCENEW_H
