// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGEVIEWPORTS_H
#define APP_PAGEVIEW_PAGEVIEWPORTS_H

// What the page view asks of the rest of the program, as three ports:
//   PageWindow    - one document window (its page image control, display
//                   flags, zoom copies, word selection, current page);
//                   the document window fills it.
//   FrameControls - the main frame's status panels, page and zoom boxes,
//                   navigator pane and client area; the main frame fills it.
//   PageViewPorts  - the open windows by tag and the services of other
//                   subsystems (reading, highlights, word layer, modes,
//                   settings).
// Each is pure: the program implements all three (pageviewinstall.cpp,
// windowpart.cpp, the frame's side); tests derive their fakes from the
// null objects in tests/nullpageview.h.  Everything runs on the UI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/docwindow/windowstate.h"
#include "app/frameface/commandids.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/viewstate.h"

namespace PrefFileModule {
class PendingWrites;
class PrefFiles;
}
namespace zt::ocr {
class OcrPage;
class Word;
}  // namespace zt::ocr

namespace OCR {
class WordLayer;
}

namespace pageview {

// A page's saved view: zoom percent (0: none) and scroll position in
// zoomed image units.
struct SavedView {
  int16_t zoom = 0;
  int32_t x = 0;
  int32_t y = 0;
};

// A rectangle in image pixels (or twips where said).
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

// Top, left, bottom, right of a page's recognised text.
struct TextDimensions {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const TextDimensions&) const = default;
};

// The page view's own variables of a document window.
struct WindowViewState {
  double DocZoomFactor = 1.0;
  int16_t DocZoomPercent = 100;
  int16_t DocLastZoomPercent = 100;
  int16_t NoteZoomPercent = 100;
  bool bFitToTextWidth = false;
  bool bFitToTextHeight = false;
  bool bThumbView = false;
  // The image word selection: 1-based start word, length in words.
  int32_t gSelectStartWord = 1;
  int32_t gSelectLength = 0;
  bool IsMasterDocument = false;
  bool IsSubDocument = false;
  int16_t MasterDocument = 0;
  int16_t SubDocumentType = 0;
  bool BeingTiled = false;
  bool BeingDeactivated = false;
};

// Window states.
inline constexpr int16_t kWindowNormal = 0;
inline constexpr int16_t kWindowMinimized = 1;
inline constexpr int16_t kWindowMaximized = 2;

class PageWindow {
 public:
  virtual ~PageWindow() = default;
  virtual int16_t Tag() = 0;
  // The page view's variables of the window, read and written whole.
  virtual WindowViewState View() = 0;
  virtual void SetView(const WindowViewState& view) = 0;
  template <typename F>
  void EditView(F&& edit) {
    WindowViewState v = View();
    edit(v);
    SetView(v);
  }
  // The screen control; Print() the invisible twin (null when none).
  virtual ImageControl& Image() = 0;
  virtual ImageControl* Print() = 0;

  virtual bool IsUnloading() = 0;
  virtual bool IsDisplayingText() = 0;
  virtual void SetIsPicture() = 0;
  virtual void SizeDocControls() = 0;
  virtual bool DisplayingColor() = 0;
  virtual void SetDisplayingColor(bool on) = 0;
  virtual bool Displaying150DPIColor() = 0;
  virtual void SetDisplaying150DPIColor(bool on) = 0;
  // Removes every annotation of the screen control.
  virtual void RemoveAllAnnotations() = 0;

  // The document and its current page.
  virtual bool FileIsZNDLFile() = 0;
  // PageNumber of the current page (from 1); 0 without a current page.
  virtual int32_t CurrentPageNumber() = 0;
  // Pages of the current section; -1 without one.
  virtual int32_t SectionPageCount() = 0;
  virtual std::optional<SavedView> PageSavedView() = 0;
  // The current page holds a colour layer, and it is shown at 300 dpi.
  virtual bool PageContainsColorInfo() = 0;
  virtual bool UseHighResColor() = 0;
  virtual int32_t PageOffset() = 0;
  // A text document: its page count and the text box's page (from 0).
  virtual int32_t TextPages() = 0;
  virtual void SetTextPages(int32_t pages) = 0;
  virtual int32_t TextBoxPageNumber() = 0;
  // The window's recognised page; null when it has none.
  virtual std::shared_ptr<zt::ocr::OcrPage> OcrPage() = 0;

