// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCWINDOWPORTS_H
#define APP_DOCWINDOW_DOCWINDOWPORTS_H

// What the document window asks of the subsystems around it: the page
// view and selection, reading aloud, highlights and bookmarks, notes and
// the annotation tables, recognition and the editors, spelling and word
// prediction, the toolbars, the online parts, and the page thumbnail
// control.  One interface each, every function pure: a window is made
// only with all of them, so a joint nobody wired does not compile.  Each
// subsystem derives from its interface; the program hands the windows its
// objects in one DocWindowPorts (not owned), a test its fakes (null objects
// in app/docwindow/tests/nullports.h).  Beside them the windows are handed
// the program's mode state, through which every command and frame button
// they enable, show or check goes, and the open-documents table whose
// slots they are.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/docprops/docpropsface.h"
#include "app/docwindow/data/noteoptions.h"
#include "app/documents/model/docmodel.h"
#include "app/docwindow/thumbnailevents.h"
#include "app/extraction/extractionface.h"
#include "app/extraction/notedefaults.h"
#include "app/highlights/highlightedwindow.h"
#include "app/voicenotes/voicenotewindow.h"
#include "app/highlights/windowhighlights.h"
#include "app/prediction/typingprediction.h"
#include "app/spelling/windowspelling.h"
#include "app/toolbars/toolbarsface.h"
#include "app/vocabulary/vocabularyface.h"
#include "app/voicenotes/windowvoicenotes.h"

namespace zt::forms {
class Form;
}
namespace app {
class Documents;
class Modes;
class ServerLog;
}
namespace Docuvant {
class CAnnotationBase;
class IAnnotationFactory;
}
namespace OCR {
struct TextDimensions;
class WordLayer;
}
namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class OcrPage;
}
namespace TextBoxModule {
class FindObjectCloser;
class ReplaceDialogCloser;
class WindowBackups;
class WritingControls;
}
namespace SpeakTyping {
class WindowTyping;
}
class frmChildDoc;

namespace docwindow {

struct WindowState;

// The page view's part of one document window: made with the window,
// owned by it, and gone before the window's controls.  It observes the
// window's document as long as the window shows it, and draws what the
// model holds for the page image (the reading highlight).
class WindowPageView : public app::DocEvents {};

// ---------------------------------------------------------------------------
// Page view, imaging and selection; the word selection, the point's
// word, the shapes and anchors drawn on the page and its turns are what
// the highlights and the voice notes ask too.
class WindowPageViewPorts : public SoundModule::VoiceNotePages {
 public:
  virtual ~WindowPageViewPorts() = default;

  // The page view's part of a window being made (its controls exist);
  // null when the page view keeps none for it.
  virtual std::unique_ptr<WindowPageView> MakeWindowView(frmChildDoc& window) = 0;

  // A mouse action on the page as the word selection: phase 0 press,
  // 1 drag, 2 release, 3 double click.
  virtual void MouseSelection(int16_t doc, int phase, int16_t shift, int32_t x, int32_t y, bool force) = 0;
  // The horizontal place the up and down arrows keep is forgotten.
  virtual void ForgetArrowKeyColumn() = 0;
  // The text of word n of the page (for the hyphenation join), and the
  // line of the page it stands on.
  virtual std::string WordText(int16_t doc, int32_t n) = 0;
  virtual int32_t WordLine(int16_t doc, int32_t n) = 0;
  // The number of words of the page's word layer, and word n's rectangle
  // in the pixels of the picture shown (halved on the 150-dpi colour
  // picture); false when there is no such word.
  virtual int32_t WordCount(int16_t doc) = 0;
  virtual bool WordRect(int16_t doc, int32_t n, int32_t& top, int32_t& left, int32_t& bottom,
                        int32_t& right) = 0;
  // Words start to start + length - 1 of the page selected and scrolled
  // into sight; nothing without a page image.
  virtual void SelectAndScrollImageWords(int16_t doc, int32_t start, int32_t length) = 0;
  // The screen rectangle, twips, of the selection's first word; false
  // without a page image.
  virtual bool ImageSelectionRect(int16_t doc, int32_t& left, int32_t& top, int32_t& right,
                                  int32_t& bottom) = 0;
  // The drawn rectangle's picture to the clipboard (Copy).
  virtual void CopyImageRectCommand(int16_t doc) = 0;
  // True while the page's own selected text is dragged out of the page.
  virtual bool InternalTextDrag() = 0;

