// Zandrel Tessaly - GPL-3.0-or-later
// Shows the command bar of the catalogue on a frame window, to look at it:
//
//   zt_commandbar_show [--null-for MS] [--open ID,ID...] [--seconds N]
//
// --null-for: the menu bar is "Null Menu" for that long, then "Main Menu"
// again; --open: then the menu bar entry ID and the sub-menus after it
// open, as clicks would; --seconds: the window closes after that long
// (default 8).  Every click is printed.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarview.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/testing/treepaths.h"

namespace {

using namespace zt::commandbar;

class Printer : public TavrixEvents {
 public:
  void ToolClick(Tool& tool) override { std::printf("click %s\n", tool.ID().c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
  int nullMs = 0;
  int seconds = 8;
  std::vector<std::string> path;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--null-for") nullMs = std::atoi(argv[i + 1]);
    else if (option == "--open") path = zt::text::Split(argv[i + 1], ",");
    else if (option == "--seconds") seconds = std::atoi(argv[i + 1]);
  }
  zt::forms::Runtime::Start(argc, argv);
  try {
    zt::forms::MdiForm frame("frmMDI");
    frame.SetCaption("Zandrel Tessaly");
    frame.Move(0, 0);
    frame.Resize(13500, 9000);
    Tavrix bar(ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv")));
    CommandBarView view(bar, frame, zt::testing::SourcePath("data/icons"));
    Printer printer;
    bar.Advise(&printer);
    frame.Show();
    if (nullMs > 0) bar.SetMenuBar("Null Menu");

    auto& restore = frame.Add<zt::forms::Timer>("tmrRestore");
    restore.Tick = [&] {
      restore.SetEnabled(false);
      bar.SetMenuBar("Main Menu");
      if (path.empty()) return;
      if (!zt::forms::user::OpenMenu(view.WindowMenuBar(), view.EntryOf(*bar.Tools(path[0])))) return;
      for (std::size_t i = 1; i < path.size(); ++i) {
        auto parent = bar.Tools(path[i - 1]);
        zt::forms::user::Choose(view.MenuOf(*parent->Menu()), view.EntryOf(*bar.Tools(path[i])));
      }
    };
    restore.SetInterval(nullMs > 0 ? nullMs : 300);
    auto& quit = frame.Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    quit.SetInterval(seconds * 1000);
    zt::forms::Runtime::Run();
    zt::forms::user::CloseMenus();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
