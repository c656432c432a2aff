// Zandrel Tessaly - GPL-3.0-or-later
// Start-up cost of the command bar: reading the catalogue file, building
// the model from it, and drawing it as menus on a frame (offscreen).
// Target: under 50 ms for all of it.  The frame exists before its command
// bar, so its making is not counted.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarview.h"
#include "outside/commandbar/tavrix.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/runtime.h"
#include "platform/testing/treepaths.h"

namespace {

using namespace zt::commandbar;

void BM_ReadCatalogue(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv")));
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

void BM_BuildModel(benchmark::State& state) {
  const Catalogue layout = ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"));
  for (auto _ : state) {
    Tavrix bar(layout);
    benchmark::DoNotOptimize(bar.Tools().Count());
  }
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);

// The whole start: file, model, menus and icons on a frame.
void BM_ReadBuildAndDraw(benchmark::State& state) {
  zt::forms::MdiForm frame("frmMDI");
  for (auto _ : state) {
    Tavrix bar(ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv")));
    CommandBarView view(bar, frame, zt::testing::SourcePath("data/icons"));
    benchmark::DoNotOptimize(&view);
  }
}
BENCHMARK(BM_ReadBuildAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::forms::Runtime::Start();
  {
    // The first build of a process also reads the icon theme's index.
    zt::forms::MdiForm frame("frmMDI");
    const auto start = std::chrono::steady_clock::now();
    Tavrix bar(ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv")));
    CommandBarView view(bar, frame, zt::testing::SourcePath("data/icons"));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("first read, build and draw of the process: %.1f ms\n", took.count());
    // Icons are looked up as their menu first opens.
    frame.Show();
    const auto opening = std::chrono::steady_clock::now();
    zt::forms::user::OpenMenu(view.WindowMenuBar(), view.EntryOf(*bar.Tools("mnuFile")));
    const std::chrono::duration<double, std::milli> opened = std::chrono::steady_clock::now() - opening;
    std::printf("first opening of the File menu, with its icons: %.1f ms\n", opened.count());
    zt::forms::user::CloseMenus();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
