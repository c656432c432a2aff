// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/charcodes.h"

#include <gtest/gtest.h>

namespace Reading {
namespace {

TEST(CharCodes, WesternCodePageTests) {
  EXPECT_TRUE(IsLetterCode(140));
  EXPECT_TRUE(IsLetterCode(156));
  EXPECT_TRUE(IsLetterCode(192));
  EXPECT_FALSE(IsLetterCode(191));
  EXPECT_TRUE(IsLowerCaseCode(156));
  EXPECT_FALSE(IsLowerCaseCode(140));
  EXPECT_TRUE(IsLowerCaseCode(247));  // the range test keeps the division sign
  EXPECT_TRUE(IsDigitCode('7'));
  EXPECT_TRUE(IsSpaceCode(9));
  EXPECT_FALSE(IsSpaceCode(160));
}

TEST(CharCodes, CharactersOutsideTheCodePage) {
  EXPECT_EQ(AnsiCode(U'Œ'), 140);
  EXPECT_TRUE(IsLetterChar(U'Ж'));
  EXPECT_TRUE(IsLetterChar(U'λ'));
  EXPECT_TRUE(IsLowerCaseChar(U'λ'));
  EXPECT_FALSE(IsLowerCaseChar(U'Λ'));
  EXPECT_TRUE(IsDigitChar(U'٣'));
  EXPECT_FALSE(IsLetterChar(U'?'));
  EXPECT_FALSE(IsLetterChar(U'—'));  // in the code page, not a letter
  EXPECT_FALSE(IsLetterChar(U'\u2192'));
}

}  // namespace
}  // namespace Reading
