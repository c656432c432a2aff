// Zandrel Tessaly - GPL-3.0-or-later
// Converting a 200 KB encyclopedia article page to RTF: the page made into
// an article (parse, cleaning, links sorted), the article's conversion
// alone, and the landed tokenizer alone on the same page for the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/article.h"
#include "controls/onlinereference/wikipediaarticle.h"

namespace {

// Measures the path from page to RTF in stages over one synthetic page: tokenizing alone, building
// the article, converting a finished article, and the last two together. The page is made once and
// shared, and each benchmark reports its throughput against the page's HTML size, so the rates can
// be compared although the stages take different input.
std::string Page() {
  std::string s =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Article</title>"
      "<style>.a{color:red}</style><script>var x = '<b>';</script></head><body>"
      "<div id=\"siteNotice\">Notice</div><div class=\"portlet\"><ul><li>Tools</li></ul></div>"
      "<h1>Analytical engine</h1>";
  int i = 0;
  // Whole sections are appended until the text reaches 204,800 bytes, so the page ends past that
  // by less than one section and its tags stay balanced.
  while (s.size() < 200 * 1024) {
    const std::string n = std::to_string(i);
    // The number gives each section its own anchor, in-page link, outside link, picture and list
    // link, while the two links in the first sentence repeat. The space after \xA9 ends the hex
    // escape; a hex digit there would be read as part of it.
    s += "<h2><a name=\"s" + n + "\">Section " + n + "</a><span class=\"editsection\">[edit]</span></h2>"
         "<p>The <b>analytical engine</b> was a proposed <a href=\"/wiki/Mechanical_computer\" "
         "title=\"Mechanical computer\">mechanical</a> general-purpose computer designed by "
         "<a href=\"/wiki/Charles_Babbage\" title=\"Charles Babbage\">Charles Babbage</a>, see "
         "<a href=\"#s" + n + "\">above</a> and <a href=\"http://example.org/" + n + "\">the archive</a>"
         "&#8212;it was first described in 1837 as the successor to the <i>difference engine</i>, "
         "caf\xC3\xA9 &amp; &#1046;.<img src=\"/img/" + n + ".png\" alt=\"\"></p>"
         "<ul><li>First item with <a href=\"/wiki/Item_" + n + "\">a link</a></li><li>Second item</li></ul>"
         "<table><tr><td>cell</td><td>another cell</td></tr></table>\n";
    ++i;
  }
  return s + "</body></html>";
}

const std::string& ThePage() {
  // Built on the first call; the benchmarks make that call before their timed loop.
  static const std::string page = Page();
  return page;
}

const std::string kUrl = "https://en.wikipedia.org/wiki/Analytical_engine";

// The fastest of the repetitions: on a shared machine the median carries
// the neighbours' load.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void BM_TokenizerAlone(benchmark::State& state) {
  const std::string& page = ThePage();
  for (auto _ : state) {
    // The document is also destroyed inside the loop, so the time includes freeing its nodes.
    ctlcommon::CParsedHTML doc(page);
    benchmark::DoNotOptimize(doc.Last);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
// The "min" row appears when the benchmark is run with repetitions.
BENCHMARK(BM_TokenizerAlone)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PageToArticle(benchmark::State& state) {
  const std::string& page = ThePage();
  for (auto _ : state) {
    lexiqua::CWikipediaArticle article(kUrl, page, nullptr);
    benchmark::DoNotOptimize(article.GetDocument());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_PageToArticle)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_ArticleToRtf(benchmark::State& state) {
  // Built outside the loop, so parsing and cleaning stay out of the measured time.
  auto article = std::make_shared<lexiqua::CWikipediaArticle>(kUrl, ThePage(), nullptr);
  int64_t links = article->ArticleLinks()->Count() + article->ReferenceLinks()->Count() +
                  article->InternetLinks()->Count();
  for (auto _ : state) {
    auto rtf = article->ConvertToRTF();
    benchmark::DoNotOptimize(rtf);
  }
  state.counters["links"] = static_cast<double>(links);
  // Counts the HTML bytes of the source page, not the size of the RTF.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ThePage().size()));
}
BENCHMARK(BM_ArticleToRtf)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PageToRtf(benchmark::State& state) {
  const std::string& page = ThePage();
  for (auto _ : state) {
    auto article = std::make_shared<lexiqua::CWikipediaArticle>(kUrl, page, nullptr);
    auto rtf = article->ConvertToRTF();
    benchmark::DoNotOptimize(rtf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_PageToRtf)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace

// Expands to main, so it has to stand outside the anonymous namespace.
BENCHMARK_MAIN();
