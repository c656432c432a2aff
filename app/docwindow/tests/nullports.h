// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_NULLPORTS_H
#define APP_DOCWINDOW_TESTS_NULLPORTS_H

// Do-nothing neighbours of the document window for tests: each answers
// as a program without that subsystem would (nothing happens, nothing is
// running, nothing is selected, a question is answered yes).  A test's
// fake derives from the one it needs and overrides what it watches;
// TestDocWindowPorts gives the windows a test's own ports and these for the
// rest.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/serverlog.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/docwindow/windowstate.h"
#include "app/frameface/frameface.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/tests/nullwindowspelling.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/searchface.h"
#include "app/textedit/selectionformatting.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/textwindow.h"

namespace docwindow {

// No document, no window, no caret.
class NullHostDocuments : public HostDocuments {
 public:
  // False for any tag, 0 included, although CurrentDocTag answers 0. A tag by itself is therefore
  // no sign of an open document here.
  bool DocumentOpen(int32_t) override { return false; }
  int32_t DocumentPageCount(int32_t) override { return 0; }
  bool PagesArriving(int32_t) override { return false; }
  void CollatePages(int32_t, int32_t, int32_t) override {}
  std::string ActiveDocCaption() override { return {}; }
  int32_t CurrentDocTag() override { return 0; }
  // The one true answer in this class: the caret counts as blinking although DrawSelectionCaret
  // draws nothing. A fake that needs the other case has to override this too.
  bool CaretBlinking() override { return true; }
  void RemoveSelectionMarks() override {}
  void DrawSelectionCaret() override {}
};

// No window changes its text's format, and no menu opens.
class NullWindowKeys : public WindowKeys {
 public:
  bool FormatText(int16_t, TextBoxModule::FontChange) override { return false; }
  void RightButtonPopup(int16_t) override {}
  void SelectedNotePopup(int16_t) override {}
};

// The frame without an MDI parent, keeping the status text it is given.
struct StatusFrame : app::FrameFace {
  // Holds the text of the latest SetStatusText call and is empty until the first one. Each call
  // replaces the text before it, so a test that wants the whole run of messages must collect them
  // itself.
  std::string status;
  void SetStatusText(const std::string& text) override { status = text; }
  std::string StatusText() override { return status; }
  // Code that lays itself out against the parent form must test for null before using it; the
  // client size below is 0 by 0 to match.
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 0; }
  int32_t ClientHeight() override { return 0; }
};

