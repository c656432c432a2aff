// Zandrel Tessaly - GPL-3.0-or-later
// Recomputing the command state after a state change, on the headless
// command bar of the shipped catalogue with frame toolbars that hold every
// button on each of the ten bars.  Target: under 1 ms for a whole change
// (a document set with its editability set, and an activity set on top).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/testing/treepaths.h"

namespace {

struct FakeButton : app::FrameButton {
  explicit FakeButton(std::string k) : key(std::move(k)) {}
  const std::string& Key() const override { return key; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetVisible(bool v) override { visible = v; }
  void SetValue(int32_t v) override { value = v; }
  std::string key;
  bool enabled = true, visible = true;
  int32_t value = 0;
};

struct Toolbars : app::FrameToolbars {
  Toolbars() {
    for (std::string_view bar : StateModule::kFrameToolbars) {
      auto& keys = bars[std::string(bar)];
      for (int16_t n = 1; n <= 47; ++n) {
        std::string k(StateModule::ToolbarButtonKey(n));
        keys.emplace(k, std::make_unique<FakeButton>(k));
      }
      for (int16_t n = 1001; n <= 1006; ++n) {
        std::string k(StateModule::ToolbarButtonKey(n));
        keys.emplace(k, std::make_unique<FakeButton>(k));
      }
    }
  }
  app::FrameButton* Button(std::string_view bar, std::string_view key) override {
    auto b = bars.find(std::string(bar));
    if (b == bars.end()) return nullptr;
    auto it = b->second.find(std::string(key));
    return it == b->second.end() ? nullptr : it->second.get();
  }
  std::map<std::string, std::map<std::string, std::unique_ptr<FakeButton>>> bars;
};

struct Controls : app::FrameControls {
  void SetEnabled(std::string_view, bool) override {}
  void SetToolTip(std::string_view, std::string_view) override {}
  void SetListIndex(std::string_view, int32_t) override {}
};

struct Facts : modes_test::NullStateFacts {
  bool text = false;
  int16_t CurrentDocTag() override { return 1; }
  bool HasCurrentPage(int16_t) override { return true; }
  bool IsEditable(int16_t) override { return true; }
  bool IsDisplayingText(int16_t) override { return text; }
  bool IsDisplayingPicture(int16_t) override { return !text; }
  bool ImageControlVisible(int16_t) override { return !text; }
  bool MainTextBoxVisible(int16_t) override { return text; }
  bool IsOwnFormat(int16_t) override { return true; }
  bool SectionHasManyPages(int16_t) override { return true; }
};

struct Setup {
  Setup() : bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) { modes.ResetState(); }
  zt::commandbar::Tavrix bar;
  Facts facts;
  Toolbars toolbars;
  Controls controls;
  modes_test::NullStateActions actions;
  modes_test::NullModeProgramPorts host;
  modes_test::GivenCommandBar commandBar{&bar};
  app::Modes modes{{facts, actions, host, &toolbars, &controls, nullptr, &commandBar}};
};

// Activating an image document window: the image set, the editable set,
// the note, highlight and annotation tools it calls, the text-layer check.
void BM_ImageDocumentActivated(benchmark::State& state) {
  Setup s;
  for (auto _ : state) s.modes.SetStateForDocument(1, false);
}
BENCHMARK(BM_ImageDocumentActivated)->Unit(benchmark::kMicrosecond);

void BM_TextDocumentActivated(benchmark::State& state) {
  Setup s;
  s.facts.text = true;
  for (auto _ : state) s.modes.SetStateForDocument(1, false);
}
BENCHMARK(BM_TextDocumentActivated)->Unit(benchmark::kMicrosecond);

// Reading starts and stops on an image document: the reading set, then
// the not-reading set with the document's sets applied again after it.
void BM_ReadingStartsAndStops(benchmark::State& state) {
  Setup s;
  s.modes.SetStateForDocument(1, false);
  for (auto _ : state) {
    s.modes.SetReadingState(true);
    s.modes.SetReadingState(false);
  }
}
BENCHMARK(BM_ReadingStartsAndStops)->Unit(benchmark::kMicrosecond);

// Every set from the mode word, reading and a page without text included.
void BM_RefreshEverything(benchmark::State& state) {
  Setup s;
  s.modes.SetStateForDocument(1, false);
  s.modes.SetReadingState(true);
  s.modes.SetModeFlag(StateModule::kNoText, true);
  for (auto _ : state) s.modes.RefreshState();
  s.modes.SetModeFlag(0xFFFF, false);
}
BENCHMARK(BM_RefreshEverything)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
