// Zandrel Tessaly - GPL-3.0-or-later
// Checking a 100-page text (about 30,000 words) end to end, against
// hunspell's own command line listing the misspelled words of the same
// text; and spell-as-you-type's recheck of the word being edited.
//
// Targets: the check under 1.5 times "hunspell -l"; a recheck under 2 ms.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <random>

#include "app/spelling/autospell.h"
#include "app/spelling/tests/fakes.h"
#include "outside/spelling/orthane.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace {

using namespace Spelling;

// The document's pages; three in a smoke run.
const int kPages = zt::testing::BenchSize(100, 3);
constexpr int kWordsPerPage = 300;

// A page of ordinary English with about one misspelling in thirty words.
std::string Page(std::mt19937& random) {
  static const std::vector<std::string> words = {
      "the", "students", "wrote", "a", "letter", "to", "their", "school", "and", "teacher", "said", "it",
      "was", "beautiful", "they", "received", "prize", "for", "work", "every", "week", "children", "read",
      "books", "about", "animals", "that", "live", "in", "forest", "near", "river", "mountains", "people",
      "often", "walk", "through", "quiet", "morning", "because", "weather", "is", "warm", "friendly", "doctor's",
      "well-known", "3.5", "U.S.", "o'clock", "with", "under", "over", "between", "important", "question"};
  static const std::vector<std::string> misspelled = {"recieve", "beautifull", "teh", "freind", "becuase",
                                                      "wether", "alot", "hapy", "libary", "tomorow"};
  std::string page;
  for (int i = 0; i < kWordsPerPage; ++i) {
    page += random() % 30 == 0 ? misspelled[random() % misspelled.size()] : words[random() % words.size()];
    page += (i % 15 == 14) ? ".\r\n" : (i % 7 == 6 ? ", " : " ");
  }
  return page;
}

std::vector<std::string> Pages() {
  std::mt19937 random(7);
  std::vector<std::string> pages;
  for (int p = 0; p < kPages; ++p) pages.push_back(Page(random));
  return pages;
}

std::string Whole(const std::vector<std::string>& pages) {
  std::string all;
  for (const std::string& p : pages) all += p;
  return all;
}

// The document in one text box; the marking run checks all of it.
void BM_MarkingRunWholeDocument(benchmark::State& state) {
  testing::Rig rig;
  const std::string text = Whole(Pages());
  rig.check->SpellCheckInit();
  for (auto _ : state) {
    state.PauseTiming();
    rig.window.SetTextPages({text});
    state.ResumeTiming();
    rig.check->DoSpellCheck(testing::FakeWindow::kDoc, false);
  }
  state.counters["words"] = rig.check->Run().wordsChecked;
  state.counters["misspelled"] = rig.check->Run().wordsNotInLexicon;
}
BENCHMARK(BM_MarkingRunWholeDocument)->Unit(benchmark::kMillisecond)->MinTime(zt::testing::BenchMinTime(2.0));

// Ranked spelling's sweep, page by page, into its base.
void BM_RankedSweep100Pages(benchmark::State& state) {
  testing::Rig rig;
  rig.window.SetTextPages(Pages());
  rig.check->SpellCheckInit();
  int32_t misspelled = 0;
  for (auto _ : state) {
    OrthaneLib::Orthane base;
    for (int16_t p = 1; p <= kPages; ++p) rig.check->AddOrthanePage(p, base);
    misspelled = base.MisspelledWords();
    rig.window.GoToPage(testing::FakeWindow::kDoc, 1);
  }
  state.counters["misspelled"] = misspelled;
}
BENCHMARK(BM_RankedSweep100Pages)->Unit(benchmark::kMillisecond)->MinTime(zt::testing::BenchMinTime(2.0));

