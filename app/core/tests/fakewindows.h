// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_TESTS_FAKEWINDOWS_H
#define APP_CORE_TESTS_FAKEWINDOWS_H

// Start-up windows for the tests: each window is a function the test sets;
// one left empty is a window the program does not have.  A test hands
// them to the start-up and the log-on procedures it runs.

#include <functional>
#include <string>

#include "app/core/application.h"
#include "app/core/tests/nullcore.h"

namespace app::testing {

struct FakeStartupWindows : NullStartupWindows {
  std::function<void()> ShowUserNameWindow_;
  std::function<void()> HideUserNameWindow_;
  std::function<void()> ShowSplash_;
  std::function<void()> UnloadSplash_;
  std::function<void()> ShowMainFrame_;
  std::function<bool(const std::string&, const std::string&, bool&)> ShowWhichDir_;
  std::function<void()> LoadMainFrame_;
  std::function<void()> DoNextCommandLineOperation_;
  std::function<void(int&, int&)> DisplayInfo_;

  bool HasUserNameWindow() const override { return bool(ShowUserNameWindow_); }
  void ShowUserNameWindow() override { Call(ShowUserNameWindow_); }
  void HideUserNameWindow() override { Call(HideUserNameWindow_); }
  void ShowSplash() override { Call(ShowSplash_); }
  void UnloadSplash() override { Call(UnloadSplash_); }
  bool HasMainFrame() const override { return bool(ShowMainFrame_); }
  void ShowMainFrame() override { Call(ShowMainFrame_); }
  bool HasFolderChoice() const override { return bool(ShowWhichDir_); }
  bool ShowWhichDir(const std::string& a, const std::string& b, bool& shared) override {
    return ShowWhichDir_ ? ShowWhichDir_(a, b, shared) : NullStartupWindows::ShowWhichDir(a, b, shared);
  }
  void LoadMainFrame() override { Call(LoadMainFrame_); }
  void DoNextCommandLineOperation() override { Call(DoNextCommandLineOperation_); }
  bool DisplayInfo(int& width, int& colours) override {
    if (!DisplayInfo_) return false;
    DisplayInfo_(width, colours);
    return true;
  }

 private:
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

}  // namespace app::testing

#endif  // APP_CORE_TESTS_FAKEWINDOWS_H