  virtual void FinishColorPick(int16_t doc, int32_t x, int32_t y) = 0;
  // After a zoom, page or scroll change.
  virtual void ImageViewChanged(int16_t doc) = 0;
  virtual void UpdateThumbnail(int16_t doc) = 0;
  // The window of doc is closing: its result windows close with it, and
  // the last result window of a document gives it back its place.
  virtual void DocumentWindowClosing(int16_t doc) = 0;
  // A look-up's result window sub placed over its master, which is
  // recorded as its master.
  virtual void PlaceBeside(int16_t master, int16_t sub) = 0;
  virtual void UpdateZoomDisplay(int16_t doc) = 0;
  // Sets the page image's zoom factor with the window's and the program's
  // zoom; false when it did not, and the window sets its control itself.
  virtual bool SetPictureZoom(int16_t doc, double factor) = 0;
  virtual void UpdateShowAnnotationsMenus(int16_t doc) = 0;
  virtual void UpdatePageDisplay(int32_t page, int32_t count, int32_t offset) = 0;
  virtual void UpdatePageSelection(int16_t doc) = 0;
  virtual void EnablePageSelection(int16_t doc, bool enable, int32_t count, int32_t page) = 0;
  // Page view and thumbnail view of the active window.
  virtual void SetThumbnailView(bool on) = 0;
  // The thumbnail pane (setting ShowThumbnail) and its view rectangle, as
  // fractions of the page.
  virtual bool ThumbnailPaneShown() = 0;
  virtual void ShowThumbnailViewRect(double left, double top, double width, double height) = 0;
  // The thumbnail size the user chose, as a percentage.
  virtual int16_t ThumbnailPercent() = 0;
  // False when the page keeps no stored view.
  virtual bool RestorePageView(int16_t doc) = 0;
  // The page's scroll position in zoomed image units, as a page view is
  // kept (the control's own position is in its scroll bars' steps).
  virtual int32_t ImageScrollX(int16_t doc) = 0;
  virtual int32_t ImageScrollY(int16_t doc) = 0;
  // The page scrolled to that vertical position; nothing without a page
  // image.
  virtual void SetImageScrollY(int16_t doc, int32_t y) = 0;
  // A picture just shown, zoomed once: its page's saved view (said on the
  // status bar), else the default fit on its first display, else the zoom
  // in force.
  virtual void ApplyZoomDecision(int16_t doc, bool applyDefaultFit) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

// ---------------------------------------------------------------------------
// Reading aloud; whether it runs, its stop and its text taken again are
// what the voice notes ask too.
class WindowReadingPorts : public SoundModule::VoiceNoteReading {
 public:
  // A document is being read aloud (ReadingState).
  virtual bool DocumentReading() = 0;
  // A read-aloud session runs, also while paused.
  virtual bool SessionActive() = 0;
  virtual void StopReadingAndClear() = 0;
  virtual void StopReadingOnUserAction() = 0;
  virtual void ResetReading() = 0;
  // The reading units of the active window derived again, after its page
  // was shown again.
  virtual void ReadingSetup() = 0;
  // Text was pasted into the active text document.
  virtual void UpdateReadingAfterPaste() = 0;
  virtual void ClearReadingSelections() = 0;
  virtual void ReadingMouseDown(int16_t button, int32_t selLength) = 0;
  virtual void ReadingMouseUp(int16_t button, int32_t selLength) = 0;
  virtual void ReadOneWord() = 0;
  // Reading of the active window's text box in use starts, without the
  // messages a reading command gives.
  virtual void StartReadingQuiet() = 0;
  // Draws a word range of the page into an annotation list kind.
  virtual void HighlightImage(int16_t doc, int32_t start, int32_t length, int32_t colour, int16_t listKind,
                              int16_t scrollType, bool clearFirst) = 0;
  virtual void RefreshASRCommandSet() = 0;
  virtual void UpdateCommandSetOnClose() = 0;
  // The window's page has just been recognised.
  virtual void PageRecognised(int16_t doc) = 0;
  // Where the paragraphs of the window's reading text end, as the edit
  // box of a page's underlying text breaks them.
  virtual std::vector<int32_t> ParagraphEnds(int16_t doc) = 0;
};

// ---------------------------------------------------------------------------
// Highlights, bookmarks and the anchors' steps: the highlights answer
// themselves (the notes' own questions are the notes' port).
using WindowHighlightPorts = Highlight::WindowHighlights;

// ---------------------------------------------------------------------------
// Notes and the window's annotation tables and page marks.
// The page's notes drawn again and a footnote selected are what the
// highlights ask too.
class WindowNotesPorts : public SoundModule::VoiceNoteNotes {
 public:
  virtual ~WindowNotesPorts() = default;
  // Appends a note record (the next Ident); its table index.
  virtual int32_t AddZNDLNoteRecord(int16_t doc) = 0;
  // Creates a sticky (3) or text (2) note at a page point with a text.
  virtual void CreateStickyOrText(int16_t doc, int16_t type, int32_t index, int32_t x, int32_t y,
                                  const std::string& text) = 0;
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) = 0;
  // The note table index of the footnote anchor, or of the hidden note,
  // at a page point; -1 none.
  virtual int32_t FootnoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) = 0;
  virtual int32_t InvisNoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) = 0;
  // A note box asked for its pop-up menu (the window's objPropsAnn).
  virtual void RequestNotePopup(int16_t doc) = 0;
  // Place, size and text of every sticky and text note into the table.
  virtual void UpdateAllStickies(int16_t doc) = 0;
  virtual bool NoteSelected(int16_t doc) = 0;
  // The page mark cache: the tables written into the page's marks; true
  // when written (a failure is reported by the cache).
  virtual bool CacheHSN(int16_t doc, bool force) = 0;
  // Changes to the shown page's tables not yet in its marks.
  virtual int32_t HSNChangeCount(int16_t doc) = 0;
  virtual void CountTableChange(int16_t doc) = 0;
  // A voice note's table row: its word Position, and its packed anchor
  // corner (TopLeft).  Index 0: none.
  virtual int32_t FindSoundIndex(int16_t doc, int32_t id) = 0;
  virtual int32_t SoundPosition(int16_t doc, int32_t index) = 0;
  virtual void SetSoundPosition(int16_t doc, int32_t index, int32_t position) = 0;
  virtual void SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed) = 0;
  // Every annotation the window drew goes from its lists.
  virtual void RemoveAllAnnotations(int16_t doc) = 0;
  virtual void RemoveSelectAnnotations(int16_t doc) = 0;
  // The note being placed or selected, and the footnote windows.
  // 2 text, 3 sticky, 4 voice note, 0 none.
  virtual int16_t NotePlacementKind() = 0;
  virtual int32_t SelectedFootnoteId() = 0;
  virtual void SetSelectedFootnoteId(int32_t id) = 0;
  virtual void CancelCreateNote() = 0;
  virtual void ContinueCreateStickyOrTextOrVoiceNote(int16_t doc, int32_t x, int32_t y) = 0;
  virtual void MoveNoteAnchor(int16_t doc, int32_t noteId, int32_t word) = 0;
  // Note table index to Ident; -1 none.
  virtual int32_t NoteIdent(int16_t doc, int32_t index) = 0;
  virtual void OpenFootnote(int16_t doc, int32_t id, int32_t position) = 0;
  virtual void CloseFootnote(int16_t doc) = 0;
  virtual int32_t GetNoteIndexFromID(int16_t doc, int32_t id) = 0;
  virtual void NoteTextAnchorSelect(int16_t doc, int32_t id) = 0;
};

