// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/wordscanner.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/text.h"

namespace Spelling {
namespace {

// Positions in the tables below count decoded characters, not bytes: the two bytes C2 A0 of a
// no-break space take one place in the string handed to the scanner.
std::u32string U(const std::string& s) { return zt::text::Decode(s); }
std::string S(const std::u32string& s) { return zt::text::Encode(s); }

// The full stop is expected apart from the word because the two ways differ: the text way leaves
// the stop out of the word it cuts, the image way keeps it in and sets the flag as well.
struct CutCase {
  const char* text;
  int32_t position;
  const char* word;
  bool fullStop;
};

// The pair "end. x" and "end." pins a rule that is easy to lose: a stop is reported only when the
// text goes on after it. Of a CR LF after a hyphen only the carriage return stays in the cut.
TEST(WordScanner, TextWayCases) {
  // The literal is split before "b" because a hex escape takes in every hex digit that follows:
  // unsplit, A0 and b would be read as one number.
  const CutCase cases[] = {
      {"word's end", 0, "word's", false},
      {"the players' ball", 4, "players", false},
      {"-leading", 0, "", false},
      {"U.S. flag", 0, "U.S", true},
      {"end. x", 0, "end", true},
      {"end.", 0, "end", false},
      {"end.", 3, "", false},
      {"3.5 a/b", 0, "3.5", false},
      {"3.5 a/b", 4, "a/b", false},
      {"mother-in-law x", 0, "mother-in-law", false},
      {"exam-\r\nple", 0, "exam-\rple", false},
      {"exam-\vple", 0, "exam-\vple", false},
      {"exam\r\nple", 0, "exam", false},
      {"café au", 0, "café", false},
      {"word,next", 0, "word,next", false},
      {"word, next", 0, "word", false},
      {"a\xC2\xA0" "b", 0, "a", false},
      {"http://example.org/a b", 0, "http", false},
      {"http://example.org/a b", 7, "example.org/a", false},
      {"x\xC2\xB4y", 0, "x\xC2\xB4y", false},
  };
  for (const CutCase& c : cases) {
    const CutWord w = WordAtText(U(c.text), c.position);
    EXPECT_EQ(S(w.text), c.word) << c.text << " @" << c.position;
    EXPECT_EQ(w.followedByFullStop, c.fullStop) << c.text << " @" << c.position;
  }
}

// A line feed is dropped without ending the word, so "one", a line feed and "two" give "onetwo",
// while a carriage return with no hyphen before it ends the word. A lone "." reports no full stop.
TEST(WordScanner, ImageWayCases) {
  const CutCase cases[] = {
      {"(word). next", 0, "(word).", true},
      {"word next", 0, "word", false},
      {"a. b", 0, "a.", true},
      {". b", 0, ".", false},
      {"exam-\r\nple, x", 0, "exam-\rple,", false},
      {"exam\r\nple", 0, "exam", false},
      {"one\ntwo three", 0, "onetwo", false},
      {"a\xC2\xA0" "b", 0, "a", false},
      {"http://example.org/a b", 0, "http://example.org/a", false},
      {"42% off", 0, "42%", false},
  };
  for (const CutCase& c : cases) {
    const CutWord w = WordAtImage(U(c.text), c.position);
    EXPECT_EQ(S(w.text), c.word) << c.text;
    EXPECT_EQ(w.followedByFullStop, c.fullStop) << c.text;
  }
}

// The two ways part on punctuation: in "a -b" from 1 the image way stops at the hyphen, 2, and the
// text way goes on to the letter, 3. A start past the end gives -1.
TEST(WordScanner, NextWordPositions) {
  struct Case {
    const char* text;
    int32_t from;
    int32_t text_way;
    int32_t image_way;
  } cases[] = {
      {"  ,;. !", 0, -1, 2},
      {"", 0, -1, -1},
      {"a b", 1, 2, 2},
      {"a -b", 1, 3, 2},
      {"a \r\n\xC2\xA0(b", 1, 6, 5},
      {"a", 5, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTextWordPosition(U(c.text), c.from), c.text_way) << c.text;
    EXPECT_EQ(NextImageWordPosition(U(c.text), c.from), c.image_way) << c.text;
  }
}

// Carets 12 and 16 stand on a hyphen and an apostrophe, which are not letters, so the search goes
// forward from them, to 13 and 17; caret 14, on a letter, goes back over both hyphens to 3.
TEST(WordScanner, ACheckStartsAtTheStartOfTheCaretsWord) {
  const std::u32string t = U("my mother-in-law's  cat");
  struct Case {
    int32_t caret;
    int32_t start;
  } cases[] = {{0, 0}, {1, 0}, {7, 3}, {12, 13}, {14, 3}, {16, 17}, {18, 20}, {19, 20}, {21, 20},
               {static_cast<int32_t>(t.size()), 0}};
  for (const Case& c : cases) EXPECT_EQ(FirstWordPosition(t, c.caret, false), c.start) << c.caret;
  EXPECT_EQ(FirstWordPosition(U("  x"), 1, true), 2);
}

TEST(WordScanner, LineEndHyphensJoinOnlyWhenTheHalvesAreNotWordsOfTheirOwn) {
  // "exam" is in the lexicon and "ple" is not, so one half being a word does not keep the hyphen;
  // "well" and "known" are both in it and "wellknown" is not, which does.
  const std::set<std::u32string> lexicon = {U"example", U"well", U"known", U"exam"};
  const WordTest isCorrect = [&](const std::u32string& w) { return lexicon.count(w) > 0; };
  struct Case {
    const char* cut;
    const char* word;
    bool joined;
    const char* head;
    const char* tail;
  } cases[] = {
      {"exam-\rple", "example", true, "exam-", "ple"},
      {"well-\rknown", "well-known", true, "well-", "known"},
      {"xyz-\rabc", "xyzabc", true, "xyz-", "abc"},
      {"exam\xC2\xAC\vple", "example", true, "exam\xC2\xAC", "ple"},
      {"plain", "plain", false, "", ""},
      {"a\rb", "ab", false, "", ""},
  };
  for (const Case& c : cases) {
    const JoinedWord j = JoinHyphenatedWord(U(c.cut), isCorrect);
    EXPECT_EQ(S(j.word), c.word) << c.cut;
    EXPECT_EQ(j.hyphenJoined, c.joined) << c.cut;
    EXPECT_EQ(S(j.head), c.head) << c.cut;
    EXPECT_EQ(S(j.tail), c.tail) << c.cut;
  }
}

}  // namespace
}  // namespace Spelling