  // The word selection.
  virtual void HighlightImageSelection(int16_t scrollMode) = 0;
  virtual void RemoveImageSelection() = 0;
  virtual void DeleteRubberBand() = 0;
  // A rectangle tool: armed, the next left press on the page starts a
  // rectangle; disarmed, the page's presses select words again.
  virtual void ArmRectangleTool(bool armed) = 0;
  // The colour-pick tool is put away.
  virtual void EndColorPick() = 0;
  // The rectangle drawn on the page (page pixels, ordered); false when
  // none is drawn.
  virtual bool DrawnRectangle(Rect& rect) = 0;
  virtual void MarkDirty() = 0;
  virtual bool CopyProtected() = 0;
  // The selected words' text; DragOutText offers it to a drag-and-drop
  // that ends before the call returns.
  virtual std::string ImageSelString() = 0;
  virtual void DragOutText(const std::string& text) = 0;
  // The words were dragged out: the press that began it selects no more,
  // so its release leaves the selection as it is.
  virtual void EndSelectionDrag() = 0;
  virtual int32_t GetNotePosition(int32_t note) = 0;
  // A note of the page's table, by index: its type and Ident; FocusNote
  // gives its annotation the keyboard (a sticky or text note then takes
  // what is typed).  A voice note's Ident by its table index.
  virtual int16_t NoteType(int32_t note) = 0;
  virtual int32_t NoteIdent(int32_t note) = 0;
  virtual void FocusNote(int32_t note) = 0;
  virtual int32_t SoundIdent(int32_t sound) = 0;
  // A sticky or text note is selected; SelectNoteText selects all of it.
  virtual bool HasSelectedNote() = 0;
  virtual void SelectAllNoteText() = 0;

  // What the window does itself (each raises to the caller on failure).
  virtual void RotatePage(int32_t angle) = 0;
  virtual void ZoomDocumentDelta(int32_t step) = 0;
  virtual void ZoomDocument(int32_t percent) = 0;
  virtual void ZoomText(int32_t percent) = 0;
  // The text zoomed around a point of its view (twips): the caret goes to
  // the character there, and stays in sight through the zoom.
  virtual void ZoomTextAt(int32_t percent, int32_t x, int32_t y) = 0;
  // The first text box's caret to the character at a point of its view
  // (twips), its view and write protection as they were.
  virtual void PlaceTextCaretAt(int32_t x, int32_t y) = 0;
  virtual void FitToHeightOrWidth(bool byHeight) = 0;
  virtual void CheckThumbnailDisplay() = 0;
  virtual bool TextBoxVisible() = 0;
  virtual bool UsingSecondTextBox() = 0;
  virtual void EditCut() = 0;
  virtual void EditCopy() = 0;
  virtual void EditPaste() = 0;
  virtual void PrintFile() = 0;
  virtual void SelectAllText() = 0;

  // The annotation kinds the window shows (its show-annotations flags).
  struct ShownKinds {
    bool notes = true, sounds = true, highlighting = true, circles = true, bookmarks = true;
  };
  virtual ShownKinds ShownAnnotations() = 0;
  // The lower pane (an open footnote) is shown; the text box takes focus.
  virtual bool SecondTextBoxVisible() = 0;
  virtual void FocusTextBox() = 0;

  // Placement, twips.
  virtual int16_t WindowState() = 0;
  virtual void SetWindowState(int16_t state) = 0;
  virtual int32_t Top() = 0;
  virtual int32_t Left() = 0;
  virtual void SetPlacement(int32_t top, int32_t left, int32_t width, int32_t height) = 0;
  virtual int32_t RulerHeight() = 0;  // 0 when hidden
  virtual void SetDocWidth(int32_t width) = 0;
  virtual void BringToFront() = 0;
  // Where the window was before a look-up tiled it beside its result
  // window (its state, and its normal place).
  struct SavedPlace {
    int16_t state = kWindowNormal;
    int32_t top = 0, left = 0, width = 0, height = 0;
  };
  virtual SavedPlace SavedPlacement() = 0;
  // Closes the window as its close box does.
  virtual void Close() = 0;
};

