// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_TEXTANCHORS_H
#define APP_VOICENOTES_TEXTANCHORS_H

// The anchors of voice notes and bookmarks in a text box: tagged runs
// (0x30000000 + id a voice note's, 0x40000000 + id a bookmark's) that are
// underlined, a voice note's followed by its id in superscript.  Each
// function puts the box's write protection back; the ones that look for an
// anchor put the selection back too, unless they select what they found.
// UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ATX45Lib {
class TextDocument;
}

namespace TextAnchors {

// The selection becomes voice note id's anchor in anchorRgb, its id
// follows in superscript; the caret ends after the id, in textRgb.
void AnchorVoiceNote(ATX45Lib::TextDocument& box, int32_t id, uint32_t anchorRgb, uint32_t textRgb);
// The anchor of voice note id becomes plain text in textRgb and its id
// after it goes; the selection stays, cut to the shorter text.
void RemoveVoiceNoteAnchor(ATX45Lib::TextDocument& box, int32_t id, uint32_t textRgb);

// The selection becomes bookmark id's anchor; an anchor that ends the
// text is closed by a blank after it.
void AnchorBookmark(ATX45Lib::TextDocument& box, int32_t id);
void RemoveBookmarkAnchor(ATX45Lib::TextDocument& box, int32_t id, uint32_t textRgb);
// The tags of the bookmark anchors in text order, each once.
std::vector<int32_t> BookmarkAnchorTags(ATX45Lib::TextDocument& box);

// Selects the anchor tagged tag (the caret at its start for a bookmark's:
// caretOnly); false, the selection as it was, when the text has none.
bool SelectAnchor(ATX45Lib::TextDocument& box, int32_t tag, bool caretOnly);

}  // namespace TextAnchors

#endif  // APP_VOICENOTES_TEXTANCHORS_H
