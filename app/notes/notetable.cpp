// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/notetable.h"

#include <cstdlib>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/packing.h"

namespace Highlight {
namespace {

using app::AnnotationTables;
namespace nt = app::notetype;

// 0 footnotes, 1 text and hidden notes, 2 sticky notes and anything else.
int NoteClass(int32_t type) {
  // The class is the first key of the note order, lower numbers first; positions and rectangles
  // are compared only within one class.
  if (type == nt::kFootnote) return 0;
  if (type == nt::kText || type == nt::kInvisible) return 1;
  return 2;
}

// No right edge: the rules below look only at the vertical spans and the left edges.
struct Box {
  int16_t top, bottom, left;
};

// The rectangle rules of the note order.  tolerance: how far apart two
// tops must be to decide alone; halves: the half-overlap rules apply.
bool ByRectangle(const Box& i, const Box& j, int32_t tolerance, bool halves) {
  // With tolerance 50, tops 100 and 160 decide alone, whatever the left edges; tops 100 and 140 go
  // on to the next rules.
  if (i.top + tolerance < j.top) return true;
  // Within the tolerance a box that ends above the other still goes first: 100..120 stands before
  // one with top 130.
  if (i.bottom < j.top) return true;
  if (j.top + tolerance < i.top) return false;
  if (j.bottom < i.top) return false;
  if (halves) {
    // Less than half of j reaches below i's top, so j counts as the upper one. With i's top at 125
    // and j at 100..140, 15 is less than 20 and j goes first. The next line is the mirror case.
    if (static_cast<double>(j.bottom - i.top) < static_cast<double>(j.bottom - j.top) / 2.0) return false;
    if (static_cast<double>(i.bottom - j.top) < static_cast<double>(i.bottom - i.top) / 2.0) return true;
  }
  // Boxes on one row run left to right. Equal left edges count as in order, so such a pair is not
  // swapped back and forth.
  return !(i.left > j.left);
}

Box BoxOf(const AnnotationTables& t, int32_t k) {
  const int32_t top = t.GetNoteTop(k);
  // A negative height is made positive, so the bottom does not land above the top.
  return {static_cast<int16_t>(top), static_cast<int16_t>(top + std::abs(t.GetNoteHeight(k))),
          static_cast<int16_t>(t.GetNoteLeft(k))};
}

Box BoxOfTemp(const AnnotationTables& t, int32_t k) {
  const int32_t packed = t.GetNoteTopLeftTemp(k);
  // The packed corner is top * 32768 + left: 3276840 gives top 100 and left 40.
  const int32_t top = packed / 32768;
  return {static_cast<int16_t>(top), static_cast<int16_t>(top + std::abs(t.GetNoteHeightTemp(k))),
          static_cast<int16_t>(packed % 32768)};
}

// Record a is read out in full before the first setter, since the setters overwrite it.
void SwapNotes(AnnotationTables& t, int32_t a, int32_t b) {
  const int32_t position = t.GetNotePosition(a), ident = t.GetNoteIdent(a);
  const int32_t topLeft = t.GetNoteTopLeft(a), heightWidth = t.GetNoteHeightWidth(a);
  const int16_t type = t.GetNoteType(a);
  const std::string text = t.GetNoteText(a);
  // The type first, so that the positions are counted as the kinds say.
  t.SetNoteType(a, t.GetNoteType(b));
  t.SetNotePosition(a, t.GetNotePosition(b));
  t.SetNoteIdent(a, t.GetNoteIdent(b));
  t.SetNoteTopLeft(a, t.GetNoteTopLeft(b));
  t.SetNoteHeightWidth(a, t.GetNoteHeightWidth(b));
  t.SetNoteText(a, t.GetNoteText(b));
  t.SetNoteType(b, type);
  t.SetNotePosition(b, position);
  t.SetNoteIdent(b, ident);
  t.SetNoteTopLeft(b, topLeft);
  t.SetNoteHeightWidth(b, heightWidth);
  t.SetNoteText(b, text);
  // Keeps each note's annotation object at the same index as its record.
  t.SwapObjectsInArray(app::AnnListKind::kNote, a, b);
}

// The same exchange for the Temp tables, but of fields only; no annotation objects are swapped.
void SwapNotesTemp(AnnotationTables& t, int32_t a, int32_t b) {
  const int32_t position = t.GetNotePositionTemp(a), ident = t.GetNoteIdentTemp(a);
  const int32_t topLeft = t.GetNoteTopLeftTemp(a), heightWidth = t.GetNoteHeightWidthTemp(a);
  const int32_t type = t.GetNoteTypeTemp(a);
  const std::string text = t.GetNoteTextTemp(a);
  t.SetNotePositionTemp(a, t.GetNotePositionTemp(b));
  t.SetNoteIdentTemp(a, t.GetNoteIdentTemp(b));
  t.SetNoteTopLeftTemp(a, t.GetNoteTopLeftTemp(b));
  t.SetNoteHeightWidthTemp(a, t.GetNoteHeightWidthTemp(b));
  t.SetNoteTypeTemp(a, t.GetNoteTypeTemp(b));
  t.SetNoteTextTemp(a, t.GetNoteTextTemp(b));
  t.SetNotePositionTemp(b, position);
  t.SetNoteIdentTemp(b, ident);
  t.SetNoteTopLeftTemp(b, topLeft);
  t.SetNoteHeightWidthTemp(b, heightWidth);
  t.SetNoteTypeTemp(b, type);
  t.SetNoteTextTemp(b, text);
}

}  // namespace

int32_t AddZNDLNoteRecord(AnnotationTables& t, int32_t& highestNoteId) {
  const int32_t n = t.GetNumNotes();
  // The counter is raised first, so a new id cannot repeat one in the table: with ids 3 and 7 and
  // a counter of 5, the new note gets 8.
  for (int32_t i = 1; i <= n; ++i)
    if (t.GetNoteIdent(i) > highestNoteId) highestNoteId = t.GetNoteIdent(i);
  // New records go to the end; free slots are not reused here.
  const int32_t index = n + 1;
  t.SetNumNotes(index);
  ++highestNoteId;
  t.SetNoteIdent(index, highestNoteId);
  t.SetNoteType(index, nt::kFootnote);
  t.SetNoteText(index, "");
  return index;
}

void FreeNoteRecord(AnnotationTables& t, int32_t id) {
  const int32_t i = GetNoteIndexFromID(t, id);
  // The slot stays in the table, so the count and the indexes of the other records do not change.
  // Loops that list notes skip ids of 0 or less. An unknown id changes nothing.
  if (i > 0) t.SetNoteIdent(i, -1);
}

int32_t GetNoteIndexFromID(const AnnotationTables& t, int32_t id) {
  const int32_t n = t.GetNumNotes();
  for (int32_t i = 1; i <= n; ++i)
    if (t.GetNoteIdent(i) == id) return i;
  return -1;
}

int32_t GetNoteNumFromID(const AnnotationTables& t, int32_t id) {
  const int32_t i = GetNoteIndexFromID(t, id);
  return i < 0 ? 0 : i;
}

bool CompareNotes(const AnnotationTables& t, int32_t i, int32_t j) {
  const int ci = NoteClass(t.GetNoteType(i)), cj = NoteClass(t.GetNoteType(j));
  if (ci != cj) return ci < cj;
  // The sign of a position is ignored. Equal positions count as in order, so SortNotes leaves them
  // as they stand.
  if (ci == 0) return std::abs(t.GetNotePosition(i)) <= std::abs(t.GetNotePosition(j));
  return ByRectangle(BoxOf(t, i), BoxOf(t, j), 50, true);
}

bool CompareNotesTemp(const AnnotationTables& t, int32_t i, int32_t j) {
  const int ci = NoteClass(t.GetNoteTypeTemp(i)), cj = NoteClass(t.GetNoteTypeTemp(j));
  if (ci != cj) return ci < cj;
  if (ci == 0) return std::abs(t.GetNotePositionTemp(i)) <= std::abs(t.GetNotePositionTemp(j));
  // Coarser than the shown page's order: tops 100 and 180 decide alone there, but here they fall
  // within 100, and overlapping boxes are ordered by left edge.
  return ByRectangle(BoxOfTemp(t, i), BoxOfTemp(t, j), 100, false);
}

void SortNotes(AnnotationTables& t, int16_t& openFootnoteIndex) {
  const int32_t n = t.GetNumNotes();
  // Passes repeat until one makes no swap, so a table already in order costs a single pass.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t k = 1; k < n; ++k) {
      if (CompareNotes(t, k, k + 1)) continue;
      SwapNotes(t, k, k + 1);
      // The open footnote may be either of the two swapped. With index 3 open, swapping 3 and 4
      // makes it 4. The else matters: a second plain test would see the new value and set it back.
      if (openFootnoteIndex == k)
        openFootnoteIndex = static_cast<int16_t>(k + 1);
      else if (openFootnoteIndex == k + 1)
        openFootnoteIndex = static_cast<int16_t>(k);
      swapped = true;
    }
  }
}

