// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"

namespace app {

int ModalDialogDepth = 0;

bool StartupWindows::ShowWhichDir(const std::string&, const std::string&, bool& sharedChosen) {
  sharedChosen = false;
  return false;
}

bool StartupWindows::DisplayInfo(int&, int&) { return false; }

Application::Application() : windows_(std::make_unique<StartupWindows>()) {}
Application::~Application() = default;

void Application::SetWindows(std::unique_ptr<StartupWindows> windows) {
  windows_ = windows ? std::move(windows) : std::make_unique<StartupWindows>();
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

LanguageServices& Languages() {
  static LanguageServices none;
  LanguageServices* l = App().languages;
  return l ? *l : none;
}

UserServices& Users() {
  static UserServices none;
  UserServices* u = App().users;
  return u ? *u : none;
}

UsageLogServices& UsageLog() {
  static UsageLogServices none;
  UsageLogServices* u = App().usageLog;
  return u ? *u : none;
}

ScopedApplication::ScopedApplication()
    : app_(std::make_unique<Application>()), previous_(gCurrent) {
  gCurrent = app_.get();
}

ScopedApplication::~ScopedApplication() { gCurrent = previous_; }

}  // namespace app
