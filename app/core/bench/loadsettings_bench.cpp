// Zandrel Tessaly - GPL-3.0-or-later
// Loading the settings of an existing user and of a new one, beside the
// bare store reads the load makes, so the load's own cost shows as the
// difference of the first and the last.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullcore.h"
#include "app/core/usersettings.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

struct World {
  World() {
    zt::registry::RegistryControl::Reset();
    app::InitDefaultPaths();
    app::CurrentUserName = "BENCH";
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    app::Paths.SettingsFolder = roots.Base() + "/data";
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "; none\n");
    file = app::Paths.SettingsFolder + "/ZTessalySettings.zqs";
    app::State.Screen = {11520, 15360, 530};
    zt::SetReporter([](bool, std::string_view) {});
    varModule::InitStrings(owners);
    varModule::LoadSettings(nullptr, owners, prefs);  // every value stored: later loads write nothing
  }
  zt::testing::ScopedRoots roots;
  app::testing::NullSettingsPorts owners;
  PrefFileModule::PrefFiles prefs;
  std::string file;
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_LoadSettingsExistingUser(benchmark::State& state) {
  TheWorld();
  World& w = TheWorld();
  for (auto _ : state) varModule::LoadSettings(nullptr, w.owners, w.prefs);
}
BENCHMARK(BM_LoadSettingsExistingUser)->Unit(benchmark::kMicrosecond);

// The same reads through the same readers, with nothing else.
void BM_StoreReadsOfALoad(benchmark::State& state) {
  World& w = TheWorld();
  const auto rows = varModule::SettingsRows(w.owners);
  for (auto _ : state) {
    for (const auto& row : rows) {
      const std::string key = varModule::SettingsKey(row.group);
      for (std::size_t i = 0; i < row.names.size(); ++i) {
        benchmark::DoNotOptimize(
            row.machine[i] ? varModule::GetRegistrySetting(key, row.names[i], row.defaults[i])
                           : w.prefs.GetFromPrefFile(key, row.names[i], row.defaults[i]));
      }
    }
  }
}
BENCHMARK(BM_StoreReadsOfALoad)->Unit(benchmark::kMicrosecond);

// A new user: the file holds nothing, so every default is written back.
void BM_LoadSettingsNewUser(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    state.PauseTiming();
    zt::testing::WriteFile(w.file, "; none\n");
    zt::prefs::PreferenceFile::ForgetCache();
    state.ResumeTiming();
    varModule::LoadSettings(nullptr, w.owners, w.prefs);
  }
}
BENCHMARK(BM_LoadSettingsNewUser)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
