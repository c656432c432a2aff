// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCWINDOWSEAMS_H
#define APP_DOCWINDOW_DOCWINDOWSEAMS_H

// What the document window asks of the subsystems around it: the page
// view and selection, reading aloud, highlights and bookmarks, notes and
// the annotation tables, recognition and the editors, spelling and word
// prediction, the toolbars, the online parts, and the page thumbnail
// control.  One interface each; the defaults do the least (nothing
// happens, nothing is running, nothing is selected), so a window works in
// a program without that subsystem.  Each subsystem derives from its
// interface; the program hands the windows its objects in one Neighbours
// (not owned), a test its fakes.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/docwindow/data/noteoptions.h"

namespace zt::forms {
class Form;
}
class frmChildDoc;

namespace docwindow {

// The page view's part of one document window: made with the window,
// owned by it, and gone before the window's controls.
class WindowPageView {
 public:
  virtual ~WindowPageView() = default;
};

// ---------------------------------------------------------------------------
// Page view, imaging and selection.
class PageViewSeam {
 public:
  virtual ~PageViewSeam() = default;

  // The page view's part of a window being made (its controls exist);
  // none by default.
  virtual std::unique_ptr<WindowPageView> MakeWindowView(frmChildDoc& window) {
    (void)window;
    return nullptr;
  }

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
  virtual WordHit GetWordXY(int16_t doc, int32_t x, int32_t y) {
    return (void)doc, (void)x, (void)y, WordHit{};
  }
  // A mouse action on the page as the word selection: phase 0 press,
  // 1 drag, 2 release, 3 double click.
  virtual void MouseSelection(int16_t doc, int phase, int16_t shift, int32_t x, int32_t y,
                              bool force) {
    (void)doc, (void)phase, (void)shift, (void)x, (void)y, (void)force;
  }
  // The window's word selection (gSelectStartWord, gSelectLength).
  virtual int32_t SelectStartWord(int16_t doc) { return (void)doc, 0; }
  virtual int32_t SelectLength(int16_t doc) { return (void)doc, 0; }
  virtual void SetImageSelection(int16_t doc, int32_t start, int32_t length) {
    (void)doc, (void)start, (void)length;
  }
  virtual void CollapseImageSelection(int16_t doc) { (void)doc; }
  // The horizontal place the up and down arrows keep is forgotten.
  virtual void ForgetArrowKeyColumn() {}
  // The text of word n of the page (for the hyphenation join).
  virtual std::string WordText(int16_t doc, int32_t n) { return (void)doc, (void)n, ""; }
  // The number of words of the page's word layer, and word n's rectangle
  // in the pixels of the picture shown (halved on the 150-dpi colour
  // picture); false when there is no such word.
  virtual int32_t WordCount(int16_t doc) { return (void)doc, 0; }
  virtual bool WordRect(int16_t doc, int32_t n, int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) {
    return (void)doc, (void)n, (void)top, (void)left, (void)bottom, (void)right, false;
  }
  // The drawn rectangle's picture to the clipboard (Copy).
  virtual void CopyImageRectCommand(int16_t doc) { (void)doc; }
  // True while the page's own selected text is dragged out of the page.
  virtual bool InternalTextDrag() { return false; }

