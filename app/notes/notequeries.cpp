// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/notequeries.h"

#include <cstdlib>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/noteoptions.h"
#include "app/docwindow/data/packing.h"

namespace Notes {

// Turns one note table, shown or Temp, into a list of plain NoteInfo values. The temp flag picks
// the getter for each field, and the packed corner and size are split into pixels. The stored type
// then settles the kind, the colours and whether a rectangle is kept.
std::vector<NoteInfo> NotesOf(const app::AnnotationTables& t, bool temp,
                              const app::NoteOptionValues& options,
                              const std::function<bool(const std::string&)>& isBubbleText) {
  namespace nt = app::notetype;
  using app::PackedHeightWidth;
  using app::PackedTopLeft;
  std::vector<NoteInfo> notes;
  const int32_t count = temp ? t.GetNumNotesTemp() : t.GetNumNotes();
  for (int32_t i = 1; i <= count; ++i) {
    NoteInfo n;
    // The table index, not the place in the result: with slot 2 free, records 1 and 3 keep indexes
    // 1 and 3.
    n.index = i;
    n.id = temp ? t.GetNoteIdentTemp(i) : t.GetNoteIdent(i);
    if (n.id <= 0) continue;
    const int32_t type = temp ? t.GetNoteTypeTemp(i) : t.GetNoteType(i);
    n.text = temp ? t.GetNoteTextTemp(i) : t.GetNoteText(i);
    n.position = temp ? t.GetNotePositionTemp(i) : t.GetNotePosition(i);
    const int32_t topLeft = temp ? t.GetNoteTopLeftTemp(i) : t.GetNoteTopLeft(i);
    const int32_t heightWidth = temp ? t.GetNoteHeightWidthTemp(i) : t.GetNoteHeightWidth(i);
    n.top = PackedTopLeft::Top(topLeft);
    n.left = PackedTopLeft::Left(topLeft);
    n.height = PackedHeightWidth::Height(heightWidth);
    // The sign is dropped here; autoWidth is read from the packed value instead.
    n.width = std::abs(PackedHeightWidth::Width(heightWidth));
    n.autoWidth = PackedHeightWidth::IsAutoWidth(heightWidth);
    if (type == nt::kFootnote) {
      // Without an isBubbleText function every footnote is a plain one.
      n.kind = isBubbleText && isBubbleText(n.text) ? NoteKind::kBubble : NoteKind::kFootnote;
      n.width = n.height = 0;
      n.autoWidth = false;
    } else if (type == nt::kText) {
      n.kind = NoteKind::kText;
      n.foreColour = options.textForeColor;
    } else if (type == nt::kInvisible) {
      n.kind = NoteKind::kHidden;
    } else {
      // Any type not named above is taken as sticky.
      n.kind = NoteKind::kSticky;
      n.foreColour = options.stickyForeColor;
      n.backColour = options.stickyBackColor;
    }
    notes.push_back(std::move(n));
  }
  return notes;
}

}  // namespace Notes
