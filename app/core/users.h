// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_USERS_H
#define APP_CORE_USERS_H

// The program users: log-on, the user names and their folders.  The
// windows of start-up (app::StartupWindows), the classroom network client
// (app::UserPorts) and word prediction (app::UserFolderPrediction) live
// above the core: each procedure that asks them is handed them.

#include <string>
#include <vector>

namespace PrefFileModule {
class PrefFiles;
}

namespace app {

class StartupWindows;
class UserFolderPrediction;
class UserPorts;

extern std::string WindowsUserName;
// Program users found by the last GetUserNameList, plus those added since.
extern int UserFolderCount;
// Written by the user-name window: the chosen name in capitals, and whether
// the window closed without one.
extern std::string CandidateUserName;
extern bool UserNameCancelled;
// Machine settings read at start-up: the user-name list stays empty, and
// new user folders get a copy of the template.
extern bool SuppressUserNameList;
extern bool CopyUserFolderTemplateOn;

}  // namespace app

namespace varModule {

// The program user names (the user folders under UsersRoot, or the
// server's while connected); sets UserFolderCount.
std::vector<std::string> GetUserNameList(app::UserPorts& users);
// Checks a name typed in the user-name window; on failure it has shown its
// message (the window then selects the entry) and returns false.
bool UserNameIsValid(const std::string& entryText);
// The same check, which may shorten an over-long name in the entry's text
// when the user agrees.
bool UserNameIsValidEntry(std::string& entryText);
bool UserFolderExists(const std::string& userName);
// Asks whether to add the user; may shorten the name.
bool AskIfAddNewUser(std::string& userName);
// Adds the user's folders (and preference file among prefs when asked);
// then checks the display.
bool AddNewUserFolder(std::string& userName, bool withPrefFile, app::StartupWindows& windows,
                      PrefFileModule::PrefFiles& prefs);

// A user's document folder: UsersRoot + "/" + name, or UsersRoot itself for
// the account in the per-account layout.  An existing folder that differs
// only in case is that user's.  "" for a name that would point outside
// UsersRoot ("", ".", "..", or a name holding "/").
std::string UserFolderPath(const std::string& userName);
// Word prediction lets the databases of the user before go.
bool SelectUserFolders(const std::string& userName, app::UserFolderPrediction& prediction);
void SetUserDocumentFolder(const std::string& folder, app::UserFolderPrediction& prediction);
void SetUserSettingsFolder(const std::string& userName);
void CreateUserFolder(const std::string& folder);
void CopyUserFolderTemplate(const std::string& target);
// Logs a program user on (at start-up, and for a change of user); true
// when a user is logged on or kept.
bool UserLogon(const std::string& previousUser, bool& changeUser, app::StartupWindows& windows,
               app::UserPorts& users, app::UserFolderPrediction& prediction,
               PrefFileModule::PrefFiles& prefs);
bool ValidateNewAccountName(const std::string& userName);
bool ChangeUserAllowed();
void CheckDisplaySettings(app::StartupWindows& windows);
// Deletes installed patch programs that have a completed copy.
void CleanUpPatches();

}  // namespace varModule

#endif  // APP_CORE_USERS_H
