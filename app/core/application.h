// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_APPLICATION_H
#define APP_CORE_APPLICATION_H

// What the application core asks of the parts of the program above it -
// the windows of start-up, the classroom network client, the speech and
// view subsystems, the document windows - as interfaces it owns.  The
// composition root hands each procedure of the core the ones it asks; a
// test hands its fakes, made on the null objects of tests/nullcore.h.
// Also here: the count of open modal dialogs.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/serverlog.h"

namespace app {

// Counts a modal dialog among the open ones for as long as it lives,
// however its scope is left (a dialog that throws included): the global
// hot keys are ignored while any is open.  The only writer of the count.
class ModalDialogGuard {
 public:
  ModalDialogGuard();
  ~ModalDialogGuard();
  ModalDialogGuard(const ModalDialogGuard&) = delete;
  ModalDialogGuard& operator=(const ModalDialogGuard&) = delete;
};

// How many modal dialogs are open now (guards alive).
int ModalDialogDepth();

// The start-up windows; the main window's code implements them.  A core
// without the program above it is handed windows that have nothing to
// show (the tests' NullStartupWindows): nothing is shown or asked.
class StartupWindows {
 public:
  virtual ~StartupWindows() = default;
  // Whether the user-name window can be shown (else nobody can be asked).
  virtual bool HasUserNameWindow() const = 0;
  // Shows the user-name window modally; returns when it has closed.
  virtual void ShowUserNameWindow() = 0;
  // Hides the user-name window when it is open (before another question).
  virtual void HideUserNameWindow() = 0;
  // Shows the splash window without waiting, and unloads it.
  virtual void ShowSplash() = 0;
  virtual void UnloadSplash() = 0;
  virtual bool HasMainFrame() const = 0;
  // Loads and shows the main frame.
  virtual void ShowMainFrame() = 0;
  // Whether the choice between two document folders can be shown.
  virtual bool HasFolderChoice() const = 0;
  // The choice between two document folders, shown modally: false when
  // cancelled; otherwise sharedChosen tells whether the second (shared)
  // folder was chosen.
  virtual bool ShowWhichDir(const std::string& newFolder, const std::string& sharedFolder,
                            bool& sharedChosen) = 0;
  // The install run: loads the main frame without showing it, then runs
  // the command-line step.
  virtual void LoadMainFrame() = 0;
  virtual void DoNextCommandLineOperation() = 0;
  // Runs the windows until the program ends; its result is the exit code.
  virtual int RunMainLoop() = 0;
  // Screen width in pixels and colour-table size (0: more than 256
  // colours) for the display check; false when unknown.
  virtual bool DisplayInfo(int& width, int& colourTableSize) = 0;
};

// What the log-on and the usage events need of the classroom network
// client (its usage log from ServerLog).
class UserPorts : public ServerLog {
 public:
  virtual void FreeNetworkUserNames() = 0;
  virtual bool GetNetworkUserList() = 0;
  virtual bool LogOnToServer(const std::string& name) = 0;
  // Shows the network log-on; sets CurrentUserName and gives true when a
  // name was chosen.
  virtual bool GetNetworkUserName(const std::string& previousUser) = 0;
  virtual std::vector<std::string> LoadNetworkUserNames() = 0;
  // Start-up: true when network mode started and the server answered.
  virtual bool InitNetwork() = 0;
  // Connected and logged on to the classroom server (network mode).
  virtual bool IsConnectedToServer() = 0;
  // The network log-on option read at start-up: 1 logs the station on
  // under the account's name (no change of user); 0 without a network.
  virtual int NetworkLogonOption() = 0;
};

// What a change of the user's folders needs of word prediction: it lets
// the databases of the user before go.
class UserFolderPrediction {
 public:
  virtual ~UserFolderPrediction() = default;
  virtual void UnloadWordPrediction() = 0;
};

// What the language procedures need of the speech and view subsystems.
class LanguagePorts {
 public:
  virtual ~LanguagePorts() = default;
  virtual int16_t GetVoiceCount() = 0;
  // Language identifier of voice n (from 1).
  virtual int32_t VoiceLanguage(int16_t voice) = 0;
  // The voice the speech subsystem picks for a language from a saved
  // speaker name and manufacturer.
  virtual int16_t FindVoiceIndex(int32_t language, const std::string& speaker, const std::string& maker) = 0;
  // The English voice also becomes the program's default voice.
  virtual void SetDefaultVoice(int16_t voice) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual int32_t ReadingLanguage() = 0;
  // The name of the recognition language.
  virtual std::string ScanLanguageName() = 0;
};

// What the usage-log reports need of the document windows.
class UsageLogWindows {
 public:
  virtual ~UsageLogWindows() = default;
  // Shows the HTML file read-only in a new document window captioned as
  // given; true when shown.
  virtual bool OpenResultWindow(const std::string& path, const std::string& caption) = 0;
};

// ...and of the status bar, which shows the wait while a report is made.
class UsageLogStatus {
 public:
  virtual ~UsageLogStatus() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
};

struct UsageLogPorts {
  UsageLogWindows& windows;
  UsageLogStatus& status;
};

}  // namespace app

#endif  // APP_CORE_APPLICATION_H
