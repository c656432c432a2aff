// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_APPLICATION_H
#define APP_CORE_APPLICATION_H

// The one application object: what the core asks of the parts of the
// program above it - the windows of start-up, the classroom network
// client, the speech and view subsystems, the document windows - as
// interfaces it owns.  Start-up fills it (main.cpp installs the windows);
// a test replaces the whole of it with a ScopedApplication, so no test
// leaves a hook behind for the next.  Later subsystems plug in here
// instead of adding globals.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::forms {
class Form;
}

namespace app {

class SpeechPorts;
class NetworkPrefStore;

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

// The start-up windows; the main window's code implements them.  Without
// them (a core without the program above it) the start-up runs without
// windows: nothing is shown or asked.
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
  // The main frame's window, over which a message box without an owner
  // stands; null before the frame is made and after it goes.
  virtual zt::forms::Form* MainWindow() = 0;
  // Hides the spoken-word magnifier before a message box or dialog stands
  // over it (nothing while it is not shown).
  virtual void HideMagnifier() = 0;
};

// What the log-on and the usage events need of the classroom network
// client and of word prediction.
class UserPorts {
 public:
  virtual ~UserPorts() = default;
  virtual void FreeNetworkUserNames() = 0;
  virtual bool GetNetworkUserList() = 0;
  virtual bool LogOnToServer(const std::string& name) = 0;
  // Shows the network log-on; sets CurrentUserName and gives true when a
  // name was chosen.
  virtual bool GetNetworkUserName(const std::string& previousUser) = 0;
  virtual std::vector<std::string> LoadNetworkUserNames() = 0;
  virtual void LogServerEvent(int code, const std::string& text) = 0;
  virtual bool InitNetwork(bool showMessages, bool reconnect) = 0;
  virtual void UnloadWordPrediction() = 0;
  // The classroom server's per-user preferences, which the preference
  // files ask first while it is connected; null: no server.
  virtual NetworkPrefStore* NetworkPrefs() = 0;
  // The network log-on option read at start-up: 1 logs the station on
  // under the account's name (no change of user); 0 without a network.
  virtual int NetworkLogonOption() = 0;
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

class SettingsPorts;
class SettingsQueries;

// What the usage-log reports need of the document windows and the status
// bar.
class UsageLogPorts {
 public:
  virtual ~UsageLogPorts() = default;
  // Shows the HTML file read-only in a new document window captioned as
  // given; true when shown.
  virtual bool OpenResultWindow(const std::string& path, const std::string& caption) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
};

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  StartupWindows& Windows() { return *windows_; }
  // Null puts back the run without windows.
  void SetWindows(std::unique_ptr<StartupWindows> windows);

  // What the program gives the core, not owned; null: a core without the
  // program above it (no network, no voices, no spoken feedback).
  UserPorts* users = nullptr;
  LanguagePorts* languages = nullptr;
  // The spoken feedback of the windows (speechhook.h).
  SpeechPorts* speech = nullptr;

 private:
  std::unique_ptr<StartupWindows> windows_;
};

// The program's application object.
Application& App();
// Its language and user services; without the program, those of a core
// alone (no voices, no network).
LanguagePorts& Languages();
UserPorts& Users();

// A fresh application object for a test's scope; the previous one comes
// back afterwards.
class ScopedApplication {
 public:
  ScopedApplication();
  ~ScopedApplication();
  ScopedApplication(const ScopedApplication&) = delete;
  ScopedApplication& operator=(const ScopedApplication&) = delete;
  Application& operator*() { return *app_; }
  Application* operator->() { return app_.get(); }

 private:
  std::unique_ptr<Application> app_;
  Application* previous_;
};

}  // namespace app

#endif  // APP_CORE_APPLICATION_H
