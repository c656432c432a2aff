// Zandrel Tessaly - GPL-3.0-or-later
// The word under a point of a 500-word page with its layer index, and the
// conversions reading does per spoken word.
#include <benchmark/benchmark.h>

#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "platform/core/errors.h"

namespace {

using namespace OCR;

// Times word look-ups, number conversions and layer builds on one hand-built page. The constructor
// fills the page and a fake host, then allocates and validates the layer, and Fixture shares that
// single object among the benchmarks. BM_BuildLayer rebuilds the shared layer, so whatever runs
// after it sees the rebuilt state.
struct Page500 {
  Page500() {
    zt::SetReporter([](bool, std::string_view) {});
    std::vector<std::vector<std::string>> regions(2);
    for (int line = 0; line < 50; ++line) {
      std::string text;
      for (int w = 0; w < 10; ++w) text += "word" + std::to_string(line * 10 + w) + " ";
      regions[line < 25 ? 0 : 1].push_back(text);
    }
    page = testing::HandBuiltPage(regions);
    host.poolPage = page;
    host.stickyOrder = "Manual";
    for (int i = 0; i < 5; ++i) host.notes.push_back(testing::LaidOutNote(i + 1, "a note"));
    layer.VirAllocate();
    layer.VirValidate(nullptr, 1, nullptr);
  }
  // Must stay declared before layer, which is initialised with it.
  testing::FakeWordLayerPorts host;
  WordLayer layer{host};
  std::shared_ptr<zt::ocr::OcrPage> page;
};

Page500& Fixture() {
  // Built on the first call, outside the timed loops.
  static Page500 p;
  return p;
}

void BM_WordUnderPointWithLayerIndex(benchmark::State& state) {
  Page500& p = Fixture();
  // A point in the last line's middle word: the look-up walks the page.
  const auto& target = p.page->GetWordN(495)->Rect();
  // The midpoint is worked out before the loop, so just the two look-ups are timed.
  const int32_t x = (target.left + target.right) / 2, y = (target.top + target.bottom) / 2;
  for (auto _ : state) {
    auto word = p.page->GetWordXY(x, y);
    benchmark::DoNotOptimize(p.layer.VirGetIndexOfWord(1, p.page, word));
  }
}
BENCHMARK(BM_WordUnderPointWithLayerIndex);

void BM_WordNumberToLayerIndexAndBack(benchmark::State& state) {
  Page500& p = Fixture();
  int32_t n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.layer.VirIndexToWordNumber(p.layer.WordNumberToVirIndex(n, 1)));
    // Cycles through 1 to 500: 499 gives 500, and 500 gives 1.
    n = n % 500 + 1;
  }
}
BENCHMARK(BM_WordNumberToLayerIndexAndBack);

void BM_BuildLayer(benchmark::State& state) {
  Page500& p = Fixture();
  for (auto _ : state) {
    // Resets the notes so each build starts with them unplaced; this small cost is part of the
    // timing.
    for (auto& note : p.host.notes) note.position = kNoteNotPlaced;
    p.layer.VirBuild(p.page, 1, false, nullptr);
  }
}
BENCHMARK(BM_BuildLayer);

}  // namespace

BENCHMARK_MAIN();
