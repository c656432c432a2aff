// Zandrel Tessaly - GPL-3.0-or-later
// The tokenizer and the nesting repair on a generated 1 MB page shaped like
// an encyclopedia article (nested lists, tables, unclosed P and LI, stray
// and crossing tags).
#include <benchmark/benchmark.h>

#include <string>

#include "controls/common/html/parsedhtml.h"
#include "platform/core/errors.h"

namespace {

// Adds whole sections until the text reaches 1 MiB, so the page ends slightly past that size, with
// body and html left open. The content depends only on the counter, which makes every run parse
// the same bytes.
std::string Page() {
  std::string s =
      "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=utf-8\"><title>Article</title>"
      "<script>var a = '</b>'; if (a < 3) {}</script></head><body>";
  int i = 0;
  while (s.size() < (1u << 20)) {
    s += "<div class=\"section\" id=\"s" + std::to_string(i) + "\"><h2>Heading " +
         std::to_string(i) + "</h2><p>Lorem ipsum dolor sit amet, <a href=\"/wiki/Page_" +
         std::to_string(i) + "\" title=\"Page\">consectetur</a> adipiscing elit&#8212;sed "
         "do&nbsp;eiusmod <b>tempor <i>incididunt</b> ut</i> labore et dolore magna.<p>Second "
         "paragraph with \xC3\xA9 accents and &amp; entities.<ul><li>one<li>two <em>three</em>"
         "<li>four</ul><table><tr><td>a</td><td>b</td></tr></table></span><br/><!-- note --></div>\n";
    ++i;
  }
  return s;
}

const std::string& ThePage() {
  // Built on the first call and then shared, so generating the page stays outside the timed loops.
  static const std::string page = Page();
  return page;
}

void BM_Tokenize(benchmark::State& state) {
  const std::string& page = ThePage();
  for (auto _ : state) {
    ctlcommon::CParsedHTML doc(page);
    benchmark::DoNotOptimize(doc.Last);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_TokenizeAndFixNesting(benchmark::State& state) {
  const std::string& page = ThePage();
  // An empty reporter, so that anything reported during the repair adds no output cost to the
  // timing.
  zt::SetReporter([](bool, std::string_view) {});
  for (auto _ : state) {
    // A new document each round, so the repair never meets one it has already fixed. The time
    // therefore includes tokenizing; compare with BM_Tokenize to see the cost of the repair alone.
    ctlcommon::CParsedHTML doc(page);
    doc.FixNesting();
    benchmark::DoNotOptimize(doc.Last);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_TokenizeAndFixNesting)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
