// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_TEXTFOOTNOTES_H
#define APP_NOTES_TEXTFOOTNOTES_H

// The footnote numbers of a text document: the superscript number after
// each footnote's anchor run, renumbered 1, 2, 3 ... in text order.  Over
// the rich-text box alone; the anchor search and the note records come in
// as functions.  Positions are characters from 0.

#include <cstdint>
#include <functional>
#include <string>

namespace ATX45Lib {
class TextDocument;
}

namespace Highlight {

// Appends text (with a blank before it when the selection does not end in
// one) in superscript after the selection, which then covers both.
void AddAnnSuperScript(ATX45Lib::TextDocument& box, const std::string& text);

// The number at the end of the anchor run [start, start + length): its
// value, with start and length narrowed to its digits (selected); -1 when
// the run does not end in superscript digits.
int32_t FnNumberFromSuperscript(ATX45Lib::TextDocument& box, int32_t& start, int32_t& length);

// The next footnote anchor from a position: its start (1000000000 or more
// when none), its tag and its length.
using NextFootnote = std::function<int32_t(int32_t from, int32_t& tag, int32_t& length)>;
// Whether a note id has a record that is a footnote (not a bubble note).
using CountsAsFootnote = std::function<bool(int32_t id)>;

// Renumbers the footnotes; the selection and write protection are kept.
void FixFootnoteNumbersText(ATX45Lib::TextDocument& box, const NextFootnote& next,
                            const CountsAsFootnote& counts);

}  // namespace Highlight

#endif  // APP_NOTES_TEXTFOOTNOTES_H