// Takes no open footnote index, so nothing outside the Temp tables is updated.
void SortNotesTemp(AnnotationTables& t) {
  const int32_t n = t.GetNumNotesTemp();
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t k = 1; k < n; ++k) {
      if (CompareNotesTemp(t, k, k + 1)) continue;
      SwapNotesTemp(t, k, k + 1);
      swapped = true;
    }
  }
}

std::vector<AnchorLabel> FootnoteLabels(const AnnotationTables& t, int32_t base,
                                        const std::function<bool(const std::string&)>& isBubbleText) {
  std::vector<AnchorLabel> labels;
  int32_t count = 0;
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
    // Sticky and text notes (any type but 1, 2 and 5 counts as sticky)
    // draw as boxes, hidden notes not at all.
    if (t.GetNoteIdent(i) <= 0 || t.GetNoteType(i) != nt::kFootnote) continue;
    if (isBubbleText && isBubbleText(t.GetNoteText(i))) {
      labels.push_back({i, "?", true});
    } else {
      // Only numbered footnotes advance the count: with base 4, a footnote, a bubble note and a
      // footnote get "5", "?" and "6".
      ++count;
      labels.push_back({i, std::to_string(base + count), false});
    }
  }
  return labels;
}

int32_t FootnotesBefore(AnnotationTables& t, int32_t page, const std::function<void(int32_t)>& loadTemp,
                        const std::function<bool(const std::string&)>& isBubbleText) {
  int32_t count = 0;
  for (int32_t p = 1; p < page; ++p) {
    // Called for each earlier page in turn, so whatever the Temp tables held before is lost. For
    // page 1 the loop does not run, nothing is loaded and the result is 0.
    loadTemp(p);
    for (int32_t i = 1; i <= t.GetNumNotesTemp(); ++i)
      if (t.GetNoteTypeTemp(i) == nt::kFootnote && t.GetNoteIdentTemp(i) > 0 &&
          !(isBubbleText && isBubbleText(t.GetNoteTextTemp(i))))
        ++count;
  }
  return count;
}