// ---------------------------------------------------------------------------
// Recognition, the underlying-text editor, the zone and header/footer
// editors, and scan optimisation; the recognised page let go of and
// loaded, its zones, its word layer, its words' boxes and the selection's
// place on the screen are what the highlights ask too.
class WindowOcrPorts : public Highlight::RecognisedPages {
 public:
  virtual ~WindowOcrPorts() = default;
  virtual bool EditUnderlyingTextActive() = 0;
  // The document being edited in that mode (0 none).
  virtual int16_t EditUnderlyingTextDocTag() = 0;
  virtual int16_t ZoneEditorDocTag() = 0;
  virtual int16_t HFEditorDocTag() = 0;
  // The editors' selection state, for their right-button entries.
  virtual bool ZoneSelected() = 0;
  virtual bool HFSelected() = 0;
  virtual bool ScanOptimizationRunning() = 0;
  // Whether the running scan optimisation opened that window.
  virtual bool OpenedByScanOptimization(int16_t doc) = 0;
  virtual void EditOCRClickedInImage(int32_t word) = 0;
  virtual void ExitEditOCRMode() = 0;
  // True when the drag resized the edit-mode panes.
  virtual bool ResizeEditOCRDocument(int32_t x, int32_t y) = 0;
  virtual void ShowEditOCRTools(bool on) = 0;
  // The edit area's box was clicked; its field changed.
  virtual void EditOCRTextBoxMouseUp() = 0;
  virtual void EditOCRFieldChanged() = 0;
  // The mode's keys on release (modifiers 1 Shift, 2 Ctrl, 4 Alt); true when taken.
  virtual bool EditOCRKeyPressed(int16_t key, int16_t shift) = 0;
  // The text of the word selected in the mode ("" none).
  virtual std::string EditOCRSelectedWord() = 0;
  virtual void ZoneEditorQuit() = 0;
  virtual void HFEditorQuit() = 0;
  virtual void ZoneAdjustFinish() = 0;
  virtual void HFAdjustFinish() = 0;
  virtual void ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) = 0;
  virtual void HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) = 0;
  // The editors' own keys (modifiers 1 Shift, 2 Ctrl, 4 Alt); true when taken.
  virtual bool ZoneKeyCapHandler(int16_t key, int16_t shift) = 0;
  virtual bool HFKeyCapHandler(int16_t key, int16_t shift) = 0;
  virtual void InvalidatePageCaches() = 0;
  // The window's page waits for its recognition or is being recognised.
  virtual bool PageBeingRecognised(int16_t doc) = 0;
  // The page count of the file being added to the window page by page,
  // else -1.
  virtual int32_t QueuedFilePageCount(int16_t doc) = 0;
  // A file about to be opened: what its recognition will read first is read
  // meanwhile on another core (a PDF's first page drawn).
  virtual void ReadAheadOfOpen(const std::string& path) = 0;
  // The window's page of the recognition pool (NumOcrPage; 0 none) and
  // whether its text layer has a word at a page point.
  virtual int16_t NumOcrPage(int16_t doc) = 0;
  virtual bool OcrWordAt(int16_t doc, int32_t x, int32_t y) = 0;
  virtual void SaveCurrentOCRPage(int16_t doc) = 0;
  // The recognised page in pool slot n (a window's NumOcrPage); null when
  // the slot is empty.
  virtual std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t n) = 0;
  // The box around the recognised text of the window's page.
  virtual OCR::TextDimensions GetTextDimensions(int16_t doc) = 0;
  // The shown page, just turned by rotation degrees, queued to be
  // recognised again, its colour layer made from colourFile (empty: none).
  virtual bool ReadRotatedPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page,
                               int32_t rotation, const std::string& colourFile) = 0;
  // The zone editor's zones and override notes of the shown page go
  // (before the page is turned or recognised again).
  virtual void ClearPageZones(int16_t doc) = 0;
  // The user's corrections of the shown page's words kept, to be offered
  // again on the text of a new recognition (nothing when none were made).
  virtual void CacheOCREdits(int16_t doc) = 0;
  // The shown page queued to be recognised again with all its tasks;
  // false when it could not be queued.
  virtual bool ReadPageForReRecognize(int16_t doc) = 0;
  // The page's header and footer boxes loaded to be tested, and whether a
  // box (page pixels) lies in one; none without the editors.
  virtual void LoadHeaderFooters(int16_t doc) = 0;
  virtual bool RectInHeaderFooter(int16_t doc, int32_t left, int32_t top, int32_t right,
                                  int32_t bottom) = 0;
};

