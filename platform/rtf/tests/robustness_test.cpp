// Zandrel Tessaly - GPL-3.0-or-later
// Random RTF through the formatted-text reader: nothing may crash or hang,
// and what the writer makes of it reads back whole.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/rtf/fuzz/richtextcheck.h"

namespace {

// Feeds CheckRichText random strings and a few fixed ones, and takes an empty string back as
// success. RandomText joins entries of this table, many of them incomplete alone, so that
// neighbours form words, parameters and groups that may or may not be well formed.
const char* const kItems[] = {
    "{", "}", "\\", "\\rtf1 ", "\\par ", "\\'", "e9", "\\u", "-", "8217", "?", "\\uc", "2",
    "\\bin", "5 ", "\\*", "\\fonttbl", "\\f", "0", "1", ";", "\\colortbl", "\\red255",
    "\\cf", "\\highlight", "\\b", "\\i0", "\\ul", "\\ulc", "\\super", "\\up", "\\fs", "\\htag",
    "\\ntag", "\\pard", "\\qc", "\\li", "\\tqr", "\\tx", "\\sl", "\\page", "\\line", "\\tab",
    "\\pict", "\\pngblip", "\\dibitmap", "89504e47", "\\picwgoal", "\\zndr 1,0,0,0",
    "\\field", "\\fldinst", "HYPERLINK \"x\"", "\\fldrslt", "\\plain", "\\fcharset204",
    "\\v", "\\object", "\\result", " ", "a", "\r\n", "\\\r", "\xe9", "\xc3\xa9", "\\li5x"};

std::string RandomText(std::mt19937& rng) {
  constexpr std::size_t n = sizeof(kItems) / sizeof(kItems[0]);
  std::uniform_int_distribution<std::size_t> count(0, 60), pick(0, n - 1), byte(0, 255);
  std::string s = rng() % 2 ? "{\\rtf1 " : "";
  const std::size_t k = count(rng);
  for (std::size_t i = 0; i < k; ++i) {
    // Pieces 8, 17, 26 and so on are one raw byte of any value, NUL included, so a string holds at
    // most six of them.
    if (i % 9 == 8) s.push_back(static_cast<char>(byte(rng)));
    else s += kItems[pick(rng)];
  }
  return s;
}

TEST(RichTextRobustness, RandomInput) {
  std::mt19937 rng(4321);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int runs = 0;
  // Goes on until both 1.5 seconds have passed and 200 inputs are done, so a slow machine still
  // tries 200. The seed is fixed, but the number of inputs varies with speed.
  while (std::chrono::steady_clock::now() < end || runs < 200) {
    const std::string input = RandomText(rng);
    ASSERT_EQ(zt::rtf::fuzz::CheckRichText(input), "") << ::testing::PrintToString(input);
    ++runs;
  }
}

TEST(RichTextRobustness, KeptInputs) {
  for (const char* input :
       {"{\\rtf1 {\\*\\zndr", "{\\*\\zndr }x", "{\\pict\\bin9", "\\'", "}}}{",
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"a\\\\b\"}{\\fldrslt x}}}",
        "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0\\page\\page}"})
    EXPECT_EQ(zt::rtf::fuzz::CheckRichText(input), "") << input;
}

}  // namespace
