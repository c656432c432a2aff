// Zandrel Tessaly - GPL-3.0-or-later
// How often the engine's first suggestion, and its first five, hold the
// word meant, on a published list of real misspellings, beside hunspell's
// and GNU aspell's own suggestions for the same words (aspell where its
// library is installed).
//
// The list is the rules of Debian's misspell-fixer package (gathered from
// Wikipedia's lists of common misspellings; BSD-3-Clause), read from
// /usr/share/misspell-fixer/rules: every lower-case rule whose misspelling
// the en_US dictionary rejects and whose correction it accepts.  Words on
// even lines of the sorted list are the half the ranking was tuned on
// ("tuned"), the odd ones the half it never saw ("held out").
//
// byear/ beside this file holds misspellings of a writer who spells by
// ear ("sed", "enuf", "wich"), in the same form: --misspellings= its path.
//
//   zt_spelling_suggestion_bench [--misspellings=DIR] [--features=FILE]
//
// Counters per engine: first (the first suggestion is the word meant, in
// %), first5 (among the first five), split5 (lists with a two-word split
// among their first five), and the same for the held-out half, all of it
// (held_first, held_first5) and apart for the misspellings one edit from
// the word meant (held_first_1edit, held_first5_1edit: a letter added,
// dropped, changed, or two neighbours swapped) and two or more edits away
// (held_first_2edits, held_first5_2edits), with their counts.
// --features writes what the ranking weighs for every candidate of every
// word (to tune its weights) and exits.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#ifdef ZT_BENCH_ASPELL
#include <aspell.h>
#endif
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "outside/spelling/iprcontrol.h"
#include "outside/spelling/suggestionrank.h"
#include "platform/testing/treepaths.h"