  virtual void FinishColorPick(int16_t doc, int32_t x, int32_t y) { (void)doc, (void)x, (void)y; }
  // After a zoom, page or scroll change.
  virtual void ImageViewChanged(int16_t doc) { (void)doc; }
  virtual void UpdateThumbnail(int16_t doc) { (void)doc; }
  virtual void UpdateZoomDisplay(int16_t doc) { (void)doc; }
  // Sets the page image's zoom factor with the window's and the program's
  // zoom; false when no page view does, and the window sets its control.
  virtual bool SetPictureZoom(int16_t doc, double factor) { return (void)doc, (void)factor, false; }
  virtual void UpdateShowAnnotationsMenus(int16_t doc) { (void)doc; }
  virtual void UpdatePageDisplay(int32_t page, int32_t count, int32_t offset) {
    (void)page, (void)count, (void)offset;
  }
  virtual void UpdatePageSelection(int16_t doc) { (void)doc; }
  virtual void EnablePageSelection(int16_t doc, bool enable, int32_t count, int32_t page) {
    (void)doc, (void)enable, (void)count, (void)page;
  }
  // Page view and thumbnail view of the active window.
  virtual void SetThumbnailView(bool on) { (void)on; }
  // The thumbnail pane (setting ShowThumbnail) and its view rectangle, as
  // fractions of the page.
  virtual bool ThumbnailPaneShown() { return false; }
  virtual void ShowThumbnailViewRect(double left, double top, double width, double height) {
    (void)left, (void)top, (void)width, (void)height;
  }
  // False when the page keeps no stored view.
  virtual bool RestorePageView(int16_t doc) { return (void)doc, false; }
  // A picture just shown: the default fit on its first display, else the
  // zoom in force.
  virtual void ApplyZoomDecision(int16_t doc, bool applyDefaultFit) { (void)doc, (void)applyDefaultFit; }
  // The magnifier window.
  virtual bool MagnifierShown() { return false; }
  virtual void InvalidateMagPicture() {}
  virtual void ClearMagnifier() {}
  virtual void ShowMagnifier() {}
  // Note and voice-note anchors: edge length in image pixels, and the
  // anchor size setting (0 large).
  virtual int32_t FootnoteAnchorDimension(int16_t doc) { return (void)doc, 16; }
  virtual int16_t AnchorSize() { return 0; }
  virtual void SetStatusText(const std::string& text) { (void)text; }
};

// ---------------------------------------------------------------------------
// Reading aloud.
class ReadingSeam {
 public:
  virtual ~ReadingSeam() = default;
  // Reading runs (active, not paused, no pending wait).
  virtual bool IsReading() { return false; }
  // A document is being read aloud (ReadingState).
  virtual bool DocumentReading() { return false; }
  // A read-aloud session runs, also while paused.
  virtual bool SessionActive() { return false; }
  virtual void StopReading() {}
  virtual void StopReadingAndClear() {}
  virtual void StopReadingOnUserAction() {}
  virtual void ResetReading() {}
  virtual void ResetReadingString(bool force) { (void)force; }
  virtual void ClearReadingSelections() {}
  virtual void ReadingMouseDown(int16_t button, int32_t selLength) { (void)button, (void)selLength; }
  virtual void ReadingMouseUp(int16_t button, int32_t selLength) { (void)button, (void)selLength; }
  virtual void ReadOneWord() {}
  // Draws a word range of the page into an annotation list kind.
  virtual void HighlightImage(int16_t doc, int32_t start, int32_t length, int32_t colour,
                              int16_t listKind, int16_t scrollType, bool clearFirst) {
    (void)doc, (void)start, (void)length, (void)colour, (void)listKind, (void)scrollType,
        (void)clearFirst;
  }
  virtual void ScrollReadingText(int32_t start, int32_t end, bool flag) {
    (void)start, (void)end, (void)flag;
  }
  virtual void RefreshASRCommandSet() {}
  virtual void UpdateCommandSetOnClose() {}
  // The window's page has just been recognised.
  virtual void PageRecognised(int16_t doc) { (void)doc; }
};

// ---------------------------------------------------------------------------
// Highlights, bookmarks and voice notes (and the vocabulary lists'
// highlighting, which blocks a close the same way).
class HighlightSeam {
 public:
  virtual ~HighlightSeam() = default;
  virtual bool HighlighterActive() { return false; }
  virtual int32_t CurrentHighlighterColor() { return 14; }
  virtual bool HighlighterCircle() { return false; }
  // 2 text, 3 sticky, 4 voice note, 0 none.
  virtual int16_t NotePlacementKind() { return 0; }
  virtual int32_t SelectedFootnoteId() { return -1; }
  virtual void SetSelectedFootnoteId(int32_t id) { (void)id; }
  virtual int32_t SelectedSoundId() { return -1; }
  virtual void SetSelectedSoundId(int32_t id) { (void)id; }
  virtual void CancelHighlighter(int16_t doc) { (void)doc; }
  virtual void CancelCreateNote() {}
  virtual void ContinueCreateStickyOrTextOrVoiceNote(int16_t doc, int32_t x, int32_t y) {
    (void)doc, (void)x, (void)y;
  }
  virtual void DoHighlight(int16_t doc, int32_t colour, bool circle) {
    (void)doc, (void)colour, (void)circle;
  }
  virtual void MoveNoteAnchor(int16_t doc, int32_t noteId, int32_t word) {
    (void)doc, (void)noteId, (void)word;
  }
  // Note table index to Ident; -1 none.
  virtual int32_t NoteIdent(int16_t doc, int32_t index) { return (void)doc, (void)index, -1; }
  virtual void SelectFootnote(int16_t doc, int32_t id, bool flag) { (void)doc, (void)id, (void)flag; }
  virtual void OpenFootnote(int16_t doc, int32_t id, int32_t position) {
    (void)doc, (void)id, (void)position;
  }
  virtual void CloseFootnote(int16_t doc) { (void)doc; }
  virtual bool IsFootnoteWindow(int16_t doc) { return (void)doc, false; }
  // True, after telling the user, when an annotation sits at the word.
  virtual bool AnnotationAtPosition(int32_t position, int16_t doc) {
    return (void)position, (void)doc, false;
  }
  virtual void OpenClickedBookmark(int16_t doc, int32_t bookmark) { (void)doc, (void)bookmark; }
  virtual void ResetBookmarkCache(int16_t doc) { (void)doc; }
  virtual bool ExtractionRunning() { return false; }
  virtual bool VocabularyHighlightRunning() { return false; }
  virtual int32_t GetNoteIndexFromID(int16_t doc, int32_t id) { return (void)doc, (void)id, -1; }
  virtual void NoteTextAnchorSelect(int16_t doc, int32_t id) { (void)doc, (void)id; }
  virtual void HighlightPointers(int16_t doc) { (void)doc; }
  virtual void NormalPointers(int16_t doc) { (void)doc; }
  // The shown page's marks were read into the window's tables: its
  // highlights are drawn.
  virtual void RestoreImageHSNB(int16_t doc) { (void)doc; }
  // Before the shown page is rotated: true when the user accepts losing
  // its highlighting and language marks (which then go).
  virtual bool ConfirmRotateLoss(int16_t doc) { return (void)doc, true; }
  // Before the shown page is recognised again: true, after telling the
  // user, when it carries highlights, notes, voice notes or bookmarks;
  // and whether the user accepts losing its language marks.
  virtual bool RefuseIfPageMarked(int16_t doc) { return (void)doc, false; }
  virtual bool ConfirmLoseLangTags(int16_t doc) { return (void)doc, true; }
  // Voice notes.
  virtual void SelectSound(int16_t doc, int32_t id, bool flag) { (void)doc, (void)id, (void)flag; }
  virtual void PlayOrEditSoundAnnotation(int16_t doc, int32_t id) { (void)doc, (void)id; }
  virtual int32_t GetSoundNumFromID(int16_t doc, int32_t id) { return (void)doc, (void)id, -1; }
  virtual void SelectSoundInText(int16_t doc, int32_t id) { (void)doc, (void)id; }
  // The top-left corner of a voice note's anchor on the page; false when
  // it has none.
  virtual bool SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top) {
    return (void)doc, (void)id, (void)left, (void)top, false;
  }
  // The voice note (Ident) and the bookmark (collection index) whose
  // anchor on the page holds the point; -1 none.
  virtual int32_t SoundAtXY(int16_t doc, int32_t x, int32_t y) { return (void)doc, (void)x, (void)y, -1; }
  virtual int32_t BookmarkAtXY(int16_t doc, int32_t x, int32_t y) { return (void)doc, (void)x, (void)y, -1; }
};

