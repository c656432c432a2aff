// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGTEXT_H
#define APP_SPELLING_SPELLINGTEXT_H

// Small text helpers of the spelling dialogs.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Spelling {

// ! ) , . : ; > ? ] and }.
bool IsClosingPunctuation(char32_t c);
// The form of a recognised word's text: every blank a non-breaking space;
// an empty text one non-breaking space.
std::string FixOCRSpaces(std::string_view text);
// The message with its first "%%" replaced by the value.
std::string InsertMessageParam(std::string_view message, std::string_view value);
// A word for a look-up: its first 40 characters, non-breaking spaces as
// blanks, leading characters that are not letters or digits dropped and
// trailing ones cut.
std::string CleanLookupWord(std::string_view word);
// Without middle dots and curly double quotation marks.
std::string StripQuoteChars(std::string_view text);
bool ContainsHyphenOrApostrophe(std::string_view word);

// The first of a page's recognised words (1..count) after the selected
// one, or from the caret word without a selection, that is the text with
// its punctuation set aside; 0 for none (and for an empty text).
int32_t FindPageWord(const std::string& text, bool caseSensitive, int32_t selStart, int32_t selLength,
                     int32_t count, const std::function<std::string(int32_t)>& wordText);
// A recognised word with the first oldText in it replaced: the word keeps
// its punctuation, and the blanks of the new text join it into one word.
std::string ReplacedPageWord(const std::string& word, const std::string& oldText, const std::string& newText);

// Where a dialog at (left, top) of a size moves so that it does not cover
// a word's rectangle: the nearest of right of, left of, below and above the
// word that fits the work area (on equal distances the earlier side); it
// stays when the rectangle is empty, when it does not cover the word, or
// when no side has room.
void PlaceOffWord(int32_t& left, int32_t& top, int32_t width, int32_t height, int32_t wordLeft,
                  int32_t wordTop, int32_t wordRight, int32_t wordBottom, int32_t areaTop,
                  int32_t areaLeft, int32_t areaHeight, int32_t areaWidth);

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGTEXT_H
