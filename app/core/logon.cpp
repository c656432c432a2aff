// Zandrel Tessaly - GPL-3.0-or-later
// Logging a program user on, and the small tests around it.
#include <filesystem>
#include <system_error>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/folderhelpers.h"
#include "app/core/messagehook.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelog.h"
#include "app/core/users.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace varModule {
namespace {

namespace fs = std::filesystem;
namespace text = zt::text;

// Decides which program user is logged on, and answers small questions about changing user, the
// display and completed patches. UserLogon drops the last candidate name, lets NetworkLogon try
// first when a server is connected, and turns to LocalLogon when the network leaves the matter
// open. LocalLogon's log-out events take the old name from app::CurrentUserName, so LogOutEvents
// comes before TakeName. TakeName selects the folders first and changes the name only when that
// worked.
std::string UserSetting(const char* name, const zt::vb::TextValue& def = {}) {
  return GetRegistrySetting(SettingsKey("User"), name, def);
}

bool UserUnderneathWinUser() {
  return zt::vb::ParseBool(UserSetting("ZNDLUserUnderneathWinUser", false)).value_or(false);
}

// The log-out events of the user logged on now.
void LogOutEvents(app::UserPorts& users) {
  if (app::CurrentUserName.empty()) return;
  UserLog::logUserEventError(kUsageLoggedOut, app::CurrentUserName, "");
  users.LogServerEvent(kUsageLoggedOut, app::CurrentUserName);
}

bool TakeName(const std::string& name, app::UserFolderPrediction& prediction) {
  if (!SelectUserFolders(name, prediction)) return false;
  app::CurrentUserName = name;
  return true;
}

// The network part of the log-on; true when it decided the result.
bool NetworkLogon(const std::string& previousUser, bool& result, app::StartupWindows& windows,
                  app::UserPorts& h, app::UserFolderPrediction& prediction,
                  PrefFileModule::PrefFiles& prefs) {
  if (!previousUser.empty()) {
    h.FreeNetworkUserNames();
    h.GetNetworkUserList();
  }
  const std::string& given = app::CommandLine.UserName;
  if (!given.empty()) {
    if (!h.LogOnToServer(given)) {
      result = false;
      return true;
    }
    if (UserFolderExists(given)) {
      if (!previousUser.empty()) UserLog::logUserEventError(kUsageLoggedOut, previousUser, "");
      if (SelectUserFolders(given, prediction)) app::CurrentUserName = given;
    }
    result = true;
    return true;
  }
  if (!h.GetNetworkUserName(previousUser)) {
    if (previousUser.empty()) return false;  // the local log-on follows
    result = true;
    return true;
  }
  result = true;
  std::string name = app::CurrentUserName;
  if (!UserFolderExists(name) && !AddNewUserFolder(name, false, windows, prefs)) return true;
  if (!previousUser.empty()) UserLog::logUserEventError(kUsageLoggedOut, previousUser, "");
  SelectUserFolders(app::CurrentUserName, prediction);
  return true;
}

bool LocalLogon(bool changeUser, app::StartupWindows& windows, app::UserPorts& users,
                app::UserFolderPrediction& prediction, PrefFileModule::PrefFiles& prefs) {
  std::string automatic;
  if (!app::SharedFolderLayout) {
    if (!UserUnderneathWinUser()) {
      // Here the program's user is the account: another name given on
      // the command line is told, not silently dropped.
      const std::string& given = app::CommandLine.UserName;
      if (!changeUser && !given.empty() && !text::EqualsNoCase(given, app::WindowsUserName)) {
        app::ShowCoreMessage("User name given on command line does not exist.", app::kMbOk);
      }
      app::CurrentUserName = app::WindowsUserName;
      return true;
    }
  } else {
    automatic = UserSetting("SkipSignOnUser");
  }
  GetUserNameList(users);
  const std::string given = app::CommandLine.UserName;
  if (!given.empty() && !changeUser) {
    if (UserFolderExists(given)) {
      LogOutEvents(users);
      if (TakeName(given, prediction)) return true;
    }
    app::ShowCoreMessage("User name given on command line does not exist.", app::kMbOk);
    return false;
  }
  if (!changeUser && app::UserFolderCount == 1 && !automatic.empty()) {
    if (UserFolderExists(automatic)) {
      LogOutEvents(users);
      return TakeName(automatic, prediction);
    }
    windows.HideUserNameWindow();
    if (!AskIfAddNewUser(automatic)) return false;
    if (!AddNewUserFolder(automatic, true, windows, prefs)) {
      app::ShowCoreMessage("Cannot find or create document folder for user \"" + automatic +
                               "\" Check file permissions.",
                           app::kMbOk | app::kMbCritical);
      return false;
    }
    LogOutEvents(users);
    return TakeName(automatic, prediction);
  }
  if (windows.HasUserNameWindow()) {
    app::UserNameCancelled = true;
    app::ModalDialogGuard modal;
    windows.ShowUserNameWindow();
  }
  if (!windows.HasUserNameWindow() || app::UserNameCancelled ||
      app::CandidateUserName.empty() ||
      text::EqualsNoCase(app::CandidateUserName, app::CurrentUserName)) {
    app::CandidateUserName.clear();
    return false;
  }
  LogOutEvents(users);
  return TakeName(app::CandidateUserName, prediction);
}

}  // namespace