// ---------------------------------------------------------------------------
// Notes and the window's annotation tables and page marks.
class NotesSeam {
 public:
  virtual ~NotesSeam() = default;
  // Appends a note record (the next Ident); its table index.
  virtual int32_t AddZNDLNoteRecord(int16_t doc) { return (void)doc, -1; }
  // Creates a sticky (3) or text (2) note at a page point with a text.
  virtual void CreateStickyOrText(int16_t doc, int16_t type, int32_t index, int32_t x, int32_t y,
                                  const std::string& text) {
    (void)doc, (void)type, (void)index, (void)x, (void)y, (void)text;
  }
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) { (void)doc; }
  // The page's notes drawn again from the note table.
  virtual void AnnotateNotes(int16_t doc) { (void)doc; }
  // The note table index of the footnote anchor, or of the hidden note,
  // at a page point; -1 none.
  virtual int32_t FootnoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) { return (void)doc, (void)x, (void)y, -1; }
  virtual int32_t InvisNoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) { return (void)doc, (void)x, (void)y, -1; }
  // A note box asked for its pop-up menu (the window's objPropsAnn).
  virtual void RequestNotePopup(int16_t doc) { (void)doc; }
  // Place, size and text of every sticky and text note into the table.
  virtual void UpdateAllStickies(int16_t doc) { (void)doc; }
  virtual bool NoteSelected(int16_t doc) { return (void)doc, false; }
  // The selected sticky or text note carries out "Copy", "Cut" or "Paste"
  // on its own text selection.
  virtual void ExecuteOnSelectedNote(int16_t doc, const std::string& function) {
    (void)doc, (void)function;
  }
  // The page mark cache: the tables written into the page's marks; true
  // when written (a failure is reported by the cache).
  virtual bool CacheHSN(int16_t doc, bool force) { return (void)doc, (void)force, true; }
  // Changes to the shown page's tables not yet in its marks.
  virtual int32_t HSNChangeCount(int16_t doc) { return (void)doc, 0; }
  virtual void CountTableChange(int16_t doc) { (void)doc; }
  // A voice note's table row: its word Position, and its packed anchor
  // corner (TopLeft).  Index 0: none.
  virtual int32_t FindSoundIndex(int16_t doc, int32_t id) { return (void)doc, (void)id, 0; }
  virtual int32_t SoundPosition(int16_t doc, int32_t index) { return (void)doc, (void)index, 0; }
  virtual void SetSoundPosition(int16_t doc, int32_t index, int32_t position) {
    (void)doc, (void)index, (void)position;
  }
  virtual void SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed) {
    (void)doc, (void)index, (void)packed;
  }
  // Every annotation the window drew goes from its lists.
  virtual void RemoveAllAnnotations(int16_t doc) { (void)doc; }
  virtual void RemoveSelectAnnotations(int16_t doc) { (void)doc; }
};

