// Zandrel Tessaly - GPL-3.0-or-later
// Reads and writes of 1,000 machine settings and 1,000 preference values.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

// Each value is written once before the timing; twenty in a smoke run.
const int kCount = zt::testing::BenchSize(1000, 20);

// Each call builds the same list in the same order, "Setting0" up to one below kCount, so the
// names World stores are exactly the ones the benchmarks later ask for.
std::vector<std::string> Names() {
  std::vector<std::string> n;
  for (int i = 0; i < kCount; ++i) n.push_back("Setting" + std::to_string(i));
  return n;
}

struct World {
  World() {
    // The registry is reset and the paths are set before anything is stored, because the file
    // written below takes its place from SettingsFolder.
    zt::registry::RegistryControl::Reset();
    app::InitDefaultPaths();
    app::CurrentUserName = "BENCH";
    app::Paths.SettingsFolder = roots.Base() + "/data";
    zt::testing::WriteFile(app::Paths.SettingsFolder + "/ZTessalySettings.zqs", "[Bench]\n");
    // Every value exists before it is read, so reads never write back.
    const std::string key = varModule::SettingsKey("Bench");
    for (const std::string& n : Names()) {
      varModule::SaveRegistrySetting(key, n, "1");
      prefs.SaveToPrefFile(key, n, "1");
    }
  }
  zt::testing::ScopedRoots roots;
  PrefFileModule::PrefFiles prefs;
};

World& TheWorld() {
  // The static is built on the first call and shared by every benchmark here. Each benchmark calls
  // this before its timed loop, so filling the stores is never part of a measurement.
  static World w;
  return w;
}

void BM_MachineSettingWrite(benchmark::State& state) {
  TheWorld();
  const auto names = Names();
  const std::string key = varModule::SettingsKey("Bench");
  int i = 0;
  for (auto _ : state) {
    // The modulo wraps round the stored names while the value keeps counting. With 1000 names,
    // round 0 writes "0" to Setting0 and round 1000 writes "1000" to it, so a later pass stores
    // different text from the one before.
    varModule::SaveRegistrySetting(key, names[i % kCount], std::to_string(i));
    ++i;
  }
}
// The number of rounds is derived from kCount here, while the read benchmarks leave it to the
// library.
BENCHMARK(BM_MachineSettingWrite)->Iterations(zt::testing::BenchRounds(kCount));

void BM_MachineSettingRead(benchmark::State& state) {
  TheWorld();
  const auto names = Names();
  const std::string key = varModule::SettingsKey("Bench");
  int i = 0;
  for (auto _ : state) {
    // DoNotOptimize makes the result count as used, so the compiler cannot drop the read being
    // timed.
    benchmark::DoNotOptimize(varModule::GetRegistrySetting(key, names[i++ % kCount], "0"));
  }
}
BENCHMARK(BM_MachineSettingRead);

void BM_PrefValueWrite(benchmark::State& state) {
  TheWorld();
  const auto names = Names();
  PrefFileModule::PrefFiles& prefs = TheWorld().prefs;
  int i = 0;
  for (auto _ : state) {
    prefs.SaveToPrefFile("SOFTWARE\\ZNDL\\Zandrel Tessaly\\Bench", names[i % kCount],
                         std::to_string(i));
    ++i;
  }
}
BENCHMARK(BM_PrefValueWrite)->Iterations(zt::testing::BenchRounds(kCount));

void BM_PrefValueRead(benchmark::State& state) {
  TheWorld();
  const auto names = Names();
  PrefFileModule::PrefFiles& prefs = TheWorld().prefs;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs.GetFromPrefFile(
        "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Bench", names[i++ % kCount], "0"));
  }
}
BENCHMARK(BM_PrefValueRead);

}  // namespace

BENCHMARK_MAIN();
