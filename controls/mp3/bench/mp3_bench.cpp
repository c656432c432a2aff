// Zandrel Tessaly - GPL-3.0-or-later
// One minute of 22,050 Hz mono speech-like audio to MP3 at 32 kbit/s:
// through our encoder, and through the lame command-line encoder on the
// same file and bit rate.  The target is at most 1.2 times lame's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "controls/mp3/mp3encoder.h"
#include "controls/mp3/tests/testaudio.h"
#include "platform/core/eventloop.h"
#include "platform/shell/process.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

const std::string& SourceWav() {
  static const std::string path = [] {
    const std::string dir = zt::testing::MakeTempDir("bench");
    const std::string p = dir + "/speech.wav";
    zt::testing::WriteFile(p, sonavra::testing::MakeWav({1, 1, 22050, 16, 60 * 22050}));
    return p;
  }();
  return path;
}

struct DoneSink : sonavra::CMp3EncoderNotifySink {
  void Notify(const std::string&, const std::string&, double,
              sonavra::MP3STATUS status) const override {
    if (status != sonavra::MP3S_PROGRESS) final = status;
  }
  mutable int final = -1;
};

void BM_Mp3Encoder(benchmark::State& state) {
  const std::string wav = SourceWav();
  const std::string mp3 = wav + ".ours.mp3";
  zt::EventLoop loop;
  auto encoder = sonavra::CMp3Encoder::Begin(&loop);
  zt::testing::PollUntil([&] { return encoder->IsReady(); });
  if (!encoder->Initialized()) {
    state.SkipWithError("the LAME library is not installed");
    return;
  }
  for (auto _ : state) {
    DoneSink sink;
    encoder->Encode(wav, mp3, 2, &sink);
    while (sink.final < 0) {
      if (loop.RunPending() == 0) loop.WaitForWork(1);
    }
    if (sink.final != sonavra::MP3S_DONE) state.SkipWithError("encoding failed");
  }
}
BENCHMARK(BM_Mp3Encoder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LameCommandLine(benchmark::State& state) {
  const std::string wav = SourceWav();
  const std::string mp3 = wav + ".lame.mp3";
  const char* lame = "/usr/bin/lame";
  if (access(lame, X_OK) != 0) {
    state.SkipWithError("the lame program is not installed");
    return;
  }
  for (auto _ : state) {
    zt::shell::ProcessOptions o;
    o.args = {lame, "--quiet", "-b", "32", "-m", "m", wav, mp3};
    o.timeoutMs = 600000;
    if (!zt::shell::RunProcess(o).Succeeded()) {
      state.SkipWithError("lame failed");
      break;
    }
  }
}
BENCHMARK(BM_LameCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The log and the files go under a private folder, never the real roots.
int main(int argc, char** argv) {
  const std::string base = zt::testing::TestRootDir();
  zt::testing::MoveRootsTo(base + "/program");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return 0;
}
