// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_WORDSCAN_H
#define APP_PREDICTION_WORDSCAN_H

// Cutting words backwards from a position, for the word context and for
// training.  A word is a run of letters that may hold an apostrophe, a
// hyphen or a not sign (172), each only right after a letter; digits are
// not letters.
//
// The text box form reads one position at a time through the box's
// selection, as the context does at every caret movement; the string form
// walks a copy of the text (training a whole document).

#include <cstdint>
#include <functional>
#include <string>

namespace ATX45Lib {
class TextDocument;
}

namespace WPModule {

bool IsWordLetter(char32_t c);
bool IsWordJoiner(char32_t c);

// What reading one position gives.
struct ReadResult {
  enum Kind { kChar, kMoved, kNotOne } kind = kChar;
  char32_t c = 0;
};
using PositionReader = std::function<ReadResult(int32_t position)>;

// The word that ends before caret; caret is left at the position where the
// scan stopped, wordStart at the word's first letter (unchanged when none).
std::string WPWord(const PositionReader& read, int32_t& caret, int32_t& wordStart);
// Moves caret back over what is not a letter, to one past the letter
// before it.
void WPSkip(const PositionReader& read, int32_t& caret);

// The reader of a text box (through its selection) and of a string.
PositionReader BoxReader(ATX45Lib::TextDocument& box);
PositionReader StringReader(const std::u32string& text);

// The note forms count positions from 1 (position n is text[n - 1]).
std::string WPNoteWord(const std::u32string& text, int32_t& position);
void WPNoteSkip(const std::u32string& text, int32_t& position);

}  // namespace WPModule

#endif  // APP_PREDICTION_WORDSCAN_H
