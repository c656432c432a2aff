// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_FRMUSERWARNING_H
#define APP_FRAMEFACE_FRMUSERWARNING_H

// The warning window: a notice with a "Don't Show Me This Message Again"
// box.  The choice is kept in the user's preference file ("User" group,
// under the caller's value name), so a warning switched off stays off for
// that program user.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class SpeechPorts;
}
namespace PrefFileModule {
class PrefFiles;
}

class frmUserWarning : public zt::forms::Form {
 public:
  // speech, the windows' spoken feedback, and prefs, where the choice is
  // kept, outlive the window.
  frmUserWarning(app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs);

  // Shows the message modally unless the user switched it off before.
  void DisplayWarning(const std::string& strMessage, const std::string& strPrefFileDisableKey,
                      const std::string& strCaption);

  void OnActivate() override;

  zt::forms::Label& lblMessage;
  zt::forms::CheckBox& chkDontShow;
  zt::forms::CommandButton& cmdOK;

 private:
  void SpeakDontShowState();

  app::SpeechPorts& speech_;
  PrefFileModule::PrefFiles& prefs_;
  bool activating_ = false;
  bool dontShow_ = false;
  std::string message_;
};

#endif  // APP_FRAMEFACE_FRMUSERWARNING_H
