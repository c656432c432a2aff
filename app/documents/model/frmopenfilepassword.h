// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_FRMOPENFILEPASSWORD_H
#define APP_DOCUMENTS_MODEL_FRMOPENFILEPASSWORD_H

// The password prompt of encrypted documents, a small modal window.  In
// open mode it asks for the password of a document being opened (again,
// after a wrong one); in its designed look (confirm mode) it asks for a
// new password once more.  It only collects the text: the box shows a
// mask for each character, the typed text is kept apart and registered as
// a secret while held.

#include <optional>
#include <string>

#include "app/modes/frmtesttakingpassword.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmOpenFilePassword : public zt::forms::Form {
 public:
  // attempt: the document store's count, from 1; 0 in confirm mode.
  explicit frmOpenFilePassword(bool confirmMode, int attempt = 1);
  ~frmOpenFilePassword() override;

  void OnLoad() override;
  void OnActivate() override;

  zt::forms::Label& lblEnterPW;
  zt::forms::TextBox& txtPassword;
  zt::forms::Label& lblWarn;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& CancelButton;

  // Left with OK.
  bool Accepted() const { return accepted_; }
  // The text typed (the box shows only masks).
  const std::string& PasswordText() const { return password_.Text(); }

 private:
  modes::PasswordEntry password_;
  bool confirmMode_;
  int attempt_;
  bool accepted_ = false;
};

namespace fileModule {
// Shows the prompt in open mode for the store's attempt; the typed
// password, or nullopt when the user cancelled.
std::optional<std::string> AskOpenPassword(int attempt);
}  // namespace fileModule

#endif  // APP_DOCUMENTS_MODEL_FRMOPENFILEPASSWORD_H
