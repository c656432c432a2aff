// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/wordscanner.h"

#include <algorithm>

#include "app/common/charcodes.h"

namespace Spelling {

namespace {
constexpr char32_t kCR = 13, kLF = 10, kVT = 11, kNbsp = 160, kNotSign = 172;

// Signed, so that sizes compare directly with positions, which may be negative.
int32_t Size(const std::u32string& t) { return static_cast<int32_t>(t.size()); }
}  // namespace

bool IsWordLetter(char32_t c) { return Reading::IsLetterChar(c); }
bool IsWordLetterOrDigit(char32_t c) { return Reading::IsLetterChar(c) || Reading::IsDigitChar(c); }
bool IsLineEndHyphen(char32_t c) { return c == U'-' || c == kNotSign; }

// Takes characters from p until one ends the word. A negative p, or one at or past the end, gives
// an empty word.
CutWord WordAtText(const std::u32string& t, int32_t p) {
  CutWord out;
  std::u32string& word = out.text;
  char32_t prev = 0;
  int32_t remembered = -1;  // the word's length before its last hyphen or apostrophe
  const int32_t n = Size(t);
  for (int32_t q = p < 0 ? n : p; q < n; ++q) {
    const char32_t c = t[q];
    const char32_t next = q + 1 < n ? t[q + 1] : 0;
    if (IsWordLetterOrDigit(c)) {
      word += c;
    } else if (c == kCR) {
      if (!IsLineEndHyphen(prev)) break;
      word += c;
      // Without this step the line feed would come round as a blank and end the word at the line
      // break.
      if (next == kLF) ++q;  // passed over, not taken
    } else if (c == kVT) {
      if (!IsLineEndHyphen(prev)) break;
      word += c;
    } else if (c == U'-' || c == U'\'') {
      if (word.empty()) break;
      remembered = static_cast<int32_t>(word.size());
      word += c;
    } else {
      // The last character of the text ends the word here, before the full stop test, so "end."
      // sets no flag.
      if (c <= 32 || c == kNbsp || q == n - 1) break;
      // Other punctuation stays only when a letter or digit comes next: in "U.S. flag" the first
      // stop is taken, the second ends the word and sets the flag.
      if (IsWordLetterOrDigit(next)) {
        word += c;
      } else {
        if (c == U'.') out.followedByFullStop = true;
        break;
      }
    }
    prev = c;
  }
  // Drops a hyphen or apostrophe that nothing followed. For "players' ball" remembered is 7 and
  // the length 8, so "players" is left; for "mother-in-law" they are 9 and 13, so the hyphen
  // stays.
  if (remembered >= 0 && static_cast<int32_t>(word.size()) == remembered + 1) word.pop_back();
  return out;
}

CutWord WordAtImage(const std::u32string& t, int32_t p) {
  CutWord out;
  std::u32string& word = out.text;
  char32_t prev = 0;
  const int32_t n = Size(t);
  for (int32_t q = p < 0 ? n : p; q < n; ++q) {
    const char32_t c = t[q];
    if (c == 32 || c == kNbsp) break;
    if (c == kCR || c == kVT) {
      if (!IsLineEndHyphen(prev)) break;
      word += c;
    } else if (c != kLF) {
      word += c;
    }
    prev = c;
  }
  // The stop remains in the word; a word that is only "." does not count as followed by one.
  if (word.size() > 1 && word.back() == U'.') out.followedByFullStop = true;
  return out;
}

std::u32string TokenAround(const std::u32string& t, int32_t position, int32_t length) {
  const int32_t n = Size(t);
  auto blank = [](char32_t c) { return c <= 32 || c == kNbsp; };
  // The range is first held within the text, then widened both ways to the nearest blanks: in
  // "(U.S.) x", position 1 and length 3 give "(U.S.)".
  int32_t from = std::clamp(position, 0, n), to = std::clamp(position + std::max(length, 0), from, n);
  while (from > 0 && !blank(t[from - 1])) --from;
  while (to < n && !blank(t[to])) ++to;
  return t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

int32_t NextTextWordPosition(const std::u32string& t, int32_t p) {
  if (p < 0) p = 0;
  const int32_t n = Size(t);
  while (p < n && !IsWordLetterOrDigit(t[p])) ++p;
  return p < n ? p : -1;
}

int32_t NextImageWordPosition(const std::u32string& t, int32_t p) {
  if (p < 0) p = 0;
  const int32_t n = Size(t);
  while (p < n && (t[p] == kLF || t[p] == kVT || t[p] == kCR || t[p] == 32 || t[p] == kNbsp)) ++p;
  return p < n ? p : -1;
}

// Only a caret on a letter is moved back; on a digit, mark or blank the search runs forward from
// the caret.
int32_t FirstWordPosition(const std::u32string& t, int32_t caret, bool imageWords) {
  auto next = [&](int32_t p) {
    return imageWords ? NextImageWordPosition(t, p) : NextTextWordPosition(t, p);
  };
  const int32_t n = Size(t);
  if (caret <= 0 || caret >= n) return next(0);
  if (!IsWordLetter(t[caret])) return next(caret);
  int32_t q = caret;
  while (q > 0) {
    const char32_t c = t[q - 1];
    if (IsWordLetter(c)) {
      // A hyphen or apostrophe is crossed only with a letter before it, so in "'tis" the word
      // starts at the t, position 1.
      --q;
    } else if ((c == U'-' || c == U'\'' || c == kNotSign) && q >= 2 && IsWordLetter(t[q - 2])) {
      --q;
    } else {
      return q;
    }
  }
  return 0;
}

// The hyphen goes when the joined form is a word, and also when either half is not one: "xyz" and
// "abc" join though "xyzabc" is unknown. Both parts must come without the hyphen.
bool JoinWithoutHyphen(const std::u32string& head, const std::u32string& tail, const WordTest& isCorrect) {
  if (isCorrect(head + tail)) return true;
  return !(isCorrect(head) && isCorrect(tail));
}

JoinedWord JoinHyphenatedWord(const std::u32string& cut, const WordTest& isCorrect) {
  JoinedWord out;
  std::u32string word;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const char32_t c = cut[i];
    if (c == kCR || c == kLF || c == kVT) {
      // Only the first break after a hyphen splits the word into head and tail; other line breaks
      // are just left out.
      if (!out.hyphenJoined && i > 0 && IsLineEndHyphen(cut[i - 1])) {
        out.head = word;
        out.hyphenJoined = true;
        // The word cannot be empty here: the hyphen at i - 1 was added in the step before. The
        // head has already kept its copy of it.
        word.pop_back();
      }
      continue;
    }
    word += c;
    if (out.hyphenJoined) out.tail += c;
  }
  // The head loses its hyphen for the test only. For "well-" and "known" the test fails, and head
  // plus tail restores "well-known".
  if (out.hyphenJoined &&
      !JoinWithoutHyphen(out.head.substr(0, out.head.size() - 1), out.tail, isCorrect))
    out.word = out.head + out.tail;
  else
    out.word = word;
  return out;
}

}  // namespace Spelling
