// Zandrel Tessaly - GPL-3.0-or-later
// The dictionary control on the installed data: a page look-up, a word no
// dictionary holds, a headword written with a hyphen or an accent mark
// ("worldwide" for "World-wide"), opening the Collaborative Dictionary's
// index, and the match list of a pattern over the whole word list (target:
// under 100 ms).
#include <benchmark/benchmark.h>

#include "outside/lexical/glossane.h"
#include "outside/lexical/lexicon.h"
#include "outside/lexical/tests/lexicaltestdata.h"
#include "platform/core/tempnames.h"

namespace {

using zt::lexical::Lexicon;

struct Setup {
  zt::lexical::testing::TablePhonemes phonemes;
  Lexicon lexicon{zt::lexical::LexiconPaths{}, &phonemes};
  // The pages go to a private folder, gone with the run.
  zt::temp::ScopedFolder pages{"lexical-bench-"};
  GLOSSANELib::GlossaneCtrl control{lexicon, pages.Path()};
  Setup() {
    // Warm: the data is open and the word lists folded, as after the first look-up.
    lexicon.WordNetLemmaList();
    lexicon.GcideHeadwordList();
  }
};

Setup& Shared() {
  static Setup s;
  return s;
}

void BM_LookUpPage(benchmark::State& state, const char* key, const char* word, int32_t expected) {
  auto* d = Shared().control.DictionaryByKey(key);
  for (auto _ : state) {
    int32_t status = 0;
    std::string error;
    d->LookUp(word, "<font face = \"Arial\" size=5>", status, error);
    if (status != expected) state.SkipWithError("unexpected status");
  }
}
constexpr int32_t kFound = GLOSSANELib::kFound;
constexpr int32_t kNoEntry = GLOSSANELib::kNoEntry;
BENCHMARK_CAPTURE(BM_LookUpPage, wordnet_run, "WordNet", "run", kFound)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUpPage, wordnet_ran, "WordNet", "ran", kFound)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUpPage, gcide_experiment, "GCIDE", "experiment", kFound)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUpPage, gcide_worldwide, "GCIDE", "worldwide", kFound)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUpPage, gcide_none, "GCIDE", "xqzt", kNoEntry)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUpPage, thesaurus_fast, "Thesaurus", "fast", kFound)
    ->Unit(benchmark::kMillisecond);

// The entries of a word straight from the index and the data, without a page.
void BM_GcideEntries(benchmark::State& state, const char* word) {
  const zt::lexical::DictdDatabase* g = Shared().lexicon.Gcide();
  for (auto _ : state) benchmark::DoNotOptimize(g->Entries(word));
}
BENCHMARK_CAPTURE(BM_GcideEntries, experiment, "experiment")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GcideEntries, fiche, "fiche")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GcideEntries, none, "xqzt")->Unit(benchmark::kMicrosecond);

// The first look-up of a run opens the index.
void BM_OpenGcide(benchmark::State& state) {
  for (auto _ : state) {
    zt::lexical::DictdDatabase db;
    if (!db.Open(zt::lexical::LexiconPaths{}.gcideBase)) state.SkipWithError("no dictionary");
  }
}
BENCHMARK(BM_OpenGcide)->Unit(benchmark::kMillisecond);

// Patterns that walk the whole list: few matches, many, the worst back-tracking.
void BM_MatchList(benchmark::State& state, const char* key, const char* pattern) {
  auto* d = Shared().control.DictionaryByKey(key);
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> matches;
    int32_t status = 0;
    std::string error;
    d->MatchList(pattern, matches, status, error);
    found = matches.size();
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_MatchList, wordnet_star, "WordNet", "*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchList, wordnet_x_star_q, "WordNet", "x*q")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchList, wordnet_vowels, "WordNet", "*a*e*i*o*u*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchList, gcide_x_star_q, "GCIDE", "x*q")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchList, gcide_vowels, "GCIDE", "*a*e*i*o*u*")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
