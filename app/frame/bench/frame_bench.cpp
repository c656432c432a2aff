// Zandrel Tessaly - GPL-3.0-or-later
// The main frame under a real display (run with DISPLAY set, e.g. Xvfb):
// from Load to the frame's first paint over neighbours that do nothing
// (target under 250 ms), and one Resize relayout (target under 16 ms).

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/core/apppaths.h"
#include "app/frame/frmmdi.h"
#include "app/frame/tests/dispatchfakes.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/testing/treepaths.h"

namespace {

using namespace mainframe;

const std::string kCatalogue = zt::testing::SourcePath("data/commandbars/catalogue.tsv");
const std::string kIcons = zt::testing::SourcePath("data/icons");

void BM_LoadToFirstPaint(benchmark::State& state) {
  zt::forms::Runtime::Start();
  for (auto _ : state) {
    bool painted = false;
    testing::FakeFramePorts fakes;
    auto frame = std::make_unique<frmMDI>(fakes.neighbours, fakes.run, kCatalogue, kIcons);
    fakes.commandBar.side.Attach(frame.get());
    frame->FirstPaint = [&] { painted = true; };
    frame->Show();
    const auto start = std::chrono::steady_clock::now();
    // Bounded: a display that never paints ends the measurement.
    while (!painted && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      zt::forms::Runtime::DoEvents();
    }
    state.PauseTiming();
    fakes.commandBar.side.Attach(nullptr);
    frame.reset();
    zt::forms::Runtime::DoEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10));

void BM_Resize(benchmark::State& state) {
  zt::forms::Runtime::Start();
  testing::FakeFramePorts fakes;
  frmMDI frame(fakes.neighbours, fakes.run, kCatalogue, kIcons);
  fakes.commandBar.side.Attach(&frame);
  frame.Show();
  zt::forms::Runtime::DoEvents();
  bool wide = false;
  for (auto _ : state) {
    zt::forms::SetOuterSize(frame, wide ? 15000 : 12000, 9000);
    wide = !wide;
    frame.FrameResize();
    zt::forms::Runtime::DoEvents();
  }
  fakes.commandBar.side.Attach(nullptr);
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
