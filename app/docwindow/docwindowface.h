// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCWINDOWFACE_H
#define APP_DOCWINDOW_DOCWINDOWFACE_H

// What the main frame asks of the document windows and of the file
// procedures behind them.  A window is named by its tag (its slot in the
// open-documents table); a closed slot answers 0, false or "" and does
// nothing.  Implemented by DocumentWindows; the frame is given it by the
// program.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docwindow/fileopening.h"
#include "app/extraction/extractiondocuments.h"
#include "app/frameface/modalneighbours.h"
#include "app/highlights/highlightcommands.h"
#include "app/textedit/textformat.h"
#include "app/toolbars/toolbarports.h"

namespace docwindow {

// An open document window, for the Window menu and the close.
struct WindowEntry {
  int16_t docTag = 0;  // its slot
  std::string caption;
  bool dictionary = false;  // a reference (dictionary) window
};

// What the frame's key layer asks of a document window: a format key on
// a text document's text box (false when nothing changed), and the
// context-menu key's menus: the window's right-button menu, or the pop-up
// of its selected note, as a right click on the note opens it.
class WindowKeys {
 public:
  virtual ~WindowKeys() = default;
  virtual bool FormatText(int16_t doc, TextBoxModule::FontChange change) = 0;
  virtual void RightButtonPopup(int16_t doc) = 0;
  virtual void SelectedNotePopup(int16_t doc) = 0;
};

// What the frame's hidden host asks of the documents and their windows:
// the scan run's document between its sheets, the active window's
// caption (which reading's usage event names), and the blinking caret of
// an empty image selection in the active window.
class HostDocuments {
 public:
  virtual ~HostDocuments() = default;
  virtual bool DocumentOpen(int32_t docTag) = 0;
  // The document's pages; 0 without it.
  virtual int32_t DocumentPageCount(int32_t docTag) = 0;
  // Scanned pages of the document are still on their way into it (the
  // file queue adds them one by one after the scan).
  virtual bool PagesArriving(int32_t docTag) = 0;
  // A two-pass feeder scan into the document, which had pagesBefore
  // pages: the back sides, the first of them at backStart, go between the
  // fronts.  Shows the collate dialog modally.
  virtual void CollatePages(int32_t docTag, int32_t pagesBefore, int32_t backStart) = 0;
  virtual std::string ActiveDocCaption() = 0;
  virtual int32_t CurrentDocTag() = 0;
  // The active window's selection is still an empty one whose caret
  // blinks.
  virtual bool CaretBlinking() = 0;
  virtual void RemoveSelectionMarks() = 0;
  virtual void DrawSelectionCaret() = 0;
};

// The active window and its focus come from app::DocumentFocus (through
// what extraction asks of the windows), the caption the pens log from
// Highlight::HighlightCommandDocuments; the windows answer the toolbars'
// Toolbars::ToolbarWindows too.
class FrameDocuments : public Extraction::ExtractionDocuments,
                       public Highlight::HighlightCommandDocuments,
                       public Toolbars::ToolbarWindows,
                       public FileOpening {
 public:
  // Asked by extraction and the toolbars alike.
  int16_t ActiveDocTag() override = 0;
  std::vector<int16_t> OpenDocs() override = 0;

  // --- the file procedures (fileModule, Reading) ---------------------------
  // The frame's load: the table takes the logged-on user's folders.
  // Opening a file (OpenFile) comes from FileOpening.
  virtual void InitDocWindows() = 0;
  // A recent file: one already open is brought forward maximised, without
  // asking about its changes.
  virtual int16_t OpenRecentFile(const std::string& path) = 0;
  // A file the frame opens once its window is up (the command line's):
  // what its opening will read first is read meanwhile on another core.
  virtual void PrepareToOpen(const std::string& path) = 0;
  virtual void RestoreCrashBackups() = 0;
  virtual void DeleteTempImageFiles() = 0;
  virtual void DeleteTempFilesAtExit() = 0;
  virtual void DeleteTempSoundAndScanFiles() = 0;
  virtual void SafeKill(const std::string& path) = 0;
  // Closes every window (the dictionary windows only); false when one was kept.
  virtual bool CloseAllDocs(bool dictionaryOnly) = 0;
  // False, after telling the user, when no further window may open.
  virtual bool AllowAnotherDoc() = 0;
  // Asks the window to close; false when the user kept it.
  virtual bool QueryUnload(int16_t doc) = 0;
  virtual void CloseActiveDoc() = 0;
  // The Save and Save As commands on the active window.
  virtual void FileSaveCommand() = 0;
  virtual void FileSaveAsCommand() = 0;
  // Saves the window under the name (the command line's output file).
  virtual void SaveFileAs(int16_t doc, const std::string& name) = 0;
  // Page moves; doc 0 is the active window.
  virtual void GoToFirstPage(int16_t doc) = 0;
  virtual void GoToLastPage(int16_t doc) = 0;
  virtual void GoToNextPage(int16_t doc) = 0;
  virtual void GoToPreviousPage(int16_t doc) = 0;
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
  // Remembers or forgets the active window's view of its page.
  virtual void SavePageView() = 0;
  virtual void ForgetPageView() = 0;

  // --- the windows ----------------------------------------------------------
  bool NoActiveDoc() { return ActiveDocTag() == 0; }
  virtual bool ActiveDocHasSelectedNote() = 0;
  // The used slots of the table, from slot 1 up.
  virtual std::vector<WindowEntry> OpenWindows() = 0;
  // Refreshes the edit commands for a window.
  virtual void UpdateEditCommands(int16_t doc) = 0;
  // The editors' modes: edit-underlying-text on, and the window the zone
  // editor and the header/footer editor hold (0: off).
  virtual bool EditUnderlyingTextOn() = 0;
  virtual int16_t ZoneEditorDocTag() = 0;
  virtual int16_t HFEditorDocTag() = 0;

  // --- one window (frmChildDoc) ---------------------------------------------
  virtual std::string GetMyCaptionName(int16_t doc) = 0;
  virtual bool IsDirty(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
  // A text window that is not a web page.
  virtual bool IsTextDocument(int16_t doc) = 0;
  virtual bool CopyProtected(int16_t doc) = 0;
  virtual bool DocEditingEnabled(int16_t doc) = 0;
  virtual void SetDocEditingEnabled(int16_t doc, bool enabled) = 0;
  virtual void SizeDocControls(int16_t doc) = 0;
  virtual int32_t RulerHeight(int16_t doc) = 0;
  virtual bool CanUndo(int16_t doc) = 0;
  virtual void Undo(int16_t doc) = 0;
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) = 0;
  virtual void CheckThumbnailDisplay(int16_t doc) = 0;
  virtual void ZoomText(int16_t doc, int32_t percent) = 0;
  virtual void ZoomDocument(int16_t doc, int32_t percent) = 0;
  // What the page box asks: the window holds a document file, its current
  // page number (1 without one), page offset, and whether it is one of the
  // program's own files.
  virtual bool HasDocumentObject(int16_t doc) = 0;
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
  virtual int32_t PageOffset(int16_t doc) = 0;
  virtual bool FormFileIsZNDLFile(int16_t doc) = 0;
  // A text document's page the caret is on (from 1), and the document's
  // page count (text pages or the section's pages; 1 without a window).
  virtual int32_t TextPageNumber(int16_t doc) = 0;
  virtual int32_t PageCount(int16_t doc) = 0;
  // The window's show-annotation flags ("ShowNoteAnns", "ShowSoundAnns",
  // "ShowHighlightingAnns", "ShowCircleAnns", "ShowBookmarkAnns").
  virtual bool ShowAnns(int16_t doc, const std::string& flag) = 0;
  virtual void SetShowAnns(int16_t doc, const std::string& flag, bool value) = 0;
  // Removes the window's drawn notes or highlights from its page.
  virtual void ImageControlRemoveNoteAnnotations(int16_t doc) = 0;
  virtual void ImageControlRemoveHighlightAnnotations(int16_t doc) = 0;
  // Draws the page's highlights and circles again, the kinds the window
  // shows (a page image only); the same for its notes.
  virtual void AnnotateHighlights(int16_t doc) = 0;
  virtual void AnnotateNotes(int16_t doc) = 0;
  // The shown page's words are read anew, with or without its notes.
  virtual void InvalidatePageCaches() = 0;
  // The text box's selection length (a look-up without a selection).
  virtual int32_t TextSelLength(int16_t doc) = 0;
  virtual void SetTextSelLength(int16_t doc, int32_t length) = 0;
  // The browser add-on's connection of the window (0: none).
  virtual int16_t MozillaSocket(int16_t doc) = 0;
  // One blank more (widen) or fewer between the words of the active
  // window's text; nothing without one.
  virtual void ChangeWordSpacing(bool widen) = 0;
  // Gives the active window's selected text the hidden tag; a link (not
  // a destination) is coloured and underlined as one.
  virtual void MarkHypertext(int32_t tag, bool link) = 0;
  // A new read-only window for web pages with that caption, copying and
  // printing prevented, shown and made active; 0 when none could be made.
  virtual int16_t NewWebPageWindow(const std::string& caption) = 0;
  // frmChildDoc.DisplayFileInIEControl of the window.
  virtual bool DisplayFileInWebPage(int16_t doc, const std::string& path) = 0;
  virtual bool IsDisplayingWebPage(int16_t doc) = 0;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCWINDOWFACE_H
