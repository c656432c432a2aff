// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_APPPATHS_H
#define APP_CORE_APPPATHS_H

// The program-wide folders and the run's options that the settings stores
// and the log depend on.  Folder paths carry no trailing separator.  Until
// start-up sets them up, the folders stand on the roots of zt::roots.

#include <string>
#include <vector>

namespace app {

class StartupWindows;
class UserFolderPrediction;

struct AppPaths {
  std::string ProgramFolder;
  // What ships with the program (zt::roots::ProgramDataDir): the defaults
  // of the master settings, the user folder template and the common files
  // lie in it.  "" when it is missing.
  std::string ProgramDataFolder;
  std::string ProgramFile;
  std::string StartFolder;
  std::string TempFolder;
  std::string CommonFilesFolder;
  std::string MyDocumentsFolder;
  std::string UserAppDataFolder;
  std::string CommonDataFolder;
  std::string MasterSettingsFolder;
  std::string UserTemplateFolder;
  std::string SharedDocumentFolder;
  bool SharedDocumentFolderExists = false;
  std::string NewDocumentFolder;
  std::string UsersRoot;
  std::string ProductDataFolder;
  std::string UserDocumentFolder;
  std::string DownloadFolder;
  std::string UserDataFolder;
  std::string SettingsFolder;
};

struct CommandLineOptions {
  std::string InFile;
  // The files named after the first among separate arguments, opened after
  // it (none on a run with a command-line operation, which takes the
  // first).
  std::vector<std::string> MoreFiles;
  std::string OutFile;
  std::string StatFile;
  std::string UserName;
  bool DeleteAfterOpen = false;
  bool ExitAfterCommands = false;
  bool InstallRun = false;
  int PageOrientationOverride = -1;
  int DespeckleOverride = -1;
  int DeskewOverride = -1;
  bool TwoPageStart = false;
  bool BrowserStart = false;
};

extern AppPaths Paths;
extern CommandLineOptions CommandLine;
// The folder layout decided at start-up: shared folders with program users
// (true), or per-account folders.
extern bool SharedFolderLayout;
// The logged-on program user, in capitals; "" before the first log-on.
extern std::string CurrentUserName;

// Fills every folder of Paths from the roots (the per-account layout with
// the account itself as the program user).  Start-up refines them.
void InitDefaultPaths();

// Whether the system has separate user accounts (always, here); without
// them the shared layout is used and no account is restricted.
inline constexpr bool kSeparateAccounts = true;

}  // namespace app

namespace varModule {
// Whether the folder exists and a file can be made in it; false for "".
bool DirIsWritable(const std::string& folder);
// The folder of the program log: the common data folder when writable,
// else the product data folder, else the temp folder.
std::string GetWritableDataFolder();

// Start-up's folders.  The roots of zt::roots stand in for the system's
// folders; folder names that only named the product are dropped where the
// root names it already.
void SetTempFolder();
void SetFixedPaths();
void GetCommonFilesLoc();
std::string DefaultCommonFilesFolder();
void InitMyDocPath();
// Decides the folder layout, asking windows to choose between two
// document folders; false when the user cancelled the choice.
bool SetTraditionalDirectories(app::StartupWindows& windows);
void SetupTraditionalPaths();
// Word prediction lets the databases of the folder before go.
void SetupNonTraditionalPaths(app::UserFolderPrediction& prediction);
void CreateTraditionalFolder();
// The account's login name; "" when unknown.
std::string GetWindowsUserName();
}  // namespace varModule

#endif  // APP_CORE_APPPATHS_H