// ---------------------------------------------------------------------------
// Recognition, the underlying-text editor, the zone and header/footer
// editors, and scan optimisation.
class OcrSeam {
 public:
  virtual ~OcrSeam() = default;
  virtual bool EditUnderlyingTextActive() { return false; }
  // The document being edited in that mode (0 none).
  virtual int16_t EditUnderlyingTextDocTag() { return 0; }
  virtual int16_t ZoneEditorDocTag() { return 0; }
  virtual int16_t HFEditorDocTag() { return 0; }
  // The editors' selection state, for their right-button entries.
  virtual bool ZoneSelected() { return false; }
  virtual bool ZonesChangedOnPage(int16_t doc) { return (void)doc, false; }
  virtual bool HFSelected() { return false; }
  virtual bool ScanOptimizationRunning() { return false; }
  // Whether the running scan optimisation opened that window.
  virtual bool OpenedByScanOptimization(int16_t doc) { return (void)doc, false; }
  virtual void EditOCRClickedInImage(int32_t word) { (void)word; }
  virtual void ExitEditOCRMode() {}
  // True when the drag resized the edit-mode panes.
  virtual bool ResizeEditOCRDocument(int32_t x, int32_t y) { return (void)x, (void)y, false; }
  virtual void ShowEditOCRTools(bool on) { (void)on; }
  // The edit area's box was clicked; its field changed.
  virtual void EditOCRTextBoxMouseUp() {}
  virtual void EditOCRFieldChanged() {}
  // The mode's keys on release (modifiers 1 Shift, 2 Ctrl, 4 Alt); true when taken.
  virtual bool EditOCRKeyPressed(int16_t key, int16_t shift) { return (void)key, (void)shift, false; }
  // The text of the word selected in the mode ("" none).
  virtual std::string EditOCRSelectedWord() { return {}; }
  virtual void ZoneEditorQuit() {}
  virtual void HFEditorQuit() {}
  virtual void ZoneAdjustFinish() {}
  virtual void HFAdjustFinish() {}
  virtual void ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  // The editors' own keys (modifiers 1 Shift, 2 Ctrl, 4 Alt); true when taken.
  virtual bool ZoneKeyCapHandler(int16_t key, int16_t shift) { return (void)key, (void)shift, false; }
  virtual bool HFKeyCapHandler(int16_t key, int16_t shift) { return (void)key, (void)shift, false; }
  virtual void InvalidatePageCaches() {}
  // The window's page waits for its recognition or is being recognised.
  virtual bool PageBeingRecognised(int16_t doc) { return (void)doc, false; }
  // The window's page of the recognition pool (NumOcrPage; 0 none) and
  // whether its text layer has a word at a page point.
  virtual int16_t NumOcrPage(int16_t doc) { return (void)doc, 0; }
  virtual bool OcrWordAt(int16_t doc, int32_t x, int32_t y) { return (void)doc, (void)x, (void)y, false; }
  virtual void SaveCurrentOCRPage(int16_t doc) { (void)doc; }
  virtual void ReleaseOCRPage(int16_t doc) { (void)doc; }
  // The OCR word number of virtual word n.
  virtual int32_t VirIndexToWordNumber(int32_t n) { return n; }
  // The zone editor's zones and override notes of the shown page go
  // (before the page is turned or recognised again).
  virtual void ClearPageZones(int16_t doc) { (void)doc; }
  // The shown page queued to be recognised again with all its tasks;
  // false when it could not be queued.
  virtual bool ReadPageForReRecognize(int16_t doc) { return (void)doc, false; }
};

