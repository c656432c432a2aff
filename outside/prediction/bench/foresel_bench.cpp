// Zandrel Tessaly - GPL-3.0-or-later
// The prediction engine on a database of 100,000 words and 400,000 pairs:
// the first ten completions of a two-letter prefix (target under 5 ms),
// the first ten words that follow a word (under 5 ms), and loading the
// database file as the program does at start-up (under 300 ms).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "outside/prediction/foresel.h"
#include "platform/testing/benchsmoke.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

// The database made before the timing; a hundredth of it in a smoke run.
const int kWords = zt::testing::BenchSize(100000, 1000);
const int kPairs = zt::testing::BenchSize(400000, 4000);

// Word shapes like English: letters drawn by their frequency in English
// text, lengths 2 to 12, Zipf-like frequencies.
std::vector<std::string> MakeWords() {
  static const char kLetters[] =
      "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnssssssrrrrrr"
      "hhhhhhlllldddcccuuummmfffppggwwyybbvkxjqz";
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> length(2, 12);
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  words.reserve(kWords);
  while (words.size() < static_cast<std::size_t>(kWords)) {
    std::string w;
    for (int n = length(rng); n > 0; --n) w += kLetters[letter(rng)];
    if (seen.insert(w).second) words.push_back(w);
  }
  return words;
}

struct Database {
  Database() {
    const auto words = MakeWords();
    std::mt19937 rng(11);
    for (std::size_t i = 0; i < words.size(); ++i)
      engine.AddWord(words[i], static_cast<int32_t>(1 + 1000000 / (i + 1)));
    // Pairs lean on the common words, as text does.
    std::geometric_distribution<int> pick(0.002);
    for (int i = 0; i < kPairs; ++i) {
      const auto a = static_cast<std::size_t>(pick(rng)) % words.size();
      const auto b = static_cast<std::size_t>(pick(rng)) % words.size();
      engine.AddPair(words[a], words[b], 1 + i % 50);
    }
    common = words[0];
    path = roots.Base() + "/bench.zwp";
    engine.SaveDatabase(path);
  }
  zt::testing::ScopedRoots roots;
  FORESELLibCtl::Predictor engine;
  std::string common;
  std::string path;
};

Database& Db() {
  static Database db;
  return db;
}

void BM_FirstTenCompletionsOfTwoLetters(benchmark::State& state) {
  auto& db = Db();
  const char* prefixes[] = {"th", "ea", "st", "re", "co", "in", "te", "an"};
  std::size_t i = 0;
  for (auto _ : state) {
    std::string w = db.engine.FirstCompletion(prefixes[i++ % 8]);
    for (int n = 1; n < 10 && !w.empty(); ++n) w = db.engine.NextCompletion();
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_FirstTenCompletionsOfTwoLetters)->Unit(benchmark::kMicrosecond);

void BM_FirstTenFollowersOfACommonWord(benchmark::State& state) {
  auto& db = Db();
  for (auto _ : state) {
    std::string w = db.engine.FirstFollower(db.common, "");
    for (int n = 1; n < 10 && !w.empty(); ++n) w = db.engine.NextFollower();
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_FirstTenFollowersOfACommonWord)->Unit(benchmark::kMicrosecond);

void BM_LoadDatabase(benchmark::State& state) {
  auto& db = Db();
  for (auto _ : state) {
    FORESELLibCtl::Predictor p;
    if (p.LoadDatabase(db.path) != 1) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(p.WordCount());
  }
  state.counters["words"] = db.engine.WordCount();
  state.counters["pairs"] = db.engine.PairCount();
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

// The largest database the program ships.
void BM_LoadShippedLargeDatabase(benchmark::State& state) {
  const std::string path =
      zt::testing::SourcePath("data") + "/Common Files/PredictionEnglishLarge.zwp";
  for (auto _ : state) {
    FORESELLibCtl::Predictor p;
    if (p.LoadDatabase(path) != 1) state.SkipWithError("no shipped database");
    benchmark::DoNotOptimize(p.WordCount());
  }
}
BENCHMARK(BM_LoadShippedLargeDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
