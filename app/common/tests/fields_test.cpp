// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/fields.h"

#include <gtest/gtest.h>

namespace NetworkModule {
namespace {

// Checks the field cutter with one table: first, middle, last and missing fields, adjacent
// separators, empty text and a field number of zero. Multibyte separators and text show that
// positions count characters, not bytes.
TEST(Piece, FieldsByNumber) {
  struct Case {
    const char* text;
    const char* sep;
    int n;
    const char* out;
  } cases[] = {
      {"a°b°c", "°", 1, "a"},     {"a°b°c", "°", 3, "c"},     {"a°b°c", "°", 4, ""},
      {"abc", "|", 1, "abc"},     {"abc", "|", 2, ""},        {"sep-12", "-", 2, "12"},
      {"oneXtwoxthree", "x", 3, "three"},  // the separator ignores case
      {"a||b", "|", 2, ""},       {"", "|", 1, ""},           {"a|b", "|", 0, ""},
      {"日§本§語", "§", 2, "本"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Piece(c.text, c.sep, c.n), c.out) << c.text << " " << c.n;
  }
}

}  // namespace
}  // namespace NetworkModule
