// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_FRMMATCHLIST_H
#define APP_WORDREF_FRMMATCHLIST_H

// The "Match List" dialog: the headwords a pattern with "?" or "*"
// matched; OK looks the chosen one up again, as a definition or (after a
// synonyms search) as synonyms.

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace LexicalModule {
class Lookup;
}

class frmMatchList : public zt::forms::Form {
 public:
  explicit frmMatchList(LexicalModule::Lookup& lookup);
  void OnLoad() override;

  zt::forms::Label& lblResult;
  zt::forms::TextBox& txtResult;
  zt::forms::ListBox& lvwMatch;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  void cmdOK_Click();

  LexicalModule::Lookup& lookup_;
};

#endif  // APP_WORDREF_FRMMATCHLIST_H
