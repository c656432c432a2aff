// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMUSERNAME_H
#define APP_FRAME_FRMUSERNAME_H

// The user-name window: asks which program user is working.  The log-on
// shows it modally and then reads app::UserNameCancelled and
// app::CandidateUserName, which the window writes.  While a question of
// the user procedures is open, its own buttons and entry are disabled, so
// a second OK cannot start while the first runs.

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
  // The user procedures the window calls (CoreProcedures in the program;
  // tests put their own).
  class Procedures {
   public:
    virtual ~Procedures() = default;
    virtual std::vector<std::string> GetUserNameList() = 0;
    // entryText may come back mended (its blanks trimmed).
    virtual bool UserNameIsValid(std::string& entryText) = 0;
    virtual bool UserFolderExists(const std::string& name) = 0;
    virtual bool AskIfAddNewUser(std::string& name) = 0;
    virtual bool AddNewUserFolder(std::string& name, bool withPrefFile) = 0;
  };
  // Those of the application core over the program's network client and
  // start-up windows; users, windows and prefs outlive it.
  class CoreProcedures final : public Procedures {
   public:
    CoreProcedures(app::UserPorts& users, app::StartupWindows& windows, PrefFileModule::PrefFiles& prefs)
        : users_(users), windows_(windows), prefs_(prefs) {}
    std::vector<std::string> GetUserNameList() override;
    bool UserNameIsValid(std::string& entryText) override;
    bool UserFolderExists(const std::string& name) override;
    bool AskIfAddNewUser(std::string& name) override;
    bool AddNewUserFolder(std::string& name, bool withPrefFile) override;

   private:
    app::UserPorts& users_;
    app::StartupWindows& windows_;
    PrefFileModule::PrefFiles& prefs_;
  };

  // procedures outlives the window.
  explicit frmUserName(Procedures& procedures);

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

  Procedures& procs_;
  bool firstActivation_ = false;
};

#endif  // APP_FRAME_FRMUSERNAME_H
