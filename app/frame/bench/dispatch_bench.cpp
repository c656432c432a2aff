// Zandrel Tessaly - GPL-3.0-or-later
// The dispatcher's own cost for one command: a fixed id, a run-time family
// id and an unknown id, each to a target that does nothing, as the add-on's
// text; and a chosen menu entry (a fixed command, a run-time family entry,
// a window-list entry) as its tool; a toolbar button by its key and by the
// row it carries.  Target: under 20 us each.

#include <benchmark/benchmark.h>

#include <string>

#include "app/frame/commandbarevents.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/frame/tests/framenulls.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/testing/treepaths.h"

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

// The tool as the command bar hands it to the dispatcher on a click.
void Click(benchmark::State& state, const std::string& id, const std::string& caption, int16_t tag) {
  testing::FakeFramePorts fakes;
  testing::NullDispatchFrame frame;
  zt::commandbar::Tavrix bar(
      zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv")));
  CommandBinder binder;  // as the frame's command bar does
  bar.SetBinder(&binder);
  fakes.commandBar.bar = &bar;
  CommandDispatcher d(fakes.neighbours, frame);
  d.Fill(Cmd::mnuZoomIn, [](const CommandCall&) {});
  d.Fill(app::RunTimeCommand::kQuickPick, [](const CommandCall&) {});
  auto tool = bar.Tools().Find(id);
  if (!tool) tool = bar.Tools().Add(id);
  tool->SetName(caption);
  tool->SetTag(tag);
  for (auto _ : state) {
    d.HandleToolClick(*tool);
    fakes.log.clear();
  }
  fakes.commandBar.bar = nullptr;
  bar.SetBinder(nullptr);
}

// A toolbar button, by its key read at the click or by the row it carries.
void Button(benchmark::State& state, bool carried) {
  testing::FakeFramePorts fakes;
  testing::NullDispatchFrame frame;
  CommandDispatcher d(fakes.neighbours, frame);
  d.Fill(Cmd::mnuOpen, [](const CommandCall&) {});
  const std::string key = "tlbOpen";
  const int32_t row = ToolbarRowIndex(key);
  for (auto _ : state) {
    if (carried) {
      d.HandleToolbarButton(row, key);
    } else {
      d.HandleToolbarButton(key);
    }
    fakes.log.clear();
  }
}

void BM_FixedId(benchmark::State& state) { Dispatch(state, "mnuZoomIn", "&In 10%"); }
void BM_FamilyId(benchmark::State& state) { Dispatch(state, "mnuQuickPick3", "&3 letter.znd"); }
void BM_UnknownId(benchmark::State& state) { Dispatch(state, "mnuNoSuchCommand", ""); }
void BM_ClickFixed(benchmark::State& state) { Click(state, "mnuZoomIn", "&In 10%", 0); }
void BM_ClickFamily(benchmark::State& state) { Click(state, "mnuQuickPick3", "&3 letter.znd", 0); }
void BM_ClickWindow(benchmark::State& state) { Click(state, "mnuWindow2", "&2 Story", 5); }
void BM_ButtonKey(benchmark::State& state) { Button(state, false); }
void BM_ButtonRow(benchmark::State& state) { Button(state, true); }
BENCHMARK(BM_FixedId);
BENCHMARK(BM_FamilyId);
BENCHMARK(BM_UnknownId);
BENCHMARK(BM_ClickFixed);
BENCHMARK(BM_ClickFamily);
BENCHMARK(BM_ClickWindow);
BENCHMARK(BM_ButtonKey);
BENCHMARK(BM_ButtonRow);

}  // namespace

BENCHMARK_MAIN();
