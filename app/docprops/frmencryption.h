// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_FRMENCRYPTION_H
#define APP_DOCPROPS_FRMENCRYPTION_H

// "File Encryption": the password to open the active document and the
// store's encryption scheme and key length.  OK hands the choice to the
// document window; its next save writes the document anew with them
// (plain when the password is empty).  A new password is typed twice.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docprops/docpropsports.h"
#include "app/modes/frmtesttakingpassword.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace zt::docstore {
class CryptoScheme;
}

class frmEncryption : public zt::forms::Form {
 public:
  explicit frmEncryption(DocProps::DocPropsPorts& ports);
  ~frmEncryption() override;

  void OnLoad() override;

  // The key-length box holds a length the selected scheme accepts.
  bool KeyLengthValid() const;
  void Spin(bool up);

  zt::forms::Label& lblPassword;
  zt::forms::TextBox& txtPassword;
  zt::forms::Label& lblEncrypt;
  zt::forms::ListBox& lstEncrypt;
  zt::forms::Label& lblKeyLength;
  zt::forms::TextBox& txtKeyLength;
  zt::forms::CommandButton& spnKeyLengthUp;
  zt::forms::CommandButton& spnKeyLengthDown;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& CancelButton;
  zt::forms::CommandButton& helpButton;

  // The text typed in the password box (the box shows only masks).
  const std::string& PasswordText() const { return password_.Text(); }

 private:
  void OKClick();

  DocProps::DocPropsPorts& ports_;
  modes::PasswordEntry password_;
  bool loading_ = false;
  std::shared_ptr<zt::docstore::CryptoScheme> originalScheme_;
  int16_t originalKeyLength_ = 0;
  std::shared_ptr<zt::docstore::CryptoScheme> selected_;
};

namespace DocProps {
// Asks the password again in the prompt's confirm mode until it matches
// expected; false when the user cancelled.  owner: the asking dialog.
bool ConfirmPassword(app::Dialogs& dialogs, const std::string& expected, zt::forms::Form* owner);
}  // namespace DocProps

#endif  // APP_DOCPROPS_FRMENCRYPTION_H
