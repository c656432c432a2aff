// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/frmuserwarning.h"

#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "platform/core/errors.h"

using namespace zt::forms;

// Shows a notice modally and remembers, per program user, a wish not to see it again.
// DisplayWarning looks up the stored choice, fills the controls and shows the window; the OK
// button records the box's state in dontShow_ and unloads, after which DisplayWarning saves a
// tick. The flag activating_ is true from the start of DisplayWarning until OnActivate has spoken
// the message, and the handlers do nothing meanwhile, so neither the first focus nor the reset of
// the box talks over it.
frmUserWarning::frmUserWarning(app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs)
    : Form("frmUserWarning"),
      lblMessage(Add<Label>("lblMessage")),
      chkDontShow(Add<CheckBox>("chkDontShow")),
      cmdOK(Add<CommandButton>("cmdOK")),
      speech_(speech),
      prefs_(prefs) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(9150, 1980);
  const Font font{"MS Sans Serif", 9.75};
  SetFont(font);
  lblMessage.SetFont(font);
  chkDontShow.SetFont(font);
  cmdOK.SetFont(font);
  lblMessage.Move(120, 120, 8880, 1095);
  chkDontShow.Move(120, 1440, 4455, 375);
  chkDontShow.SetCaption("Don't Show Me This Message Again");
  // The right edge, 7665 + 1335 = 9000, lines up with the label's, 120 + 8880.
  cmdOK.Move(7665, 1380, 1335, 435);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  // As both default and cancel button, OK answers Enter and Esc alike, so Esc keeps a tick too.
  cmdOK.SetCancel(true);
  // lblMessage comes first in the tab order but takes no focus, so the box
  // is the first control to get it.

  cmdOK.GotFocus = [this] {
    zt::Guard("frmUserWarning::cmdOK_GotFocus()", [this] {
      if (!activating_) speech_.SpeakButtonName("O K button");
    });
  };
  chkDontShow.GotFocus = [this] {
    zt::Guard("frmUserWarning::chkDontShow_GotFocus()", [this] {
      if (!activating_) SpeakDontShowState();
    });
  };
  chkDontShow.Click = [this] {
    zt::Guard("frmUserWarning::chkDontShow_Click()", [this] {
      if (!activating_) SpeakDontShowState();
    });
  };
  cmdOK.Click = [this] {
    zt::Guard("frmUserWarning::cmdOK_Click()", [this] {
      if (activating_) return;
      speech_.SpeakButtonName("Closing message");
      // A box that cannot be read counts as ticked.
      dontShow_ = zt::GuardValue("frmUserWarning::cmdOK_Click()", true,
                                 [this] { return chkDontShow.Value() == 1; });
      // Comes after dontShow_ is set, because unloading ends the modal Show and DisplayWarning
      // then reads the flag.
      Unload();
    });
  };
}

void frmUserWarning::SpeakDontShowState() {
  zt::Guard("frmUserWarning::SpeakDontShowState()", [this] {
    speech_.SpeakButtonName(chkDontShow.Value() == 1 ? "Don't show me this message again"
                                                     : "Show me this message again");
  });
}

void frmUserWarning::OnActivate() {
  zt::Guard("frmUserWarning::Form_Activate()", [this] {
    // Spoken before the flag is cleared, so the controls start to speak only after the message has
    // been handed over.
    speech_.SpeakControlText(message_);
    activating_ = false;
  });
}

void frmUserWarning::DisplayWarning(const std::string& strMessage,
                                    const std::string& strPrefFileDisableKey,
                                    const std::string& strCaption) {
  zt::Guard("frmUserWarning::DisplayWarning()", [&] {
    const std::string userKey = varModule::SettingsKey("User");
    activating_ = true;
    Hide();
    // A key not yet stored reads as false, and the warning shows. This also resets the flag left
    // by an earlier warning: if the window closes without OK, it stays false and nothing is saved.
    dontShow_ = prefs_.GetBoolFromPrefFile(userKey, strPrefFileDisableKey, false);
    if (dontShow_) {
      Unload();
      return;
    }
    message_ = strMessage;
    lblMessage.SetCaption(strMessage);
    SetCaption(strCaption);
    // Each warning starts unticked; activating_ is still true here, so a Click raised by the
    // change says nothing.
    chkDontShow.SetValue(0);
    app::ModalDialogGuard modal;
    Show(true);
    // Only a tick is stored: a warning once switched off stays off.
    if (dontShow_) prefs_.SaveToPrefFile(userKey, strPrefFileDisableKey, "True");
  });
}
