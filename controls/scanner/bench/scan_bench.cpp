// Zandrel Tessaly - GPL-3.0-or-later
// A 300 dpi Letter grey page from SANE's test backend to a finished TIFF
// file: through the control (the scan thread, the TWAIN session over
// SANE, the page built from strips, written whole with fsync), and
// through scanimage writing the same page with the same options.  The
// target is at most 1.2 times scanimage's time.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <vector>

#include "controls/scanner/capturonctrl.h"
#include "controls/scanner/tests/sanefixture.h"
#include "platform/core/eventloop.h"
#include "platform/shell/process.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

const std::string& Folder() {
  static const std::string dir = [] {
    zt::testing::MoveRootsTo(zt::testing::TestRootDir() + "/bench");
    capturon::testing::UseSaneTestBackend("test-picture \"Grid\"\n");
    return zt::testing::MakeTempDir("bench");
  }();
  return dir;
}

// The UI loop runs blocked on its queue, as Qt's would, and the final
// event ends it.
struct Sink : capturon::CapturonEvents {
  bool init = false, ended = false, done = false;
  void InitializationDone() override { init = true; }
  void ScanDone() override { End(true); }
  void ScanFailed() override { End(false); }
  void ScanCanceled() override { End(false); }
  void End(bool ok) {
    ended = true;
    done = ok;
    zt::EventLoop::Ui().Quit();
  }
};

// A control with its scan thread started, its scanner selected and the
// page set up for Letter at 300 dpi grey; false when there is no scanner.
bool SetUp(capturon::CCapturonCtrl& ctrl, Sink& sink, const std::string& file) {
  ctrl.SetEventSink(&sink);
  ctrl.UseAsObject();
  ctrl.SetPixelType(capturon::kGray256);
  if (!zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] { return sink.init; }) ||
      ctrl.SourceCount() < 1)
    return false;
  ctrl.SetSelectedSource(1);
  ctrl.SetResolution(300);
  ctrl.SetRightMargin(ctrl.PhysicalWidth() - 8.5);
  ctrl.SetBottomMargin(ctrl.PhysicalHeight() - 11.0);
  ctrl.SetFileName(file);
  return true;
}

bool ScanOnce(capturon::CCapturonCtrl& ctrl, Sink& sink) {
  sink.ended = sink.done = false;
  ctrl.Acquire();
  zt::EventLoop::Ui().Run();
  return sink.done;
}

// The scanner open and held between pages, as the program scans.
void BM_ControlToTiff(benchmark::State& state) {
  Sink sink;
  capturon::CCapturonCtrl ctrl;
  if (!SetUp(ctrl, sink, Folder() + "/ours.tif")) {
    state.SkipWithError("no test scanner");
    return;
  }
  for (auto _ : state)
    if (!ScanOnce(ctrl, sink)) state.SkipWithError("the scan failed");
  state.SetBytesProcessed(state.iterations() * 2550 * 3300);
}
BENCHMARK(BM_ControlToTiff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zt::testing::BenchMinTime(2.0));

// Everything from nothing each time, as scanimage starts: the control, its
// threads, SANE, the scanner, then the page.
void BM_ControlColdToTiff(benchmark::State& state) {
  for (auto _ : state) {
    Sink sink;
    capturon::CCapturonCtrl ctrl;
    if (!SetUp(ctrl, sink, Folder() + "/cold.tif") || !ScanOnce(ctrl, sink)) {
      state.SkipWithError("the scan failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * 2550 * 3300);
}
BENCHMARK(BM_ControlColdToTiff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zt::testing::BenchMinTime(2.0));

void BM_ScanimageToTiff(benchmark::State& state) {
  const std::string out = Folder() + "/scanimage.tif";
  std::vector<std::string> args = {"scanimage", "-d", "test:0", "--mode", "Gray",
                                   "--depth", "8", "--resolution", "300", "-l", "0", "-t", "0",
                                   "-x", "215.9", "-y", "279.4", "--format=tiff", "-o", out};
  for (auto _ : state) {
    zt::shell::ProcessOptions o;
    o.args = args;
    o.timeoutMs = 600000;
    const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
    if (r.status == zt::shell::ProcessStatus::kNotStarted) {
      state.SkipWithError("scanimage is not installed");
      return;
    }
    if (!r.Succeeded()) state.SkipWithError("scanimage failed");
  }
  state.SetBytesProcessed(state.iterations() * 2550 * 3300);
}
BENCHMARK(BM_ScanimageToTiff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zt::testing::BenchMinTime(2.0));

}  // namespace

// The main thread is the UI thread, as in the program.
int main(int argc, char** argv) {
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::EventLoop::InstallUi(nullptr);
  return 0;
}
