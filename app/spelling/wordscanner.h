// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_WORDSCANNER_H
#define APP_SPELLING_WORDSCANNER_H

// How the spell checker cuts words out of a page's reading text.  Two ways:
// the text way (text documents, underlying-text editing) keeps letters and
// digits, inner punctuation ("3.5", "a/b", "U.S"), inner hyphens and
// apostrophes, and a line break after a line-end hyphen; the image way
// (recognised words) takes everything up to a blank, punctuation included,
// which the check strips afterwards.  Positions are 0-based characters.
//
//   text way:  "players' exam-<CR><LF>ple U.S. x"
//              at 0 -> "players"; at 9 -> "exam-<CR>ple" (9 characters, the
//              line feed passed over); at 20 -> "U.S", followed by a full stop

#include <cstdint>
#include <functional>
#include <string>

namespace Spelling {

struct CutWord {
  std::u32string text;
  bool followedByFullStop = false;
};

CutWord WordAtText(const std::u32string& text, int32_t position);
CutWord WordAtImage(const std::u32string& text, int32_t position);
// The position of the next word at or after the position; -1 when none.
int32_t NextTextWordPosition(const std::u32string& text, int32_t position);
int32_t NextImageWordPosition(const std::u32string& text, int32_t position);
// Where a check that starts at the caret starts: the start of the word the
// caret stands in (hyphens and apostrophes between letters belong to it),
// else the next word.  A caret at the very end of the text starts at the
// beginning.
int32_t FirstWordPosition(const std::u32string& text, int32_t caret, bool imageWords);

// The text between blanks that holds the cut word at position (length
// characters): what hunspell's own tokenizer would see of it, an address
// whole ("<https://www.gnu.org/licenses/>" around "https").
std::u32string TokenAround(const std::u32string& text, int32_t position, int32_t length);

// A cut word with its line break taken out.
struct JoinedWord {
  std::u32string word;
  bool hyphenJoined = false;
  std::u32string head;  // the part before the line break, with its hyphen
  std::u32string tail;  // the part after it
};
using WordTest = std::function<bool(const std::u32string&)>;
// A word hyphenated only for the line break is joined; one broken at its
// own hyphen ("well-" and "known", both words, "wellknown" none) keeps it.
JoinedWord JoinHyphenatedWord(const std::u32string& cut, const WordTest& isCorrect);
bool JoinWithoutHyphen(const std::u32string& head, const std::u32string& tail,
                       const WordTest& isCorrect);

// The characters the scanner tests.
bool IsWordLetter(char32_t c);
bool IsWordLetterOrDigit(char32_t c);
bool IsLineEndHyphen(char32_t c);  // "-" and the not sign of recognised text

}  // namespace Spelling

#endif  // APP_SPELLING_WORDSCANNER_H
