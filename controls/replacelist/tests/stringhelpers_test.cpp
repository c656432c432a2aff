// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/stringhelpers.h"

#include <gtest/gtest.h>

#include "controls/replacelist/cswaplexctrl.h"

namespace swaplex {
namespace {

// Feeds the text helpers tables of inputs with their exact results. Most cases call the free
// functions directly; the end repeats a few through a control without an open list, to show that
// its methods give the same answers and need no file. Texts are UTF-8, and the accented cases make
// sure that characters are treated as wholes and not byte by byte.
TEST(StringHelpers, StripPunctuation) {
  // Marks go from both ends only, including angled and curly quotes. Blanks are not marks, so " a
  // " stays as it is, and a text of nothing but marks becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"(Hello!)", "Hello"},
      {"...", ""},
      {"'", ""},
      {"", ""},
      {"\xC2\xAB"
       "mot"
       "\xC2\xBB",
       "mot"},
      {" a ", " a "},
      {"\xE2\x80\x9C"
       "Hi"
       "\xE2\x80\x9D",
       "Hi"},
      {"-x-", "x"},
      {"(\xCE\xB1\xCE\xB2)", "\xCE\xB1\xCE\xB2"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(StripPunctuation(in), out) << in;
}

TEST(StringHelpers, MassageString) {
  // Each run of digits turns into one 9 and each run of white space into one blank, so texts that
  // differ just in their numbers become equal.
  const std::pair<const char*, const char*> cases[] = {
      {"Page  12 of\t345", "Page 9 of 9"},
      {" \r\n\t x", " x"},
      {"a1b22c", "a9b9c"},
      {"caf\xC3\xA9 07", "caf\xC3\xA9 9"},
      {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(MassageString(in), out) << in;
}

TEST(StringHelpers, GetStringDistance) {
  const std::string long250(250, 'q');
  // Distance counts characters: two accents changed give 2, where bytes would give 4. For long
  // texts the order of the arguments matters: 250 letters against "x" give 250, the other way
  // round 1.
  const struct {
    std::string a, b;
    int16_t distance;
  } cases[] = {
      {"kitten", "sitting", 3}, {"same", "same", 0},
      {"abc", "ABC", 3},        {"", "abc", 3},
      {"abc", "", 3},           {long250, "x", 250},
      {"x", long250, 1},        {"\xC3\xA9t\xC3\xA9", "ete", 2},
      {"flaw", "lawn", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(GetStringDistance(c.a, c.b), c.distance) << c.a;
}

TEST(StringHelpers, SeparateMixedCase) {
  // A token holds at most 128 characters. After "x" and 127 letters the "B" opens a new token and
  // gets no blank; after 127 letters it is the 128th and is split off.
  const std::string a128(128, 'a');
  const struct {
    std::string in, out;
    bool tags;
  } cases[] = {
      {"McDonald sellsHotDogs", "McDonald sells Hot Dogs", false},
      {"MacDonald", "Mac Donald", false},
      {"ABCdef", "ABCdef", false},
      {"aB", "a B", false},
      {"  aB\tcD ", "  a B\tc D ", false},
      {"x" + a128.substr(1) + "B", "x" + a128.substr(1) + "B", false},  // new token
      {a128.substr(1) + "B", a128.substr(1) + " B", false},
      {"\\mrk=1\\aB", "\\mrk=1\\a B", true},
      {"\xC3\xA9t\xC3\xA9\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9 \xC3\x89t\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SeparateMixedCase(c.in, c.tags), c.out) << c.in;

  CSwaplexCtrl control;
  EXPECT_EQ(control.SeparateMixedCase("aB"), "a B");
  EXPECT_EQ(control.GetStringDistance("kitten", "sitting"), 3);
  EXPECT_EQ(control.MassageString("a  1"), "a 9");
  EXPECT_EQ(control.StripPunctuation("(a)"), "a");
}

}  // namespace
}  // namespace swaplex
