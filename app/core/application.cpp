// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"

namespace app {

namespace {

// Written by ModalDialogGuard alone.
int openModalDialogs = 0;

// A core without the program above it: no windows, no network, no voices.
class NoWindows final : public StartupWindows {
 public:
  bool HasUserNameWindow() const override { return false; }
  void ShowUserNameWindow() override {}
  void HideUserNameWindow() override {}
  void ShowSplash() override {}
  void UnloadSplash() override {}
  bool HasMainFrame() const override { return false; }
  void ShowMainFrame() override {}
  bool HasFolderChoice() const override { return false; }
  bool ShowWhichDir(const std::string&, const std::string&, bool& sharedChosen) override {
    sharedChosen = false;
    return false;
  }
  void LoadMainFrame() override {}
  void DoNextCommandLineOperation() override {}
  int RunMainLoop() override { return 0; }
  bool DisplayInfo(int&, int&) override { return false; }
  zt::forms::Form* MainWindow() override { return nullptr; }
  void HideMagnifier() override {}
};

class NoUsers final : public UserPorts {
 public:
  void FreeNetworkUserNames() override {}
  bool GetNetworkUserList() override { return false; }
  bool LogOnToServer(const std::string&) override { return false; }
  bool GetNetworkUserName(const std::string&) override { return false; }
  std::vector<std::string> LoadNetworkUserNames() override { return {}; }
  void LogServerEvent(int, const std::string&) override {}
  bool InitNetwork(bool, bool) override { return false; }
  void UnloadWordPrediction() override {}
  NetworkPrefStore* NetworkPrefs() override { return nullptr; }
  int NetworkLogonOption() override { return 0; }
};

class NoLanguages final : public LanguagePorts {
 public:
  int16_t GetVoiceCount() override { return 0; }
  int32_t VoiceLanguage(int16_t) override { return 0; }
  int16_t FindVoiceIndex(int32_t, const std::string&, const std::string&) override { return 0; }
  void SetDefaultVoice(int16_t) override {}
  void SetStatusText(const std::string&) override {}
  int32_t ReadingLanguage() override { return 9; }
  std::string ScanLanguageName() override { return "English"; }
};

}  // namespace

ModalDialogGuard::ModalDialogGuard() { ++openModalDialogs; }
ModalDialogGuard::~ModalDialogGuard() { --openModalDialogs; }
int ModalDialogDepth() { return openModalDialogs; }

Application::Application() : windows_(std::make_unique<NoWindows>()) {}
Application::~Application() = default;

void Application::SetWindows(std::unique_ptr<StartupWindows> windows) {
  windows_ = windows ? std::move(windows) : std::make_unique<NoWindows>();
}

namespace {
Application* gCurrent = nullptr;
}  // namespace

Application& App() {
  if (gCurrent) return *gCurrent;
  // The program's own, made on first use and kept to the end.
  static Application* program = new Application();
  return *program;
}

LanguagePorts& Languages() {
  static NoLanguages none;
  LanguagePorts* l = App().languages;
  return l ? *l : none;
}

UserPorts& Users() {
  static NoUsers none;
  UserPorts* u = App().users;
  return u ? *u : none;
}

ScopedApplication::ScopedApplication()
    : app_(std::make_unique<Application>()), previous_(gCurrent) {
  gCurrent = app_.get();
}

ScopedApplication::~ScopedApplication() { gCurrent = previous_; }

}  // namespace app