// The main frame's controls the page view writes.
// The main window's place, for turning places in a document window into
// places on the screen, twips.
struct MainWindowPlace {
  int32_t left = 0;  // the outer top-left on the screen
  int32_t top = 0;
  int32_t width = 0;  // the outer size
  int32_t height = 0;
  // The document area on the screen, between the bars; all 0 while the
  // window is not shown.
  int32_t documentsLeft = 0, documentsTop = 0, documentsRight = 0, documentsBottom = 0;
  int32_t toolbarArea = 0;   // its caption, menu, frame and bar area, down to the documents
  int32_t nonClientTop = 0;  // its caption, menu and frame alone
  bool toolbarsAtTop = true;  // the toolbar area lies above the document area
  // A document window's caption and frame above, and border and frame
  // beside, its contents in the normal state.
  int32_t captionAndFrame = 0;
  int32_t borderAndFrame = 0;
};

class FrameControls {
 public:
  virtual ~FrameControls() = default;
  virtual MainWindowPlace MainPlace() = 0;
  // Panels "status" and "page" of the status bar.
  virtual void SetStatusPanel(const std::string& panel, const std::string& text) = 0;
  // The page buttons, spin buttons and boxes of both strips.
  virtual void EnablePageControls(bool enable) = 0;
  // Whether the shown document's pages can be chosen: a typed page number
  // goes to its page only then.
  virtual void SetPageSelectionEnabled(bool enabled) = 0;
  virtual void SetPageCaptions(const std::string& first, const std::string& last) = 0;
  // The last-page buttons' caption alone (a text document's page count).
  virtual void SetLastPageCaption(const std::string& last) = 0;
  virtual void SetPageBoxText(const std::string& text) = 0;
  // The zoom spin buttons and both zoom boxes.
  virtual void EnableZoomControls(bool enable) = 0;
  virtual void SetZoomText(const std::string& text) = 0;
  virtual std::string ZoomText() = 0;
  virtual void SetZoomList(const std::vector<std::string>& entries) = 0;
  // The navigator pane, its shrunken picture (twips) and view rectangle.
  virtual void ShowNavigator(bool show) = 0;
  virtual Rect ShrinkPicture() = 0;
  virtual void MoveViewRect(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  // The navigator's picture: the shrunken page (empty: none) at that size
  // in twips; and its view rectangle and scroll buttons, shown and enabled
  // together.
  virtual void SetNavigatorPicture(const zt::gdi::Bitmap& picture, int32_t width, int32_t height) = 0;
  virtual void EnableNavigator(bool on) = 0;
  // The free client area, twips.
  virtual int32_t ClientHeight() = 0;
  virtual int32_t ClientWidth() = 0;
  virtual bool Minimized() = 0;
  // The main window's mouse pointer (11 hourglass, 0 default).
  virtual int16_t MousePointer() = 0;
  virtual void SetMousePointer(int16_t pointer) = 0;
};

// System metrics the page view reads, pixels.
struct ScreenMetrics {
  int32_t dpiY = 96;
  int32_t twipsPerPixelX = 15;
  int32_t twipsPerPixelY = 15;
  int32_t horizontalScrollBarHeight = 17;
  int32_t verticalScrollBarWidth = 17;
  int32_t verticalThumbHeight = 17;
  int32_t frameWidth = 4;
  int32_t frameHeight = 4;
  int32_t screenHeight = 1024;
};

class PageViewPorts {
 public:
  virtual ~PageViewPorts() = default;
  // The window of an open tag, else null.
  virtual PageWindow* Window(int16_t tag) = 0;
  virtual int16_t ActiveDocTag() = 0;
  // Tags run 1..UpperBound.
  virtual int16_t UpperBound() = 0;
  virtual void SetCurrentDocTag(int16_t tag) = 0;
  virtual void FocusWindow(int16_t tag) = 0;
  virtual ScreenMetrics Metrics() = 0;
  // The hidden scratch control that decodes pictures; null when none.
  virtual ImageControl* BackgroundImageControl() = 0;
  // The hidden control that holds a page's colour picture while the
  // background processing turns and compresses it; null when none.
  virtual ImageControl* ColorImageControl() = 0;

  // Reading aloud.
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
  virtual void StopReadingIfActive() = 0;
  virtual void StopReadingOnUserAction() = 0;
  virtual void ResetReadingString() = 0;
  virtual void UpdateReadingAfterPaste() = 0;
  virtual void SpeakButtonName(const std::string& text) = 0;

