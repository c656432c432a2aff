// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_STARTUP_H
#define APP_CORE_STARTUP_H

// Start-up of the main program: the command line, the single instance and
// the hand-over to a running one, the identity and version texts, and the
// log-on up to showing the main frame.
//
// Only one instance runs per user: the first holds a lock file in the
// user's settings folder for as long as it lives.  A second start writes
// its request into the hand-over keys under the current user's registry
// root and ends; the running instance polls them (TakeHandOverRequests).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ipc/handover.h"

namespace PrefFileModule {
class PrefFiles;
}

namespace app {

class StartupWindows;
class UserFolderPrediction;
class UserPorts;

extern std::string AppProductName;  // "Zandrel Tessaly"
// The program's application title; a second instance retitles itself.
extern std::string AppTitle;
extern std::string MajorVersionText;
extern std::string VersionNumberText;
extern std::string VersionDisplayText;
extern std::string BuildDetailsText;
extern std::string BuildText;
// The whole command line as received (program name excluded).
extern std::string CommandLineText;
extern int32_t ThreadLocaleId;
extern int16_t LocalePrimaryLanguage;
extern bool EastAsianLocale;
extern std::string RegisteredSign, CopyrightSign, TrademarkSign;
extern int16_t InterfaceLanguageId;
extern int16_t MessageLanguageId;
extern std::string InterfaceLanguageName;
extern std::string ScanLanguageName;

// How start-up ended.
enum class StartupOutcome {
  kNotStarted,
  kRunning,           // the program runs on in its windows
  kHandedOver,        // another instance runs and got the request
  kFolderRefused,     // the choice of document folder was cancelled
  kLogonRefused,      // no program user logged on
  kInstallRun,        // the install run has written its defaults
  kNoProgramData,     // what ships with the program is missing
  kNoDocumentFolder,  // no folder for the account's documents can be made
};
extern StartupOutcome Outcome;

// A later start's request (platform/ipc/handover.h).
using HandOverRequest = zt::ipc::HandOverRequest;

// The lock file of the single instance.
std::string InstanceLockPath();
// Takes the single-instance lock for this process; false when another
// instance holds it.  A lock that cannot be made at all does not keep the
// program from running.
bool AcquireInstanceLock();
void ReleaseInstanceLock();

}  // namespace app

namespace LexicalModule {
// Piece n (from 1) of a command line split at every blank followed by a
// minus sign; "" when there are fewer pieces.  The piece keeps its letter
// case: file names are case-sensitive here.
std::string CmdLinePiece(const std::string& text, int16_t n);
}  // namespace LexicalModule

namespace varModule {

// The program's entry: returns the exit code.  The arguments as the system
// hands them over, one by one; the single-text form is split into pieces
// at every blank followed by a minus sign, as a command line written as
// one text (a hand-over, a shortcut) is.  The start-up shows and runs
// windows, and logs on through users (the classroom network client),
// letting the word prediction of the user before go; prefs are the user's
// preference files.
int Main(const std::vector<std::string>& args, app::StartupWindows& windows,
         app::UserPorts& users, app::UserFolderPrediction& prediction,
         PrefFileModule::PrefFiles& prefs);
int Main(const std::string& commandLineText, app::StartupWindows& windows,
         app::UserPorts& users, app::UserFolderPrediction& prediction,
         PrefFileModule::PrefFiles& prefs);
// Fills app::CommandLine from app::CommandLineText, split into pieces.
void ParseCommandLine();
// Fills app::CommandLine from separate arguments: an argument that does
// not start with a minus sign is a file name, taken whole; a switch that
// needs a value and has none takes the next argument.
void ParseCommandLineArguments(const std::vector<std::string>& args);
// The switches, one per line, for --help.
std::string CommandLineHelp();
// The arguments as the system hands them over (argv[0], the program's
// name, left out) into args; false, with the switches printed, when one
// of them is --help.
bool TakeProgramArguments(int argc, char** argv, std::vector<std::string>& args);
// Printed when the run ends: why it did not start or ended at once, or
// the version, the folders and the user it ran with.
void SayWhatHappened(int rc);
// The text after the first blank or colon of a piece, trimmed.
std::string GetSwitchValue(const std::string& piece);
// Writes the hand-over keys of this start for the running instance.
void HandOverKeys();
// Takes the requests of the later instances, oldest first, each once (the
// running instance's poll).
std::vector<app::HandOverRequest> TakeHandOverRequests();
bool LogonSplashAndStart(app::StartupWindows& windows, app::UserPorts& users,
                         app::UserFolderPrediction& prediction, PrefFileModule::PrefFiles& prefs);
// What the user reads when no folder for the account's documents can be
// made: the home folder that is gone, or the folder and why, and the file
// the program was to open.
std::string NoDocumentFolderText();
void BuildVersionStrings();
void InitInterfaceLanguage();

}  // namespace varModule

#endif  // APP_CORE_STARTUP_H
