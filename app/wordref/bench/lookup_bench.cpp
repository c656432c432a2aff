// Zandrel Tessaly - GPL-3.0-or-later
// A definition look-up from the selected word of a text document to its
// page shown in a definition view (target: under 50 ms warm), on the
// installed word data, and the match list of "*" and of patterns that walk
// the whole word list (target: under 100 ms).
//
// Not timed: how often the syllables the Syllables dialog shows agree in
// number with the pronunciation it speaks, over the first 300 different
// words of a licence text Debian ships, each counted against espeak-ng's
// own phonemes (their runs of vowels, a syllabic consonant one more).
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/wordref/lexicaldata.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/tests/wordreffakes.h"
#include "outside/lexical/definitionview.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace {

using wordreftest::Bench;
using wordreftest::FakeDoc;

// Dictionary windows whose pages go into one real view.
class ShownWindows : public wordreftest::FakeWindows {
 public:
  explicit ShownWindows(zt::lexical::DefinitionView& view) : view_(view) {}
  bool ShowDictionaryPage(LexicalModule::DocTag d, const LexicalModule::DictionaryPage& page) override {
    if (page.html.empty()) view_.SetPlainText(page.plainText);
    else view_.SetPage(page.html, page.pictureFolder);
    return FakeWindows::ShowDictionaryPage(d, page);
  }

 private:
  zt::lexical::DefinitionView& view_;
};

struct Setup {
  Setup() {
    zt::testing::MoveRootsTo(zt::testing::TestRootDir());
    zt::forms::Runtime::Start();
    form = std::make_unique<zt::forms::Form>("frmDictionary");
    view = &form->Add<zt::lexical::DefinitionView>("Definition");
    bench = std::make_unique<Bench>();
    windows = std::make_unique<ShownWindows>(*view);
    bench->MakeLookup();
  }
  std::unique_ptr<zt::forms::Form> form;
  zt::lexical::DefinitionView* view = nullptr;
  std::unique_ptr<Bench> bench;
  std::unique_ptr<ShownWindows> windows;
  // The program's own data: espeak-ng's phonemes in the pages.
  LexicalModule::LexicalData data{zt::testing::TestRootDir() + "/shared"};
};

Setup& Shared() {
  static Setup s;
  return s;
}

void BM_DefinitionFromSelection(benchmark::State& state, const char* text, int dictionary, bool espeak) {
  Setup& s = Shared();
  LexicalModule::WordRefPorts ports{*s.windows,
                                    s.bench->frame,
                                    s.bench->frame,
                                    s.bench->frame,
                                    s.bench->frame,
                                    s.bench->speech,
                                    s.bench->speech,
                                    s.bench->speech,
                                    s.bench->store,
                                    s.bench->frame,
                                    s.bench->frame,
                                    s.bench->frame,
                                    s.bench->frame,
                                    espeak ? &s.data.dictionary : s.bench->dictionary.get(),
                                    espeak ? &s.data.lexical : s.bench->lexical.get()};
  s.bench->store.chosen[9] = static_cast<int16_t>(dictionary);
  LexicalModule::Lookup lookup(ports);
  FakeDoc doc;
  doc.boxText = text;
  doc.selStart = 2;
  const auto tag = s.windows->Open(doc);
  lookup.LexicalCommand("Definition");  // warm: the data is open
  for (auto _ : state) {
    s.windows->active = tag;
    s.windows->docs[tag].selLength = 0;
    lookup.LexicalCommand("Definition");
  }
  if (s.view->TextLength() == 0) state.SkipWithError("no page");
  state.counters["page_chars"] = s.view->TextLength();
}
BENCHMARK_CAPTURE(BM_DefinitionFromSelection, wordnet_running, "running", 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DefinitionFromSelection, wordnet_ran, "ran", 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DefinitionFromSelection, gcide_experiment, "experiment", 1, true)->Unit(benchmark::kMillisecond);
// Without espeak-ng: the share of the pronunciations.
BENCHMARK_CAPTURE(BM_DefinitionFromSelection, wordnet_running_no_phonemes, "running", 0, false)
    ->Unit(benchmark::kMillisecond);

