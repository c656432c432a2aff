// Zandrel Tessaly - GPL-3.0-or-later
// Matching: tokens, punctuation, the case of replacements, speech tags.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/replacelist/cswaplexctrl.h"
#include "platform/testing/testroots.h"

namespace swaplex {
namespace {

// Runs the two searches, over the whole list with MultiFind and for one given pair with
// SingleFind, and compares offset, length and the replacement as it would be spliced in. Check
// accepts an empty expectation for "no match", so hits and misses share one table. The fixture's
// list is picked so that its entries do not block each other and cover marks, accents, backslashes
// and the case flag. The last test chains searches the way a caller replaces a whole text.
struct Expect {
  int32_t offset;
  int16_t length;
  std::string replacement;
};

// The ASSERT leaves just this helper, before a missing match could be read; the caller's loop goes
// on with its next case.
void Check(const std::optional<ReplMatch>& m, const std::optional<Expect>& want,
           const std::string& what) {
  ASSERT_EQ(m.has_value(), want.has_value()) << what;
  if (!m) return;
  EXPECT_EQ(m->Offset, want->offset) << what;
  EXPECT_EQ(m->Length, want->length) << what;
  EXPECT_EQ(m->Replacement, want->replacement) << what;
}

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t n = 0;
    ASSERT_EQ(list_.CreateReplList(zt::testing::MakeTempDir("find") + "/l.srp", false, n), kOk);
    const struct {
      const char* find;
      const char* repl;
      bool caseSensitive;
    } entries[] = {
        {"thru", "through", false}, {"u.s.", "United States", false},
        {"dr.", "Doctor", false},   {"(see", "look at", false},
        {"NASA", "nasa", true},     {"one", "1 unit", false},
        {"ok", " okay", false},     {"bs", "back\\slash", false},
        {"a\\b", "x", false},       {"\xC3\xA9t\xC3\xA9", "summer", false},
    };
    for (const auto& e : entries) {
      int32_t result = 99;
      ASSERT_EQ(list_.Add(e.find, e.repl, e.caseSensitive, result), kOk);
      // A refused entry would turn later misses into false successes, so the setup insists on each
      // one.
      ASSERT_EQ(result, kAdded) << e.find;
    }
  }
  CSwaplexCtrl list_;
};

TEST_F(MatchTest, MultiFind) {
  // A run is cut after 128 characters. Behind 128 letters "thru" starts its own token and is found
  // at 128; behind 127 the cut falls after its "t", and the rest, "hru", matches nothing.
  const std::string a127(127, 'a'), a128(128, 'a');
  // The replacement follows the case of the text: "THRU" gives "THROUGH", "Thru" gives "Through",
  // and the odd "tHru" leaves it as stored. Entries with the case flag are used as written, so
  // "NASA" gives "nasa". Tags count in the offset: "\mrk=3\" is 7 characters long, so the word
  // after it is found at 7.
  const struct {
    std::string text;
    bool tags;
    std::optional<Expect> want;
  } cases[] = {
      {"Go THRU, now", false, Expect{3, 4, "THROUGH"}},
      {"Thru it", false, Expect{0, 4, "Through"}},
      {"tHru it", false, Expect{0, 4, "through"}},
      {"US", false, std::nullopt},
      {"U.S.", false, Expect{0, 4, "United States"}},
      // Surplus ")" dropped; "(Dr." and "(Dr" fail; "Dr." matches.
      {"(Dr.)", false, Expect{1, 3, "Doctor"}},
      {"((see", false, Expect{1, 4, "look at"}},
      {"NASA", false, Expect{0, 4, "nasa"}},
      {"Nasa", false, std::nullopt},
      {"One", false, Expect{0, 3, "1 unit"}},
      {"Ok", false, Expect{0, 2, " okay"}},
      {"OK", false, Expect{0, 2, " OKAY"}},
      {"", false, std::nullopt},
      {" \t\r\n ", false, std::nullopt},
      {"go\tthru\r\n", false, Expect{3, 4, "through"}},
      // Offsets count characters, not bytes.
      {"\xC3\x87"
       "a thru",
       false, Expect{3, 4, "through"}},
      {"\xC3\x89T\xC3\x89!", false, Expect{0, 3, "SUMMER"}},
      // Runs longer than 128 characters are cut into tokens.
      {a128 + "thru", false, Expect{128, 4, "through"}},
      {a127 + "thru", false, std::nullopt},
      // Speech tags before and after a word.
      {"\\mrk=3\\Thru", true, Expect{7, 4, "Through"}},
      {"\\mrk=3\\Thru", false, std::nullopt},
      {"thru\\mrk=4\\ next", true, Expect{0, 4, "through"}},
      {"\\vol=0 thru", true, std::nullopt},  // an unclosed tag runs to the end
      {"bs", true, Expect{0, 2, "back\\\\slash"}},
      {"bs", false, Expect{0, 2, "back\\slash"}},
      // A doubled backslash is one character of the word; the match covers
      // both in the text.
      {"\\m\\ a\\\\b", true, Expect{4, 4, "x"}},
  };
  for (const auto& c : cases) {
    // The setting stays on the shared control, so it is set again for each case.
    list_.SAPIString(c.tags);
    Check(list_.MultiFind(c.text), c.want, c.text);
  }
}