  // Highlights, notes, voice notes, bookmarks: -1 when none at the point.
  virtual int32_t FootnoteAnchorAtXY(int16_t tag, int32_t x, int32_t y) = 0;
  virtual int32_t SoundAtXY(int16_t tag, int32_t x, int32_t y) = 0;
  virtual int32_t BookmarkAtXY(int16_t tag, int32_t x, int32_t y) = 0;
  virtual int32_t InvisNoteAnchorAtXY(int16_t tag, int32_t x, int32_t y) = 0;
  virtual int32_t SelectedFootnote() = 0;
  virtual void SelectFootnote(int16_t tag, int32_t id, int16_t flag) = 0;
  virtual void RefreshImageHighlightsAndNotes(int16_t tag) = 0;
  // The note and voice-note anchors of a window's page from a word
  // (virtual index): the word of the next anchor, or with back of the
  // previous one, -1 when none, with the note's or voice note's table
  // index.  The next note lies after the word, the next voice note at or
  // after it.
  virtual int32_t NoteAnchorFrom(int16_t tag, int32_t word, bool back, int16_t& note) = 0;
  virtual int32_t SoundAnchorFrom(int16_t tag, int32_t word, bool back, int16_t& sound) = 0;
  // The selected voice note (Ident, -1 none), one becoming the selected
  // one, played (or recorded when empty); a footnote opened in its pane.
  virtual int32_t SelectedSound() = 0;
  virtual void SelectSound(int16_t tag, int32_t id) = 0;
  virtual void PlayOrEditSound(int16_t tag, int32_t id) = 0;
  virtual void OpenFootnote(int16_t tag, int32_t id) = 0;
  // The selected footnote and voice note are no longer selected.
  virtual void RestorePendingSelection(int16_t tag) = 0;

  // The word layer of the shown page, and through it the window's page.
  virtual OCR::WordLayer& Layer() = 0;
  virtual int32_t VirGetNumWords(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page) = 0;
  virtual int32_t VirGetIndexOfWord(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                    const std::shared_ptr<zt::ocr::Word>& word) = 0;
  virtual int32_t WordNumberToVirIndex(int32_t n, int16_t tag) = 0;
  // The rectangle of word n in recognised-image pixels.
  virtual Rect VirGetWordRect(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page, int32_t n) = 0;
  // Word n's left and right edges, its line's top and bottom and its
  // region's left edge (the keyboard's moves).
  struct WordPlace {
    int32_t left = 0, right = 0, lineTop = 0, lineBottom = 0, regionLeft = 0;
  };
  virtual WordPlace VirGetWordPlace(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                    int32_t n) = 0;

  // The bounding rectangle of the recognised regions of the window's page
  // in shown-picture pixels (halved for the 150-dpi colour picture); all 0
  // without recognised text.
  virtual TextDimensions GetTextDimensions(int16_t tag) = 0;
  // Recognition: the queued multi-page file's page count, -1 when none.
  virtual int32_t QueuedFilePageCount(int16_t tag) = 0;

  // Modes and commands.
  virtual void UpdateSelectionTools(int16_t tag) = 0;
  virtual void UpdateEditCommands(int16_t tag) = 0;
  virtual void UpdateNoteTools(int16_t tag) = 0;
  virtual void SetCutCopyEnabled() = 0;
  virtual void CheckTool(app::CommandId id, bool checked) = 0;
  virtual void CheckToolbarButton(int16_t button, bool pressed) = 0;
  virtual void SetStateForDocument(int16_t tag) = 0;
  virtual void ResetCommandState() = 0;
  virtual void EnableCopyMenus(bool enable) = 0;
  virtual bool DocCopyAllowed(int16_t tag) = 0;
  // A menu of the frame's command bar is open (the arrow keys are its).
  virtual bool CommandMenusOpen() = 0;

  // Pages and thumbnails.
  virtual void GoToNextPage(int16_t tag) = 0;
  virtual void GoToPreviousPage(int16_t tag) = 0;
  virtual void ShowThumbnails(int16_t tag) = 0;
  virtual void UpdateThumbnail(PageWindow& window) = 0;
  // The thumbnail control's size percent, page offset and pages.
  virtual void ApplyThumbnailSize(int16_t tag, int16_t percent) = 0;