// ---------------------------------------------------------------------------
// Spelling and word prediction.
class SpellingSeam {
 public:
  virtual ~SpellingSeam() = default;
  virtual bool IsSpellCheckRunning() { return false; }
  virtual bool WordPredictionOn() { return false; }
  virtual void WPClearDialog(int16_t firstBox) { (void)firstBox; }
  // True when word prediction took the key.
  virtual bool WPKeyDown(int keyCode, int shift) { return (void)keyCode, (void)shift, false; }
  // May set the character to 0, which drops it.
  virtual void WPKeyPressed(int& character) { (void)character; }
  virtual void WPCaretMoved() {}
  // A document window closed.
  virtual void TurnOffWordPrediction() {}
  // Esc: true when a word prediction training ran and is now asked to stop.
  virtual bool WPInterruptTraining() { return false; }
  // The window opened its document or turned to another page: its marks
  // are made when its text box next gets the focus.
  virtual void AutoSpellQueueCheck(int16_t doc) { (void)doc; }
  // Spell-as-you-type on the window's text box in use.
  virtual void AutoSpellStartDocument(int16_t doc) { (void)doc; }
  virtual void AutoSpellCaretMoved(int16_t doc) { (void)doc; }
  virtual void AutoSpellKeyUp(int16_t doc, int keyCode) { (void)doc, (void)keyCode; }
  virtual void AutoSpellLostFocus(int16_t doc, int32_t caret) { (void)doc, (void)caret; }
  virtual void AutoSpellRecheckRange(int16_t doc, int32_t first, int32_t last) {
    (void)doc, (void)first, (void)last;
  }
  virtual void AutoSpellRecheckWordKeepSel(int16_t doc, int32_t position) {
    (void)doc, (void)position;
  }
};

