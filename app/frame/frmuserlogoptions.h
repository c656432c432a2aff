// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMUSERLOGOPTIONS_H
#define APP_FRAME_FRMUSERLOGOPTIONS_H

// The usage log's options: logging on or off, the number of days kept, the
// two reports and deleting the log.  OK applies (UserLog::ApplyLogOptions),
// Cancel closes without.

#include "app/core/application.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class Dialogs;
}
namespace PrefFileModule {
class PrefFiles;
}

class frmUserLogOptions : public zt::forms::Form {
 public:
  // The reports show in the window given; its question is a box of
  // dialogs; the options are saved among prefs.
  frmUserLogOptions(app::UsageLogPorts& reports, app::Dialogs& dialogs,
                    PrefFileModule::PrefFiles& prefs);
  void OnLoad() override;

  zt::forms::Frame& fraLog;
  zt::forms::Frame& fraLogOptions;
  zt::forms::CheckBox& checkEnableLog;
  zt::forms::CommandButton& cmdViewLog;
  zt::forms::CommandButton& cmdViewWordHelp;
  zt::forms::CheckBox& checkLimitSize;
  zt::forms::Label& lblSave;
  zt::forms::TextBox& textLogDays;
  zt::forms::Label& lblDays;
  zt::forms::CommandButton& cmdDeleteLog;
  zt::forms::CommandButton& cmdOk;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void EnableDays(bool on);
  app::UsageLogPorts& reports_;
  app::Dialogs& dialogs_;
  PrefFileModule::PrefFiles& prefs_;
};

#endif  // APP_FRAME_FRMUSERLOGOPTIONS_H
