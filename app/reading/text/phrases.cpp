// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/phrases.h"

#include <algorithm>
#include <array>

#include "app/common/charcodes.h"
#include "app/reading/text/boundaries.h"
#include "app/reading/text/units.h"
#include "platform/core/text.h"

namespace Reading {
namespace {

// Cuts sentences into phrases, working in 1-based character offsets into rt.ReadingString.
// FindEndOfPhrase takes the sentence end, has RuleOutMatches copy the constant entries that occur
// in that stretch into rt.Phrases, then asks TryRulesAt at one position after another until a cut
// is accepted. FindBeginOfPhrase walks forward from the sentence's start by the same search, so
// both directions agree on the borders. The previous-word and mark tests read rt.Phrases too, so
// they answer for the sentence it was last filled from.
constexpr std::array<std::u32string_view, 14> kMarks = {
    U".", U",", U";", U":", U"?", U"!", U"_ ", U"-- ", U")", U"]",
    U".\"", U",\"", U"!\"", U"?\""};
constexpr std::array<std::u32string_view, 2> kBrackets = {U"(", U"["};
constexpr std::array<std::u32string_view, 7> kConjunctions = {U"for", U"and", U"nor", U"but",
                                                               U"or", U"yet", U"so"};
constexpr std::array<std::u32string_view, 47> kPrepositions = {
    U"about",  U"above",  U"across",     U"after",  U"against", U"along",      U"amid",
    U"among",  U"around", U"at",         U"before", U"behind",  U"below",      U"beneath",
    U"beside", U"besides", U"between",   U"beyond", U"by",      U"down",       U"during",
    U"except", U"for",    U"from",       U"in",     U"into",    U"like",       U"near",
    U"of",     U"off",    U"on",         U"over",   U"past",    U"since",      U"through",
    U"throughout", U"to", U"toward",     U"under",  U"underneath", U"until",   U"unto",
    U"up",     U"upon",   U"with",       U"within", U"without"};

int32_t EndPos(const ReadingText& rt) { return static_cast<int32_t>(rt.ReadingString.size()); }

template <std::size_t N>
void Working(std::vector<std::u32string>& table, const std::array<std::u32string_view, N>& full,
             std::u32string_view sentence) {
  // Slot 0 is an empty placeholder; the real entries count from 1, where the loops over these
  // tables start.
  table.assign(1, std::u32string());
  for (const auto entry : full) {
    // A plain substring test: "word" is enough to keep "or", so the rules must still check for
    // whole words. "Stay OR go" keeps no "or", and the any-case match in StandsAt then has nothing
    // to find.
    if (sentence.find(entry) != std::u32string_view::npos) table.emplace_back(entry);
  }
}

// The entry stands at offset p, exactly or without regard to case.
bool StandsAt(const ReadingText& rt, int32_t p, std::u32string_view entry, bool anyCase) {
  // Keeps the index below in range: an entry that would run past the string's end cannot stand at
  // p.
  if (p < 1 || p - 1 + static_cast<int32_t>(entry.size()) > EndPos(rt)) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    char32_t c = rt.ReadingString[static_cast<std::size_t>(p - 1) + i];
    // Only the text is folded, as the word entries are already lower case.
    if (anyCase) c = zt::text::ToLower(c);
    if (c != entry[i]) return false;
  }
  return true;
}

// The hyphen and U+00AC join words, so the "in" of "built-in" does not stand alone.
bool IsWordChar(char32_t c) {
  return IsLetterChar(c) || IsDigitChar(c) || c == U'-' || c == U'\u00AC';
}

// Needs slot 0 to be there, since the search starts one past begin().
bool IsOneCharMark(const ReadingText& rt, char32_t c) {
  const auto& marks = rt.Phrases.Marks;
  return std::any_of(marks.begin() + 1, marks.end(),
                     [c](const std::u32string& m) { return m.size() == 1 && m[0] == c; });
}

// Steps back to the blank before the word at offset, then measures the word before that. In "man
// and yet" with offset 9, q stops at 8, start at 5, and length 3 matches "and". "and," with its
// comma has length 4 and does not match.
bool PreviousWordIs(const ReadingText& rt, int32_t offset, const std::vector<std::u32string>& table) {
  int32_t q = std::min(offset, EndPos(rt));
  while (q >= 1 && CharAt(rt, q) > 32) --q;
  if (q < 1) return false;
  if (q - 1 < 1 || CharAt(rt, q - 1) <= 32) return false;
  int32_t start = q - 1;
  while (start > 1 && CharAt(rt, start - 1) > 32) --start;
  const int32_t length = q - start;
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (static_cast<int32_t>(table[i].size()) == length && StandsAt(rt, start, table[i], true) &&
        IsStandAloneWord(rt, start, length)) {
      return true;
    }
  }
  return false;
}

// One phrase search from the offset: the end it finds (0 when none before
// the sentence end) and whether that end is to be tested for a single
// word.
struct Cut {
  // The default 0 is not past the starting offset, so FindEndOfPhrase goes on to the next
  // position.
  int32_t r = 0;
  bool check = true;
};

