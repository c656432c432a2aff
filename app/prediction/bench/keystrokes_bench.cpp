// Zandrel Tessaly - GPL-3.0-or-later
// Not timed: the keystrokes word prediction saves a writer who types a text
// Debian ships, with learning on and off, through the module as the
// document window drives it.  The writer types letter by letter and, as
// soon as the word wanted is among the ten shown, chooses it with Ctrl and
// its digit (one keystroke, the automatic blank included); a punctuation
// mark typed then moves before that blank.  Saving: 1 - keystrokes /
// characters, over the text with its white space made single blanks.  The
// life list is the shipped starting database; the spelling check accepts
// every word (the texts are spelled right).

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "app/prediction/tests/predictionfakes.h"
#include "app/prediction/wpmodule.h"
#include "outside/prediction/foresel.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

using WPModule::testing::FakeDocuments;
using WPModule::testing::FakeFrame;
using WPModule::testing::FakeWindow;

constexpr int kCtrl = 2;

struct EverySpelling : WPModule::testing::NullPredictionSpelling {
  bool IsWordCorrect(const std::string&) override { return true; }
};

bool IsWordChar(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '-';
}

struct Writer {
  explicit Writer(bool learning) {
    frame.settings["WPTrainOnTyping"] = learning ? "True" : "False";
    wp.AttachWindow(&window);
    wp.WordPredictor().LoadDatabase(zt::testing::SourcePath("data") +
                                    "/Common Files/PredictionEnglish.zwp");
    docs.Put("|");
  }
  // One character as the document window hands it on.
  void Type(char c) {
    int ch = static_cast<unsigned char>(c);
    wp.WPKeyPressed(ch);
    ++keys;
    if (ch == 0) return;
    docs.box.SetSelText(std::string(1, static_cast<char>(ch)));
    docs.box.SetSelect(false);
    docs.box.SetSelStart(docs.box.SelStart() + 1);
    wp.WPCaretMoved();
  }
  // The number of the shown box that holds the word, or 0.
  int Shown(const std::string& word, std::size_t typed) const {
    for (int i = 0; i < window.FilledCount(); ++i) {
      const std::string& w = window.boxes[static_cast<std::size_t>(i)];
      // The letters typed stay as typed; a word chosen before any is typed
      // comes as the list spells it.
      if (typed > 0 ? zt::text::EqualsNoCase(w, word) : w == word) return i + 1;
    }
    return 0;
  }
  // Writes the word; true when it was chosen (its blank is in the text).
  bool Write(const std::string& word) {
    for (std::size_t typed = 0; typed < word.size(); ++typed) {
      if (const int box = Shown(word, typed)) {
        ++keys;
        wp.WPKeyDown(box == 10 ? '0' : '0' + box, kCtrl);
        return true;
      }
      Type(word[typed]);
    }
    return false;
  }

  zt::testing::ScopedRoots roots;
  FakeDocuments docs;
  FakeFrame frame;
  EverySpelling spelling;
  FakeWindow window;
  WPModule::testing::NullPredictionPorts nulls;
  WPModule::WordPrediction wp{nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                          .boxes = &frame, .settings = &frame, .files = &frame})};
  long keys = 0;
};

void BM_KeystrokesSaved(benchmark::State& state, const char* textPath, bool learning) {
  const auto file = zt::files::ReadFile(textPath);
  if (!file) {
    state.SkipWithError("no text");
    return;
  }
  // ASCII only, white space as single blanks.
  std::string text;
  for (char c : *file) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else if (u >= 32 && u < 127) {
      text += c;
    }
  }
  // A smoke run writes the first words only.
  const std::size_t length = zt::testing::BenchSize<std::size_t>(text.size(), 400);
  if (length < text.size()) {
    const std::size_t blank = text.rfind(' ', length);
    text.resize(blank == std::string::npos ? length : blank + 1);
  }
  double saved = 0;
  long words = 0;
  for (auto _ : state) {
    Writer writer(learning);
    words = 0;
    bool blankInserted = false;
    for (std::size_t i = 0; i < text.size();) {
      if (IsWordChar(text[i]) && std::isalpha(static_cast<unsigned char>(text[i]))) {
        std::size_t end = i;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        blankInserted = writer.Write(text.substr(i, end - i));
        ++words;
        i = end;
        continue;
      }
      // A blank the chosen word brought along, and the one a punctuation
      // mark moved before, are not typed again.
      if (text[i] == ' ' && blankInserted) {
        blankInserted = false;
        ++i;
        continue;
      }
      const bool punctuation =
          blankInserted && std::string_view("!),.:;>?]}").find(text[i]) != std::string_view::npos;
      writer.Type(text[i]);
      blankInserted = punctuation;
      ++i;
    }
    saved = 100.0 * (1.0 - static_cast<double>(writer.keys) / static_cast<double>(text.size()));
  }
  state.counters["words"] = static_cast<double>(words);
  state.counters["saved_pct"] = saved;
}
BENCHMARK_CAPTURE(BM_KeystrokesSaved, gpl3_learning_off, "/usr/share/common-licenses/GPL-3", false)
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokesSaved, gpl3_learning_on, "/usr/share/common-licenses/GPL-3", true)
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokesSaved, manual_learning_off, "/usr/share/vim/vim90/doc/usr_02.txt",
                  false)
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokesSaved, manual_learning_on, "/usr/share/vim/vim90/doc/usr_02.txt",
                  true)
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);

// Any other text: ZT_KEYSTROKE_TEXT=path.
const char* const kOwnText =
    std::getenv("ZT_KEYSTROKE_TEXT") ? std::getenv("ZT_KEYSTROKE_TEXT") : "";
BENCHMARK_CAPTURE(BM_KeystrokesSaved, own_text_learning_off, kOwnText, false)
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokesSaved, own_text_learning_on, kOwnText, true)
    ->Iterations(zt::testing::BenchRounds(1))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
