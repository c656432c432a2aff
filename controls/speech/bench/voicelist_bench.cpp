// Zandrel Tessaly - GPL-3.0-or-later
// What the program's start asks of the speech control's voice list, for
// lists of 1 to 524 voices (the Debian espeak-ng data installs 131), with
// the ignore marks in the registry of a user and a machine: the list is
// built, then each voice's language is asked for through a new collection
// three times over (the voice boxes of the main window, the list of
// reading languages, the voice of each reading language).  The counter
// per_voice (seconds) shows whether the cost grows with the list; the
// target is that it does not.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/speech/emphasis.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/eventloop.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;

void BM_StartQuestionsToTheVoiceList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  zt::testing::ScopedRoots roots;
  zt::registry::RegistryControl::Reset();
  auto script = std::make_shared<ScriptedEngineScript>();
  std::vector<CVocalonInfo> voices;
  for (int i = 0; i < count; ++i) voices.push_back(ScriptedVoiceInfo("Voice " + std::to_string(i), script));
  RegisterEngine(EngineKind::kScripted, {}, [&](std::vector<CVocalonInfo>& list) {
    list.insert(list.end(), voices.begin(), voices.end());
  });
  // A few voices ignored by the machine, one taken back by the user.
  auto& reg = zt::registry::RegistryControl::Instance();
  auto machine = reg.CreateKey(reg.MachineRoot(), "Software\\ZNDL\\IgnoredVoices");
  for (int i = 0; i < count; i += 10) machine.SetDword(IgnoredVoiceName(voices[i]), 1);
  reg.CreateKey(reg.CurrentUserRoot(), "Software\\ZNDL\\IgnoredVoices").SetDword(IgnoredVoiceName(voices[0]), 0);
  int64_t asked = 0;
  for (auto _ : state) {
    CVocalonCtrl control;
    for (int pass = 0; pass < 3; ++pass) {
      const int32_t n = control.Voices()->Count();
      for (int32_t v = 1; v <= n; ++v) {
        const auto collection = control.Voices();
        benchmark::DoNotOptimize(collection->Records()[static_cast<std::size_t>(v - 1)].ModeInfo.languageId);
        ++asked;
      }
    }
  }
  UnregisterEngine(EngineKind::kScripted);
  zt::registry::RegistryControl::Reset();
  state.counters["per_voice"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["questions"] = static_cast<double>(asked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartQuestionsToTheVoiceList)->Arg(1)->Arg(33)->Arg(131)->Arg(262)->Arg(524)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::EventLoop::InstallUi(nullptr);
  return 0;
}
