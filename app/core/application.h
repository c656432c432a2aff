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
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class SpeechSink;
class NetworkPrefStore;

// Count of modal dialogs being shown; raised just before and lowered just
// after each one.  The global hot keys are ignored while it is above 0.
// (Program state, not a hook: the core raises it around the start-up
// windows.)
extern int ModalDialogDepth;

// The start-up windows; the main window's code implements them.  The
// defaults are a run without windows: nothing is shown or asked.
class StartupWindows {
 public:
  virtual ~StartupWindows() = default;
  // Whether the user-name window can be shown (else nobody can be asked).
  virtual bool HasUserNameWindow() const { return false; }
  // Shows the user-name window modally; returns when it has closed.
  virtual void ShowUserNameWindow() {}
  // Hides the user-name window when it is open (before another question).
  virtual void HideUserNameWindow() {}
  // Shows the splash window without waiting, and unloads it.
  virtual void ShowSplash() {}
  virtual void UnloadSplash() {}
  virtual bool HasMainFrame() const { return false; }
  // Loads and shows the main frame.
  virtual void ShowMainFrame() {}
  // Whether the choice between two document folders can be shown.
  virtual bool HasFolderChoice() const { return false; }
  // The choice between two document folders, shown modally: false when
  // cancelled; otherwise sharedChosen tells whether the second (shared)
  // folder was chosen.
  virtual bool ShowWhichDir(const std::string& newFolder, const std::string& sharedFolder,
                            bool& sharedChosen);
  // The install run: loads the main frame without showing it, then runs
  // the command-line step.
  virtual void LoadMainFrame() {}
  virtual void DoNextCommandLineOperation() {}
  // Runs the windows until the program ends; its result is the exit code.
  virtual int RunMainLoop() { return 0; }
  // Screen width in pixels and colour-table size (0: more than 256
  // colours) for the display check; false when unknown.
  virtual bool DisplayInfo(int& width, int& colourTableSize);
};

// What the log-on and the usage events need of the classroom network
// client and of word prediction.  The defaults stand for a program without
// either: never in network mode, nothing to unload.
class UserServices {
 public:
  virtual ~UserServices() = default;
  virtual void FreeNetworkUserNames() {}
  virtual bool GetNetworkUserList() { return false; }
  virtual bool LogOnToServer(const std::string&) { return false; }
  // Shows the network log-on; sets CurrentUserName and gives true when a
  // name was chosen.
  virtual bool GetNetworkUserName(const std::string& /*previousUser*/) { return false; }
  virtual std::vector<std::string> LoadNetworkUserNames() { return {}; }
  virtual void LogServerEvent(int /*code*/, const std::string& /*text*/) {}
  virtual bool InitNetwork(bool, bool) { return false; }
  virtual void UnloadWordPrediction() {}
  // The classroom server's per-user preferences, which the preference
  // files ask first while it is connected; null: no server.
  virtual NetworkPrefStore* NetworkPrefs() { return nullptr; }
  // The network log-on option read at start-up: 1 logs the station on
  // under the account's name (no change of user); 0 without a network.
  virtual int NetworkLogonOption() { return 0; }
};

// What the language procedures need of the speech and view subsystems.
// The defaults stand for a program without voices or windows.
class LanguageServices {
 public:
  virtual ~LanguageServices() = default;
  virtual int16_t GetVoiceCount() { return 0; }
  // Language identifier of voice n (from 1).
  virtual int32_t VoiceLanguage(int16_t) { return 0; }
  // The voice the speech subsystem picks for a language from a saved
  // speaker name and manufacturer.
  virtual int16_t FindVoiceIndex(int32_t, const std::string&, const std::string&) { return 0; }
  // The English voice also becomes the program's default voice.
  virtual void SetDefaultVoice(int16_t) {}
  virtual void SetStatusText(const std::string&) {}
  virtual int32_t ReadingLanguage() { return 9; }
  virtual std::string ScanLanguageName() { return "English"; }
};

class SettingsSink;

// What the usage-log reports need of the document windows and the status
// bar.  The defaults stand for a program without windows.
class UsageLogServices {
 public:
  virtual ~UsageLogServices() = default;
  // Shows the HTML file read-only in a new document window captioned as
  // given; true when shown.
  virtual bool OpenResultWindow(const std::string& /*path*/, const std::string& /*caption*/) {
    return false;
  }
  virtual void SetStatusText(const std::string&) {}
  virtual void ClearStatusText() {}
  // The time of an event.
  virtual std::time_t Now() { return std::time(nullptr); }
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

  // What the program gives the core, not owned; null: the defaults (no
  // network, no voices, no follow-ups, no spoken feedback).
  UserServices* users = nullptr;
  UsageLogServices* usageLog = nullptr;
  LanguageServices* languages = nullptr;
  SettingsSink* settings = nullptr;
  // The spoken feedback of the windows (speechhook.h).
  SpeechSink* speech = nullptr;
  // Hides the spoken-word magnifier before a message box shows (installed
  // by the page view; empty: nothing to hide).
  std::function<void()> hideMagnifier;

 private:
  std::unique_ptr<StartupWindows> windows_;
};

// The program's application object.
Application& App();
// Its language services, or the defaults.
LanguageServices& Languages();
// Its user and usage-log services, or the defaults.
UserServices& Users();
UsageLogServices& UsageLog();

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