// hunspell's command line over the same text, as a file.
void BM_HunspellCommandLine(benchmark::State& state) {
  const std::string dir = zt::testing::MakeTempDir("bench");
  const std::string file = dir + "/document.txt";
  zt::testing::WriteFile(file, Whole(Pages()));
  zt::shell::ProcessOptions o;
  o.args = {"hunspell", "-l", "-d", std::string(testing::kDictionaries) + "/en_US", file};
  o.maxOutputBytes = 1 << 22;
  if (zt::shell::FindProgram("hunspell").empty()) {
    state.SkipWithError("hunspell is not installed");
    return;
  }
  std::size_t lines = 0;
  for (auto _ : state) {
    const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
    if (!r.Succeeded()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    lines = static_cast<std::size_t>(std::count(r.output.begin(), r.output.end(), '\n'));
  }
  state.counters["misspelled"] = static_cast<double>(lines);
}
BENCHMARK(BM_HunspellCommandLine)->Unit(benchmark::kMillisecond)->MinTime(zt::testing::BenchMinTime(2.0));

// A letter typed into a marked word in the middle of the document: the
// word is checked again at the key.
void BM_RecheckEditedWord(benchmark::State& state) {
  testing::Rig rig;
  rig.check->SpellCheckInit();
  std::string text = Whole(Pages());
  const std::size_t middle = text.size() / 2;
  text.insert(text.find(' ', middle) + 1, "recieve ");
  rig.window.SetTextPages({text});
  AutoSpell spell(*rig.check);
  ATX45Lib::TextDocument& box = rig.window.box;
  const int32_t at = static_cast<int32_t>(zt::text::Length(text.substr(0, text.find("recieve ", middle))));
  box.SetSelStart(at);
  box.SetSelLength(7);
  box.SetFontUserMark1(ATX45Lib::kTrue);
  box.SetSelect(false);
  for (auto _ : state) {
    box.SetSelStart(at + 3);  // "rec|ieve": the caret after a typed letter
    spell.autoSpellKeyUp(box, 'c');
  }
}
BENCHMARK(BM_RecheckEditedWord)->Unit(benchmark::kMicrosecond);

// The key that makes a marked word right: the recheck takes its mark off,
// which lays the text out again.
void BM_RecheckUnmarksCorrectedWord(benchmark::State& state) {
  testing::Rig rig;
  rig.check->SpellCheckInit();
  std::string text = Whole(Pages());
  const std::size_t middle = text.find(' ', text.size() / 2) + 1;
  text.insert(middle, "receive ");
  rig.window.SetTextPages({text});
  AutoSpell spell(*rig.check);
  ATX45Lib::TextDocument& box = rig.window.box;
  const int32_t at = static_cast<int32_t>(zt::text::Length(text.substr(0, middle)));
  for (auto _ : state) {
    state.PauseTiming();
    box.SetSelect(false);
    box.SetSelStart(at);
    box.SetSelLength(7);
    box.SetFontUserMark1(ATX45Lib::kTrue);
    box.SetSelect(false);
    box.SetSelStart(at + 4);
    state.ResumeTiming();
    spell.autoSpellKeyUp(box, 'i');
  }
  box.SetSelStart(at);
  box.SetSelLength(7);
  if (box.FontUserMark1() != ATX45Lib::kFalse) state.SkipWithError("the mark stayed");
}
BENCHMARK(BM_RecheckUnmarksCorrectedWord)->Unit(benchmark::kMicrosecond);

// Typing a blank after a word: the word left of it is checked.
void BM_SeparatorTyped(benchmark::State& state) {
  testing::Rig rig;
  rig.check->SpellCheckInit();
  const std::string text = Whole(Pages());
  rig.window.SetTextPages({text});
  AutoSpell spell(*rig.check);
  ATX45Lib::TextDocument& box = rig.window.box;
  const int32_t at = static_cast<int32_t>(zt::text::Length(text.substr(0, text.find(' ', text.size() / 2) + 1)));
  for (auto _ : state) {
    box.SetSelStart(at);
    spell.autoSpellKeyUp(box, ' ');
  }
}
BENCHMARK(BM_SeparatorTyped)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
