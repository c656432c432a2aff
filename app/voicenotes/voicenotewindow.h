// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_VOICENOTEWINDOW_H
#define APP_VOICENOTES_VOICENOTEWINDOW_H

// A document window as the voice notes meet it, split by who answers: the
// window itself, its text boxes and its page image, and the neighbours the
// windows share (the page view, reading aloud, the highlights' anchor
// guards, the recognition of the pages), each asked by the window's
// document tag.  UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/highlightedwindow.h"
#include "app/highlights/windowhighlights.h"
#include "controls/pageimage/picture.h"

namespace SoundModule {

// The window's text boxes: the main box holds the anchors.
class VoiceNoteText : public Highlight::HighlightedText {
 public:
  virtual ATX45Lib::TextDocument& TextBox1() = 0;
  virtual void FocusDocumentText() = 0;
};

// The window's page image.
class VoiceNotePage {
 public:
  virtual ~VoiceNotePage() = default;
  // Draws the page's word selection, scrolled as scrollType asks.
  virtual void HighlightImageSelection(int16_t scrollType) = 0;
};

// The window itself.
class VoiceNoteWindow : public Highlight::HighlightedWindow {
 public:
  VoiceNoteText& Text() override = 0;
  virtual VoiceNotePage& Page() = 0;
  virtual bool IsEditable() const = 0;
  // The window shows voice-note or bookmark anchors.
  virtual bool ShowsSoundAnchors() const = 0;
  virtual bool ShowsBookmarkAnchors() const = 0;
  // The selected words of the shown page as text.
  virtual std::string ImageSelString() = 0;
  virtual void MarkExtraDirty() = 0;
};

// The page view of the windows.
class VoiceNotePages : public Highlight::HighlightPages {
 public:
  // What a page point holds: the word position in half-word units (2n the
  // word n itself, 2n - 1 and 2n + 1 beside it; -1 none) and the anchors
  // under the point (note table index, voice-note Ident, bookmark; -1
  // none); nearestOnly when the word is only the nearest of the nearest
  // line.
  struct WordHit {
    int32_t position = -1;
    int32_t footnote = -1;
    int32_t sound = -1;
    int32_t bookmark = -1;
    bool nearestOnly = false;
  };
  virtual WordHit GetWordXY(int16_t doc, int32_t x, int32_t y) = 0;
  // The size of the picture shown, in its pixels.
  virtual int32_t PictureWidth(int16_t doc) = 0;
  virtual int32_t PictureHeight(int16_t doc) = 0;
  // A voice-note (or bookmark) anchor drawn at a point; null when none was
  // made.
  virtual app::AnnotationRef CreateAnchor(int16_t doc, bool bookmark, int32_t x, int32_t y) = 0;
  // Note and voice-note anchors: edge length in image pixels, and the
  // anchor size setting (0 large).
  virtual int32_t FootnoteAnchorDimension(int16_t doc) = 0;
  virtual int16_t AnchorSize() = 0;
  // The page view's anchor picture of that name, so a voice note's anchor
  // is the picture its pages draw.
  virtual Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large) = 0;
};

// Reading aloud, which a voice note stops.
class VoiceNoteReading {
 public:
  virtual ~VoiceNoteReading() = default;
  // Reading runs (active, not paused, no pending wait).
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
  // The document's text changed under reading: it is taken again.
  virtual void ResetReadingString(bool force) = 0;
  // Reading aloud goes on after the voice note it stopped for.
  virtual void ContinueAfterSound() = 0;
};

// The notes of the windows, which place a voice note as they place a
// sticky or text note.
class VoiceNoteNotes : public Highlight::HighlightedNotes {
 public:
  // kind 4: the next click on the page image places a voice note.
  virtual void CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) = 0;
};

// The document windows by their tags.
class VoiceNoteWindows {
 public:
  virtual ~VoiceNoteWindows() = default;
  // The window of a document tag; null when there is none.
  virtual VoiceNoteWindow* WindowOfDoc(int16_t doc) = 0;
};

// The neighbours the document windows share, which the voice notes ask
// too.
class VoiceNoteNeighbours : public Highlight::HighlightNeighbours {
 public:
  VoiceNotePages& PageView() const override = 0;
  virtual VoiceNoteReading& ReadingAloud() const = 0;
  virtual Highlight::AnchorGuards& Highlights() const = 0;
  VoiceNoteNotes& Notes() const override = 0;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_VOICENOTEWINDOW_H