// ---------------------------------------------------------------------------
// Spelling: the interactive check's state, spell-as-you-type (the
// spelling's own, Spelling::AutoSpell).
using WindowSpellingPorts = Spelling::WindowSpelling;

// Word prediction as the student types in a window's text box or notes
// (prediction's own, WPModule::WordPrediction); a note is handed to it as
// the note box that follows it.
using WindowPredictionPorts = WPModule::TypingPrediction;

class PredictionNoteBoxes {
 public:
  virtual ~PredictionNoteBoxes() = default;
  // The note box over the note, the one prediction types into from now
  // on; null (the one before kept) for none.
  virtual WPModule::NoteBox* NoteBoxOf(const std::shared_ptr<Docuvant::CAnnotationBase>& note) = 0;
};

// ---------------------------------------------------------------------------
// Toolbars and customisation: the background-colour button shows the
// active document's background colour (the toolbars' own).
using WindowToolbarsPorts = Toolbars::BackColorFollower;

// ---------------------------------------------------------------------------
// Online, network and the browser add-on.
class WindowOnlinePorts {
 public:
  virtual ~WindowOnlinePorts() = default;
  virtual int16_t OnlineRefArticleDocTag() = 0;
  virtual void SetOnlineRefArticleDocTag(int16_t doc) = 0;
  // A reference link clicked in window doc: its article replaces the text.
  virtual void LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link,
                               const std::string& desc) = 0;
};