// The first rule to give a cut wins: marks, brackets, conjunctions, then prepositions. The end is
// usually the blank after the phrase's last character.
Cut TryRulesAt(ReadingText& rt, int32_t p, int32_t limit, int32_t sentenceEnd) {
  const PhraseTables& t = rt.Phrases;
  for (std::size_t i = 1; i < t.Marks.size(); ++i) {
    const std::u32string& m = t.Marks[i];
    if (!StandsAt(rt, p, m, false)) continue;
    const auto ml = static_cast<int32_t>(m.size());
    const std::u32string* second = nullptr;
    for (std::size_t j = 1; j < t.Marks.size(); ++j) {
      if (StandsAt(rt, p + ml, t.Marks[j], false)) {
        second = &t.Marks[j];
        break;
      }
    }
    // Two marks in a row, as in "it),", stay together: the phrase ends at the first blank after
    // both. With no blank up to the sentence end it ends right behind them, without the
    // single-word test.
    if (second) {
      const int32_t a = p + ml + static_cast<int32_t>(second->size());
      for (int32_t k = a; k <= sentenceEnd && k <= EndPos(rt); ++k) {
        if (CharAt(rt, k) <= 32) return {k, true};
      }
      if (a <= limit) return {a, false};
      return {sentenceEnd, true};
    }
    // A digit straight after a letter and a mark: in "word.3 " the mark is at 5 and the end is 7,
    // past the digit. "3.14" is not cut, as a digit comes before the mark and no blank follows.
    if (p + 1 <= limit && IsDigitChar(CharAt(rt, p + 1)) && IsLetterChar(CharAt(rt, p - 1))) {
      return {std::min(p + 2, sentenceEnd), true};
    }
    // These marks carry their own blank, and the end is that blank.
    if (m == U"_ " || m == U"-- ") return {p + ml - 1, true};
    if (CharAt(rt, std::min(p + ml, limit)) <= 32) {
      for (int32_t k = p + ml; k <= sentenceEnd + 1; ++k) {
        if (k > limit) return {limit, true};
        if (CharAt(rt, k) <= 32) return {k, true};
      }
    }
  }
  // The blank before the bracket is required, so "f(x)" is not cut.
  for (std::size_t i = 1; i < t.Brackets.size(); ++i) {
    if (StandsAt(rt, p, t.Brackets[i], false) && CharAt(rt, p - 1) <= 32) return {p - 1, true};
  }
  for (std::size_t i = 1; i < t.Conjunctions.size(); ++i) {
    const std::u32string& c = t.Conjunctions[i];
    if (!StandsAt(rt, p, c, true)) continue;
    // Keeps "and yet" together. Every entry tried at p has the same previous word, so the loop can
    // stop; the prepositions are still tried, and "for" is in both tables.
    if (PreviousWordIsConjunction(rt, p)) break;
    if (IsStandAloneWord(rt, p, static_cast<int32_t>(c.size()))) {
      // Ends at the first blank after the previous word, however many blanks follow. In "the old
      // man and his dog." with p at 13, the end is 12.
      return {SkipWhitespaceBack(rt, p - 1) + 1, true};
    }
  }
  for (std::size_t i = 1; i < t.Prepositions.size(); ++i) {
    const std::u32string& w = t.Prepositions[i];
    if (!StandsAt(rt, p, w, true)) continue;
    if (PreviousWordIsPreposition(rt, p) || PrepositionExceptionCase2(rt, p)) break;
    if (IsStandAloneWord(rt, p, static_cast<int32_t>(w.size()))) {
      return {SkipWhitespaceBack(rt, p - 1) + 1, true};
    }
  }
  return {};
}

}  // namespace

void InitPhraseWordLists() {}

void RuleOutMatches(ReadingText& rt, std::u32string_view sentence) {
  Working(rt.Phrases.Marks, kMarks, sentence);
  Working(rt.Phrases.Brackets, kBrackets, sentence);
  Working(rt.Phrases.Conjunctions, kConjunctions, sentence);
  Working(rt.Phrases.Prepositions, kPrepositions, sentence);
}

// Returns the sentence end when no cut is accepted. The tables are filled again for each search,
// as the stretch searched begins further on.
int32_t FindEndOfPhrase(ReadingText& rt, int32_t offset) {
  // A single-word phrase runs on to the next phrase end: a new search from
  // the end found, each one further on.
  while (true) {
    int32_t limit = ReadLimit(rt, offset);
    if (limit > rt.ReadingStringLength) --limit;
    int32_t sentenceEnd = FindEndOfSentence(rt, offset);
    if (sentenceEnd < offset + 1) sentenceEnd = limit;
    const std::u32string_view all(rt.ReadingString);
    const auto from = static_cast<std::size_t>(std::clamp(offset - 1, 0, EndPos(rt)));
    RuleOutMatches(rt, all.substr(from, static_cast<std::size_t>(std::max(sentenceEnd - offset + 1, 0))));
    int32_t next = 0;
    // Starting two on passes over a conjunction or preposition right after the blank at offset,
    // which would otherwise give the same cut again.
    for (int32_t p = offset + 2; p < sentenceEnd && p <= EndPos(rt); ++p) {
      const Cut cut = TryRulesAt(rt, p, limit, sentenceEnd);
      // An end at or before the start would never move reading on.
      if (cut.r <= offset) continue;
      if (cut.check && IsSingleWordPhrase(rt, offset, cut.r, sentenceEnd)) {
        next = cut.r;
        break;
      }
      return cut.r;
    }
    if (next == 0) return sentenceEnd;
    offset = next;
  }
}

