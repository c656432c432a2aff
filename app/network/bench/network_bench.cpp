// Zandrel Tessaly - GPL-3.0-or-later
// The classroom link's costs: cutting arrivals into messages, and one
// waited preference read against a server on the loopback address (the
// settings load at start-up makes one such exchange per value).  There is
// no target of the program's own; the figures tell how long a load of a
// few hundred server-kept values takes on a fast network.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/core/apppaths.h"
#include "app/core/registrysettings.h"
#include "app/modes/tests/nullmodes.h"
#include "app/network/networkmessage.h"
#include "app/network/networkmodule.h"
#include "app/network/serverstore.h"
#include "app/network/tests/scriptedserver.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace {

// 1,000 replies of about 40 characters, in arrivals of 1,400 bytes.
void BM_MessageReader(benchmark::State& state) {
  std::string stream;
  for (int i = 0; i < 1000; ++i) {
    stream += zt::text::ToCp1252("202§" + std::to_string(i) + "§ANN°Times New Roman°12»\n");
  }
  for (auto _ : state) {
    NetworkModule::MessageReader reader;
    int messages = 0;
    for (std::size_t at = 0; at < stream.size(); at += 1400) {
      reader.Add(std::string_view(stream).substr(at, 1400));
      while (reader.Next()) ++messages;
    }
    benchmark::DoNotOptimize(messages);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MessageReader);

void BM_PreferenceReadRoundTrip(benchmark::State& state) {
  using namespace NetworkModule;
  testing::ScriptedServer server;
  server.On(NetworkConstants::kReadPref, [](const testing::ServedRequest& r) {
    return testing::Replies{"202§" + r.slot + "§ANN°18"};
  });
  varModule::SaveRegistrySetting(varModule::SettingsKey("Installed"), "ServerName", "127.0.0.1");
  varModule::SaveRegistrySetting(varModule::SettingsKey("Network"), "PortNumber",
                                 std::to_string(server.Port()));
  modes_test::NullModes modeState;
  Client client({}, modeState.modes);
  if (!client.InitNetwork() || !client.LogOnToServer("ANN")) {
    state.SkipWithError("the client did not log on");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(client.Store().GetNetworkPref("FontSize", "View", "12", ""));
  }
  client.LogOffOfServer(false);
}
BENCHMARK(BM_PreferenceReadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string scratch = zt::testing::MoveRootsToFreshFolder("zt-networkbench-");
  if (scratch.empty()) return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::forms::Runtime::Start();  // installs the UI loop
  app::InitDefaultPaths();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
