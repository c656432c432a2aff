// Zandrel Tessaly - GPL-3.0-or-later
// Parsing the RTF text layer of a 500-word page (target: under 2 ms).
#include "controls/pageimage/richtextparser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string PageLayer(int words) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl;\\red0\\green0\\blue0;}\\pard\\plain\\f0\\fs24 ";
  const char* vocabulary[] = {"reading", "the",  "page", "aloud", "with",
                              "words",   "Mr.",  "end.", "study", "help"};
  int x = 100, y = 100;
  for (int i = 0; i < words; ++i) {
    const std::string w = vocabulary[i % 10];
    // The \* marks a destination that RTF readers may skip when they don't know it, so the box
    // (left, top, right, bottom) stays out of the visible text.
    rtf += "{\\*\\zndr " + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(x + 12 * static_cast<int>(w.size())) + "," +
           std::to_string(y + 30) + "}" + w;
    rtf += (i % 12 == 11) ? "\\par\n" : " ";
    // Advances 15 per character against a box 12 wide: "reading" at 100 ends at 184 and the next
    // word starts at 205.
    x += 15 * static_cast<int>(w.size());
    // Box rows wrap on x alone, independently of the \par after every twelfth word.
    if (x > 2300) {
      x = 100;
      y += 40;
    }
  }
  return rtf + "}";
}

void BM_ParseTextLayer500Words(benchmark::State& state) {
  const std::string rtf = PageLayer(500);
  for (auto _ : state) {
    // A fresh parser each pass carries nothing over; its construction and destruction are timed
    // too.
    Docuvant::CRichTextParser parser;
    parser.Parse(rtf);
    benchmark::DoNotOptimize(parser.GetWordCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_ParseTextLayer500Words)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