// A page view with no image behind it: sizes, scroll positions and word counts are 0, pictures and
// annotations are null. Nothing links one answer to another, so a fake overrides them in groups
// that agree, such as HasPageImage with PictureWidth and PictureHeight.
class NullWindowPageViewPorts : public WindowPageViewPorts {
 public:
  // The caller gets an empty unique_ptr, so a window built on this port has no view. A test that
  // needs one overrides this and hands over ownership of what it makes.
  std::unique_ptr<WindowPageView> MakeWindowView(frmChildDoc&) override { return nullptr; }
  WordHit GetWordXY(int16_t, int32_t, int32_t) override { return {}; }
  void MouseSelection(int16_t, int, int16_t, int32_t, int32_t, bool) override {}
  int32_t SelectStartWord(int16_t) override { return 0; }
  int32_t SelectLength(int16_t) override { return 0; }
  void SetImageSelection(int16_t, int32_t, int32_t) override {}
  void CollapseImageSelection(int16_t) override {}
  void SelectImageWordsAndScroll(int16_t, int32_t) override {}
  void RestorePendingSelection(int16_t) override {}
  bool HasPageImage(int16_t) override { return false; }
  app::AnnotationRef DrawShape(int16_t, const Highlight::Box&, uint32_t, bool) override { return nullptr; }
  void GoToPage(int16_t, int32_t) override {}
  int32_t PictureWidth(int16_t) override { return 0; }
  int32_t PictureHeight(int16_t) override { return 0; }
  app::AnnotationRef CreateAnchor(int16_t, bool, int32_t, int32_t) override { return nullptr; }
  void ForgetArrowKeyColumn() override {}
  std::string WordText(int16_t, int32_t) override { return {}; }
  int32_t WordLine(int16_t, int32_t) override { return 0; }
  int32_t WordCount(int16_t) override { return 0; }
  // The four reference arguments are not written: a value preset to 7 is still 7 afterwards. Only
  // the false result says that there is no rectangle, so they may be read only after true.
  // ImageSelectionRect works the same way.
  bool WordRect(int16_t, int32_t, int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
  void SelectAndScrollImageWords(int16_t, int32_t, int32_t) override {}
  bool ImageSelectionRect(int16_t, int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
  void CopyImageRectCommand(int16_t) override {}
  bool InternalTextDrag() override { return false; }
  void FinishColorPick(int16_t, int32_t, int32_t) override {}
  void ImageViewChanged(int16_t) override {}
  void DocumentWindowClosing(int16_t) override {}
  void PlaceBeside(int16_t, int16_t) override {}
  void UpdateThumbnail(int16_t) override {}
  void UpdateZoomDisplay(int16_t) override {}
  bool SetPictureZoom(int16_t, double) override { return false; }
  void UpdateShowAnnotationsMenus(int16_t) override {}
  void UpdatePageDisplay(int32_t, int32_t, int32_t) override {}
  void UpdatePageSelection(int16_t) override {}
  void EnablePageSelection(int16_t, bool, int32_t, int32_t) override {}
  void SetThumbnailView(bool) override {}
  bool ThumbnailPaneShown() override { return false; }
  // Not 0, although ThumbnailPaneShown is false, so code that divides by this value or scales with
  // it still gets a usable result.
  int16_t ThumbnailPercent() override { return 50; }
  void ShowThumbnailViewRect(double, double, double, double) override {}
  bool RestorePageView(int16_t) override { return false; }
  int32_t ImageScrollX(int16_t) override { return 0; }
  int32_t ImageScrollY(int16_t) override { return 0; }
  // Dropped: after SetImageScrollY(1, 120), ImageScrollY(1) still answers 0.
  void SetImageScrollY(int16_t, int32_t) override {}
  void ApplyZoomDecision(int16_t, bool) override {}
  // Given for any document, while AnchorSize answers 0 and AnchorPicture null. A test that places
  // anchors cannot count on the two sizes agreeing.
  int32_t FootnoteAnchorDimension(int16_t) override { return 16; }
  int16_t AnchorSize() override { return 0; }
  Docuvant::PicturePtr AnchorPicture(const std::string&, bool) override { return nullptr; }
  // Dropped here, whereas StatusFrame keeps its text. A test that checks messages sent through
  // this port must override the call.
  void SetStatusText(const std::string&) override {}
};

// Reading does not start: StartReadingQuiet and ContinueAfterSound do nothing, and IsReading,
// DocumentReading and SessionActive stay false whatever was called before. The stop and reset
// calls therefore have nothing to undo and may come in any order and any number.
class NullWindowReadingPorts : public WindowReadingPorts {
 public:
  bool IsReading() override { return false; }
  bool DocumentReading() override { return false; }
  bool SessionActive() override { return false; }
  void StopReading() override {}
  void StopReadingAndClear() override {}
  void StopReadingOnUserAction() override {}
  void UpdateReadingAfterPaste() override {}
  void ResetReading() override {}
  void ReadingSetup() override {}
  void ResetReadingString(bool) override {}
  void ContinueAfterSound() override {}
  void ClearReadingSelections() override {}
  void ReadingMouseDown(int16_t, int32_t) override {}
  void ReadingMouseUp(int16_t, int32_t) override {}
  void ReadOneWord() override {}
  void StartReadingQuiet() override {}
  void HighlightImage(int16_t, int32_t, int32_t, int32_t, int16_t, int16_t, bool) override {}
  void RefreshASRCommandSet() override {}
  void UpdateCommandSetOnClose() override {}
  void PageRecognised(int16_t) override {}
  // One entry and not an empty list, so a caller may take front() or back() without a check. An
  // end at 0 fits a text of length 0.
  std::vector<int32_t> ParagraphEnds(int16_t) override { return {0}; }
};

// No highlighter is in use and nothing is marked. The answers let work go on: the two Confirm
// calls say yes and RefuseIfPageMarked says no, so a test meets no question it has to answer
// first.
class NullWindowHighlightPorts : public WindowHighlightPorts {
 public:
  bool HighlighterActive() override { return false; }
  // Comes back even though HighlighterActive is false. A test that depends on a certain colour
  // should override this and not lean on the value.
  int32_t CurrentHighlighterColor() override { return 14; }
  bool HighlighterCircle() override { return false; }
  void CancelHighlighter(int16_t) override {}
  void DoHighlight(int16_t, int32_t, bool) override {}
  // With -1 as the answer the int16_t reference is left unwritten, so it still holds what the
  // caller put there and says nothing about an anchor. The same goes for SoundAnchorFrom.
  int32_t NoteAnchorFrom(int16_t, int32_t, bool, int16_t&) override { return -1; }
  int32_t SoundAnchorFrom(int16_t, int32_t, bool, int16_t&) override { return -1; }
  bool IsFootnoteWindow(int16_t) override { return false; }
  bool AnnotationAtPosition(int32_t, int16_t) override { return false; }
  bool FootnoteAnchorAtPosition(int32_t, int16_t) override { return false; }
  bool FindObjectActive() const override { return false; }
  void HighlightPointers(int16_t) override {}
  void NormalPointers(int16_t) override {}
  void RestoreImageHSNB(int16_t) override {}
  void RefreshImageHighlights(int16_t) override {}
  bool ConfirmRotateLoss(int16_t) override { return true; }
  // The sense is the reverse of the Confirm calls on either side: true would be the refusal, so
  // false is what lets the operation go ahead.
  bool RefuseIfPageMarked(int16_t) override { return false; }
  bool ConfirmLoseLangTags(int16_t) override { return true; }
};

// The answer is false for both values of the flag, so code that waits for an extraction to end
// goes straight on.
class NullExtractionProgress : public Extraction::ExtractionProgress {
 public:
  bool ExtractionRunning(bool) override { return false; }
};

// A loop that waits for highlighting to finish ends at its first check, since the answer does not
// change between calls.
class NullHighlightProgress : public Vocabulary::HighlightProgress {
 public:
  bool HighlightRunning() override { return false; }
};

// There are no sounds and no bookmarks: look-ups by position or id give -1, and SoundsInBox gives
// an empty list that can go to DeleteSounds as it is. SetSelected is not remembered, so
// SelectedVoiceNote is still -1 after it.
class NullWindowVoiceNotes : public SoundModule::WindowVoiceNotes {
 public:
  int32_t SelectedVoiceNote() override { return -1; }
  void SetSelected(int32_t) override {}
  void SelectSound(int16_t, int32_t, bool) override {}
  void PlayOrEditSoundAnnotation(int16_t, int32_t) override {}
  int32_t GetSoundNumFromID(int16_t, int32_t) override { return -1; }
  void SelectSoundInText(int16_t, int32_t) override {}
  // The two references are not written; only the false result tells the caller that there is no
  // corner to use.
  bool SoundAnchorCorner(int16_t, int32_t, int32_t&, int32_t&) override { return false; }
  int32_t SoundAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t BookmarkAtXY(int16_t, int32_t, int32_t) override { return -1; }
  void OpenClickedBookmark(int16_t, int32_t) override {}
  void ResetBookmarkCache(int16_t) override {}
  void PlaceVoiceNote(int16_t, int32_t, int32_t) override {}
  std::vector<int32_t> SoundsInBox(int16_t, int32_t, int32_t, int32_t, int32_t) override { return {}; }
  void DeleteSounds(int16_t, const std::vector<int32_t>&) override {}
  // Nothing is added and false says so; a caller that went on to look for the new sound would get
  // -1 from the look-ups above.
  bool AddFIBSoundAnnotation(int16_t, int32_t, int32_t) override { return false; }
};

// A missing note, anchor or id is -1 in this class, and so is the result of AddZNDLNoteRecord,
// which adds no record. Counts and sound positions are 0 instead, so a test for a negative value
// does not catch those.
class NullWindowNotesPorts : public WindowNotesPorts {
 public:
  int32_t AddZNDLNoteRecord(int16_t) override { return -1; }
  void CreateStickyOrText(int16_t, int16_t, int32_t, int32_t, int32_t, const std::string&) override {}
  void ForceCloseStickyOrTextNoteEdit(int16_t) override {}
  void AnnotateNotes(int16_t) override {}
  void CreateStickyOrTextOrVoiceNote(int16_t, int16_t) override {}
  int32_t FootnoteAnchorAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t InvisNoteAnchorAtXY(int16_t, int32_t, int32_t) override { return -1; }
  void RequestNotePopup(int16_t) override {}
  void UpdateAllStickies(int16_t) override {}
  bool NoteSelected(int16_t) override { return false; }
  // True although nothing is stored, so a caller that checks for success goes on. NoteSelected
  // stays false afterwards.
  bool CacheHSN(int16_t, bool) override { return true; }
  // Stays 0 even after CountTableChange. Code that compares a remembered count with the present
  // one finds 0 and 0 and takes it that nothing has changed.
  int32_t HSNChangeCount(int16_t) override { return 0; }
  void CountTableChange(int16_t) override {}
  // This gives 0, but GetSoundNumFromID in NullWindowVoiceNotes gives -1 for any id. A test that
  // uses both ports gets two different answers for the same missing sound.
  int32_t FindSoundIndex(int16_t, int32_t) override { return 0; }
  int32_t SoundPosition(int16_t, int32_t) override { return 0; }
  void SetSoundPosition(int16_t, int32_t, int32_t) override {}
  void SetSoundTopLeft(int16_t, int32_t, int32_t) override {}
  void RemoveAllAnnotations(int16_t) override {}
  void RemoveSelectAnnotations(int16_t) override {}
  int16_t NotePlacementKind() override { return 0; }
  int32_t SelectedFootnoteId() override { return -1; }
  // SelectedFootnoteId still gives -1 afterwards, so a fake that follows the selection overrides
  // both.
  void SetSelectedFootnoteId(int32_t) override {}
  void CancelCreateNote() override {}
  void ContinueCreateStickyOrTextOrVoiceNote(int16_t, int32_t, int32_t) override {}
  void MoveNoteAnchor(int16_t, int32_t, int32_t) override {}
  int32_t NoteIdent(int16_t, int32_t) override { return -1; }
  void SelectFootnote(int16_t, int32_t, bool) override {}
  void OpenFootnote(int16_t, int32_t, int32_t) override {}
  void CloseFootnote(int16_t) override {}
  int32_t GetNoteIndexFromID(int16_t, int32_t) override { return -1; }
  void NoteTextAnchorSelect(int16_t, int32_t) override {}
};

// No page is recognised and no editor is open: the editor tags are 0, the yes-or-no questions get
// false, and page data comes back null or empty. Unlike most of its neighbours this class holds an
// object, the word layer behind Layer.
class NullWindowOcrPorts : public WindowOcrPorts {
 public:
  bool EditUnderlyingTextActive() override { return false; }
  int16_t EditUnderlyingTextDocTag() override { return 0; }
  int16_t ZoneEditorDocTag() override { return 0; }
  int16_t HFEditorDocTag() override { return 0; }
  bool ZoneSelected() override { return false; }
  bool ZonesChangedOnPage(int16_t) override { return false; }
  bool HFSelected() override { return false; }
  bool ScanOptimizationRunning() override { return false; }
  bool OpenedByScanOptimization(int16_t) override { return false; }
  void EditOCRClickedInImage(int32_t) override {}
  void ExitEditOCRMode() override {}
  bool ResizeEditOCRDocument(int32_t, int32_t) override { return false; }
  void ShowEditOCRTools(bool) override {}
  void EditOCRTextBoxMouseUp() override {}
  void EditOCRFieldChanged() override {}
  bool EditOCRKeyPressed(int16_t, int16_t) override { return false; }
  std::string EditOCRSelectedWord() override { return {}; }
  void ZoneEditorQuit() override {}
  void HFEditorQuit() override {}
  void ZoneAdjustFinish() override {}
  void HFAdjustFinish() override {}
  void ZoneMouseUp(int16_t, int16_t, int32_t, int32_t) override {}
  void HFMouseUp(int16_t, int16_t, int32_t, int32_t) override {}
  bool ZoneKeyCapHandler(int16_t, int16_t) override { return false; }
  bool HFKeyCapHandler(int16_t, int16_t) override { return false; }
  void InvalidatePageCaches() override {}
  bool PageBeingRecognised(int16_t) override { return false; }
  // The value -1 cannot be mistaken for a real page count, which 0 could be.
  int32_t QueuedFilePageCount(int16_t) override { return -1; }
  void ReadAheadOfOpen(const std::string&) override {}
  int16_t NumOcrPage(int16_t) override { return 0; }
  bool OcrWordAt(int16_t, int32_t, int32_t) override { return false; }
  void SaveCurrentOCRPage(int16_t) override {}
  void ReleaseOCRPage(int16_t) override {}
  void LoadHeaderFooters(int16_t) override {}
  bool RectInHeaderFooter(int16_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
  // An empty pointer, in line with RecognisedBoxes, which gives nullopt. Code under test has to
  // manage without recognition data unless the fake overrides these.
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t) override { return nullptr; }
  void LoadDocumentOCRPage(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {}
  // The optional keeps two cases apart: nullopt is no result at all, while a PageBoxes with
  // nothing in it would be a result without boxes.
  std::optional<Highlight::PageBoxes> RecognisedBoxes(int16_t) override { return std::nullopt; }
  bool SelectionOnScreen(int16_t, int32_t&, int32_t&) override { return false; }
  OCR::TextDimensions GetTextDimensions(int16_t) override { return {}; }
  // The page passed in is neither read nor changed, and the other arguments are ignored. False
  // keeps the caller from counting on a result.
  bool ReadRotatedPage(int16_t, const std::shared_ptr<zt::docstore::Page>&, int32_t,
                       const std::string&) override {
    return false;
  }
  // A reference cannot be null, so a real layer has to be there to hand out. Each call gives the
  // one inside unbuilt, so what one caller changes the next one sees, and the reference is good
  // only while this port object lives.
  OCR::WordLayer& Layer() override { return unbuilt.layer; }
  // A member and not a local of Layer, because the reference handed out must outlast the call.
  // Each port object has its own unbuilt. Layer may name it before this declaration, since member
  // function bodies see the whole class.
  OCR::testing::UnbuiltLayer unbuilt;
  void ClearPageZones(int16_t) override {}
  void CacheOCREdits(int16_t) override {}
  bool ReadPageForReRecognize(int16_t) override { return false; }
};

using NullWindowSpellingPorts = Spelling::testing::NullWindowSpelling;

// Prediction is off, and no call here turns it on. The NoteBox pointers are not followed, so the
// null that NullPredictionNoteBoxes gives can be passed in.
class NullWindowPredictionPorts : public WindowPredictionPorts {
 public:
  bool WordPredictionOn() const override { return false; }
  void WPClearDialog(int16_t) override {}
  bool WPKeyDown(int, int) override { return false; }
  // The key comes by reference and could be replaced, but keeps its value here: 65 goes in and 65
  // is still there afterwards. WPNoteKeyPressed does the same for notes.
  void WPKeyPressed(int&) override {}
  void WPCaretMoved() override {}
  void TurnOffWordPrediction() override {}
  bool WPInterruptTraining() override { return false; }
  bool WPNoteKeyDown(int, int, WPModule::NoteBox*) override { return false; }
  void WPNoteKeyPressed(int&, WPModule::NoteBox*) override {}
  void WPNoteCaretMoved(WPModule::NoteBox*) override {}
};

// The annotation is not looked at, so an empty shared_ptr gets null as well. The result is a raw
// pointer that keeps nothing alive, so a fake that returns a box must hold on to it itself.
class NullPredictionNoteBoxes : public PredictionNoteBoxes {
 public:
  WPModule::NoteBox* NoteBoxOf(const std::shared_ptr<Docuvant::CAnnotationBase>&) override {
    return nullptr;
  }
};

// The call leaves no trace, so a test that wants to know whether a window asked for it derives
// from this and counts.
class NullWindowToolbarsPorts : public WindowToolbarsPorts {
 public:
  void TweakBackColorButton() override {}
};

class NullWindowOnlinePorts : public WindowOnlinePorts {
 public:
  // Here no article is -1, not the 0 that ActiveDocTag and CurrentDocTag give elsewhere in these
  // nulls. Compared with a tag of 0 it does not match, and SetOnlineRefArticleDocTag leaves it
  // unchanged.
  int16_t OnlineRefArticleDocTag() override { return -1; }
  void SetOnlineRefArticleDocTag(int16_t) override {}
  void LoadArticleLink(int16_t, int32_t, const std::string&, const std::string&) override {}
};

// Data is dropped, and the closing and releasing calls accept a tag for which nothing was opened.
// None of them returns a result, so a test learns of them only by overriding.
class NullWindowBrowserPorts : public WindowBrowserPorts {
 public:
  void MozSendData(int16_t, const std::string&) override {}
  void CloseMozSocket(int16_t) override {}
  void ReleaseAttachedApp(int16_t) override {}
};

// Events are discarded whatever their number. A fake that checks them should copy the text, since
// the reference may not outlive the call.
class NullServerLog : public app::ServerLog {
 public:
  void LogServerEvent(int, const std::string&) override {}
};

class NullWritingControls : public TextBoxModule::WritingControls {
 public:
  void UpdateWritingControls(int16_t) override {}
};

// No speak-as-you-type.
class NullWindowTyping : public SpeakTyping::WindowTyping {
 public:
  void SpeakWindowTyping(int16_t, int) override {}
  void SpeakNoteTyping(int16_t, int, int32_t, const std::string&) override {}
};

// No backups.
class NullWindowBackups : public TextBoxModule::WindowBackups {
 public:
  // Goes with AutoBackupTextFile, which writes nothing: with no file made there is no name to
  // give.
  std::string GetTextBackupFileName() override { return {}; }
  void AutoBackupTextFile(int16_t) override {}
};

// Made by the factory that Complete supplies when a test gives none. SetVisible is not kept and
// Visible stays false, so a test of the pane's layout has to bring its own factory.
class NullThumbnailControl : public ThumbnailControl {
 public:
  void SetLabelText(const std::string&) override {}
  void FillPages(int16_t, int32_t) override {}
  void Move(int32_t, int32_t, int32_t, int32_t) override {}
  void SetVisible(bool) override {}
  bool Visible() const override { return false; }
  void SetFocus() override {}
};

// The request vanishes without a result, so a test run prints nothing through this port.
class NullWindowPrintingPorts : public WindowPrintingPorts {
 public:
  void PrintFile(int16_t) override {}
};

// ShowMagnifier does not make MagnifierShown true. Code that toggles on that answer asks to show
// each time and does not get as far as hiding.
class NullWindowMagnifierPorts : public WindowMagnifierPorts {
 public:
  bool MagnifierShown() override { return false; }
  void InvalidateMagPicture() override {}
  void ClearMagnifier() override {}
  void ShowMagnifier() override {}
  void HideMagnifier() override {}
};

// Joins three interfaces in one object: the frame's own calls and the closers of the replace
// dialog and the find object. Complete puts it into three fields, but fills each by itself: a test
// that gives only findObject still gets this object for the other two.
class NullWindowFramePorts : public WindowFramePorts,
                             public TextBoxModule::ReplaceDialogCloser,
                             public TextBoxModule::FindObjectCloser {
 public:
  void StartCaretBlink() override {}
  void HideFindBar() override {}
  void ReadTheWeb(const std::string&) override {}
  bool LastPageButtonShowsNumber() override { return false; }
  void CloseReplaceDialog() override {}
  void CloseFindObject() override {}
  // Agrees with FindObjectActive in NullWindowHighlightPorts. A test that has the find object open
  // should look at both, as they are asked through different ports.
  bool FindObjectOpen() const override { return false; }
};

class NullWindowNoteDefaultsPorts : public Extraction::WindowNoteDefaults {
 public:
  // Value-initialised options, so they hold whatever NoteOptionValues starts with and no user's
  // choices.
  app::NoteOptionValues UserNoteDefaults() override { return {}; }
  // Equal in size to TextInitialWidth but opposite in sign, so a test that mixes up the two kinds
  // of note sees 600 where -600 belongs.
  int16_t StickyInitialWidth() override { return 600; }
  int16_t TextInitialWidth() override { return -600; }
};

// One null object for each port; Complete fills in those a test left out.
struct NullDocWindowPortSet {
  // Complete hands out the addresses of these members, so the struct has to stay where it is for
  // as long as a completed set is in use.
  NullWindowPageViewPorts pageView;
  NullWindowReadingPorts reading;
  NullWindowHighlightPorts highlight;
  NullWindowNotesPorts notes;
  NullWindowVoiceNotes voiceNotes;
  NullWindowOcrPorts ocr;
  NullWindowSpellingPorts spelling;
  NullWindowPredictionPorts prediction;
  NullPredictionNoteBoxes noteBoxes;
  NullWindowToolbarsPorts toolbars;
  NullWindowOnlinePorts online;
  NullWindowBrowserPorts browser;
  NullServerLog serverLog;
  NullWritingControls writing;
  NullWindowBackups backups;
  NullWindowTyping typing;
  NullWindowPrintingPorts printing;
  NullWindowFramePorts frame;
  NullWindowNoteDefaultsPorts noteDefaults;
  NullWindowMagnifierPorts magnifier;
  NullExtractionProgress extraction;
  NullHighlightProgress vocabulary;
  // Complete passes on only the modes member inside this object, but the whole object has to live
  // as long as that pointer is used.
  modes_test::NullModes modes;
  // The test's own window state, at its start-up values.
  WindowState state;

  // Goes field by field: a pointer the test gave stays, a null one gets the address of the member
  // here. With only reading given, the set comes back with that reading and null objects
  // elsewhere. It is taken and returned by value, so the caller's set is unchanged. The documents
  // field is not filled, because there is no null table; WithDocuments sets it beforehand.
  DocWindowPortSet Complete(DocWindowPortSet s) {
    if (!s.pageView) s.pageView = &pageView;
    if (!s.reading) s.reading = &reading;
    if (!s.highlight) s.highlight = &highlight;
    if (!s.notes) s.notes = &notes;
    if (!s.voiceNotes) s.voiceNotes = &voiceNotes;
    if (!s.ocr) s.ocr = &ocr;
    if (!s.spelling) s.spelling = &spelling;
    if (!s.prediction) s.prediction = &prediction;
    if (!s.noteBoxes) s.noteBoxes = &noteBoxes;
    if (!s.toolbars) s.toolbars = &toolbars;
    if (!s.online) s.online = &online;
    if (!s.browser) s.browser = &browser;
    if (!s.serverLog) s.serverLog = &serverLog;
    if (!s.writing) s.writing = &writing;
    if (!s.backups) s.backups = &backups;
    if (!s.typing) s.typing = &typing;
    if (!s.printing) s.printing = &printing;
    if (!s.frame) s.frame = &frame;
    // The frame object again, converted to another of its base classes. The pointer value may
    // differ from s.frame although both lead to one object.
    if (!s.replaceDialog) s.replaceDialog = &frame;
    if (!s.findObject) s.findObject = &frame;
    if (!s.noteDefaults) s.noteDefaults = &noteDefaults;
    if (!s.magnifier) s.magnifier = &magnifier;
    if (!s.extraction) s.extraction = &extraction;
    if (!s.vocabulary) s.vocabulary = &vocabulary;
    // Takes the address of the inner modes, not of the NullModes around it. If WithModes has run,
    // the pointer is already set and the test's own mode state stays.
    if (!s.modes) s.modes = &modes.modes;
    // Without a state from the test, the windows work on the one in this struct. A page view that
    // the test built on another WindowState would then not see their changes, which is what the
    // constructors taking a state are for.
    if (!s.state) s.state = &state;
    // This field is a factory, not a pointer to a port, so the gap is filled with a lambda. It
    // ignores its arguments and makes a new control at each call, which the caller owns. It
    // captures nothing, so it does not depend on this struct staying alive.
    if (!s.thumbnails) {
      s.thumbnails = [](zt::forms::Form&, const std::string&,
                        ThumbnailEvents&) -> std::unique_ptr<ThumbnailControl> {
        return std::make_unique<NullThumbnailControl>();
      };
    }
    return s;
  }
};

// The windows' neighbours in a test: the test's open-documents table (its
// ScopedDocuments), the ports it gives, null objects for the others
// (which live as long as these neighbours).
struct NullDocWindowPortSetHolder {
  // Kept in a base class because bases are built before members. DocWindowPorts receives pointers
  // into nulls from a call to nulls.Complete, and as a member of TestDocWindowPorts nulls would
  // not yet exist at that moment.
  NullDocWindowPortSet nulls;
};
// The order of the two bases matters: the holder comes first, so nulls is built before
// DocWindowPorts takes its addresses. Destruction runs the other way, so the null objects are
// still there while DocWindowPorts is taken down.
class TestDocWindowPorts : private NullDocWindowPortSetHolder, public DocWindowPorts {
 public:
  // The other constructors end up here. First the documents pointer goes in, then Complete fills
  // the gaps, and the result goes to the base. With given left out, the ports come from the null
  // objects.
  explicit TestDocWindowPorts(app::Documents& documents, DocWindowPortSet given = {})
      : DocWindowPorts(nulls.Complete(WithDocuments(std::move(given), documents))) {}
  // With the test's own mode state, which outlives the windows.
  TestDocWindowPorts(app::Documents& documents, DocWindowPortSet given, app::Modes& modes)
      : TestDocWindowPorts(documents, WithModes(std::move(given), modes)) {}
  // The windows over the window state a test's page view shares with them.
  TestDocWindowPorts(app::Documents& documents, DocWindowPortSet given, WindowState& state)
      : TestDocWindowPorts(documents, WithState(std::move(given), state)) {}
  // The inner call sets modes, the outer one state, and the first constructor then adds documents.
  // They write different fields, so the order among them does not alter the result, but all three
  // must come before Complete.
  TestDocWindowPorts(app::Documents& documents, DocWindowPortSet given, app::Modes& modes,
                     WindowState& state)
      : TestDocWindowPorts(documents, WithState(WithModes(std::move(given), modes), state)) {}

 private:
  // Overwrites, where Complete only fills: a documents pointer already in the set is replaced by
  // the argument. Just the address is kept, so the table must outlive these ports.
  static DocWindowPortSet WithDocuments(DocWindowPortSet s, app::Documents& documents) {
    s.documents = &documents;
    return s;
  }
  // Replaces a modes pointer already in the set, so the separate argument wins over the one in
  // given.
  static DocWindowPortSet WithModes(DocWindowPortSet s, app::Modes& modes) {
    s.modes = &modes;
    return s;
  }
  // Stores the address and makes no copy, so the windows and the test's page view read and write
  // one WindowState, and a change by either is seen by the other.
  static DocWindowPortSet WithState(DocWindowPortSet s, WindowState& state) {
    s.state = &state;
    return s;
  }
};

// No text windows: the text box operations find nothing to work on.
struct NullTextPorts : TextBoxModule::TextDocuments, TextBoxModule::TextFrame {
  // Null for any tag, including the 0 that ActiveDocTag answers, so a text operation has to check
  // the pointer before it touches the window.
  TextBoxModule::TextWindow* TextWindowOf(int32_t) override { return nullptr; }
  std::vector<int32_t> OpenDocTags() override { return {}; }
  int16_t ActiveDocTag() override { return 0; }
  // Not remembered: after SetCurrentDocTag(5), ActiveDocTag still gives 0.
  void SetCurrentDocTag(int32_t) override {}
  void MarkConversionListStale() override {}
  bool UseWord() override { return false; }
  int16_t MousePointer() override { return 0; }
  // MousePointer stays 0, so code that saves the pointer, sets another and puts the old one back
  // saves and restores 0.
  void SetMousePointer(int16_t) override {}
  // The position and the measures that follow are 0 as well, so a sum built on them comes down to
  // its other terms: MainLeft() + BorderAndFrameWidth() + 40 is 40.
  int32_t MainLeft() override { return 0; }
  int32_t MainTop() override { return 0; }
  int32_t ToolbarAreaHeight() override { return 0; }
  int32_t CaptionAndFrameHeight() override { return 0; }
  int32_t BorderAndFrameWidth() override { return 0; }
  void SetLastPageCaption(const std::string&) override {}
  void SetTBPageNumber(int32_t, int32_t) override {}
  void ShowPageStatus(int32_t, int32_t, int32_t) override {}
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_TESTS_NULLPORTS_H
