// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_ANCHORTEXT_H
#define APP_TEXTEDIT_ANCHORTEXT_H

// The text a new anchor (a footnote, bubble note, voice note or bookmark)
// covers in a text box: the selection, else the word at the caret, else a
// text written there for it; and the word break in front of it.  Over
// the box alone; UI thread only.

#include <functional>
#include <string>

namespace ATX45Lib {
class TextDocument;
}

namespace TextBoxModule {

// Selects the word at the caret as a double click does (letters, digits,
// apostrophes and other marks up to a blank or a punctuation mark); with
// no word there the caret stays.
void TextBoxDoubleClick(ATX45Lib::TextDocument& box);

}  // namespace TextBoxModule

namespace Highlight {

// Makes the selection the text a new anchor goes on.  A selection is
// kept as it is; with none, the word at the caret is taken, or when that
// word is an anchor already, the word after it; with no word there,
// `text` is written at the caret (after a blank at the very start) and
// selected, inserted is set and written() runs.  False when the
// selection holds an anchor: no new one may go there.
bool SelectTextForAnnotation(ATX45Lib::TextDocument& box, const std::string& text, bool& inserted,
                             const std::function<void()>& written);

// Puts a blank in front of the selection unless the character at it or
// the one before it is a blank already; the selection moves with its
// text.  The write protection is kept.
void AddSpaceBeforeHTag(ATX45Lib::TextDocument& box);

}  // namespace Highlight

#endif  // APP_TEXTEDIT_ANCHORTEXT_H