namespace {

std::string gRules = "/usr/share/misspell-fixer/rules";
const char* const kDictionary = "/usr/share/hunspell/en_US";
const std::string kFrequencies = zt::testing::SourcePath("data/Common Files/PredictionEnglishLarge.zwp");

struct Misspelling {
  std::string typed, meant;
};

const std::vector<Misspelling>& List() {
  static const std::vector<Misspelling> list = [] {
    Hunspell check((std::string(kDictionary) + ".aff").c_str(), (std::string(kDictionary) + ".dic").c_str());
    std::map<std::string, std::string> rules;
    const std::regex rule(R"(^s/\\b([a-z]+)\\b/([a-z ]+)/g$)");
    for (const char* file : {"safe.0.sed", "safe.1.sed", "safe.2.sed", "safe.3.sed"}) {
      std::ifstream in(gRules + "/" + file);
      std::string line;
      std::smatch m;
      while (std::getline(in, line))
        if (std::regex_match(line, m, rule) && m[1] != m[2]) rules.emplace(m[1], m[2]);
    }
    std::vector<Misspelling> out;
    for (const auto& [typed, meant] : rules) {
      if (check.spell(typed)) continue;  // a real word: no checker can tell
      bool known = true;
      std::size_t from = 0;
      while (known && from <= meant.size()) {
        const std::size_t blank = std::min(meant.find(' ', from), meant.size());
        known = check.spell(meant.substr(from, blank - from));
        from = blank + 1;
      }
      if (known) out.push_back({typed, meant});
    }
    return out;
  }();
  return list;
}

struct Tally {
  int words = 0, first = 0, first5 = 0, split5 = 0;
  void Add(const Misspelling& m, const std::vector<std::string>& s) {
    ++words;
    if (!s.empty() && s[0] == m.meant) ++first;
    const std::size_t n = std::min<std::size_t>(5, s.size());
    if (std::find(s.begin(), s.begin() + static_cast<long>(n), m.meant) != s.begin() + static_cast<long>(n))
      ++first5;
    if (std::any_of(s.begin(), s.begin() + static_cast<long>(n),
                    [](const std::string& w) { return w.find(' ') != std::string::npos; }))
      ++split5;
  }
};

// Edits from one word to the other: letters added, dropped or changed, and
// neighbours swapped, each one.
int Edits(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[n][m];
}

void Report(benchmark::State& state, const Tally& all, const Tally& held, const Tally& held1,
            const Tally& held2) {
  auto pct = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
  state.counters["words"] = all.words;
  state.counters["first"] = pct(all.first, all.words);
  state.counters["first5"] = pct(all.first5, all.words);
  state.counters["split5"] = pct(all.split5, all.words);
  state.counters["held_first"] = pct(held.first, held.words);
  state.counters["held_first5"] = pct(held.first5, held.words);
  state.counters["held_1edit"] = held1.words;
  state.counters["held_first_1edit"] = pct(held1.first, held1.words);
  state.counters["held_first5_1edit"] = pct(held1.first5, held1.words);
  state.counters["held_2edits"] = held2.words;
  state.counters["held_first_2edits"] = pct(held2.first, held2.words);
  state.counters["held_first5_2edits"] = pct(held2.first5, held2.words);
}

template <class Suggest>
void RunList(benchmark::State& state, Suggest&& suggest) {
  const std::vector<Misspelling>& list = List();
  if (list.empty()) {
    state.SkipWithError("no misspellings: install Debian's misspell-fixer and hunspell-en-us");
    return;
  }
  Tally all, held, held1, held2;
  // A smoke run takes the first few words only.
  const std::size_t words = zt::testing::BenchSmokeRun() ? std::min<std::size_t>(list.size(), 20) : list.size();
  for (auto _ : state) {
    all = held = held1 = held2 = Tally();
    for (std::size_t i = 0; i < words; ++i) {
      const std::vector<std::string> s = suggest(list[i].typed);
      all.Add(list[i], s);
      if (i % 2 == 1) {
        held.Add(list[i], s);
        (Edits(list[i].typed, list[i].meant) <= 1 ? held1 : held2).Add(list[i], s);
      }
    }
  }
  Report(state, all, held, held1, held2);
}

// The program's engine: the control the spelling code asks.
void BM_ProgramSuggestions(benchmark::State& state) {
  IPRLib::IPRControl engine;
  engine.OpenLexicon(1033, std::string(kDictionary) + ".dic");
  // As the program opens English: weighed by the shipped word frequencies.
  if (!engine.OpenWordFrequencies(kFrequencies)) {
    state.SkipWithError("the shipped word frequencies cannot be read");
    return;
  }
  RunList(state, [&](const std::string& w) {
    engine.CheckWord(w);
    return engine.Suggestions();
  });
}
BENCHMARK(BM_ProgramSuggestions)->Unit(benchmark::kSecond)->Iterations(zt::testing::BenchRounds(1));

// The first suggestions of a run: reading the shipped frequencies with
// their sound-alike keys, then one word's suggestions.
void BM_OpenWordFrequencies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    IPRLib::IPRControl engine;
    engine.OpenLexicon(1033, std::string(kDictionary) + ".dic");
    state.ResumeTiming();
    if (!engine.OpenWordFrequencies(kFrequencies))
      state.SkipWithError("the shipped word frequencies cannot be read");
  }
}
BENCHMARK(BM_OpenWordFrequencies)->Unit(benchmark::kMillisecond);

// hunspell's own order (what "hunspell -a" lists).
void BM_HunspellSuggestions(benchmark::State& state) {
  Hunspell h((std::string(kDictionary) + ".aff").c_str(), (std::string(kDictionary) + ".dic").c_str());
  RunList(state, [&](const std::string& w) { return h.suggest(w); });
}
BENCHMARK(BM_HunspellSuggestions)->Unit(benchmark::kSecond)->Iterations(zt::testing::BenchRounds(1));