// For the same part of a word the case-sensitive entry is asked first. "DR" has none, falls back
// to "dr" and takes its capitals from the text. "dr." misses "Dr." because of case, so the shorter
// "dr" matches and the length is 2.
TEST(Match, CaseSensitiveEntryWinsForTheSameWord) {
  CSwaplexCtrl list;
  int32_t n = 0, result = 0;
  ASSERT_EQ(list.CreateReplList(zt::testing::MakeTempDir("case") + "/l.srp", false, n), kOk);
  ASSERT_EQ(list.Add("Dr", "Drive", true, result), kOk);
  ASSERT_EQ(list.Add("dr", "doctor", false, result), kOk);
  ASSERT_EQ(list.Add("Dr.", "Doctor!", true, result), kOk);
  const struct {
    const char* text;
    Expect want;
  } cases[] = {
      {"Dr", {0, 2, "Drive"}},
      {"dr", {0, 2, "doctor"}},
      {"DR", {0, 2, "DOCTOR"}},
      // The longer part wins over the case-sensitive shorter one.
      {"Dr.", {0, 3, "Doctor!"}},
      {"dr.", {0, 2, "doctor"}},
  };
  for (const auto& c : cases) Check(list.MultiFind(c.text), c.want, c.text);
}

TEST_F(MatchTest, SingleFind) {
  // Marks in the find text must be present in the text: "(cat)" is not found in "cat", but "cat"
  // is found in "cat.". Only whole words count, so "cats" does not match. A find text of 127
  // characters is still found, one of 128 is not.
  const struct {
    std::string text, find, repl;
    bool caseSensitive;
    std::optional<Expect> want;
  } cases[] = {
      {"((Cat))", "(cat)", "dog", false, Expect{1, 5, "dog"}},
      {"cat", "(cat)", "dog", false, std::nullopt},
      {"the CAT sat", "cat", "dog", false, Expect{4, 3, "DOG"}},
      {"the Cat sat", "cat", "dog", false, Expect{4, 3, "Dog"}},
      {"the CAT sat", "cat", "dog", true, std::nullopt},
      {"a cat.", "cat", "dog", true, Expect{2, 3, "dog"}},
      {"a cats", "cat", "dog", false, std::nullopt},
      {"x " + std::string(128, 'b'), std::string(128, 'b'), "y", false, std::nullopt},
      {"x " + std::string(127, 'b'), std::string(127, 'b'), "y", false, Expect{2, 127, "y"}},
  };
  for (const auto& c : cases)
    Check(list_.SingleFind(c.text, c.find, c.repl, c.caseSensitive), c.want, c.text);
  // SingleFind needs no open list.
  CSwaplexCtrl closed;
  Check(closed.SingleFind("a cat", "cat", "dog", true), Expect{2, 3, "dog"}, "closed");
}

TEST_F(MatchTest, SpliceLoopFindsEveryMatch) {
  // The speech code's use: replace the match, search the rest again.
  std::string text = "Thru the U.S. with Dr. Who, thru (Dr.) NASA.";
  std::string out;
  // Each search sees just the rest of the text, so Offset counts from there and a replacement
  // already written to out is not searched again. Each pass cuts off at least the match, so the
  // loop comes to an end.
  while (std::optional<ReplMatch> m = list_.MultiFind(text)) {
    // ASCII text, so characters are bytes here.
    out += text.substr(0, m->Offset) + m->Replacement;
    text = text.substr(m->Offset + m->Length);
  }
  // The part after the last match, here the final full stop, is still missing from out.
  out += text;
  EXPECT_EQ(out, "Through the United States with Doctor Who, through (Doctor) nasa.");
}

}  // namespace
}  // namespace swaplex
