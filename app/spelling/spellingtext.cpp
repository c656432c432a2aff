// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/spellingtext.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/lexicalmodule.h"
#include "platform/core/text.h"

namespace Spelling {

// Text and geometry helpers for the spelling dialogs; they keep no state between calls. Strings
// come in as UTF-8 and are decoded to code points where single characters are judged. FixOCRSpaces
// gives text the form that recognised words have on a page, and ReplacedPageWord passes its new
// text through it. FindPageWord walks a page's words through a callback, while PlaceOffWord works
// on plain coordinates and moves the caller's left or top in place.
bool IsClosingPunctuation(char32_t c) {
  return c == U'!' || c == U')' || c == U',' || c == U'.' || c == U':' || c == U';' ||
         c == U'>' || c == U'?' || c == U']' || c == U'}';
}

std::string FixOCRSpaces(std::string_view text) {
  if (text.empty()) return "\xC2\xA0";
  return zt::text::ReplaceAll(text, " ", "\xC2\xA0");
}

std::string InsertMessageParam(std::string_view message, std::string_view value) {
  // Only this first marker is replaced, and the value is not searched again: "%% of %%" with "3"
  // gives "3 of %%".
  const std::size_t at = message.find("%%");
  if (at == std::string_view::npos) return std::string(message);
  return std::string(message.substr(0, at)) + std::string(value) + std::string(message.substr(at + 2));
}

std::string CleanLookupWord(std::string_view word) {
  // The cut comes before the trimming, so leading punctuation uses up part of the 40 characters.
  std::string w = zt::text::Left(word, 40);
  w = zt::text::ReplaceAll(w, "\xC2\xA0", " ");
  std::u32string chars = zt::text::Decode(w);
  auto wordChar = [](char32_t c) { return zt::text::IsLetter(c) || zt::text::IsDigit(c); };
  std::size_t first = 0;
  while (first < chars.size() && !wordChar(chars[first])) ++first;
  // Inner punctuation stays, so "(don't)," becomes "don't". Stopping at first makes a word of
  // punctuation alone come out empty.
  std::size_t last = chars.size();
  while (last > first && !wordChar(chars[last - 1])) --last;
  return zt::text::Encode(chars.substr(first, last - first));
}

std::string StripQuoteChars(std::string_view text) {
  std::string out;
  for (char32_t c : zt::text::Decode(text))
    if (c != 183 && c != 8220 && c != 8221) zt::text::AppendUtf8(out, c);
  return out;
}

bool ContainsHyphenOrApostrophe(std::string_view word) {
  return word.find('-') != std::string_view::npos || word.find('\'') != std::string_view::npos;
}

void PlaceOffWord(int32_t& left, int32_t& top, int32_t width, int32_t height, int32_t wordLeft,
                  int32_t wordTop, int32_t wordRight, int32_t wordBottom, int32_t areaTop,
                  int32_t areaLeft, int32_t areaHeight, int32_t areaWidth) {
  // All zeros means that there is no word rectangle to avoid.
  if (wordLeft == 0 && wordTop == 0 && wordRight == 0 && wordBottom == 0) return;
  if (left >= wordRight || top >= wordBottom || left + width <= wordLeft || top + height <= wordTop) return;
  // A move is taken only when it is shorter than this starting value, the work area's width, even
  // for up and down.
  int32_t best = areaWidth;
  enum { kNone, kHorizontal, kVertical } direction = kNone;
  auto consider = [&](int32_t shift, decltype(direction) d) {
    // The strict comparison lets the side considered first win a tie.
    if (std::abs(shift) < std::abs(best)) {
      best = shift;
      direction = d;
    }
  };
  // The work area's width and height serve as its right and bottom edges.
  if (areaWidth > wordRight + width) consider(wordRight - left, kHorizontal);
  if (areaLeft < wordLeft - width) consider(wordLeft - width - left, kHorizontal);
  // With height 100, top 100, a word from 120 to 140 and an area height of 800, below fits (800 >
  // 240) and costs 140 - 100 = 40; above costs 120 - 100 - 100 = -80, so below wins.
  if (areaHeight > wordBottom + height) consider(wordBottom - top, kVertical);
  if (areaTop < wordTop - height) consider(wordTop - height - top, kVertical);
  if (direction == kHorizontal) left += best;
  else if (direction == kVertical) top += best;
}

int32_t FindPageWord(const std::string& text, bool caseSensitive, int32_t selStart, int32_t selLength,
                     int32_t count, const std::function<std::string(int32_t)>& wordText) {
  if (text.empty()) return 0;
  const std::string folded = zt::text::Fold(text);
  // Selection start 3 with a length begins at word 4, so a repeated search moves on; a bare caret
  // at 3 begins at 3, and 0 is raised to 1.
  for (int32_t n = std::max(1, selLength > 0 ? selStart + 1 : selStart); n <= count; ++n) {
    const std::string word = LexicalModule::StripTrailingNonAlphanumerics(
        LexicalModule::StripLeadingNonAlphanumerics(wordText(n)));
    if (caseSensitive ? word == text : zt::text::Fold(word) == folded) return n;
  }
  return 0;
}

std::string ReplacedPageWord(const std::string& word, const std::string& oldText,
                             const std::string& newText) {
  // An empty newText still leaves a non-breaking space in the word.
  return LexicalModule::ReplaceFirst(word, oldText, FixOCRSpaces(newText));
}

}  // namespace Spelling
