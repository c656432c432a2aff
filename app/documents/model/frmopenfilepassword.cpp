// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/frmopenfilepassword.h"

#include "app/core/application.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"

using namespace zt::forms;

// Builds the password window in its confirm-mode look, which OnLoad cuts down for open mode by
// changing the captions, hiding the warning and shrinking the form. The buttons just record the
// outcome in accepted_ and unload; AskOpenPassword reads the outcome and the text after Show
// returns, while the form object is still alive. The text box has to exist before password_ is
// bound to it, an order that the header's member declarations fix.
frmOpenFilePassword::frmOpenFilePassword(bool confirmMode, int attempt)
    : Form("frmOpenFilePassword"),
      lblEnterPW(Add<Label>("lblEnterPW")),
      txtPassword(Add<TextBox>("txtPassword")),
      lblWarn(Add<Label>("lblWarn")),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      password_(txtPassword),
      confirmMode_(confirmMode),
      attempt_(attempt) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Confirm Password");
  Resize(4935, 2700);
  lblEnterPW.Move(120, 120, 4575, 255);
  lblEnterPW.SetCaption("&Reenter password to open file:");
  txtPassword.Move(120, 420, 4575, 360);
  lblWarn.Move(120, 900, 4575, 615);
  lblWarn.SetCaption(
      "CAUTION: If you lose your password it cannot be recovered. (Remember that passwords are "
      "case sensitive.)");
  OKButton.Move(1320, 1680, 1095, 495);
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  CancelButton.Move(2520, 1680, 1095, 495);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);

  OKButton.Click = [this] {
    accepted_ = true;
    Unload();
  };
  CancelButton.Click = [this] {
    accepted_ = false;
    Unload();
  };
}

frmOpenFilePassword::~frmOpenFilePassword() = default;

void frmOpenFilePassword::OnLoad() {
  // Cleared at load, so a window closed by neither button reads as cancelled.
  accepted_ = false;
  if (confirmMode_) return;
  SetCaption("Password");
  // Attempt 1 gets the plain request; attempt 2 and later say that the last password was wrong.
  lblEnterPW.SetCaption(attempt_ > 1 ? "Password was not correct. Enter password to open file:"
                                     : "Enter password to open file:");
  lblWarn.SetVisible(false);
  // The buttons rise from 1680 to 960, into the space of the hidden warning; their bottom edge,
  // 960 + 495 = 1455, stays within the new height of 1815.
  OKButton.Move(OKButton.Left(), 960, OKButton.Width(), OKButton.Height());
  CancelButton.Move(CancelButton.Left(), 960, CancelButton.Width(), CancelButton.Height());
  Resize(Width(), 1815);
}

void frmOpenFilePassword::OnActivate() {
  zt::Guard("frmOpenFilePassword::Form_Activate()", [this] { txtPassword.SetFocus(); });
}

namespace fileModule {

std::optional<std::string> AskOpenPassword(int attempt) {
  frmOpenFilePassword prompt(false, attempt);
  app::ModalDialogGuard modal;
  prompt.Show(true);
  // nullopt keeps a cancel apart from OK with nothing typed.
  if (!prompt.Accepted()) return std::nullopt;
  // The caller holds it from here; it registers the text as a secret.
  return prompt.PasswordText();
}

}  // namespace fileModule
