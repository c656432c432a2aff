// Zandrel Tessaly - GPL-3.0-or-later
// Runs the fuzz entry for a few seconds over generated and mutated pages,
// so that every test run looks for crashes, overruns and endless loops in
// the articles and the RTF conversion.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

const char* const kFragments[] = {
    "<", ">", "</", "/>", "<!--", "-->", "\"", "=", " ", "\n", "&nbsp;", "&#8212;", "&#1046;", "&copy;",
    "<p>", "</p>", "<li>", "<ul>", "</ul>", "<ol>", "<b>", "</b>", "<i>", "</i>", "<table>", "</table>",
    "<tr>", "</tr>", "<td>", "<td align=right>", "</td>", "<pre>", "</pre>", "<script>", "</script>",
    "<head>", "</head>", "<body>", "</body>", "<a href=\"#x\">", "<a name=\"x\">", "<a href=\"/65/a.html\">",
    "<a href=\"/wiki/X\">", "<a href=\"mwmednlm?x\">", "<a href=\"article-1\">", "</a>", "<img src=\"a.png\">",
    "<div class=\"portlet\">", "<div id=\"headerTop\">", "</div>", "<br>", "<h2>", "</h2>", "<option>",
    "<form>", "</form>", "<tt>", "</tt>", "/", "We found no", "Pronunciation:", "Forum", "NEXT", "word",
    "\xC3\xA9", "\xF0\x9F\x98\x80", "\x80", "<xy id=\"zndlxy3\">", "{", "}", "\\"};

TEST(ArticleFuzz, GeneratedPagesNeverBreakTheArticlesOrTheConversion) {
  std::mt19937 rng(20240611);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  while (std::chrono::steady_clock::now() < until || runs < 50) {
    std::string page;
    const int n = static_cast<int>(rng() % 80);
    for (int i = 0; i < n; ++i) page += kFragments[rng() % (sizeof kFragments / sizeof *kFragments)];
    if (rng() % 4 == 0 && !page.empty()) page[rng() % page.size()] = static_cast<char>(rng());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(page.data()), page.size());
    ++runs;
  }
  EXPECT_GE(runs, 50);
}

}  // namespace
