// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_USERS_H
#define APP_CORE_USERS_H

// The program users: log-on, the user names and their folders, and the
// windows of start-up, which live above the core and install themselves
// here (StartupWindows).

#include <functional>
#include <string>
#include <vector>

namespace app {

extern std::string WindowsUserName;
// Program users found by the last GetUserNameList, plus those added since.
extern int UserFolderCount;
// Written by the user-name window: the chosen name in capitals, and whether
// the window closed without one.
extern std::string CandidateUserName;
extern bool UserNameCancelled;

// The start-up windows, installed by the main window's code.  Each may be
// empty (tests, a run without windows).
struct StartupWindows {
  // Shows the user-name window modally; returns when it has closed.
  std::function<void()> ShowUserNameWindow;
  // Shows the splash window without waiting, and unloads it.
  std::function<void()> ShowSplash;
  std::function<void()> UnloadSplash;
  // Loads and shows the main frame.
  std::function<void()> ShowMainFrame;
};
extern StartupWindows Windows;

}  // namespace app

namespace varModule {

// The program user names (the user folders under UsersRoot); sets
// UserFolderCount.
std::vector<std::string> GetUserNameList();
// Checks a name typed in the user-name window; on failure it has shown its
// message (the window then selects the entry) and returns false.
bool UserNameIsValid(const std::string& entryText);
bool UserFolderExists(const std::string& userName);
// Asks whether to add the user; may shorten the name.
bool AskIfAddNewUser(std::string& userName);
// Adds the user's folders (and preference file when asked).
bool AddNewUserFolder(std::string& userName, bool withPrefFile);

}  // namespace varModule

#endif  // APP_CORE_USERS_H
