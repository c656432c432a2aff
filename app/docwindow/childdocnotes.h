// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_CHILDDOCNOTES_H
#define APP_DOCWINDOW_CHILDDOCNOTES_H

// The sticky and text notes on a document window's page image: their
// annotations made with the document's note options, their focus, editing
// and drag events, the upkeep that carries their place, size and text back
// into the note table, their own pages of RTF, their conversions, their
// deletion and the switches that allow dragging, resizing and editing
// them.  The window makes one and owns it; it reads the window's data core
// and page image.  Extraction meets it as the window's
// Extraction::ExtractionNotes.  UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/data/annotationtables.h"
#include "app/extraction/extractionwindow.h"

class frmChildDoc;
namespace app {
class ChildDocData;
}

namespace docwindow {

class DocWindowPorts;
struct WindowState;

class ChildDocNotes final : public Extraction::ExtractionNotes {
 public:
  ChildDocNotes(frmChildDoc& window, const DocWindowPorts& ports) : w_(window), n_(ports) {}
  ChildDocNotes(const ChildDocNotes&) = delete;
  ChildDocNotes& operator=(const ChildDocNotes&) = delete;

  // A new note of noteType 2 (text) or 3 (sticky) at a point; nTop may
  // come back moved up (bBottomY: the point is the note's bottom), and
  // the note is moved left as far as it takes to end inside the page.
  app::AnnotationRef CreateStickyOrText(int16_t noteType, int32_t nNote, int32_t nLeft, int32_t& nTop,
                                        const std::string& text, bool bBottomY);
  // rTop and rLeft come back where the note was put.
  void ImageControlAddStickyOrTextNote(int32_t& rTop, int32_t& rLeft, int32_t width,
                                       int32_t subscript, const std::string& dispStr,
                                       int16_t objType, bool bBottomY);
  // The left edge of a note of that width moved so that the note ends
  // inside the page (a note wider than the page starts at its left).
  int32_t NoteLeftInsidePage(int32_t left, int32_t width) const;
  void ImageControlSetSizing(const app::AnnotationRef& annotation, int32_t width);
  // The annotation's preferred size scaled by the EmptyNoteSize setting.
  void GetScaledPreferredSize(const app::AnnotationRef& annotation, int32_t& width, int32_t& height,
                              int32_t& unscaledHeight) const;
  void CheckStickyOrTextNoteEditOptions(const app::AnnotationRef& annotation);
  void FlushStickyOrTextNote(int32_t nIndex);
  void DeleteSelectedStickyOrTextNote();
  bool StickyOrTextNoteIsSelected() const;
  // Characters selected in the text of the selected note; 0 when none.
  int32_t SelectedNoteSelLength() const;
  bool IsStickyOrTextNote(int32_t n) const;
  bool IsStickyNoteAnnotation(int32_t n) const;
  bool IsTextNoteAnnotation(int32_t n) const;
  bool IsInvisibleNote(int32_t n) const;
  // The same of the temporary note table (while a page's notes are read).
  bool IsInvisibleNoteTemp(int32_t n) const;
  // Index of the annotation in the note object list; -1 none.
  int16_t GetNoteIndexNumber(const app::AnnotationRef& annotation) const;
  // The note's selected words (note table index) become the page's word
  // selection.
  void SetImageSelFromNoteSel(const app::AnnotationRef& annotation, int16_t index);
  void SetNoteAnnotationText(int32_t nIndex, const std::string& text);
  void UpdateStickyOrTextNoteInfo(const app::AnnotationRef& annotation, int32_t nIndex);
  void UpdateAllStickies();
  void StoreStickyOrTextNoteStrings();
  // False (values unchanged) when the note has no annotation.
  bool GetNoteAnnHeightWidth(int32_t noteIndex, int16_t& height, int16_t& width) const;
  void ForceCloseStickyOrTextNoteEdit();
  void UpdateStickyOrTextNoteFontAndColor() override;
  void MakeSelectedNoteSticky();
  void MakeSelectedNoteText();
  void MakeSelectedNoteManualOrAutoWidth(bool manual);
  // The selected sticky or text note carries out "Copy", "Cut" or "Paste"
  // on its own text selection; false when no note is selected.
  bool ExecuteOnSelectedNote(const std::string& function);
  // Sticky and text notes can be dragged, resized, edited and dropped on
  // only while the document is editable (drops also need EnableDragDrop);
  // text is dragged out of them only when copying is allowed.
  void CheckNoteEditingEnabled();

  // The note annotations' events.
  void NoteGotFocus(const app::AnnotationRef& annotation);
  void NoteLostFocus(const app::AnnotationRef& annotation);
  void NoteChanged(const app::AnnotationRef& annotation);
  // A key of the note (Escape ends its editing; 0 drops the key), its
  // character after it was inserted, and its selection change.
  void NoteKeyDown(const app::AnnotationRef& a, int32_t& keyCode, int32_t shift);
  void NoteKeyPress(const app::AnnotationRef& a, int32_t character);
  // The key typed into the note is spoken (speak-as-you-type).
  void NoteKeyUp(const app::AnnotationRef& a);
  void NoteSelChange(const app::AnnotationRef& a);
  void NoteContextMenu(const app::AnnotationRef& annotation);
  void NoteClicked(const app::AnnotationRef& annotation);
  void NoteDoubleClicked(const app::AnnotationRef& annotation);
  void NoteDraggingStopped(const app::AnnotationRef& annotation);

  // Open note boxes (focus gains less losses).
  int16_t nOpenTextOrStickyNotes = 0;

 private:
  void MakeSelectedNoteKind(bool sticky);
  bool NoteEditorActive() const;
  app::ChildDocData* Data() const;
  WindowState& S() const;

  frmChildDoc& w_;
  const DocWindowPorts& n_;
  // The note that has the keyboard (between its GotFocus and LostFocus).
  app::AnnotationRef focusAnn_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_CHILDDOCNOTES_H
