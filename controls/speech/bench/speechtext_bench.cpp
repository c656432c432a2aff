// Zandrel Tessaly - GPL-3.0-or-later
// The text work between Read and the engine for one reading unit of
// 10,000 characters (the longest the reader cuts): marking the words and
// translating the marked text to SSML; and word spacing of an editor text.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/speech/insertmarksctrl.h"
#include "controls/speech/ssmltranslator.h"

namespace {

std::string ReadingUnit() {
  const std::string words[] = {"The ", "cat ", "sat ", "on ", "the ", "mat, ", "and ",
                               "r\u00E9sum\u00E9s ", "\u65E5\u672C ", "AT&T. "};
  std::string s;
  for (std::size_t k = 0; s.size() < 10000; ++k) s += words[k % 10];
  return s;
}

void BM_MarkedText(benchmark::State& state) {
  vocalon::CInsertMarksCtrl ctl;
  ctl.SetRepeatLimit(5);
  ctl.SetDoubleBackslashes(true);
  ctl.SetFinalBookmark(false);
  ctl.SetText(ReadingUnit());
  for (auto _ : state) benchmark::DoNotOptimize(ctl.MarkedText());
}
BENCHMARK(BM_MarkedText)->Unit(benchmark::kMicrosecond);

void BM_MarkedTextToSsml(benchmark::State& state) {
  vocalon::CInsertMarksCtrl ctl;
  ctl.SetText(ReadingUnit());
  const std::string marked = ctl.MarkedText();
  for (auto _ : state) benchmark::DoNotOptimize(vocalon::TranslateToSsml(marked));
}
BENCHMARK(BM_MarkedTextToSsml)->Unit(benchmark::kMicrosecond);

void BM_InsertSpaces(benchmark::State& state) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  rtf += ReadingUnit();
  rtf += "\\par }";
  vocalon::CInsertMarksCtrl ctl;
  ctl.SetText(rtf);
  for (auto _ : state) {
    ctl.SetSelStart(100);
    ctl.SetSelEnd(5000);
    benchmark::DoNotOptimize(ctl.InsertSpaces());
  }
}
BENCHMARK(BM_InsertSpaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
