// Zandrel Tessaly - GPL-3.0-or-later
// A definition look-up from the selected word of a text document to its
// page shown in a definition view (target: under 50 ms warm), on the
// installed word data, and the match list of "*" and of patterns that walk
// the whole word list (target: under 100 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/wordref/lexicallookup.h"
#include "app/wordref/lexicaldata.h"
#include "app/wordref/tests/wordreffakes.h"
#include "outside/lexical/definitionview.h"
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
                                    s.bench->speech,
                                    s.bench->store,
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

}  // namespace

BENCHMARK_MAIN();