// ---------------------------------------------------------------------------
// Toolbars and customisation.
class ToolbarsSeam {
 public:
  virtual ~ToolbarsSeam() = default;
  // Shows the active document's background colour on its button.
  virtual void TweakBackColorButton() {}
};

// ---------------------------------------------------------------------------
// Online, network and the browser add-on.
class OnlineSeam {
 public:
  virtual ~OnlineSeam() = default;
  virtual int16_t OnlineRefArticleDocTag() { return -1; }
  virtual void SetOnlineRefArticleDocTag(int16_t doc) { (void)doc; }
  virtual int16_t PictureDictionaryDocTag() { return 0; }
  virtual void SetPictureDictionaryDocTag(int16_t doc) { (void)doc; }
  virtual void MozSendData(int16_t socket, const std::string& command) {
    (void)socket, (void)command;
  }
  virtual void CloseMozSocket(int16_t socket) { (void)socket; }
  virtual void LogServerEvent(int32_t code, const std::string& text) { (void)code, (void)text; }
  // A reference link clicked in window doc: its article replaces the text.
  virtual void LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link,
                               const std::string& desc) {
    (void)doc, (void)siteNum, (void)link, (void)desc;
  }
};

// ---------------------------------------------------------------------------
// Text editing: the writing row shows the selection's format.
class WritingSeam {
 public:
  virtual ~WritingSeam() = default;
  virtual void UpdateWritingControls(int16_t doc) { (void)doc; }
  // The timed backup of a text window: the file chosen as the window is
  // made, and a due tick of its timer ("" and nothing: no backups).
  virtual std::string GetTextBackupFileName() { return {}; }
  virtual void AutoBackupTextFile(int16_t doc) { (void)doc; }
  // A character typed into the window's text box (speak-as-you-type).
  virtual void SpeakTyping(int16_t doc, int character) { (void)doc, (void)character; }
  // The window's text pages counted again and shown on the frame's page
  // controls (after a deletion in its text box).
  virtual void UpdateTextPageCount(int16_t doc) { (void)doc; }
};

// ---------------------------------------------------------------------------
// The page thumbnail control placed on the window.  Member 8 gives it its
// label text, member 4 fills it with the section's pages and marks the
// current one.  It tells the window of three things, each with a page
// number of the window's section.
class ThumbnailControl {
 public:
  virtual ~ThumbnailControl() = default;
  virtual void SetLabelText(const std::string& text) { (void)text; }  // member 8
  // Member 4: the document's section (the window's tag says which) and
  // the current page number.
  virtual void FillPages(int16_t doc, int32_t currentPage) { (void)doc, (void)currentPage; }
  virtual void Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    (void)left, (void)top, (void)width, (void)height;
  }
  virtual void SetVisible(bool visible) { (void)visible; }
  virtual bool Visible() const { return false; }
  virtual void SetFocus() {}

  std::function<void(int32_t page)> PageChosen;
  std::function<void(int32_t page)> PageSelected;
  std::function<void(int32_t page)> PageDeletionAsked;
};

// Makes the thumbnail control on a window's form; the default makes one
// that shows nothing.
using ThumbnailFactory =
    std::function<std::unique_ptr<ThumbnailControl>(zt::forms::Form& form, const std::string& name)>;

// ---------------------------------------------------------------------------
// Printing: the print options dialog for the window's document.
class PrintingSeam {
 public:
  virtual ~PrintingSeam() = default;
  virtual void PrintFile(int16_t doc) { (void)doc; }
};

