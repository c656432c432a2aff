// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/convert.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace zt::vb {
namespace {

// Pins down the conversions between numbers, Booleans and text through tables of inputs and
// expected results. Ties round to the even neighbour, failures are told apart by error number, and
// Val takes what it can read where IsNumeric demands that the whole text be a number.
TEST(Convert, RoundsHalfToEven) {
  struct Case {
    double in, out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(CInt(2.5), 2);
  EXPECT_EQ(CLng(-3.5), -4);
}

TEST(Convert, OverflowAndTypeMismatchRaise) {
  try {
    // Rounds to 32768, one more than a 16-bit integer holds; FAIL is reached only if nothing is
    // thrown.
    CInt(32767.6);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errnum::kOverflow);
  }
  try {
    CInt("abc");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errnum::kTypeMismatch);
  }
  EXPECT_EQ(CInt(" 12.5 "), 12);
  EXPECT_EQ(CInt("-32768"), -32768);
}

TEST(Convert, ValReadsTheLeadingNumber) {
  struct Case {
    // Blanks inside a number are skipped, so "1615 198th" reads as 1615198. Four hex digits are
    // taken as a signed 16-bit value, which makes &HFFFF -1.
    const char* in;
    double out;
  } cases[] = {{" 1615 198th Street N.E.", 1615198}, {"2457", 2457}, {" 2 45 7", 2457},
               {"24 and 57", 24},  {"1.0", 1},  {"1.5e2x", 150}, {"-3.25", -3.25},
               {"&HFF", 255},      {"&HFFFF", -1}, {"&O17", 15}, {"abc", 0}, {"", 0},
               {".5", 0.5},        {"1e", 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
}

TEST(Convert, IsNumericTakesWholeNumbersOnly) {
  for (const char* yes : {"12", " 12 ", "-1.5", "+3", "1e5", "1.5E-3", "&H1F", "1,000", ".5"}) {
    EXPECT_TRUE(IsNumeric(yes)) << yes;
  }
  // "1e" is refused here although Val reads it as 1.
  for (const char* no : {"", " ", "abc", "12a", "1e", "&H", "&HG", "-", "1.2.3"}) {
    EXPECT_FALSE(IsNumeric(no)) << no;
  }
}

TEST(Convert, BooleansAreTrueAndFalseTexts) {
  EXPECT_STREQ(BoolText(true), "True");
  EXPECT_STREQ(BoolText(false), "False");
  EXPECT_EQ(ParseBool("true"), true);
  EXPECT_EQ(ParseBool(" FALSE "), false);
  EXPECT_EQ(ParseBool("0"), false);
  EXPECT_EQ(ParseBool("-1"), true);
  // Unknown text gives no value from ParseBool, but an error from CBool.
  EXPECT_FALSE(ParseBool("yes").has_value());
  EXPECT_THROW(CBool("maybe"), Error);
}

TEST(Convert, TextValueGivesTheDefaultAsText) {
  EXPECT_FALSE(TextValue().HasValue());
  EXPECT_EQ(TextValue(true).Text(), "True");
  EXPECT_EQ(TextValue(70).Text(), "70");
  EXPECT_EQ(TextValue(1.5).Text(), "1.5");
  EXPECT_EQ(TextValue("").Text(), "");
  // Empty text is still a value, unlike a TextValue made from nothing.
  EXPECT_TRUE(TextValue("").HasValue());
  EXPECT_EQ(CStr(-12.0), "-12");
}

}  // namespace
}  // namespace zt::vb
