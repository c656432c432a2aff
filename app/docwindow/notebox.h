// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_NOTEBOX_H
#define APP_DOCWINDOW_NOTEBOX_H

// The box of a sticky or text note on a page as a text being typed into:
// its text, selection and font through the note's own properties
// ("Sel", "SelText").  Positions are 0-based characters.  UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/data/annotationtables.h"

namespace docwindow {

// No-break spaces read as blanks.
std::string NoteBoxText(const app::AnnotationRef& note);
// 0, 0 when the note tells none.
void NoteBoxSelection(const app::AnnotationRef& note, int32_t& start, int32_t& end);
void SetNoteBoxSelection(const app::AnnotationRef& note, int32_t start, int32_t end);
// The selection replaced by text.
void ReplaceNoteBoxSelection(const app::AnnotationRef& note, const std::string& text);
// In points; 0 when the note has no font.
double NoteBoxFontSize(const app::AnnotationRef& note);
// The top left of the note's caret, which it draws over the page image
// control, in screen pixels; false for a note that holds no text box or
// is not on a shown page.
bool NoteBoxCaretOnScreen(const app::AnnotationRef& note, int32_t& x, int32_t& y);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_NOTEBOX_H
