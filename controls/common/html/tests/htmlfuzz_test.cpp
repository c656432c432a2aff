// Zandrel Tessaly - GPL-3.0-or-later
// Runs the fuzz entry for a few seconds over generated and mutated pages,
// so that every test run looks for crashes, overruns and endless loops.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "controls/common/html/htmlnodepool.h"

// Feeds random pages to the fuzz entry point, called here as an ordinary function. Pages are
// either assembled from markup fragments or drawn from a corpus, then mutated, and some results
// join the corpus so that later changes build on them. After each call the node pool must be
// completely free again, which exposes leaked nodes. A second test replays a fixed list of
// difficult inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using ctlcommon::HTMLNodePool;

const char* const kPieces[] = {
    "<", ">", "</", "/>", "<!--", "-->", "\"", "'", "=", " ", "\t", "&nbsp;", "&#8212;",
    "&#", ";", "<p>", "</p>", "<li>", "</li>", "<ul>", "</ul>", "<b>", "</b>", "<i>", "</i>",
    "<table>", "</table>", "<pre>", "</pre>", "<script>", "</script>", "<head>", "</head>",
    "<meta content=\"text/html; charset=utf-8\">", "<?xml encoding='x'?>", "<a href=x>", "</a>",
    "<div class=\"c\">", "</div>", "<br/>", "<hr>", "word", "\xC3\xA9", "\x80", "\0", "&#99999999999;"};

std::string Generate(std::mt19937& rng) {
  std::string s;
  const int n = static_cast<int>(rng() % 60);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = rng() % (sizeof kPieces / sizeof *kPieces);
    // Entry 44 is the zero byte, which would become an empty string if converted from a pointer,
    // so it is built by length. The number has to follow any reordering of kPieces.
    s += k == 44 ? std::string(1, '\0') : std::string(kPieces[k]);
  }
  return s;
}

void Mutate(std::string& s, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    // The position may equal the size, which lets an insertion append; erasing and overwriting
    // then leave the string unchanged.
    const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 3) {
      case 0:
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rng() % 256));
        break;
      case 1:
        if (at < s.size()) s.erase(at, 1 + rng() % 8);
        break;
      default:
        if (at < s.size()) s[at] = static_cast<char>(rng() % 256);
        break;
    }
  }
}

TEST(HtmlFuzz, GeneratedAndMutatedPagesKeepTheListWhole) {
  // The fixed seed repeats the sequence of inputs, but the time limit decides how far each run
  // gets.
  std::mt19937 rng(20261215);
  std::vector<std::string> corpus = {"", "<b><i>x</b></i>", "<ul><li>a<li>b</ul>",
                                     "<p>x<table><tr><td>y</table>", "<script>a</b>"};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until) {
    std::string input = (rng() % 2) ? Generate(rng) : corpus[rng() % corpus.size()];
    Mutate(input, rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    // Every node went back to the pool.
    ASSERT_EQ(HTMLNodePool::FreeCount(), HTMLNodePool::BlockCount() * HTMLNodePool::kBlockSize);
    if (corpus.size() < 512 && rng() % 8 == 0) corpus.push_back(input);
  }
  SUCCEED();
}

// Inputs that once went wrong stay here.
TEST(HtmlFuzz, KnownHardInputs) {
  const std::string inputs[] = {
      std::string(5000, '<'), std::string(3000, '\''), "<a b='", "<!--", "<script>",
      "</b></b></b>" + std::string(2000, 'x'), "&#;&#&#65535;&#256;", "<p><p><p><li><li>"};
  // Nothing is compared here; an input fails by crashing or hanging inside the call.
  for (const std::string& s : inputs) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  SUCCEED();
}

}  // namespace