void BM_MatchList(benchmark::State& state, const char* pattern) {
  auto* d = Shared().bench->dictionary->DictionaryByKey("WordNet");
  std::size_t found = 0;
  int32_t status = 0;
  for (auto _ : state) {
    std::vector<std::string> matches;
    std::string error;
    d->MatchList(pattern, matches, status, error);
    found = matches.size();
  }
  state.counters["matches"] = static_cast<double>(found);
  state.counters["status"] = status;
}
BENCHMARK_CAPTURE(BM_MatchList, star, "*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchList, whole_list_few, "*q*q*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchList, whole_list_vowels, "*a*e*i*o*u*")->Unit(benchmark::kMillisecond);

// Syllables in the program's notations: the letters between "·", "-", “, ”
// and blanks (a stress mark may end the last one).
std::size_t PiecesOf(const std::string& text) {
  std::size_t n = 0;
  bool inPiece = false;
  for (char32_t c : zt::text::Decode(text)) {
    const bool mark = c == U'·' || c == U'-' || c == U'“' || c == U'”' || c == U' ';
    if (!mark && !inPiece) ++n;
    inPiece = !mark;
  }
  return n;
}

// Syllables of espeak-ng's phonemes counted on their own: the phonemes that
// hold a vowel or are a syllabic consonant.
std::size_t SpokenByVowels(const std::string& separatedIpa) {
  static const std::u32string kVowels = U"aeiouyæɐɑɒɔəɚɛɜɝɞɘɤɨɪɯɵɶʉʊʌʏøœᵻᵿ\u0329";
  std::size_t n = 0;
  for (const std::string& word : zt::text::Split(separatedIpa, " "))
    for (const std::string& phoneme : zt::text::Split(word, "_")) {
      const std::u32string p = zt::text::Decode(phoneme);
      n += std::any_of(p.begin(), p.end(),
                       [](char32_t c) { return kVowels.find(c) != std::u32string::npos; });
    }
  return n;
}

void BM_SyllablesAgreeWithSpeech(benchmark::State& state, const char* textPath) {
  Setup& s = Shared();
  const auto text = zt::files::ReadFile(textPath);
  if (!text) {
    state.SkipWithError("no text");
    return;
  }
  std::vector<std::string> words;
  std::set<std::string> seen;
  std::string word;
  for (char c : *text + " ") {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      word += static_cast<char>(c | 0x20);
      continue;
    }
    if (word.size() > 1 && words.size() < 300 && seen.insert(word).second) words.push_back(word);
    word.clear();
  }
  auto* dictionary = s.data.dictionary.Dictionary(1);
  double asked = 0, shownRight = 0, spokenRight = 0, patternsRight = 0, shownAsSpoken = 0;
  for (auto _ : state) {
    asked = shownRight = spokenRight = patternsRight = shownAsSpoken = 0;
    for (const std::string& w : words) {
      std::string syllabified;
      std::vector<std::string> list;
      int32_t status = 0;
      std::string error;
      dictionary->Pronunciations(w, syllabified, list, status, error);
      if (status != GLOSSANELib::kFound || list.empty()) continue;
      const std::size_t truth = SpokenByVowels(s.data.phonemes.SeparatedIpa(w));
      const std::size_t shown = PiecesOf(syllabified), spoken = PiecesOf(list[0]);
      ++asked;
      shownRight += shown == truth;
      spokenRight += spoken == truth;
      shownAsSpoken += shown == spoken;
      patternsRight += s.data.lexicon.Hyphen().Syllables(w).size() == truth;
    }
  }
  state.counters["words"] = asked;
  state.counters["shown_pct"] = 100 * shownRight / asked;
  state.counters["spoken_pct"] = 100 * spokenRight / asked;
  state.counters["shown_as_spoken_pct"] = 100 * shownAsSpoken / asked;
  state.counters["patterns_pct"] = 100 * patternsRight / asked;
}
BENCHMARK_CAPTURE(BM_SyllablesAgreeWithSpeech, gpl3, "/usr/share/common-licenses/GPL-3")
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SyllablesAgreeWithSpeech, apache2, "/usr/share/common-licenses/Apache-2.0")
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
