// Zandrel Tessaly - GPL-3.0-or-later
// A 20-page PDF printed to the virtual printer: the backend (run as CUPS
// runs it) renders it and sends the pages to a receiver that writes a
// multi-page G4 TIFF; beside it, Ghostscript's own tiffg4 device writes the
// same pages at the same resolution.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shell/child.h"
#include "controls/conversion/pagetiffappender.h"
#include "controls/conversion/tests/conversiontestsupport.h"
#include "controls/conversion/virtualprinterreceiver.h"
#include "platform/core/eventloop.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

// Both benchmarks get the same PDF: the function-local static runs the lambda on the first call
// alone, so the 20 pages of 48 lines are written once and later calls return the stored path.
std::string Fixture() {
  static const std::string path = [] {
    const std::string dir = zt::testing::MakeTempDir("bench");
    std::vector<std::vector<std::string>> pages;
    for (int p = 0; p < 20; ++p) {
      std::vector<std::string> lines;
      for (int l = 0; l < 48; ++l)
        lines.push_back("Page " + std::to_string(p + 1) + ", line " + std::to_string(l + 1) +
                        ": the quick brown fox jumps over the lazy dog, again and again.");
      pages.push_back(lines);
    }
    transmuto::testing::WriteTextPdf(dir + "/twenty.pdf", pages);
    return dir + "/twenty.pdf";
  }();
  return path;
}

class TiffReceiver : public transmuto::VirtualPrinterReceiver {
 public:
  TiffReceiver(zt::EventLoop* loop, std::string path)
      : VirtualPrinterReceiver(loop), loop_(loop), path_(std::move(path)) {}
  // Stop runs here because path_ and these overrides are gone by the time the base destructor
  // runs.
  ~TiffReceiver() override { Stop(); }
  int pages = 0;
  bool ended = false;

 protected:
  void PageReceived(const transmuto::DibPage& p) override {
    // TIFF's photometric value follows from palette entry 0: with blue 0 a clear bit is black,
    // which gives 1 (BlackIsZero); otherwise a clear bit is white, which gives 0 (WhiteIsZero).
    const int photometric = p.palette[0].blue == 0 ? 1 : 0;
    // A page counts only once it is appended, so a failed write shows up as a wrong total after
    // the loop. A positive DIB height means the rows run bottom-up.
    if (transmuto::AppendBilevelPage(path_, static_cast<uint16_t>(p.header.width),
                                     static_cast<uint16_t>(p.Rows()), 300, 300, photometric,
                                     p.rows, 4, p.header.height > 0))
      ++pages;
  }
  void DocumentEnded(bool) override {
    ended = true;
    loop_->Quit();
  }

 private:
  zt::EventLoop* loop_;
  std::string path_;
};

// The backend looks this name up and, unless it runs as root, demands that it belong to its own
// effective user.
std::string UserName() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? pw->pw_name : "";
}

void BM_BackendToReceiverTiff(benchmark::State& state) {
  const std::string pdf = Fixture();
  const std::string runtime = zt::testing::MakeTempDir("run");
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string out = zt::testing::MakeTempDir("out") + "/printout.tif";
  for (auto _ : state) {
    ::unlink(out.c_str());
    zt::EventLoop loop;
    TiffReceiver receiver(&loop, out);
    if (!receiver.Start(1000)) state.SkipWithError("receiver");
    zt::shell::Child backend;
    // With the program's path these make seven arguments, so the backend opens the PDF itself and
    // does not read standard input.
    backend.Start({.args = {zt::testing::BuildPath("router/zndl"), "1", UserName(), "bench", "1", "", pdf}});
    loop.StartTimer(60000, false, [&] { loop.Quit(); });  // a backend that fails
    loop.Run();
    backend.Wait(60000);
    if (receiver.pages != 20) state.SkipWithError("pages lost");
  }
}
// Rendering happens in a child process, whose work this process's CPU time would miss; hence real
// time.
BENCHMARK(BM_BackendToReceiverTiff)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(3))->UseRealTime();

// The baseline: the same PDF at the backend's 300 dpi, with no receiver or channel between.
void BM_GhostscriptTiffG4(benchmark::State& state) {
  const std::string pdf = Fixture();
  const std::string out = zt::testing::MakeTempDir("gs") + "/printout.tif";
  for (auto _ : state) {
    zt::shell::Child gs;
    gs.Start({.args = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffg4", "-r300",
                       "-sOutputFile=" + out, pdf}});
    gs.Wait(60000);
    if (gs.ExitCode() != 0) state.SkipWithError("gs failed");
  }
}
BENCHMARK(BM_GhostscriptTiffG4)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(3))->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // TestRootDir also registers the exit handler that removes the process's folder, fixture and
  // printouts included, once main returns.
  zt::testing::MoveRootsTo(zt::testing::TestRootDir() + "/bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