// ---------------------------------------------------------------------------
// The neighbours a document window is given: one pointer each, null where
// the program has no such subsystem (that seam's defaults answer).
// The blinking caret of an empty word selection on a page image.
class CaretSeam {
 public:
  virtual ~CaretSeam() = default;
  // The caret was drawn: it blinks from now on, until the selection is no
  // longer empty, reading starts or no document is active.
  virtual void StartCaretBlink() {}
};

// The user's default note options: a window's document without note
// options of its own takes the values, a new note its kind's initial
// width (> 0 fixed, else automatic; 1/300 inch).
class NoteDefaultsSeam {
 public:
  virtual ~NoteDefaultsSeam() = default;
  virtual app::NoteOptionValues UserNoteDefaults() { return {}; }
  virtual int16_t StickyInitialWidth() { return 600; }
  virtual int16_t TextInitialWidth() { return -600; }
};

struct Seams {
  PageViewSeam* pageView = nullptr;
  ReadingSeam* reading = nullptr;
  HighlightSeam* highlight = nullptr;
  NotesSeam* notes = nullptr;
  OcrSeam* ocr = nullptr;
  SpellingSeam* spelling = nullptr;
  ToolbarsSeam* toolbars = nullptr;
  OnlineSeam* online = nullptr;
  ThumbnailFactory thumbnails;
  WritingSeam* writing = nullptr;
  PrintingSeam* printing = nullptr;
  CaretSeam* caret = nullptr;
  NoteDefaultsSeam* noteDefaults = nullptr;
};

// The seams as the windows call them.  The program makes one for all its
// windows; each window keeps a reference, so the object outlives them.
class Neighbours {
 public:
  Neighbours() = default;
  explicit Neighbours(Seams seams) : seams_(std::move(seams)) {}
  Neighbours(const Neighbours&) = delete;
  Neighbours& operator=(const Neighbours&) = delete;

  PageViewSeam& PageView() const { return Or(seams_.pageView, defaults_->pageView); }
  ReadingSeam& ReadingAloud() const { return Or(seams_.reading, defaults_->reading); }
  HighlightSeam& Highlights() const { return Or(seams_.highlight, defaults_->highlight); }
  NotesSeam& Notes() const { return Or(seams_.notes, defaults_->notes); }
  OcrSeam& Ocr() const { return Or(seams_.ocr, defaults_->ocr); }
  SpellingSeam& Spelling() const { return Or(seams_.spelling, defaults_->spelling); }
  ToolbarsSeam& Toolbars() const { return Or(seams_.toolbars, defaults_->toolbars); }
  OnlineSeam& Online() const { return Or(seams_.online, defaults_->online); }
  WritingSeam& Writing() const { return Or(seams_.writing, defaults_->writing); }
  PrintingSeam& Printing() const { return Or(seams_.printing, defaults_->printing); }
  CaretSeam& Caret() const { return Or(seams_.caret, defaults_->caret); }
  NoteDefaultsSeam& NoteDefaults() const { return Or(seams_.noteDefaults, defaults_->noteDefaults); }
  // The factory's control, else one that shows nothing.
  std::unique_ptr<ThumbnailControl> MakeThumbnailControl(zt::forms::Form& form,
                                                         const std::string& name) const;
  const Seams& Installed() const { return seams_; }

 private:
  struct Defaults {
    PageViewSeam pageView;
    ReadingSeam reading;
    HighlightSeam highlight;
    NotesSeam notes;
    OcrSeam ocr;
    SpellingSeam spelling;
    ToolbarsSeam toolbars;
    OnlineSeam online;
    WritingSeam writing;
    PrintingSeam printing;
    CaretSeam caret;
    NoteDefaultsSeam noteDefaults;
  };
  template <typename T>
  static T& Or(T* seam, T& fallback) {
    return seam ? *seam : fallback;
  }

  Seams seams_;
  std::unique_ptr<Defaults> defaults_ = std::make_unique<Defaults>();
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCWINDOWSEAMS_H