#ifdef ZT_BENCH_ASPELL
// GNU aspell's own order in its default mode (what "aspell -a" lists).
void BM_AspellSuggestions(benchmark::State& state) {
  AspellConfig* config = new_aspell_config();
  aspell_config_replace(config, "lang", "en_US");
  aspell_config_replace(config, "encoding", "utf-8");
  AspellCanHaveError* made = new_aspell_speller(config);
  delete_aspell_config(config);
  if (aspell_error_number(made) != 0) {
    state.SkipWithError(aspell_error_message(made));
    delete_aspell_can_have_error(made);
    return;
  }
  AspellSpeller* speller = to_aspell_speller(made);
  RunList(state, [&](const std::string& w) {
    std::vector<std::string> out;
    AspellStringEnumeration* e =
        aspell_word_list_elements(aspell_speller_suggest(speller, w.c_str(), static_cast<int>(w.size())));
    while (const char* s = aspell_string_enumeration_next(e)) out.emplace_back(s);
    delete_aspell_string_enumeration(e);
    return out;
  });
  delete_aspell_speller(speller);
}
BENCHMARK(BM_AspellSuggestions)->Unit(benchmark::kSecond)->Iterations(zt::testing::BenchRounds(1));
#endif

// One line per candidate: word number, held out, candidate, is it the word
// meant, hunspell's place, its place among the sound-alikes, frequency, then
// the features, then the edits from the misspelling to the word meant and
// the candidate's place among the near words, then the sounds it loses.
int WriteFeatures(const std::string& path, const std::string& frequencies) {
  std::map<std::string, double> weight;
  std::ifstream fin(frequencies);
  std::string line;
  while (std::getline(fin, line)) {
    if (line.rfind("w\t", 0) != 0) continue;
    const std::size_t tab = line.find('\t', 2);
    weight[line.substr(tab + 1)] = std::atof(line.substr(2, tab - 2).c_str());
  }
  Hunspell h((std::string(kDictionary) + ".aff").c_str(), (std::string(kDictionary) + ".dic").c_str());
  IPRLib::SoundAlikes sounds;
  IPRLib::NearWords near;
  for (const auto& [word, w] : weight) {
    sounds.Add(word, w);
    near.Add(word, w);
  }
  std::ofstream out(path);
  const std::vector<Misspelling>& list = List();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& w = list[i].typed;
    std::vector<IPRLib::Candidate> c;
    int rank = 0;
    for (const std::string& s : h.suggest(w)) c.push_back({s, rank++, -1, 0});
    rank = 0;
    for (const std::string& s : sounds.Find(w, 8)) {
      const int place = rank++;
      auto same = std::find_if(c.begin(), c.end(), [&](const IPRLib::Candidate& x) { return x.word == s; });
      if (same != c.end())
        same->soundRank = place;
      else if (h.spell(s))
        c.push_back({s, -1, place, 0});
    }
    rank = 0;
    for (const std::string& s : near.Find(w, 6)) {
      const int place = rank++;
      auto same = std::find_if(c.begin(), c.end(), [&](const IPRLib::Candidate& x) { return x.word == s; });
      if (same != c.end())
        same->nearRank = place;
      else if (h.spell(s))
        c.push_back({s, -1, -1, 0, place});
    }
    for (IPRLib::Candidate& x : c) {
      double f = 0;
      std::size_t from = 0;  // a split weighs as its rarer word
      while (from <= x.word.size()) {
        const std::size_t blank = std::min(x.word.find(' ', from), x.word.size());
        auto it = weight.find(x.word.substr(from, blank - from));
        const double v = it == weight.end() ? 0.5 : it->second;
        f = from == 0 ? v : std::min(f, v);
        from = blank + 1;
      }
      x.frequency = f;
      const IPRLib::CandidateFeatures ft = IPRLib::FeaturesOf(w, x, true);
      out << i << '\t' << (i % 2) << '\t' << x.word << '\t' << (x.word == list[i].meant) << '\t'
          << x.hunspellRank << '\t' << x.soundRank << '\t' << x.frequency << '\t' << ft.typing << '\t'
          << ft.sound << '\t' << ft.split << '\t' << ft.caseChanged << '\t' << ft.otherFirst << '\t'
          << ft.lost << '\t' << Edits(w, list[i].meant) << '\t' << x.nearRank << '\t' << ft.lostSounds << '\n';
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string features;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--misspellings=", 15) == 0)
      gRules = argv[i] + 15;
    else if (std::strncmp(argv[i], "--features=", 11) == 0)
      features = argv[i] + 11;
    else
      rest.push_back(argv[i]);
  }
  if (!features.empty()) return WriteFeatures(features, kFrequencies);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
