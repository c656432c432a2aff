// Zandrel Tessaly - GPL-3.0-or-later
// MultiFind over a page of 10,000 characters with a list of 5,000 entries:
// one scan of a page without a match, and the speech code's splice loop
// that applies every match of a page.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "controls/replacelist/cswaplexctrl.h"
#include "platform/testing/testroots.h"

namespace {

constexpr int kEntries = 5000;
constexpr std::size_t kPageChars = 10000;

std::string Word(std::mt19937& random, int minLength, int maxLength) {
  const int n = minLength + static_cast<int>(random() % (maxLength - minLength + 1));
  std::string w;
  for (int k = 0; k < n; ++k) w.push_back(static_cast<char>('a' + random() % 26));
  return w;
}

struct World {
  World() {
    int32_t n = 0;
    list.CreateReplList(zt::testing::MakeTempDir("bench") + "/bench.srp", false, n);
    std::mt19937 random(5000);
    // Entries of 4 to 9 letters, some with punctuation, a few case-sensitive.
    for (int k = 0; k < kEntries; ++k) {
      std::string find = Word(random, 4, 9);
      if (k % 10 == 0) find += ".";
      if (k % 25 == 0) find = "(" + find;
      int32_t result = 0;
      list.Add(find, "Q" + std::to_string(k), k % 7 == 0, result);
      if (k % 50 == 0) entries.push_back(find);
    }
    // A page of ordinary words (2 to 12 letters, so most are looked up),
    // punctuation and capitals; one word in 40 is an entry.
    for (std::size_t k = 0; page.size() < kPageChars; ++k) {
      std::string w = k % 40 == 39 ? entries[k / 40 % entries.size()] : Word(random, 2, 12);
      if (k % 9 == 0) w[0] = static_cast<char>(w[0] - 32 * (w[0] >= 'a' && w[0] <= 'z'));
      if (k % 6 == 0) w += ",";
      page += w;
      page += k % 15 == 14 ? "\r\n" : " ";
    }
    page.resize(kPageChars);
    for (char& c : plain = page)
      if (c >= 'a' && c <= 'z') c = 'z';  // no entry is all z
  }
  swaplex::CSwaplexCtrl list;
  std::vector<std::string> entries;
  std::string page, plain;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_MultiFindPageWithoutMatch(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) benchmark::DoNotOptimize(w.list.MultiFind(w.plain));
  state.SetItemsProcessed(state.iterations() * kPageChars);
}
BENCHMARK(BM_MultiFindPageWithoutMatch)->Unit(benchmark::kMillisecond);

void BM_MultiFindEveryMatchOfAPage(benchmark::State& state) {
  World& w = TheWorld();
  int64_t matches = 0;
  for (auto _ : state) {
    std::string_view rest = w.page;
    std::string out;
    while (std::optional<swaplex::ReplMatch> m = w.list.MultiFind(rest)) {
      // ASCII page: characters are bytes.
      out.append(rest.substr(0, m->Offset));
      out.append(m->Replacement);
      rest.remove_prefix(m->Offset + m->Length);
      ++matches;
    }
    out.append(rest);
    benchmark::DoNotOptimize(out);
  }
  state.counters["matches/page"] =
      benchmark::Counter(static_cast<double>(matches) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kPageChars);
}
BENCHMARK(BM_MultiFindEveryMatchOfAPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