// The browser add-on's connections to the windows it lent a text.
class WindowBrowserPorts {
 public:
  virtual ~WindowBrowserPorts() = default;
  virtual void MozSendData(int16_t socket, const std::string& command) = 0;
  virtual void CloseMozSocket(int16_t socket) = 0;
  // The program attached to window doc (if any) is told it is disconnected
  // and let go.
  virtual void ReleaseAttachedApp(int16_t doc) = 0;
};

// ---------------------------------------------------------------------------
// The page thumbnail control placed on the window.  Member 8 gives it its
// label text, member 4 fills it with the section's pages and marks the
// current one.  It tells the window through the events it was made with.
class ThumbnailControl {
 public:
  virtual ~ThumbnailControl() = default;
  virtual void SetLabelText(const std::string& text) = 0;  // member 8
  // Member 4: the document's section (the window's tag says which) and
  // the current page number.
  virtual void FillPages(int16_t doc, int32_t currentPage) = 0;
  virtual void Move(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  virtual void SetFocus() = 0;
};

// Makes the thumbnail control on a window's form, telling events (which
// outlives it).
using ThumbnailFactory = std::function<std::unique_ptr<ThumbnailControl>(
    zt::forms::Form& form, const std::string& name, ThumbnailEvents& events)>;

// ---------------------------------------------------------------------------
// Printing: the print options dialog for the window's document, printing's
// own face.
using WindowPrintingPorts = Printing::WindowPrinting;

// ---------------------------------------------------------------------------
// The spoken-word magnifier window, while it is shown.
class WindowMagnifierPorts {
 public:
  virtual ~WindowMagnifierPorts() = default;
  virtual bool MagnifierShown() = 0;
  // Its page picture is read again at its next repaint.
  virtual void InvalidateMagPicture() = 0;
  virtual void ClearMagnifier() = 0;
  // Brought to the front again.
  virtual void ShowMagnifier() = 0;
  // Hidden before a box or dialog stands over it (nothing while not shown).
  virtual void HideMagnifier() = 0;
};

// ---------------------------------------------------------------------------
// The main frame's own parts as a window reaches them: the blinking caret
// of an empty word selection on a page image, the find bar.  (A window
// that takes or leaves the activation also closes the find and replace
// dialog, and a closing window the Find Object window: the search's and
// the highlights' own closers.)
class WindowFramePorts {
 public:
  virtual ~WindowFramePorts() = default;
  // The caret was drawn: it blinks from now on, until the selection is no
  // longer empty, reading starts or no document is active.
  virtual void StartCaretBlink() = 0;
  // A window that takes or leaves the activation hides the find bar
  // (nothing when not shown).
  virtual void HideFindBar() = 0;
  // An article's link to another site: Read the Web shows and reads it.
  virtual void ReadTheWeb(const std::string& address) = 0;
  // The main window's last-page button shows a page count, not "L" (the
  // page controls are not held off, as during a scan).
  virtual bool LastPageButtonShowsNumber() = 0;
};

// The neighbours a document window is given: one each, none left out.
struct DocWindowPortSet {
  WindowPageViewPorts* pageView = nullptr;
  WindowReadingPorts* reading = nullptr;
  WindowHighlightPorts* highlight = nullptr;
  WindowNotesPorts* notes = nullptr;
  WindowOcrPorts* ocr = nullptr;
  WindowSpellingPorts* spelling = nullptr;
  WindowToolbarsPorts* toolbars = nullptr;
  WindowOnlinePorts* online = nullptr;
  ThumbnailFactory thumbnails;
  // The writing row, which shows the selection's format.
  TextBoxModule::WritingControls* writing = nullptr;
  // The timed backup of a text window.
  TextBoxModule::WindowBackups* backups = nullptr;
  // Speak-as-you-type of the window's text box and its notes.
  SpeakTyping::WindowTyping* typing = nullptr;
  WindowPrintingPorts* printing = nullptr;
  WindowFramePorts* frame = nullptr;
  // The user's default note options (initial widths > 0 fixed, else
  // automatic; 1/300 inch).
  Extraction::WindowNoteDefaults* noteDefaults = nullptr;
  WindowMagnifierPorts* magnifier = nullptr;
  // The commands' and frame buttons' states the windows change.
  app::Modes* modes = nullptr;
  // The program's one window state, which the page view shares.
  WindowState* state = nullptr;
  // The open-documents table: a window's tag is its slot there.
  app::Documents* documents = nullptr;
  // The annotation kinds the windows' page image controls host (notes,
  // highlights, stamps); none: a page's annotations are not available.
  std::shared_ptr<Docuvant::IAnnotationFactory> annotationKinds;
  // The voice notes and bookmarks of the windows' pages.
  SoundModule::WindowVoiceNotes* voiceNotes = nullptr;
  WindowPredictionPorts* prediction = nullptr;
  // A highlight extraction, or a vocabulary list's highlighting, keeps the
  // user in the window until it ends.
  Extraction::ExtractionProgress* extraction = nullptr;
  Vocabulary::HighlightProgress* vocabulary = nullptr;
  // The find and replace dialog and the Find Object window, each closed
  // (nothing when not shown).
  TextBoxModule::ReplaceDialogCloser* replaceDialog = nullptr;
  TextBoxModule::FindObjectCloser* findObject = nullptr;
  // The note boxes over a page's notes that prediction types into.
  PredictionNoteBoxes* noteBoxes = nullptr;
  WindowBrowserPorts* browser = nullptr;
  // The classroom server's usage log, told of a window closed.
  app::ServerLog* serverLog = nullptr;
};

// The ports as the windows call them.  The program makes one for all its
// windows; each window keeps a reference, so the object outlives them.
// The highlights and the voice notes ask the same page view, reading,
// highlights, recognition and notes.
class DocWindowPorts : public SoundModule::VoiceNoteNeighbours {
 public:
  // Every port, the thumbnail factory, the modes, the window state and
  // the table given, else
  // std::invalid_argument.
  explicit DocWindowPorts(DocWindowPortSet seams);
  DocWindowPorts(const DocWindowPorts&) = delete;
  DocWindowPorts& operator=(const DocWindowPorts&) = delete;

