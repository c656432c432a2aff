// Zandrel Tessaly - GPL-3.0-or-later
// A 50-page word-processor document converted to RTF by the conversion
// control, beside the office suite's conversion run alone, each with its
// fresh profile.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <string>
#include <vector>

#include "controls/conversion/tests/conversiontestsupport.h"
#include "controls/conversion/textconverters.h"
#include "controls/conversion/transmutoctrl.h"
#include "platform/core/eventloop.h"
#include "platform/shell/office.h"
#include "platform/testing/testroots.h"

namespace {

std::string Fixture() {
  static const std::string path = [] {
    const std::string dir = zt::testing::MakeTempDir("bench");
    std::vector<std::string> paragraphs;
    // One page in a smoke run.
    const int pages = zt::testing::BenchSize(50, 1);
    for (int page = 1; page <= pages; ++page) {
      for (int p = 1; p <= 12; ++p)
        paragraphs.push_back("Page " + std::to_string(page) + ", paragraph " + std::to_string(p) +
                             ". Reading and writing support works best when the text flows in "
                             "sentences of ordinary length, with words the reader knows.");
      if (page < pages) paragraphs.push_back("\f");
    }
    transmuto::testing::WriteDocx(dir + "/fifty.docx", paragraphs);
    return dir + "/fifty.docx";
  }();
  return path;
}

void BM_ControlDocxToRtf(benchmark::State& state) {
  const std::string docx = Fixture();
  const std::string out = zt::testing::MakeTempDir("ctl") + "/fifty.rtf";
  zt::EventLoop loop;
  transmuto::CTransmutoCtrl control(&loop);
  for (auto _ : state) {
    if (control.ConvertFileEx(docx, out, 0, control.RTFOutputIdentifier(), 0) != 0)
      state.SkipWithError("conversion failed");
  }
}

void BM_OfficeAloneDocxToRtf(benchmark::State& state) {
  const std::string docx = Fixture();
  const std::string dir = zt::testing::MakeTempDir("alone");
  for (auto _ : state) {
    if (!zt::shell::OfficeConvert(docx, "rtf", dir, 300000).ok) state.SkipWithError("no output");
  }
}

}  // namespace

int main(int argc, char** argv) {
  zt::testing::MoveRootsTo(zt::testing::TestRootDir() + "/bench");
  // Each alternates with the other, so neither profits from a warmer cache;
  // a smoke run times nothing, so it needs no warm-up.
  if (!zt::testing::BenchSmokeRun())
    benchmark::RegisterBenchmark("OfficeWarmUp", BM_OfficeAloneDocxToRtf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
  benchmark::RegisterBenchmark("BM_ControlDocxToRtf", BM_ControlDocxToRtf)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(zt::testing::BenchRounds(3))
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_OfficeAloneDocxToRtf", BM_OfficeAloneDocxToRtf)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(zt::testing::BenchRounds(3))
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
