// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/startupwindows.h"

#include <memory>

#include "app/core/messagebox.h"
#include "app/core/users.h"
#include "app/mainframe/frmsplash.h"
#include "app/mainframe/frmusername.h"
#include "platform/forms/runtime.h"

namespace mainframe {
namespace {
// The windows live while shown; each show makes a fresh one.
std::unique_ptr<frmSplash> gSplash;
frmUserName* gUserName = nullptr;
}  // namespace

void InstallStartupWindows(int& argc, char** argv) {
  zt::forms::Runtime::Start(argc, argv);
  varModule::InstallMessageBox();

  app::Windows.ShowUserNameWindow = [] {
    frmUserName window;
    gUserName = &window;
    struct Reset {
      ~Reset() { gUserName = nullptr; }
    } reset;
    window.Show(true);
  };
  app::Windows.HideUserNameWindow = [] {
    if (gUserName) gUserName->Hide();
  };
  app::Windows.ShowSplash = [] {
    gSplash = std::make_unique<frmSplash>();
    gSplash->Show();
    zt::forms::Runtime::DoEvents();  // paint it before the long load starts
  };
  app::Windows.UnloadSplash = [] {
    if (gSplash) gSplash->Unload();
    gSplash.reset();
  };
  app::Windows.DisplayInfo = [](int& width, int& colourTableSize) {
    width = zt::forms::Runtime::ScreenWidthPixels();
    const int depth = zt::forms::Runtime::ScreenColourDepth();
    colourTableSize = depth > 8 ? 0 : 1 << depth;
  };
  // The main frame comes with its own windows; until then nothing more runs.
}

}  // namespace mainframe
