// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_TEXTCOLOURS_H
#define APP_TEXTEDIT_TEXTCOLOURS_H

// Text colours that spare highlights and anchors: the highlighter colours
// (colour numbers 14, 11, 10, 13, 17, 19) and blue (9, the anchors of
// notes and voice notes) are left alone when a range takes a new text
// colour.  Colours are read per range: a mixed range is split in two
// halves and each half done again, so uniform stretches cost one read.
// The box's selection, scroll position and protection come back as they
// were.  UI thread only.

#include <cstdint>
#include <functional>

namespace ATX45Lib {
class TextDocument;
}

namespace TextBoxModule {

// Colour number to RGB, as the program's colour table has it.
using ColourOf = std::function<uint32_t(int16_t number)>;

bool IsHighlightColor(int32_t rgb, const ColourOf& colourOf);
bool IsHighlightOrBlueColor(int32_t rgb, const ColourOf& colourOf);
// Usable as the text colour: every number below 9, and 15.
bool ValidTextColorNumber(int16_t number);

// The first half of a mixed range of that length (length / 2, halves to
// even: 7 gives 4, 5 gives 2).
int32_t HalfOf(int32_t length);

// The range takes the text colour except where it is a highlighter
// colour or blue; a length of 0 sets the colour at the caret.
void SetTextColorKeepHighlights(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb,
                                const ColourOf& colourOf);
// The same sparing blue and red (9 and 12) instead; nothing for length 0.
void SetTextColorExceptBlueRed(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb,
                               const ColourOf& colourOf);
// Some character of the range has that text (or background) colour.
bool TextColorIsUsed(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb);
bool BackColorIsUsed(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb);

// Where a run of one colour ends, found by halving the remaining range:
// the first position at or after start whose character has another text
// (or background) colour, TextLength when the run reaches the end.
// Callers pass the colour of the character at start.
int32_t TextFontColorChangePos(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb);
int32_t TextFontBackColorChangePos(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb);
// The nearer of the two ends.
int32_t TextColorChangePos(ATX45Lib::TextDocument& box, int32_t start, int32_t textRgb, int32_t backRgb);
// Where the run of that colour ending at start begins: just after the last
// character before start of another colour, 0 at the beginning.
int32_t TextFontColorChangePosBack(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb);
int32_t TextFontBackColorChangePosBack(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb);
int32_t TextColorChangePosBack(ATX45Lib::TextDocument& box, int32_t start, int32_t textRgb, int32_t backRgb);

// In-text markers of notes and voice notes, before one is placed or after
// one is deleted.
// A hidden tag at one of the selection's caret positions (its start to its
// end, both included); a tag that cannot be read counts as found.
bool HTagWithinSelection(ATX45Lib::TextDocument& box);
// An embedded picture in the selection or next to it.
bool ExtObjectWithinSelection(ATX45Lib::TextDocument& box);
// Deletes the raised marker that ends the selection, and the blank before
// it; the selection comes back (shortened by what was deleted within it).
void RemoveSuperScript(ATX45Lib::TextDocument& box);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_TEXTCOLOURS_H
