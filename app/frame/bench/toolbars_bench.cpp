// Zandrel Tessaly - GPL-3.0-or-later
// The main frame's four bars after a toolbar set (run with DISPLAY set,
// e.g. Xvfb): applying a set - read, stored as the user's, all four bars
// rebuilt and laid out, the window repainted - alternately "Classic" and
// a saved set with 40 buttons and separators (target under 50 ms); and
// the rebuild and layout alone.  The frame's command bar comes from the
// source tree's catalogue, found from the benchmark's place in its build
// tree: run elsewhere (a copy of the program, say), there is no bar to
// measure and both benchmarks stop with that error.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/core/apppaths.h"
#include "app/frame/combobars.h"
#include "app/frame/framebars.h"
#include "app/frame/frmmdi.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/frameface/framestate.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/spelling/tests/nullwindowspelling.h"
#include "app/toolbars/tests/nulltoolbarports.h"
#include "app/toolbars/toolbars.h"
#include "platform/forms/runtime.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

using namespace mainframe;

struct Bench {
  Bench() {
    zt::forms::Runtime::Start();
    zt::registry::RegistryControl::Reset();
    app::InitDefaultPaths();
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n[View]\n");
    app::CurrentUserName = "ANN";
    std::string set = "[ToolbarSet]\nButtonBarTwoVisible=True\nComboBarTwoVisible=True\n";
    for (int bar : {0, 1}) {
      set += std::string("[") + Toolbars::CustomizationSection(bar) + "]\nSeparatorPositions=4|8|12|16|\n";
      for (int id = 1; id <= Toolbars::kButtonCount; ++id) {
        const int place = bar == 0 ? (id <= 20 ? id : -1) : (id > 20 && id <= 40 ? id - 20 : -1);
        set += Toolbars::GetButtonName(id) + "Position=" + std::to_string(place) + "\n";
      }
    }
    zt::testing::WriteFile(app::Paths.SettingsFolder + "/ToolbarSet_Big.zqs", set);
    fakes.commandBar.side.Attach(&frame);
    frame.Show();
    if (!frame.HasCommandBar()) return;
    module.InitToolbars();
    module.ApplyToolbarLayout(true);
    zt::forms::Runtime::DoEvents();
  }
  ~Bench() { fakes.commandBar.side.Attach(nullptr); }
  // False (and the error given) when the frame has no command bar.
  bool Ready(benchmark::State& state) {
    if (frame.HasCommandBar()) return true;
    state.SkipWithError(("no command bar from " + catalogue + ": run from the build tree").c_str());
    return false;
  }
  std::string catalogue = zt::testing::SourcePath("data/commandbars/catalogue.tsv");
  zt::testing::ScopedRoots roots;
  testing::FakeFramePorts fakes;
  frmMDI frame{fakes.neighbours, fakes.run, catalogue, zt::testing::SourcePath("data/icons")};
  ComboBars combos{frame};
  Toolbars::testing::NullToolbarWindows windows;
  Toolbars::testing::NullToolbarDocuments documents;
  Toolbars::testing::NullToolbarSetServer server;
  Toolbars::testing::NullToolbarCommandPorts commandFrame;
  Spelling::testing::NullWindowSpelling spelling;
  app::testing::NullReadingStop reading;
  const std::string noFolder;
  Toolbars::testing::NullBackColorFollower backColor;
  Toolbars::ToolbarModule module{Toolbars::ToolbarPorts{
      frame.BarParts(), frame.BarParts(), windows,     documents,    server,       commandFrame,
      spelling,         reading,          fakes.modes, fakes.speech, fakes.dialogs, fakes.prefs,
      noFolder},
      backColor};
};

void BM_ApplyToolbarSet(benchmark::State& state) {
  Bench b;
  if (!b.Ready(state)) return;
  bool big = false;
  for (auto _ : state) {
    big = !big;
    b.module.ApplyToolbarSet(big ? "Big" : "Classic");
    zt::forms::Runtime::DoEvents();
  }
}
BENCHMARK(BM_ApplyToolbarSet)->Unit(benchmark::kMillisecond);

void BM_RebuildAndLayOutFourBars(benchmark::State& state) {
  Bench b;
  if (!b.Ready(state)) return;
  b.module.ApplyToolbarSet("Big");
  for (auto _ : state) {
    for (int bar = 0; bar < Toolbars::kBarCount; ++bar) b.module.Layout().SetTBDirty(bar);
    b.module.ApplyToolbarLayout(false);
    zt::forms::Runtime::DoEvents();
  }
}
BENCHMARK(BM_RebuildAndLayOutFourBars)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
