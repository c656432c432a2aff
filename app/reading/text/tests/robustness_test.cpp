// Zandrel Tessaly - GPL-3.0-or-later
// Texts built to hit the finders' edges, and many random ones over the
// characters they treat specially.
#include <gtest/gtest.h>

#include <random>

#include "app/reading/text/fuzz/unitscheck.h"
#include "platform/core/errors.h"

namespace Reading {
namespace {

TEST(UnitsRobustness, EdgeTexts) {
  // The reporter is replaced by one that does nothing, so errors reported on these texts make no
  // output and the verdict rests on what CheckUnits returns.
  zt::SetReporter([](bool, std::string_view) {});
  const char* texts[] = {"", " ", ".", "\r\n", "-\r\n", "a-\r\n-\r\nb", "...", "?!?! \"\"", "(( [[",
                         "\t\v\f\r\n\r\n", "Mr.", " . . . ", "1.2.3.", "and or for so", "\xC2\xB7\r\n\xC2\xB7",
                         "x\xC2\xAC\r\n", "__ -- _ --", "A.1", "\0\0", "Mrs. Dr. St.\r\n\r\nX"};
  // An empty result means the check found nothing; otherwise the text returned says what failed.
  // EXPECT lets the remaining texts run after a failure.
  for (const char* text : texts) EXPECT_EQ(fuzz::CheckUnits(text), "") << ::testing::PrintToString(text);
  zt::SetReporter(nullptr);
}

TEST(UnitsRobustness, RandomTexts) {
  zt::SetReporter([](bool, std::string_view) {});
  const std::string_view pieces[] = {" ", "  ", "\t", "\r\n", "\r", "\n", "\v", "\f", ".", "?", "!", "\"",
                                     "'", ")", "]", "(", "[", ",", ";", ":", "-", "--", "_", "\xC2\xAC",
                                     "\xC2\xB7", "\xC2\xA0", "a", "The", "Mr", "St", "and", "for", "to",
                                     "in", "1", "3.5", "\xC3\xA9", "\xE4\xB8\xAD", "U.S.", "x"};
  // The seed is fixed and the generator's sequence is set by the standard, so each run builds the
  // same texts and a failure can be repeated.
  std::mt19937 random(20261215);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 60);
    // Pieces are joined without separators, so neighbours can form new ones, such as "\r" and "\n"
    // becoming one break or "U.S." running into a word. A length of 0 gives the empty text.
    for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
    ASSERT_EQ(fuzz::CheckUnits(text), "") << ::testing::PrintToString(text);
  }
  zt::SetReporter(nullptr);
}

}  // namespace
}  // namespace Reading
