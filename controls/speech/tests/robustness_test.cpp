// Zandrel Tessaly - GPL-3.0-or-later
// Random inputs through the tag parser and the RTF reader: nothing may
// crash, hang or let document text turn into markup.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "controls/speech/fuzz/fuzzchecks.h"

namespace {

// Items that make the interesting paths likely.
const char* const kTagItems[] = {"\\", "\\\\", "\\mrk=", "\\MRK=-", "\\Pau=", "\\Pho=\"", "\"",
                                  "\\Emp=1\\", "\\Emp=0\\", "\\Emp=", "\\Vce=Speaker=", "\\spd=",
                                  "<", ">", "&", "'", "[[", "]]", " ", "\n", "\r\n", "\x1b",
                                  "\t", "-", "_", "`", "~", "9", "0", "a", "Z", "é", "日",
                                  "\u00A0", "\u00B7", "\u201C", "\xff", "\xc3", "\x01", "</speak>",
                                  "<mark name=\"1\"/>", "&amp;", "!", ".", "'s"};
const char* const kRtfItems[] = {"{", "}", "\\", "\\rtf1 ", "\\par", "\\'", "e9", "\\u", "-",
                                  "8217", "?", "\\uc", "2", "\\bin", "5 ", "\\*", "\\fonttbl",
                                  "\\f0", "\\stylesheet", "\\colortbl", "\\~", "\\_", " ", "  ",
                                  "a", "x", "\r\n", "\\\r", ";", "\xe9", "\xc3\xa9", "\\li5x"};

template <std::size_t N>
std::string RandomText(std::mt19937& rng, const char* const (&items)[N]) {
  // The table is taken by reference so that N is its real size, and a new item is picked without
  // any other change. A count of 0 makes the empty input part of the test.
  std::uniform_int_distribution<std::size_t> count(0, 40), pick(0, N - 1), byte(0, 255);
  std::string s;
  const std::size_t n = count(rng);
  for (std::size_t k = 0; k < n; ++k) {
    // With at most 40 pieces, k = 6, 13, 20, 27 and 34 add one raw byte each. It can be a NUL,
    // which push_back keeps.
    if (k % 7 == 6) s.push_back(static_cast<char>(byte(rng)));
    else s += items[pick(rng)];
  }
  return s;
}

template <typename Check, std::size_t N>
void RunFor(std::chrono::milliseconds budget, uint32_t seed, const char* const (&items)[N],
            Check check) {
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + budget;
  int runs = 0;
  // Runs until the time is used up and 200 inputs are done, so a slow machine still tests 200. The
  // seed fixes the order of inputs, but the clock decides how many are reached. A check that hangs
  // is not interrupted here.
  while (std::chrono::steady_clock::now() < end || runs < 200) {
    const std::string input = RandomText(rng, items);
    const std::string fault = check(input);
    ASSERT_EQ(fault, "") << "input: " << ::testing::PrintToString(input);
    ++runs;
  }
}

TEST(Robustness, TaggedTextWithRandomInput) {
  RunFor(std::chrono::milliseconds(1500), 1234, kTagItems, vocalon::fuzz::CheckTaggedText);
}

TEST(Robustness, RtfWithRandomInput) {
  RunFor(std::chrono::milliseconds(1500), 5678, kRtfItems, vocalon::fuzz::CheckRtf);
}

// Inputs that once went wrong, kept.
TEST(Robustness, KeptInputs) {
  // These are C strings, so an input with a NUL inside cannot be kept in this form.
  for (const char* input : {"\\mrk=-", "\\", "\\\\\\", "\\Emp=1\\<", "[\\mrk=1\\[", "\x1b\\mrk=3\\\x1b"})
    EXPECT_EQ(vocalon::fuzz::CheckTaggedText(input), "") << input;
  for (const char* input : {"\\u-1?", "\\bin-5 ", "\\uc999999999\\u65 abc", "}}}{", "\\'", "\\'g"})
    EXPECT_EQ(vocalon::fuzz::CheckRtf(input), "") << input;
}

}  // namespace
