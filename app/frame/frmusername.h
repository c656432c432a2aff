// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMUSERNAME_H
#define APP_FRAME_FRMUSERNAME_H

// The user-name window: asks which program user is working.  The log-on
// shows it modally and then reads app::UserNameCancelled and
// app::CandidateUserName, which the window writes.  While a question of
// the user procedures is open, its own buttons and entry are disabled, so
// a second OK cannot start while the first runs.

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class StartupWindows;
class UserPorts;
}  // namespace app

class frmUserName : public zt::forms::Form {
 public:
  // The user procedures the window calls (those of the application core
  // over the program's network client and start-up windows; tests put
  // their own).
  struct Procedures {
    std::function<std::vector<std::string>()> GetUserNameList;
    std::function<bool(std::string& entryText)> UserNameIsValid;
    std::function<bool(const std::string&)> UserFolderExists;
    std::function<bool(std::string&)> AskIfAddNewUser;
    std::function<bool(std::string&, bool)> AddNewUserFolder;
  };
  // users, windows and prefs outlive the procedures.
  static Procedures CoreProcedures(app::UserPorts& users, app::StartupWindows& windows,
                                   PrefFileModule::PrefFiles& prefs);

  explicit frmUserName(Procedures procedures);

  void SetTopmost();
  void SetNotTopmost();

  void OnLoad() override;
  void OnActivate() override;

  zt::forms::PictureBox& Image1;
  zt::forms::Label& lblUserName;
  zt::forms::ComboBox& txtUserName;
  zt::forms::CommandButton& cmdUserNameOK;
  zt::forms::CommandButton& cmdUserNameCancel;

 private:
  void cmdUserNameOK_Click();
  void EnableEntry(bool enabled);

  Procedures procs_;
  bool firstActivation_ = false;
};

#endif  // APP_FRAME_FRMUSERNAME_H