int32_t InvisNoteAnchorAtXY(const AnnotationTables& t, int32_t x, int32_t y) {
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
    if (t.GetNoteType(i) != nt::kInvisible || t.GetNoteIdent(i) <= 0) continue;
    const int32_t top = t.GetNoteTop(i), left = t.GetNoteLeft(i);
    const int32_t bottom = top + std::abs(t.GetNoteHeight(i));
    const int32_t right = left + std::abs(t.GetNoteWidth(i));
    // Where hidden notes overlap, the first in table order is returned.
    if (x >= left && x <= right && y >= top && y <= bottom) return i;
  }
  return -1;
}

bool NoteNearPoint(const NoteRect& r, int32_t x, int32_t y) {
  // Measured from the lower left corner, limits excluded: with bottom 200, y must be 151 to 249.
  return r.bottom - 50 < y && y < r.bottom + 50 && r.left - 50 < x && x < r.left + 50;
}

NotesInBox NotesInsideBox(const AnnotationTables& t, const NoteRect& box) {
  NotesInBox found;
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
    const int16_t type = t.GetNoteType(i);
    if (type == nt::kEmpty || type == nt::kFootnote || t.GetNoteIdent(i) <= 0) continue;
    const int32_t packed = t.GetNoteTopLeft(i);
    const int32_t top = packed / 32768, left = packed % 32768;
    const int32_t bottom = top + t.GetNoteHeight(i), right = left + t.GetNoteDisplayWidth(i);
    // Edges that touch the box still count as inside; a note reaching one pixel past it is left
    // out.
    if (top < box.top || bottom > box.bottom || left < box.left || right > box.right) continue;
    // Hidden notes have no count of their own and are added to the text notes.
    found.ids.push_back(t.GetNoteIdent(i));
    (type == nt::kSticky ? found.sticky : found.text)++;
  }
  return found;
}

void AppendCountPhrase(std::string& text, int32_t& parts, const std::string& singular,
                       const std::string& pattern, int32_t count) {
  // A count of 0 also leaves parts alone, so the joining words stay right.
  if (count <= 0) return;
  std::string part = singular;
  if (count != 1) {
    part = pattern;
    const std::size_t at = part.find("%%");
    if (at != std::string::npos) part.replace(at, 2, std::to_string(count));
  }
  // Parts are added from last to first. Calls giving "1 text note", "2 sticky notes" and "3
  // footnotes" build "3 footnotes, 2 sticky notes and 1 text note".
  if (parts == 0)
    text = part;
  else if (parts == 1)
    text = part + " and " + text;
  else
    text = part + ", " + text;
  ++parts;
}

// The slack differs by side: none at the top, 75 at the bottom. Sideways the field must reach at
// least 150 past the area's left edge and may start up to 150 past its right one. A width of
// exactly 75 passes.
bool FieldIsCandidate(const NoteRect& f, const TextArea& a) {
  if (f.right - f.left < 75) return false;
  if (f.top < a.top) return false;
  if (f.bottom > a.bottom + 75) return false;
  if (f.right < a.left + 150) return false;
  if (f.left > a.right + 150) return false;
  return true;
}

void HalveNotePlaces(app::AnnotationTables& t) {
  for (int32_t n = 1; n <= t.GetNumNotes(); ++n) {
    if (t.GetNoteType(n) == app::notetype::kFootnote) continue;
    // Top and left are halved apart and packed again, because halving the packed number would let
    // an odd top spill into the left. Top 101 and left 41 become 50 and 20. Sizes are untouched,
    // and a second call halves the places again.
    t.SetNoteTopLeft(n, (t.GetNoteTop(n) / 2) * 32768 + t.GetNoteLeft(n) / 2);
  }
}

}  // namespace Highlight
