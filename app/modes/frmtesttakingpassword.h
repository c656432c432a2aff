// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_FRMTESTTAKINGPASSWORD_H
#define APP_MODES_FRMTESTTAKINGPASSWORD_H

// The small modal window in which the teacher types the lock password:
// twice (Password and Confirm) when a new one is made, once when the
// existing one is asked for.  It only collects the text; its caller checks
// or stores it.  The boxes show a mask character for each character typed;
// the typed text is kept apart and registered as a secret while held.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class ModeProgramPorts;
// Set by the caller before the window is shown: a new password is made.
extern bool PasswordDialogCreateMode;
// Set by the window: left with OK.
extern bool PasswordDialogAccepted;
// Set by the window on OK: the typed password.  The caller empties it as
// soon as it has used it.
extern std::string PasswordDialogText;
// Empties PasswordDialogText and forgets it as a secret.
void ClearPasswordDialogText();
}  // namespace app

namespace modes {

// A text box that shows a mask for every character and keeps the typed
// text itself.
class PasswordEntry {
 public:
  explicit PasswordEntry(zt::forms::TextBox& box);
  ~PasswordEntry();
  PasswordEntry(const PasswordEntry&) = delete;
  PasswordEntry& operator=(const PasswordEntry&) = delete;
  const std::string& Text() const { return text_; }
  void Clear();
  // Holds a known text (the box shows its masks).
  void SetText(const std::string& text);
  zt::forms::TextBox& Box() { return box_; }

 private:
  void Changed();
  zt::forms::TextBox& box_;
  std::string text_;
  bool writing_ = false;
};

}  // namespace modes

class frmTestTakingPassword : public zt::forms::Form {
 public:
  // host: where its Help button shows the topic.
  explicit frmTestTakingPassword(app::ModeProgramPorts& host);
  ~frmTestTakingPassword() override;

  void OnLoad() override;

  zt::forms::Label& lblPassword;
  zt::forms::TextBox& txtPassword;
  zt::forms::Label& lblConfirm;
  zt::forms::TextBox& txtConfirm;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

  // The typed texts (the boxes show only masks).
  const std::string& PasswordText() const { return password_.Text(); }
  const std::string& ConfirmText() const { return confirm_.Text(); }

 private:
  // Answers whether the Confirm box matches; clears both boxes when not.
  bool CheckConfirmation();
  void cmdOK_Click();

  modes::PasswordEntry password_;
  modes::PasswordEntry confirm_;
  bool confirmed_ = false;
  // The mismatch box is up: the focus it takes from Confirm asks nothing.
  bool checking_ = false;
  bool createMode_ = true;
  app::ModeProgramPorts& host_;
};

#endif  // APP_MODES_FRMTESTTAKINGPASSWORD_H
