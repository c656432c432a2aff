// Zandrel Tessaly - GPL-3.0-or-later
// Cutting a 100-page text into units, the paragraph table of a 1 MB text,
// and the offset and word maps reading asks for at each spoken word.
#include <benchmark/benchmark.h>

#include <string>

#include "app/reading/text/paragraph.h"
#include "app/reading/text/positions.h"
#include "app/reading/text/tests/nulltext.h"
#include "app/reading/text/units.h"

namespace {

using namespace Reading;

class Window : public Reading::testing::NullReadingWindow {
 public:
  bool HasDocument() override { return true; }
};

// About 3,000 characters a page in paragraphs of five sentences.
std::string Pages(int pages) {
  std::string text;
  int sentence = 0;
  while (static_cast<int>(text.size()) < pages * 3000) {
    text += "Sentence number " + std::to_string(++sentence) +
            " tells Mr. Smith about 3.5 apples and the cat on the mat. ";
    if (sentence % 5 == 0) text += "\r\n";
  }
  return text;
}

struct Text {
  explicit Text(int pages) {
    rt.Near.Window = &window;
    SetReadingStringUtf8(rt, Pages(pages));
  }
  Window window;
  ReadingText rt;
};

void BM_ParagraphTable(benchmark::State& state) {
  Text t(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    t.rt.Paragraphs.ParagraphsBuilt = false;
    paragraph::EnsureParagraphs(t.rt);
    benchmark::DoNotOptimize(t.rt.Paragraphs.ParagraphCount);
  }
  state.SetLabel(std::to_string(t.rt.ReadingStringLength) + " characters");
}
BENCHMARK(BM_ParagraphTable)->Arg(100)->Arg(350)->Unit(benchmark::kMillisecond);

void BM_CutIntoUnits(benchmark::State& state) {
  Text t(100);
  const auto unit = static_cast<int16_t>(state.range(0));
  int64_t units = 0;
  for (auto _ : state) {
    for (int32_t p = 1; p > 0 && p < t.rt.ReadEnd;) {
      const int32_t e = FindEndOfUnit(t.rt, p, unit, true);
      if (e <= p) break;
      ++units;
      p = SkipWhitespace(t.rt, e);
    }
  }
  state.SetItemsProcessed(units);
}
BENCHMARK(BM_CutIntoUnits)->Arg(kUnitWord)->Arg(kUnitPhrase)->Arg(kUnitSentence)->Arg(kUnitParagraph)
    ->Unit(benchmark::kMillisecond);

// The first unit of reading from the middle of a 100-page text: its begin
// and its end.
void BM_FirstUnitFromTheMiddle(benchmark::State& state) {
  Text t(100);
  const int32_t middle = t.rt.ReadingStringLength / 2;
  paragraph::EnsureParagraphs(t.rt);
  for (auto _ : state) {
    const int32_t b = FindBeginOfUnit(t.rt, middle, kUnitSentence);
    benchmark::DoNotOptimize(FindEndOfUnit(t.rt, b, kUnitSentence, true));
  }
}
BENCHMARK(BM_FirstUnitFromTheMiddle)->Unit(benchmark::kMicrosecond);

// One spoken word: its offset to its word and back, going forward.
void BM_WordMapsPerSpokenWord(benchmark::State& state) {
  Text t(1);
  int32_t p = 1;
  for (auto _ : state) {
    const int32_t w = VirWordFromChar(t.rt, p);
    benchmark::DoNotOptimize(CharFromVirWord(t.rt, w));
    p = FindNextBlank(t.rt, p) + 1;
    if (p <= 1 || p >= t.rt.ReadingStringLength) {
      p = 1;
      ResetWordPositionCache(t.rt);
    }
  }
}
BENCHMARK(BM_WordMapsPerSpokenWord);

}  // namespace

BENCHMARK_MAIN();
