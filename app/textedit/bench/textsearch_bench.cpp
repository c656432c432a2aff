// Zandrel Tessaly - GPL-3.0-or-later
// Finding in and replacing through a 300-page text (25 paragraphs of
// about 100 characters a page) in a windowless rich-text box.
#include <benchmark/benchmark.h>

#include <string>

#include "app/textedit/textsearch.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/runtime.h"

namespace {

constexpr int kParagraphs = 300 * 25;

// marker: a word written once at the very end; every: a paragraph in that
// many holds "cat" (0: none).
std::string Text(const std::string& marker, int catsPerParagraph) {
  const char* const words[] = {"reading", "support", "for", "students", "who", "need",
                               "help", "with", "text", "and", "words"};
  std::string t;
  int w = 0;
  for (int p = 0; p < kParagraphs; ++p) {
    std::size_t start = t.size();
    for (int c = 0; c < catsPerParagraph; ++c) t += "cat ";
    while (t.size() - start < 96) {
      t += words[w++ % 11];
      t += ' ';
    }
    t += "\r\n";
  }
  return t + marker;
}

void BM_FindOnceAtTheEnd(benchmark::State& state) {
  ATX45Lib::TextDocument box;
  box.SetText(Text("zebra", 0));
  for (auto _ : state) {
    box.SetSelStart(0);
    benchmark::DoNotOptimize(search::FindTextInTextDoc(box, {"zebra"}));
  }
  state.counters["characters"] = box.TextLength();
}
BENCHMARK(BM_FindOnceAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_FindWholeWordOnceAtTheEnd(benchmark::State& state) {
  ATX45Lib::TextDocument box;
  box.SetText(Text("zebra", 0));
  for (auto _ : state) {
    box.SetSelStart(0);
    benchmark::DoNotOptimize(search::FindTextInTextDoc(box, {"zebra", false, true}));
  }
}
BENCHMARK(BM_FindWholeWordOnceAtTheEnd)->Unit(benchmark::kMillisecond);

// 5,000 paragraphs of the 7,500 hold "cat" once.
void BM_ReplaceAll5000(benchmark::State& state) {
  std::string text = Text("", 1);
  {
    std::size_t cut = 0;
    for (int p = 0; p < 5000; ++p) cut = text.find("\r\n", cut) + 2;
    for (std::size_t i = text.find("cat ", cut); i != std::string::npos; i = text.find("cat ", i))
      text.replace(i, 3, "dog");
  }
  int32_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ATX45Lib::TextDocument box;
    box.SetText(text);
    state.ResumeTiming();
    replaced = search::ReplaceAllInText(box, {"cat", false, true}, "lion");
    benchmark::DoNotOptimize(replaced);
  }
  state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAll5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zt::forms::Runtime::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
