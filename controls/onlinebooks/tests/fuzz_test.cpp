// Zandrel Tessaly - GPL-3.0-or-later
// Runs the fuzz entry over generated and mutated inputs for a few seconds,
// so that every test run looks for crashes, overruns and endless loops.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/testing/testroots.h"

// Strings random format fragments together, overwrites up to two bytes and hands the result to the
// fuzz entry, which is declared here by hand and found by the linker. The seed is fixed, so the
// inputs come in the same order on every run, and only their number depends on the machine's
// speed. Apart from the count of runs nothing is compared: a fault shows as a crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

const char* const kPieces[] = {
    "title", "author", "contains", "CONTAINS", " = ", "'", "\"", "\\", "(", ")", " & ", " | ", "<", ">=",
    "'x'", "\"y\"", "<patch href=\"a/b\" product=\"P\" version=\"1\">", "</patch>", "<news date=\"2003\">",
    "<description>", "</description>", "<upgrades>6.0</upgrades>", "\x01\0\0\0", "\xff\xff\xff\xff",
    "-rw-r--r-- 1 ftp ftp 12 Jan 01 12:00 ", "01-01-03 12:00PM 5 ", "\r\n", "\t", "AB  ", "#*",
    "&eacute;", "&#xE9;", "&#", ";", "&", "http://h/a/", "../", "?q=1", "#f", "//", "https://",
    "<pgterms:etext rdf:ID=\"e1\">", "</pgterms:etext>", "<pgterms:file rdf:about=\"&f;x\">",
    "</pgterms:file>", "<dc:title>", "</dc:title>", "<dc:format>text/plain</dc:format>",
    "<dcterms:isFormatOf rdf:resource=\"#e1\"/>", "<rdf:li>", "</rdf:li>", "\x80", "\0"};

std::string Generate(std::mt19937& rng) {
  // The first byte is 0 to 7, and the changes below start at index 1 to leave it as it is.
  std::string s(1, static_cast<char>(rng() % 8));
  const int n = static_cast<int>(rng() % 40);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = rng() % (sizeof kPieces / sizeof *kPieces);
    // The piece that starts with a zero byte would turn into an empty string, so it is added as
    // one real zero byte.
    s += kPieces[k][0] == '\0' ? std::string(1, '\0') : std::string(kPieces[k]);
  }
  for (int e = static_cast<int>(rng() % 3); e > 0 && s.size() > 1; --e) {
    // For a size of 5 the index runs from 1 to 4. The loop's check for a size above 1 keeps the
    // divisor from being zero.
    s[1 + rng() % (s.size() - 1)] = static_cast<char>(rng());
  }
  return s;
}

TEST(Fuzz, GeneratedInputsNeverBreakTheReaders) {
  const std::string cache = zt::testing::MakeTempDir("fuzzcache");
  ::setenv("ZT_CACHE_DIR", cache.c_str(), 1);
  std::mt19937 rng(20031);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  // Both limits must be met: a slow machine goes on past the three seconds until it has done 200
  // runs.
  while (std::chrono::steady_clock::now() < end || runs < 200) {
    const std::string input = Generate(rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++runs;
  }
  ::unsetenv("ZT_CACHE_DIR");
  EXPECT_GE(runs, 200);
}

}  // namespace
