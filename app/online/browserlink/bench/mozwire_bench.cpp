// Zandrel Tessaly - GPL-3.0-or-later
//
// The add-on's stream: a large page streamed in arrivals and decoded, a
// chunk of many small commands parsed, and positions looked up in a long
// lent text.

#include <benchmark/benchmark.h>

#include <string>

#include "app/online/browserlink/atspiintegration.h"
#include "app/online/browserlink/mozwire.h"

namespace browserlink {
namespace {

// Adds whole lines until the size is reached, so the page may run over by less than one line. The
// size counts bytes, and the umlauts and the euro sign take several each.
std::string Page(std::size_t bytes) {
  const std::string line = "Ein schöner Satz über das Lesen, with a word or two more. €\r\n";
  std::string page;
  while (page.size() < bytes) page += line;
  return page;
}

void BM_PageStreamedAndDecoded(benchmark::State& state) {
  const std::string page = Page(static_cast<std::size_t>(state.range(0)));
  // The length in front of the page is its byte count, not its characters.
  const std::string stream = "t" + std::to_string(page.size()) + "," + page;
  for (auto _ : state) {
    // Framer and carry are made anew in each pass, so no pass starts with leftovers of the last.
    MozFramer framer;
    std::string carry;
    std::size_t shown = 0;
    // A cut every 65536 bytes can fall inside a character, so carry must live across the arrivals.
    for (std::size_t at = 0; at < stream.size(); at += 65536) {
      MozArrival a = framer.Feed(std::string_view(stream).substr(at, 65536));
      if (a.hadText) shown += DecodePageText(carry, a.text).size();
      for (const MozCommand& m : a.parsed.commands) shown += DecodePageText(carry, m.text).size();
    }
    benchmark::DoNotOptimize(shown);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_PageStreamedAndDecoded)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_ManySmallCommands(benchmark::State& state) {
  std::string chunk;
  for (int i = 0; i < 1000; ++i) chunk += "c" + std::to_string(i) + ",5;fW180;";
  for (auto _ : state) benchmark::DoNotOptimize(ParseMozChunk(chunk));
  // Each of the 1000 rounds counts as three items.
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_ManySmallCommands);

void BM_LentTextPositions(benchmark::State& state) {
  std::string text;
  // Each line is 51 characters in the program and 52 in the window, so the text is 1020000 or
  // 1040000 long and every position below 1000000 lies inside both.
  for (int i = 0; i < 20000; ++i) text += "A line of some fifty characters of lent text here.\n";
  const LentText lent(text);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t w = 0; w < 1000000; w += 97) sum += lent.ToProgram(w) + lent.ToWindow(w);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LentTextPositions);

}  // namespace
}  // namespace browserlink

BENCHMARK_MAIN();