// Moves b from phrase to phrase until the next one would start past p. Offsets on blanks count for
// the word after them, and p is held below ReadEnd.
int32_t FindBeginOfPhrase(ReadingText& rt, int32_t offset) {
  int32_t p = SkipWhitespace(rt, offset);
  if (p <= 0) p = offset;
  if (p >= rt.ReadEnd) p = rt.ReadEnd - 1;
  int32_t b = FindBeginOfSentence(rt, p);
  while (true) {
    int32_t e = FindEndOfPhrase(rt, b);
    const int32_t s = SkipWhitespace(rt, e);
    if (s > 0) e = s;
    // The test b < e stops the walk if a search gains no ground.
    if (p >= e && b < e) {
      b = e;
      continue;
    }
    return b;
  }
}

// True for a stretch of two or more characters with no blank inside and no punctuation at either
// end. "However," keeps its cut because of the comma; a bare "men" is joined to what follows.
bool IsSingleWordPhrase(ReadingText& rt, int32_t begin, int32_t end, int32_t sentenceEnd) {
  // Nothing is left in the sentence to join the word to.
  if (end == sentenceEnd) return false;
  const int32_t s = SkipWhitespace(rt, begin);
  const int32_t e = SkipWhitespaceBack(rt, end);
  if (e - s < 1 || s < 1) return false;
  const std::u32string_view text =
      std::u32string_view(rt.ReadingString).substr(static_cast<std::size_t>(s - 1),
                                                   static_cast<std::size_t>(e - s + 1));
  return !ContainsWhiteSpace(text) && !IsPhrasePunctuationCode(static_cast<int>(text.front())) &&
         !IsPhrasePunctuationCode(static_cast<int>(text.back()));
}

bool IsStandAloneWord(const ReadingText& rt, int32_t start, int32_t length) {
  if (start == 1) start = 2;
  if (IsWordChar(CharAt(rt, start - 1))) return false;
  // A word that reaches the string's end has no character after it to check.
  if (start + length > EndPos(rt)) return true;
  return !IsWordChar(CharAt(rt, start + length));
}

bool PreviousWordIsConjunction(const ReadingText& rt, int32_t offset) {
  return PreviousWordIs(rt, offset, rt.Phrases.Conjunctions);
}

bool PreviousWordIsPreposition(const ReadingText& rt, int32_t offset) {
  return PreviousWordIs(rt, offset, rt.Phrases.Prepositions);
}

// True when a cut before the preposition would leave a very short piece near a mark. In "Later,
// cats in hats" the word two before "in" ends with a comma, so there is no cut. With fewer than
// two words before it the answer is false, and the later tests are not reached.
bool PrepositionExceptionCase2(const ReadingText& rt, int32_t offset) {
  const int32_t last = EndPos(rt);
  // The word before the previous word.
  int32_t blank = std::min(offset - 1, last);
  while (blank >= 1 && CharAt(rt, blank) > 32) --blank;
  if (blank < 1) return false;
  const int32_t previousEnd = SkipWhitespaceBack(rt, blank);
  if (previousEnd < 1) return false;
  int32_t blank2 = previousEnd;
  while (blank2 >= 1 && CharAt(rt, blank2) > 32) --blank2;
  if (blank2 < 1) return false;
  const int32_t beforeEnd = SkipWhitespaceBack(rt, blank2);
  if (beforeEnd < 1) return false;
  if (IsOneCharMark(rt, CharAt(rt, beforeEnd))) return true;
  // The preposition's own last character.
  int32_t after = std::max(offset, 1);
  while (after <= last && CharAt(rt, after) > 32) ++after;
  if (IsOneCharMark(rt, CharAt(rt, after - 1))) return true;
  // The next word's last character.
  const int32_t limit = ReadLimit(rt, offset);
  const int32_t next = SkipWhitespace(rt, after);
  // Covers a mark right after the next word, as in "in hats.", where the cut would split off just
  // two words.
  if (next > 0 && next < limit) {
    int32_t end = next;
    while (end + 1 < limit && end + 1 <= last && CharAt(rt, end + 1) > 32) ++end;
    if (IsOneCharMark(rt, CharAt(rt, end))) return true;
  }
  return false;
}

bool ContainsWhiteSpace(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) { return c <= 32; });
}

// Square brackets are not in this list, so "[sic]" counts as a bare word in IsSingleWordPhrase.
bool IsPhrasePunctuationCode(int code) {
  switch (code) {
    case 33: case 34: case 40: case 41: case 44: case 46: case 58: case 59: case 63:
      return true;
    default:
      return false;
  }
}

}  // namespace Reading
