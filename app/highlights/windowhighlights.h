// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_WINDOWHIGHLIGHTS_H
#define APP_HIGHLIGHTS_WINDOWHIGHLIGHTS_H

// What a document window asks of the highlights: the highlighter and its
// pointers, the page's highlights drawn, the note and voice-note anchors a
// key steps between, the guards before a page loses its marks, and
// whether the Find Object window has the keyboard.  DocumentHighlights
// answers it itself.  UI thread only.

#include <cstdint>

namespace Highlight {

// The guards a new anchor passes, which the voice notes ask too.
class AnchorGuards {
 public:
  virtual ~AnchorGuards() = default;
  virtual bool IsFootnoteWindow(int16_t doc) = 0;
  // True, after telling the user, when an annotation sits at the word.
  virtual bool AnnotationAtPosition(int32_t position, int16_t doc) = 0;
  // True when a footnote is anchored at the word; nothing is told.
  virtual bool FootnoteAnchorAtPosition(int32_t position, int16_t doc) = 0;
};

class WindowHighlights : public AnchorGuards {
 public:
  virtual bool HighlighterActive() = 0;
  virtual int32_t CurrentHighlighterColor() = 0;
  virtual bool HighlighterCircle() = 0;
  virtual void CancelHighlighter(int16_t doc) = 0;
  virtual void DoHighlight(int16_t doc, int32_t colour, bool circle) = 0;
  // The note and voice-note anchors of the shown page from a word
  // (virtual index): the word of the next anchor (back: the previous one),
  // -1 when none, with its table index.  The next note lies after the
  // word, the next voice note at or after it.
  virtual int32_t NoteAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& index) = 0;
  virtual int32_t SoundAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& index) = 0;
  // The Find Object window stands beside the documents with the keyboard.
  virtual bool FindObjectActive() const = 0;
  virtual void HighlightPointers(int16_t doc) = 0;
  virtual void NormalPointers(int16_t doc) = 0;
  // The shown page's marks were read into the window's tables: its
  // highlights are drawn.
  virtual void RestoreImageHSNB(int16_t doc) = 0;
  // The shown page's highlight shapes are drawn again (a changed note has
  // moved the words they sit on).
  virtual void RefreshImageHighlights(int16_t doc) = 0;
  // Before the shown page is rotated: true when the user accepts losing
  // its highlighting and language marks (which then go).
  virtual bool ConfirmRotateLoss(int16_t doc) = 0;
  // Before the shown page is recognised again: true, after telling the
  // user, when it carries highlights, notes, voice notes or bookmarks;
  // and whether the user accepts losing its language marks.
  virtual bool RefuseIfPageMarked(int16_t doc) = 0;
  virtual bool ConfirmLoseLangTags(int16_t doc) = 0;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_WINDOWHIGHLIGHTS_H
