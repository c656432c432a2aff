// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/startupwindows.h"

#include <memory>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/mainframe/frmsplash.h"
#include "app/mainframe/frmusername.h"
#include "app/mainframe/frmwhichdir.h"
#include "app/mainframe/mainframewindow.h"
#include "app/mainframe/messagebox.h"
#include "platform/forms/runtime.h"

namespace mainframe {
namespace {

// The start-up windows of the program.  The windows live while shown; each
// show makes a fresh one.
class ProgramStartupWindows final : public app::StartupWindows {
 public:
  bool HasUserNameWindow() const override { return true; }
  // The window lives on the stack, so userName_ points at it just while Show runs. The guard is
  // declared after the window and so is destroyed first: the pointer is null again before the
  // window goes, even if Show throws.
  void ShowUserNameWindow() override {
    frmUserName window;
    userName_ = &window;
    struct Reset {
      frmUserName*& slot;
      ~Reset() { slot = nullptr; }
    } reset{userName_};
    window.Show(true);
  }
  void HideUserNameWindow() override {
    // Does nothing unless ShowUserNameWindow is still running further up the call stack.
    if (userName_) userName_->Hide();
  }
  void ShowSplash() override {
    splash_ = std::make_unique<frmSplash>();
    splash_->Show();
    zt::forms::Runtime::DoEvents();  // paint it before the long load starts
  }
  // Harmless without a splash or when called twice, because the reset leaves the pointer null.
  void UnloadSplash() override {
    if (splash_) splash_->Unload();
    splash_.reset();
  }
  bool DisplayInfo(int& width, int& colourTableSize) override {
    width = zt::forms::Runtime::ScreenWidthPixels();
    const int depth = zt::forms::Runtime::ScreenColourDepth();
    // Gives the number of colours for palette depths and 0 above 8 bits: depth 4 gives 16, depth 8
    // gives 256, depth 24 gives 0.
    colourTableSize = depth > 8 ? 0 : 1 << depth;
    return true;
  }
  bool HasFolderChoice() const override { return true; }
  bool ShowWhichDir(const std::string& newFolder, const std::string& sharedFolder,
                    bool& sharedChosen) override {
    frmWhichDir window(newFolder, sharedFolder);
    return window.Ask(sharedChosen);
  }
  bool HasMainFrame() const override { return true; }
  void ShowMainFrame() override { ShowProgramMainFrame(); }
  void LoadMainFrame() override { LoadProgramMainFrame(); }
  void DoNextCommandLineOperation() override { ProgramCommandLineOperation(); }
  int RunMainLoop() override { return RunProgramMainLoop(); }

 private:
  std::unique_ptr<frmSplash> splash_;
  frmUserName* userName_ = nullptr;
};

}  // namespace

// The runtime starts first because the windows and screen queries installed after it rely on it.
// Application takes ownership of the windows object.
void InstallStartupWindows(int& argc, char** argv) {
  zt::forms::Runtime::Start(argc, argv);
  varModule::InstallMessageBox();
  app::App().SetWindows(std::make_unique<ProgramStartupWindows>());
  // Captures nothing and asks the runtime at every call, so the size is the one at the time of
  // asking, not at start-up.
  app::Globals().ScreenTwips = [](int32_t& width, int32_t& height) {
    width = zt::forms::Runtime::ScreenWidthTwips();
    height = zt::forms::Runtime::ScreenHeightTwips();
  };
}

}  // namespace mainframe