  // The zone and header/footer editors' rectangle adjustments end: kept
  // (before a zoom), or dropped (the view was reset under them, and the
  // rectangle they were drawing went with the image-area selector).
  virtual void EndRectangleAdjustments() = 0;
  virtual void CancelRectangleAdjustments() = 0;
  // The anchor pictures "Sound", "SoundSelected", "Bookmark"; large or small.
  virtual Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large) = 0;
  // What Esc stops: a word-prediction training (true when one ran), the
  // extracted-text window, the open footnote, editing the underlying text,
  // a find-and-replace search.
  virtual bool WPInterruptTraining() = 0;
  virtual int16_t ExtractedTextDocumentTag() = 0;
  virtual void CloseFootnote(int16_t tag) = 0;
  virtual bool EditOCRActive() = 0;
  virtual void ExitEditOCRMode() = 0;
  virtual bool SearchRunning() = 0;
  virtual void RequestSearchStop() = 0;
  // The find-and-replace or find-object dialog is open.
  virtual bool FindDialogsOpen() = 0;
  // A user setting of the preference file; into pending when handed it (a
  // settings load's writes).
  virtual void SaveSetting(const std::string& group, const std::string& name, const std::string& value,
                           PrefFileModule::PendingWrites* pending) = 0;
  // The user's preference files, where the view's settings are read.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
  // The pointer on every window (2 cross-hair, 11 hourglass) and back.
  virtual void SetMousePointer(int16_t pointer) = 0;
  virtual void RestoreMousePointer() = 0;
  // The colour-pick confirmation: true to fill with the colour.
  virtual bool ConfirmColorPick(uint32_t colour) = 0;
  // The shown black-and-white picture becomes the page's picture; false
  // when it could not be stored.
  virtual bool SaveShownPictureToPage(PageWindow& window) = 0;
  // A colour page whose shown picture was filled: the same rectangle
  // (textRect, in text-picture pixels) painted into the page's
  // black-and-white text picture, that picture stored, and the page's
  // colour layer made again from the shown picture; false when the page
  // could not be stored.
  virtual bool StoreFilledColourPage(PageWindow& window, const Rect& textRect, uint32_t colour) = 0;
  // The page is recognised again (its underlying text replaced).
  virtual void ReRecognizeCurrentPage(int16_t tag) = 0;
  // Runs pending window events.
  virtual void DoEvents() = 0;

  // The page view's program-wide values; each host keeps its own.
  ViewState& State() { return state_; }

 private:
  ViewState state_;
};

class ColorLayerDecoder;

// Every open window with its tag, in tag order.
struct OpenWindow {
  int16_t tag = 0;
  PageWindow* window = nullptr;
};

// The page view's neighbours: its host, the frame's controls, the
// program's window state (the zoom, the current document, the rubber band
// and the tools' interaction state the document windows share) and the
// colour layer decoder (null: none, every colour page black and white).
// The program makes one and hands it to each part of the page view and to
// whoever calls its procedures; tests make one over their fakes.  None is
// owned; all outlive the site.
class PageViewSite {
 public:
  PageViewSite(PageViewPorts& host, FrameControls& frame, docwindow::WindowState& windows,
               ColorLayerDecoder* decoder = nullptr)
      : host_(host), frame_(frame), windows_(windows), decoder_(decoder) {}
  PageViewSite(const PageViewSite&) = delete;
  PageViewSite& operator=(const PageViewSite&) = delete;

  PageViewPorts& Ports() const { return host_; }
  FrameControls& Frame() const { return frame_; }
  docwindow::WindowState& Windows() const { return windows_; }
  // The active window's zoom, which the zoom commands of the frame, the
  // page view and the windows all read and write.
  docwindow::ZoomState& Zoom() const { return windows_.zoom; }
  ColorLayerDecoder* Decoder() const { return decoder_; }

  // A window tag turned into the window's part, once, where a tag comes
  // in: the frame's commands, the window's own calls, and the parts of the
  // program that keep a window's tag as data (the master/sub relation, the
  // document being read, the recognition queue, the subsystems' ports in
  // the composition root); from there the window is passed on.  Null for
  // a tag that is no open window (0 or less included).
  PageWindow* WindowOf(int16_t tag) const;
  // The active window, null when none; its tag through tag when given.
  PageWindow* ActiveWindow(int16_t* tag = nullptr) const;
  std::vector<OpenWindow> OpenWindows() const;

 private:
  PageViewPorts& host_;
  FrameControls& frame_;
  docwindow::WindowState& windows_;
  ColorLayerDecoder* decoder_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGEVIEWPORTS_H
