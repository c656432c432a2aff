// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_POSITIONS_H
#define APP_HIGHLIGHTS_POSITIONS_H

// Where the next or previous note, voice note, highlight, bookmark or
// empty note lies, and what is anchored at a place.  Image pages answer in
// virtual word indexes of the shown page (the tables keep word numbers);
// text documents in the box's 0-based positions, from the anchor runs'
// hidden tags (htag) and the highlighter colours of the text.  These only
// read: no table changes, and a text box's selection and write protection
// are as they were when a query returns.  UI thread only.
//
// Not found: -1 for the image note, voice-note and highlight searches and
// the text highlight searches; kNotFoundPosition for the bookmark, anchor
// run and empty-anchor searches.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/highlights/highlightports.h"

namespace app {
class AnnotationTables;
}
namespace ATX45Lib {
class TextDocument;
}

namespace Highlight {

// Anchor tags of text documents: base + id, ids 1 .. 1023.
inline constexpr int32_t kFootnoteTag = 0x20000000;
inline constexpr int32_t kSoundTag = 0x30000000;
inline constexpr int32_t kBookmarkTag = 0x40000000;
inline constexpr int32_t kTagSpan = 0x400;
inline bool TagOfKind(int32_t tag, int32_t base) { return tag > base && tag < base + kTagSpan; }

class ImagePositions {
 public:
  ImagePositions(const app::AnnotationTables& tables, WordNumbering& words, AnnotationFacts& facts)
      : t_(tables), words_(words), facts_(facts) {}

  bool NoteAnchorAtPosition(int32_t position);
  // A bubble note's anchor: a footnote whose text is a teacher's note.
  bool PopupNoteAnchorAtPosition(int32_t position);
  bool BookmarkAtPosition(int32_t position);
  int32_t NextNotePosInImage(int32_t position, int16_t& noteIndex);
  int32_t PrevNotePosInImage(int32_t position, int16_t& noteIndex);
  int32_t NextEmptyNoteOrSoundPosInImage(int32_t position);
  int32_t NextSoundPosInImage(int32_t position, int16_t& soundIndex);
  int32_t PrevSoundPosInImage(int32_t position, int16_t& soundIndex);
  int32_t NextHighlightPosInImage(int32_t position, int32_t& length, bool includeCurrent);
  int32_t PrevHighlightPosInImage(int32_t position, int32_t& length);
  int32_t NextBookmarkPosInImage(int32_t position);

 private:
  bool NoteEmpty(int32_t index);

  const app::AnnotationTables& t_;
  WordNumbering& words_;
  AnnotationFacts& facts_;
};

// The highlighter colours of text: colour numbers 14, 11, 10, 13, 17, 19
// as RGB (0 and white never count).
class HighlightColours {
 public:
  explicit HighlightColours(const std::function<uint32_t(int16_t)>& toRgb);
  bool IsHighlightColor(int32_t rgb) const;

 private:
  int32_t rgb_[6] = {};
};

// The first of the 20 colour numbers that toRgb shows as rgb; 0 when none.
int16_t ColourNumberOf(int32_t rgb, const std::function<uint32_t(int16_t)>& toRgb);

class TextPositions {
 public:
  TextPositions(ATX45Lib::TextDocument& box, const HighlightColours& colours)
      : box_(box), colours_(colours) {}

  int32_t NextHighlightPosInText(int32_t position, int32_t& length, bool includeCurrent);
  // The runs of highlight colour from the start of the text, in text
  // order, each with the colour it shows: its background's with
  // background, else its text's.
  struct ColourRun {
    int32_t start = 0, length = 0, rgb = 0;
  };
  std::vector<ColourRun> HighlightRunsInText(bool background);
  int32_t PrevHighlightPosInText(int32_t position, int32_t& length);
  // The next run whose tag lies strictly between low and high: its start
  // (anchorStart) or the position after it.
  int32_t NextTagPosInText(int32_t position, bool anchorStart, int32_t& tag, int32_t& length,
                           int32_t low, int32_t high);
  int32_t NextFootnotePosInText(int32_t position, bool anchorStart, int32_t& tag, int32_t& length);
  int32_t NextSoundPosInText(int32_t position, bool anchorStart, int32_t& tag, int32_t& length);
  int32_t NextBookmarkPosInText(int32_t position, bool anchorStart, int32_t& tag, int32_t& length);
  // The tags of the bookmark anchor runs from the start of the text, in
  // text order.
  std::vector<int32_t> BookmarkTagsInText();
  // The start of the next anchor run of the kind at base (kFootnoteTag,
  // kSoundTag, kBookmarkTag), passing over runs of other kinds; length is
  // its length.  kNotFoundPosition when there is none.
  int32_t NextAnchorOfKindInText(int32_t position, int32_t& length, int32_t base);
  bool BookmarkAtPosition(int32_t position);
  // footnoteEmpty / soundEmpty: by id; a missing note answers false and
  // is passed over.
  int32_t NextEmptyFootnoteOrSoundPosInText(int32_t position, bool anchorStart,
                                            const std::function<bool(int32_t id)>& footnoteEmpty,
                                            const std::function<bool(int32_t id)>& soundEmpty);

  // The colours of the character at a position.
  void ColoursAt(int32_t position, int32_t& text, int32_t& back);
  // The first position after start where the text or background colour
  // changes (TextLength when none).
  int32_t ColourChangePos(int32_t start);
  // The start of the run (of both colours) that holds position end - 1.
  int32_t ColourChangePosBack(int32_t end);

 private:
  bool Highlighted(int32_t position);
  // First position at or after start where the one property differs from
  // its value at start; TextLength when none.
  int32_t RunEnd(int32_t start, bool back, bool textColour);

  ATX45Lib::TextDocument& box_;
  const HighlightColours& colours_;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_POSITIONS_H
