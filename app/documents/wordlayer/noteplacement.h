// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_WORDLAYER_NOTEPLACEMENT_H
#define APP_DOCUMENTS_WORDLAYER_NOTEPLACEMENT_H

// Note placement in the word layer: each sticky, text and invisible note
// gets a position code from its reading order (or, "In Place", from where
// it sits on the page) and a join code saying whether its words open a
// line of their own; its words are then spliced into the layer.  Runs
// inside VirBuild.
//
// Position codes: 0 before the first word, -2k after OCR word k, 1 - 2W
// after OCR word W - 1, -1 not placed yet and -131071 at the end, -131069
// never read; a footnote's is its anchor word.
//
// Join codes (one per note, 1-based like the note table): 0 into the line
// of the word the note follows, 1 into the next line, 2 a line of its own
// with Region -(the note's index).  The procedures are the layer's own
// (virlayer.h); this header holds their codes.

#include <cstdint>

#include "app/documents/wordlayer/virlayer.h"

namespace OCR {

inline constexpr int32_t kNoteAtEnd = -131071;
inline constexpr int32_t kNoteNotPlaced = -1;
inline constexpr int32_t kNoteNeverRead = -131069;

}  // namespace OCR

#endif  // APP_DOCUMENTS_WORDLAYER_NOTEPLACEMENT_H
