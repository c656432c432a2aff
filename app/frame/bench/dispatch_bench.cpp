// Zandrel Tessaly - GPL-3.0-or-later
// The dispatcher's own cost for one command: a fixed id, a run-time family
// id and an unknown id, each to a target that does nothing.  Target: under
// 20 us each.

#include <benchmark/benchmark.h>

#include <string>

#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/frame/tests/framenulls.h"

namespace {

using namespace mainframe;

void Dispatch(benchmark::State& state, const std::string& id, const std::string& caption) {
  testing::FakeFramePorts fakes;
  testing::NullDispatchFrame frame;
  CommandDispatcher d(fakes.neighbours, frame);
  d.Fill(Cmd::mnuZoomIn, [](const CommandCall&) {});
  d.Fill(app::RunTimeCommand::kQuickPick, [](const CommandCall&) {});
  for (auto _ : state) {
    d.HandleMenuItem(id, caption, 0, true);
    fakes.log.clear();
  }
}

void BM_FixedId(benchmark::State& state) { Dispatch(state, "mnuZoomIn", "&In 10%"); }
void BM_FamilyId(benchmark::State& state) { Dispatch(state, "mnuQuickPick3", "&3 letter.znd"); }
void BM_UnknownId(benchmark::State& state) { Dispatch(state, "mnuNoSuchCommand", ""); }
BENCHMARK(BM_FixedId);
BENCHMARK(BM_FamilyId);
BENCHMARK(BM_UnknownId);

}  // namespace

BENCHMARK_MAIN();
