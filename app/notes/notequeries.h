// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_NOTEQUERIES_H
#define APP_NOTES_NOTEQUERIES_H

// What reading aloud, extraction and printing ask about the notes of a
// document window: the notes of the shown page or of any stored page,
// each with its id, kind, text, colour numbers and rectangle.  The
// program implements NoteQueries over its document windows; NotesOf
// reads one note table.  UI thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {
class AnnotationTables;
struct NoteOptionValues;
}

namespace Notes {

enum class NoteKind { kFootnote, kBubble, kText, kSticky, kHidden };

struct NoteInfo {
  int32_t index = 0;     // in the note table, from 1
  int32_t id = 0;
  NoteKind kind = NoteKind::kFootnote;
  std::string text;
  // Footnotes: the anchor word (image page) or character offset (text);
  // other kinds: their place in the reading order, -1 before one is given.
  int32_t position = -1;
  // Page-image pixels; footnotes have no box of their own.
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool autoWidth = false;
  // Colour numbers of the document's note options (-1: transparent).
  int16_t foreColour = 0, backColour = -1;
};

// The notes of a table in table order (free slots left out).  temp: the
// Temp tables; isBubbleText: a footnote's text is a bubble note's.
std::vector<NoteInfo> NotesOf(const app::AnnotationTables& t, bool temp,
                              const app::NoteOptionValues& options,
                              const std::function<bool(const std::string&)>& isBubbleText);

class NoteQueries {
 public:
  virtual ~NoteQueries() = default;
  // The notes of the window's shown page, in note order.
  virtual std::vector<NoteInfo> PageNotes(int16_t doc) = 0;
  // The notes stored with page number `page` of the window's section.
  virtual std::vector<NoteInfo> StoredPageNotes(int16_t doc, int32_t page) = 0;
  // A note of the shown page by id.
  virtual std::optional<NoteInfo> NoteById(int16_t doc, int32_t id) = 0;
};

}  // namespace Notes

#endif  // APP_NOTES_NOTEQUERIES_H
