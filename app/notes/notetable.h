// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_NOTETABLE_H
#define APP_NOTES_NOTETABLE_H

// The upkeep of a document window's note table: new and freed records,
// look-ups by id, the note order every redraw and the word layer rely on,
// the labels of the footnote anchors of an image page, the hit test of
// hidden notes, and the geometry tests of placing, deleting and
// fill-in-the-blanks.  Pure functions over app::AnnotationTables; the
// window and the page image are the callers' (app/docwindow/windownotes).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {
class AnnotationTables;
}

namespace Highlight {

// Appends a footnote record with the next id (HighestNoteID + 1 after it
// was raised to every id in the table); its index.
int32_t AddZNDLNoteRecord(app::AnnotationTables& t, int32_t& highestNoteId);
// The first record with the id becomes a free slot (Ident -1).
void FreeNoteRecord(app::AnnotationTables& t, int32_t id);
// Index of the first record with the id: -1 (FromID) or 0 (NumFromID)
// when none.
int32_t GetNoteIndexFromID(const app::AnnotationTables& t, int32_t id);
int32_t GetNoteNumFromID(const app::AnnotationTables& t, int32_t id);

// True when record i may stand before record j: footnotes by position,
// then text and hidden notes, then sticky notes, each by rectangle.
bool CompareNotes(const app::AnnotationTables& t, int32_t i, int32_t j);
bool CompareNotesTemp(const app::AnnotationTables& t, int32_t i, int32_t j);
// Adjacent swaps until ordered; every field and the note's annotation
// object move, and openFootnoteIndex follows its record.
void SortNotes(app::AnnotationTables& t, int16_t& openFootnoteIndex);
void SortNotesTemp(app::AnnotationTables& t);

// The anchor label of every drawn footnote of the page, in table order:
// bubble notes "?", footnotes base + 1, base + 2 ...
struct AnchorLabel {
  int32_t index = 0;
  std::string label;
  bool bubble = false;
};
std::vector<AnchorLabel> FootnoteLabels(const app::AnnotationTables& t, int32_t base,
                                        const std::function<bool(const std::string&)>& isBubbleText);

// The numbered footnotes stored with pages 1 .. page - 1, where the shown
// page's anchor numbers continue from, so footnotes are numbered through
// the document in page and anchor order.  loadTemp(p) fills the Temp
// tables from page p's stored marks.  Bubble notes and free slots carry
// no number and are not counted, as on the page itself.
int32_t FootnotesBefore(app::AnnotationTables& t, int32_t page, const std::function<void(int32_t)>& loadTemp,
                        const std::function<bool(const std::string&)>& isBubbleText);

// The hidden note whose rectangle holds the point (bounds included); -1.
int32_t InvisNoteAnchorAtXY(const app::AnnotationTables& t, int32_t x, int32_t y);

// A note rectangle in page-image pixels.
struct NoteRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// A note's box sits within 50 pixels of a fill-in-the-blanks point.
bool NoteNearPoint(const NoteRect& r, int32_t x, int32_t y);

// The sticky, text and hidden notes wholly inside a selection box (its
// first corner top-left, its second bottom-right); footnotes never.
struct NotesInBox {
  std::vector<int32_t> ids;
  int32_t sticky = 0, text = 0;
};
NotesInBox NotesInsideBox(const app::AnnotationTables& t, const NoteRect& box);

// Prepends "1 <thing>" or the plural pattern with "%%" as the count,
// joined by " and " to one earlier part and ", " to more.
void AppendCountPhrase(std::string& text, int32_t& parts, const std::string& singular,
                       const std::string& pattern, int32_t count);

// The text area of the page and one found field, page-image pixels.
struct TextArea {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};
// The field passes the width and text-area tests of fill-in-the-blanks.
bool FieldIsCandidate(const NoteRect& field, const TextArea& area);

// The shown page's notes at half their place, for a page picture kept at
// half its resolution; footnotes keep their anchors' places.
void HalveNotePlaces(app::AnnotationTables& t);

}  // namespace Highlight

#endif  // APP_NOTES_NOTETABLE_H
