// Zandrel Tessaly - GPL-3.0-or-later
// The highlights of a 500-page document with 2,000 highlights in four
// colours at three outline levels, extracted into a new (windowless) text
// document with their numbered insert texts.  Target: under 1 s.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <string>
#include <vector>

#include "app/extraction/extraction.h"
#include "app/extraction/outline.h"
#include "app/extraction/tests/nullports.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/runtime.h"

namespace {

// Times the extraction of highlights from a made-up book into a text document held in memory. The
// source builds its pages once, before the timed loop, and answers the extractor from them, with
// no notes or footnotes and with default looks. Each round makes a new box and a new numbering, so
// none starts from the text of the one before. The count is checked in each round, so that a run
// which loses highlights is reported as an error and not as a good time.
class BookSource final : public Extraction::NullExtractionSource {
 public:
  BookSource() {
    const int16_t colours[4] = {14, 10, 11, 13};
    for (int p = 0; p < 500; ++p) {
      std::vector<Extraction::PageHighlight> page;
      // The colours shift by one place from page to page: p = 0 gives 14, 10, 11, 13 and p = 1
      // gives 10, 11, 13, 14.
      for (int h = 0; h < 4; ++h)
        page.push_back({colours[(p + h) % 4], "highlighted words of the page number " + std::to_string(p + 1) +
                                                  " that a student marked " + std::to_string(h)});
      pages_.push_back(std::move(page));
    }
  }
  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> n;
    for (int i = 1; i <= 500; ++i) n.push_back(i);
    return n;
  }
  int32_t PageOffset() override { return 0; }
  std::vector<Notes::NoteInfo> PageNotes(int32_t) override { return {}; }
  std::string FootnoteRtf(int32_t) override { return {}; }
  std::vector<Extraction::PageHighlight> PageHighlights(int32_t index) override {
    // Indexes run from 1 to 500, the vector from 0.
    return pages_[static_cast<std::size_t>(index - 1)];
  }
  Extraction::TextLook DocumentFont() override { return {}; }
  Extraction::TextLook TextNoteLook() override { return {}; }
  Extraction::TextLook StickyNoteLook() override { return {}; }
  // The number is added to a fixed base, so different colour numbers give different values: 14
  // gives 0x0010000E.
  uint32_t Rgb(int16_t n) override { return 0x00100000u + static_cast<uint32_t>(n); }

 private:
  std::vector<std::vector<Extraction::PageHighlight>> pages_;
};

void BM_ExtractHighlightsOf500Pages(benchmark::State& state) {
  BookSource source;
  Extraction::ExtractOptions options;
  options.insert[0] = "%I. ";
  options.insert[1] = "%a) ";
  options.indent[1] = 0.5;
  options.insert[2] = "%1. ";
  options.indent[2] = 1.0;
  options.insert[3] = "p.%p ";
  for (auto _ : state) {
    ATX45Lib::TextDocument box;
    Extraction::OutlineNumbering numbering(options, [&](int16_t n) { return source.Rgb(n); });
    // Null at the start, so the box comes from the maker function passed below.
    ATX45Lib::TextDocument* target = nullptr;
    const int32_t n = Extraction::ExtractImageHighlightsTextbox(
        source, numbering, target, [&]() -> ATX45Lib::TextDocument* { return &box; }, 0, 999999999, true, 1);
    // 500 pages with 4 highlights each.
    if (n != 2000) state.SkipWithError("not every highlight was extracted");
    benchmark::DoNotOptimize(box.TextLength());
  }
}
BENCHMARK(BM_ExtractHighlightsOf500Pages)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(3));

}  // namespace

int main(int argc, char** argv) {
  zt::forms::Runtime::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
