// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_HIGHLIGHTPORTS_H
#define APP_HIGHLIGHTS_HIGHLIGHTPORTS_H

// What the highlight procedures ask of the window they work on: the word
// numbering of its page (virtual word indexes of the word layer, where
// the words of notes read in place sit among the recognised words, and
// the recognised words' own numbers that the tables store), whether a
// note or voice note is empty, and the document's bookmarks.  On a page
// without notes both numberings are the same.

#include <cstdint>
#include <string>
#include <vector>

namespace Highlight {

// Sentinels of the searches.
inline constexpr int32_t kNotFoundPosition = 1000000000;
inline constexpr int32_t kNone = -1;

// Colour numbers of the highlighter.
namespace colour {
inline constexpr int16_t kBlue = 9;
inline constexpr int16_t kGreen = 10;
inline constexpr int16_t kCyan = 11;
inline constexpr int16_t kRed = 12;
inline constexpr int16_t kMagenta = 13;
inline constexpr int16_t kYellow = 14;
inline constexpr int16_t kEraser = 15;
inline constexpr int16_t kOrange = 17;
inline constexpr int16_t kGray = 19;
inline constexpr int16_t kLeave = -1;
}  // namespace colour

class WordNumbering {
 public:
  virtual ~WordNumbering() = default;
  // Virtual index to word number and back (0 gives 0).
  virtual int32_t ToWordNumber(int32_t virIndex) = 0;
  virtual int32_t ToVirIndex(int32_t wordNumber) = 0;
  // The first virtual word of note `index` of the table (the place it is
  // read when the layer holds none of its words; one less with exact
  // False in that case).
  virtual int32_t FirstWordOfNote(int32_t index, bool exact) = 0;
};

// One bookmark of the document: its page number and position (an image
// page's word number; a text document's -id of its anchor).
struct BookmarkEntry {
  int32_t page = 0;
  int32_t position = 0;
};

class AnnotationFacts {
 public:
  virtual ~AnnotationFacts() = default;
  // The note's text as the user sees it now (an open footnote's live
  // pane, else the stored text).
  virtual std::string NoteText(int32_t index) = 0;
  // No recording is stored for the voice note.
  virtual bool VoiceNoteIsEmpty(int32_t ident) = 0;
  // The current page's number (0 none) and the document's bookmarks.
  virtual int32_t CurrentPage() = 0;
  virtual std::vector<BookmarkEntry> Bookmarks() = 0;
};

// Every character code 32 or less (or none).
bool IsBlankText(const std::string& text);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_HIGHLIGHTPORTS_H
