// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_NAVIGATION_H
#define APP_UNDERLYING_NAVIGATION_H

// Character and word steps of the edit box of the underlying-text mode,
// over the box's document.  A blank is a character of code 32 or below;
// the no-break space is not blank, so a word with inner no-break spaces
// stays one word.  The steps move the caret and selection only.

#include <cstdint>
#include <string>

namespace ATX45Lib {
class TextDocument;
}

namespace EditOCR {

// The character after the caret ("" at the end).
std::string CharAfterCaret(ATX45Lib::TextDocument& box);
bool IsBlank(const std::string& character);
// One position left; at a paragraph's start two (the break's CR LF).
void StepCaretLeft(ATX45Lib::TextDocument& box);
// Over the blanks and the next word; extend selects from where it began.
void SelectWordForward(ATX45Lib::TextDocument& box, bool extend);
// Back to the start of the word at or before the caret; extend selects
// up to where it began.
void SelectWordBackward(ATX45Lib::TextDocument& box, bool extend);
// The whole word at the caret, or the next word when the caret stands on
// blanks, selected without its blanks.
void ProcessWordSelection(ATX45Lib::TextDocument& box);
// The caret stands at a line's start: whether the line holds any text
// that is not blank.  Caret, selection and write protection come back.
bool LineContainsText(ATX45Lib::TextDocument& box);

}  // namespace EditOCR

#endif  // APP_UNDERLYING_NAVIGATION_H