bool UserLogon(const std::string& previousUser, bool& changeUser, app::StartupWindows& windows,
               app::UserPorts& users, app::UserFolderPrediction& prediction,
               PrefFileModule::PrefFiles& prefs) {
  return zt::GuardValue("UserLogon", false, [&] {
    app::CandidateUserName.clear();
    if (users.IsConnectedToServer()) {
      bool result = false;
      if (NetworkLogon(previousUser, result, windows, users, prediction, prefs)) return result;
    }
    return LocalLogon(changeUser, windows, users, prediction, prefs);
  });
}

bool ChangeUserAllowed() {
  // In the shared layout an automatic user rules out a change. In the other layout a change needs
  // users underneath the Windows user, as the local log-on otherwise gives the account name back.
  if (app::SharedFolderLayout) return UserSetting("SkipSignOnUser").empty();
  return UserUnderneathWinUser();
}

void CheckDisplaySettings(app::StartupWindows& windows) {
  try {
    // The starting values raise no warning: 1024 is not narrow, and 0 colours is kept out of the
    // few. A width of 800 with 256 colours sets both flags; 1024 with 65536 sets neither.
    int width = 1024, colours = 0;
    if (!windows.DisplayInfo(width, colours)) return;
    const bool narrow = width < 1024;
    const bool few = colours > 0 && colours <= 256;
    if (!narrow && !few) return;
    const std::string product = "Zandrel Tessaly";
    std::string text;
    if (narrow && few) {
      text = product + " works best in 1,024 x 768 or " + "greater display resolution and " +
             "High Color (16 bit) or greater " + "color depth.";
    } else if (narrow) {
      text = product + " works best in 1,024 x 768 or " + "greater display resolution.";
    } else {
      text = product + " works best in High Color (16 bit) " + "or greater color depth.";
    }
    text += std::string(" This can be changed by using the ") +
            "Settings tab on the Display Control Panel.";
    app::ShowCoreMessage(text, app::kMbOk | app::kMbExclamation);
  } catch (...) {
    zt::ReportCurrentException("CheckDisplaySettings");
  }
}

void CleanUpPatches() {
  zt::Guard("CleanUpPatches", [] {
    const std::string patches = app::Paths.ProgramFolder + "/Patches/";
    const std::string completed = patches + "Completed Patches/";
    if (!DirExists(patches) || !DirExists(completed)) return;
    // Every patch program with a completed copy goes; one without a
    // completed copy no longer keeps the others.
    int deleted = 0;
    std::error_code ec;
    // At most 10 programs go in one call; the rest wait for a later one. An error on opening or
    // stepping through the folder sets ec and ends the loop.
    for (fs::directory_iterator it(patches, ec), end; !ec && it != end && deleted < 10;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code fec;
      // Only regular files ending in .exe, in any letter case, are looked at. The separate fec
      // keeps a failed test of one entry from ending the loop.
      if (!it->is_regular_file(fec) || !text::EqualsNoCase(text::Right(name, 4), ".exe")) continue;
      if (fs::exists(completed + name, fec)) {
        app::DeleteFileQuietly(patches + name);
        ++deleted;
      }
    }
  });
}

}  // namespace varModule