  WindowPageViewPorts& PageView() const override { return *seams_.pageView; }
  WindowReadingPorts& ReadingAloud() const override { return *seams_.reading; }
  WindowHighlightPorts& Highlights() const override { return *seams_.highlight; }
  WindowNotesPorts& Notes() const override { return *seams_.notes; }
  SoundModule::WindowVoiceNotes& VoiceNotes() const { return *seams_.voiceNotes; }
  WindowOcrPorts& Ocr() const override { return *seams_.ocr; }
  WindowSpellingPorts& Spelling() const { return *seams_.spelling; }
  WindowPredictionPorts& Prediction() const { return *seams_.prediction; }
  PredictionNoteBoxes& NoteBoxes() const { return *seams_.noteBoxes; }
  Extraction::ExtractionProgress& Extracting() const { return *seams_.extraction; }
  Vocabulary::HighlightProgress& ListHighlighting() const { return *seams_.vocabulary; }
  WindowToolbarsPorts& Toolbars() const { return *seams_.toolbars; }
  WindowOnlinePorts& Online() const { return *seams_.online; }
  WindowBrowserPorts& Browser() const { return *seams_.browser; }
  app::ServerLog& ServerLog() const { return *seams_.serverLog; }
  TextBoxModule::WritingControls& Writing() const { return *seams_.writing; }
  TextBoxModule::WindowBackups& Backups() const { return *seams_.backups; }
  SpeakTyping::WindowTyping& Typing() const { return *seams_.typing; }
  WindowPrintingPorts& Printing() const { return *seams_.printing; }
  WindowFramePorts& Frame() const { return *seams_.frame; }
  TextBoxModule::ReplaceDialogCloser& ReplaceDialog() const { return *seams_.replaceDialog; }
  TextBoxModule::FindObjectCloser& FindObject() const { return *seams_.findObject; }
  Extraction::WindowNoteDefaults& NoteDefaults() const { return *seams_.noteDefaults; }
  WindowMagnifierPorts& Magnifier() const { return *seams_.magnifier; }
  app::Modes& Modes() const { return *seams_.modes; }
  WindowState& State() const { return *seams_.state; }
  app::Documents& Documents() const { return *seams_.documents; }
  const std::shared_ptr<Docuvant::IAnnotationFactory>& AnnotationKinds() const {
    return seams_.annotationKinds;
  }
  // The factory's control; std::logic_error when it makes none.
  std::unique_ptr<ThumbnailControl> MakeThumbnailControl(zt::forms::Form& form, const std::string& name,
                                                         ThumbnailEvents& events) const;
  const DocWindowPortSet& Installed() const { return seams_; }

 private:
  DocWindowPortSet seams_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCWINDOWPORTS_H
