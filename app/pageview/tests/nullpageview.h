// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_TESTS_NULLPAGEVIEW_H
#define APP_PAGEVIEW_TESTS_NULLPAGEVIEW_H

// Do-nothing stand-ins for the page view's ports, for tests, tools and
// benchmarks: a page image control without a picture, a document window
// without a page, the frame without controls, a host without windows or
// neighbours, and the page view as the frame calls it.  Each answers as a
// program without that part would; fakes derive from them and override
// what their test looks at.  Header-only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/speechhook.h"
#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/magnifiercommands.h"
#include "app/pageview/pagecommands.h"
#include "app/pageview/pageviewface.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/textedit/textboxmodule.h"
#include "app/zones/zonesface.h"

namespace pageview::testing {

// Implements the page view's interfaces with bodies that drop what commands and setters are given
// and answer queries with constants, so a value set here is as a rule not read back. The exception
// is NullPageWindow, which keeps the view state it is handed. Lookups that find nothing return -1,
// a null pointer or an empty value, and where an interface hands out a reference, a member object
// stands behind it. NoPageView joins ports, frame and window state into one PageViewSite, and
// NullPageViewProgramParts converts itself into the bundle of outside services.
class NullImageControl : public ImageControl {
 public:
  int32_t ContainerHeight() override { return 0; }
  void SetContainerHeight(int32_t) override {}
  int32_t ContainerWidth() override { return 0; }
  void SetContainerWidth(int32_t) override {}
  void SetContainerTop(int32_t) override {}
  void SetContainerLeft(int32_t) override {}
  bool Visible() override { return false; }
  void SetVisible(bool) override {}
  void SetFocus() override {}
  void Clear() override {}
  void SetBackColor(uint32_t) override {}
  int32_t PictureWidth() override { return 0; }
  int32_t PictureHeight() override { return 0; }
  // Not 0 like the picture's size: scaling works with this resolution, as in the selection test's
  // 75/300 of a screen pixel per image pixel, and a zero would leave such a quotient undefined.
  // The setter below is ignored, so 300 stays whatever is set.
  int16_t PictureOriginalDPI() override { return 300; }
  void SetPictureOriginalDPI(int16_t) override {}
  int16_t ImageQuality() override { return 0; }
  void SetImageQuality(int16_t) override {}
  // One bit a pixel means a two-level picture, which agrees with NullPageWindow answering false to
  // DisplayingColor() and PageContainsColorInfo(). A test of a colour path has to override these
  // together, or the window and its control will contradict each other.
  int32_t BitsPerPixel() override { return 1; }
  int32_t NumPagesInTIFFFile(const std::string&) override { return 0; }
  void SetPictureFromFilePage(const std::string&, int32_t) override {}
  Docuvant::PicturePtr Picture() override { return nullptr; }
  void SetPicture(const Docuvant::PicturePtr&) override {}
  void SaveToTIFF(const std::string&) override {}
  void Rotate(int32_t) override {}
  // Full size, and nonzero for code that divides by the zoom. SetZoom() changes nothing: after
  // SetZoom(200) this still gives 100, so a test that checks a zoom needs a fake that stores it.
  int16_t Zoom() override { return 100; }
  void SetZoom(int16_t) override {}
  int32_t HorizontalScrollPos() override { return 0; }
  void SetHorizontalScrollPos(int32_t) override {}
  int32_t VerticalScrollPos() override { return 0; }
  void SetVerticalScrollPos(int32_t) override {}
  int32_t MaxXScroll() override { return 0; }
  int32_t MaxYScroll() override { return 0; }
  int32_t CopyRectangleToClipboard(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  // This and the three annotation makers after it create nothing and return null. A test whose
  // path goes on to use the new annotation has to override the maker it reaches.
  AnnotationRef CreateHighlightAnnotation(uint32_t, bool) override { return nullptr; }
  AnnotationRef CreateRectangleAnnotation() override { return nullptr; }
  AnnotationRef CreateLabelAnnotation(bool) override { return nullptr; }
  AnnotationRef CreateStampAnnotation(const Docuvant::PicturePtr&) override { return nullptr; }
  void DeleteAnnotation(const AnnotationRef&) override {}
  void SetBitmapRectangle(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  uint32_t GetPixelColor(int32_t, int32_t) override { return 0; }
};

// A window of tag 0 without a page, a selection or a text box; its
// screen control is a NullImageControl unless Image() is overridden.
class NullPageWindow : public PageWindow {
 public:
  int16_t Tag() override { return 0; }
  // Returns a copy of the state. Changing the result leaves the window as it was; code has to read
  // the state, alter it and hand the whole of it back through SetView(), which replaces each field
  // at once.
  WindowViewState View() override { return view_; }
  void SetView(const WindowViewState& view) override { view_ = view; }
  ImageControl& Image() override { return nullImage_; }
  // A pointer, unlike Image(), so the lack of a print control can be told by null and needs no
  // second NullImageControl.
  ImageControl* Print() override { return nullptr; }
  bool IsUnloading() override { return false; }
  bool IsDisplayingText() override { return false; }
  void SetIsPicture() override {}
  void SizeDocControls() override {}
  bool DisplayingColor() override { return false; }
  void SetDisplayingColor(bool) override {}
  bool Displaying150DPIColor() override { return false; }
  void SetDisplaying150DPIColor(bool) override {}
  void RemoveAllAnnotations() override {}
  bool FileIsZNDLFile() override { return false; }
  int32_t CurrentPageNumber() override { return 0; }
  // Negative, so it can't be mistaken for a real count, whereas CurrentPageNumber() and
  // TextPages() answer a plain 0. NullPageViewPorts::QueuedFilePageCount() uses -1 in the same
  // way.
  int32_t SectionPageCount() override { return -1; }
  std::optional<SavedView> PageSavedView() override { return std::nullopt; }
  bool PageContainsColorInfo() override { return false; }
  bool UseHighResColor() override { return false; }
  int32_t PageOffset() override { return 0; }
  int32_t TextPages() override { return 0; }
  void SetTextPages(int32_t) override {}
  int32_t TextBoxPageNumber() override { return 0; }
  std::shared_ptr<zt::ocr::OcrPage> OcrPage() override { return nullptr; }
  void HighlightImageSelection(int16_t) override {}
  void RemoveImageSelection() override {}
  void DeleteRubberBand() override {}
  void ArmRectangleTool(bool) override {}
  void EndColorPick() override {}
  // False, and the rectangle passed in is left untouched. A caller may read it only after a true
  // result; otherwise it still holds what the caller put there.
  bool DrawnRectangle(Rect&) override { return false; }
  void MarkDirty() override {}
  bool CopyProtected() override { return false; }
  std::string ImageSelString() override { return {}; }
  void DragOutText(const std::string&) override {}
  void EndSelectionDrag() override {}
  // Zero matches no word, since words count from 1. The selection test's fake stores -7 for a note
  // anchored at word 7, so both signs are in use for positions and only 0 is free to mean none.
  int32_t GetNotePosition(int32_t) override { return 0; }
  int16_t NoteType(int32_t) override { return 0; }
  void ZoomTextAt(int32_t, int32_t, int32_t) override {}
  void PlaceTextCaretAt(int32_t, int32_t) override {}
  int32_t NoteIdent(int32_t) override { return -1; }
  void FocusNote(int32_t) override {}
  int32_t SoundIdent(int32_t) override { return -1; }
  bool HasSelectedNote() override { return false; }
  void SelectAllNoteText() override {}
  void RotatePage(int32_t) override {}
  void ZoomDocumentDelta(int32_t) override {}
  void ZoomDocument(int32_t) override {}
  void ZoomText(int32_t) override {}
  void FitToHeightOrWidth(bool) override {}
  void CheckThumbnailDisplay() override {}
  bool TextBoxVisible() override { return false; }
  bool UsingSecondTextBox() override { return false; }
  void EditCut() override {}
  void EditCopy() override {}
  void EditPaste() override {}
  void PrintFile() override {}
  void SelectAllText() override {}
  ShownKinds ShownAnnotations() override { return {}; }
  bool SecondTextBoxVisible() override { return false; }
  void FocusTextBox() override {}
  // Stays normal even after SetWindowState(). In the screen origin test a normal window adds its
  // own place to the result and a maximized one doesn't; with Top() and Left() at 0 here, that
  // place adds nothing.
  int16_t WindowState() override { return kWindowNormal; }
  void SetWindowState(int16_t) override {}
  int32_t Top() override { return 0; }
  int32_t Left() override { return 0; }
  void SetPlacement(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t RulerHeight() override { return 0; }
  void SetDocWidth(int32_t) override {}
  void BringToFront() override {}
  SavedPlace SavedPlacement() override { return {}; }
  void Close() override {}

 private:
  WindowViewState view_;
  // Backs the reference from Image(), so that reference is valid only while this window lives. The
  // member is private: a derived fake with its own control overrides Image() and leaves this one
  // idle.
  NullImageControl nullImage_;
};

// A frame that shows nothing and remembers nothing: text given to SetZoomText() isn't returned by
// ZoomText(), which stays empty. Its client area is 0 by 0 although Minimized() is false, so
// layout code that skips only a minimized frame still meets zero sizes here.
class NullFrameControls : public FrameControls {
 public:
  MainWindowPlace MainPlace() override { return {}; }
  void SetStatusPanel(const std::string&, const std::string&) override {}
  void EnablePageControls(bool) override {}
  void SetPageSelectionEnabled(bool) override {}
  void SetPageCaptions(const std::string&, const std::string&) override {}
  void SetLastPageCaption(const std::string&) override {}
  void SetPageBoxText(const std::string&) override {}
  void EnableZoomControls(bool) override {}
  void SetZoomText(const std::string&) override {}
  std::string ZoomText() override { return {}; }
  void SetZoomList(const std::vector<std::string>&) override {}
  void ShowNavigator(bool) override {}
  Rect ShrinkPicture() override { return {}; }
  void MoveViewRect(int32_t, int32_t, int32_t, int32_t) override {}
  void SetNavigatorPicture(const zt::gdi::Bitmap&, int32_t, int32_t) override {}
  void EnableNavigator(bool) override {}
  int32_t ClientHeight() override { return 0; }
  int32_t ClientWidth() override { return 0; }
  bool Minimized() override { return false; }
  int16_t MousePointer() override { return 0; }
  void SetMousePointer(int16_t) override {}
};

// No windows and no neighbours: nothing is read aloud, marked, selected
// or stored, and every query answers "none".
class NullPageViewPorts : public PageViewPorts {
 public:
  // Null for every tag, including the 0 that ActiveDocTag() returns, so code run on these ports
  // has to test the pointer. With UpperBound() at 0, a loop from tag 1 up to the bound makes no
  // pass at all.
  PageWindow* Window(int16_t) override { return nullptr; }
  int16_t ActiveDocTag() override { return 0; }
  int16_t UpperBound() override { return 0; }
  void SetCurrentDocTag(int16_t) override {}
  void FocusWindow(int16_t) override {}
  ScreenMetrics Metrics() override { return {}; }
  ImageControl* BackgroundImageControl() override { return nullptr; }
  ImageControl* ColorImageControl() override { return nullptr; }
  bool IsReading() override { return false; }
  void StopReading() override {}
  void StopReadingIfActive() override {}
  void StopReadingOnUserAction() override {}
  void ResetReadingString() override {}
  void UpdateReadingAfterPaste() override {}
  void SpeakButtonName(const std::string&) override {}
  // The hit tests answer -1 for "no anchor here", the value the selection test expects for the
  // footnote when a click meets only a sound. Zero would not do as a neutral answer, because
  // callers compare against -1.
  int32_t FootnoteAnchorAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t SoundAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t BookmarkAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t InvisNoteAnchorAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t SelectedFootnote() override { return -1; }
  void SelectFootnote(int16_t, int32_t, int16_t) override {}
  void RefreshImageHighlightsAndNotes(int16_t) override {}
  // With -1 the int16_t reference is not written, so the caller must check the result before it
  // reads that argument. SoundAnchorFrom() follows the same rule.
  int32_t NoteAnchorFrom(int16_t, int32_t, bool, int16_t&) override { return -1; }
  int32_t SoundAnchorFrom(int16_t, int32_t, bool, int16_t&) override { return -1; }
  int32_t SelectedSound() override { return -1; }
  void SelectSound(int16_t, int32_t) override {}
  void PlayOrEditSound(int16_t, int32_t) override {}
  void OpenFootnote(int16_t, int32_t) override {}
  void RestorePendingSelection(int16_t) override {}
  OCR::WordLayer& Layer() override { return unbuilt.layer; }
  // Held as a member because Layer() must return a reference to something that exists. It is
  // public, so a test can reach it directly, and it lasts as long as the ports object.
  OCR::testing::UnbuiltLayer unbuilt;
  int32_t VirGetNumWords(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&) override { return 0; }
  int32_t VirGetIndexOfWord(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&,
                            const std::shared_ptr<zt::ocr::Word>&) override {
    return 0;
  }
  // Passes the number through, so word 7 gives index 7, while VirGetIndexOfWord() gives 0 for any
  // word. The two are therefore not inverses here, and a test that converts both ways needs a fake
  // for them.
  int32_t WordNumberToVirIndex(int32_t n, int16_t) override { return n; }
  Rect VirGetWordRect(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&, int32_t) override { return {}; }
  WordPlace VirGetWordPlace(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&, int32_t) override {
    return {};
  }
  TextDimensions GetTextDimensions(int16_t) override { return {}; }
  int32_t QueuedFilePageCount(int16_t) override { return -1; }
  void UpdateSelectionTools(int16_t) override {}
  void UpdateEditCommands(int16_t) override {}
  void UpdateNoteTools(int16_t) override {}
  void SetCutCopyEnabled() override {}
  void CheckTool(app::CommandId, bool) override {}
  void CheckToolbarButton(int16_t, bool) override {}
  bool CommandMenusOpen() override { return false; }
  void SetStateForDocument(int16_t) override {}
  void ResetCommandState() override {}
  void EnableCopyMenus(bool) override {}
  // One of the few answers that permits something. It fits NullPageWindow::CopyProtected() being
  // false: a copy command under test isn't turned down for protection unless the test asks for
  // that.
  bool DocCopyAllowed(int16_t) override { return true; }
  void GoToNextPage(int16_t) override {}
  void GoToPreviousPage(int16_t) override {}
  void ShowThumbnails(int16_t) override {}
  void UpdateThumbnail(PageWindow&) override {}
  void ApplyThumbnailSize(int16_t, int16_t) override {}
  void EndRectangleAdjustments() override {}
  void CancelRectangleAdjustments() override {}
  Docuvant::PicturePtr AnchorPicture(const std::string&, bool) override { return nullptr; }
  bool WPInterruptTraining() override { return false; }
  int16_t ExtractedTextDocumentTag() override { return 0; }
  void CloseFootnote(int16_t) override {}
  bool EditOCRActive() override { return false; }
  void ExitEditOCRMode() override {}
  bool SearchRunning() override { return false; }
  void RequestSearchStop() override {}
  bool FindDialogsOpen() override { return false; }
  // The value is dropped: it is not put into prefs, and the PendingWrites argument isn't touched.
  // Reading through Prefs() afterwards won't show the setting, so a test of saving has to record
  // the call itself.
  void SaveSetting(const std::string&, const std::string&, const std::string&, PrefFileModule::PendingWrites*) override {}
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  // The user's own files, no classroom server.
  PrefFileModule::PrefFiles prefs;
  void SetMousePointer(int16_t) override {}
  void RestoreMousePointer() override {}
  bool ConfirmColorPick(uint32_t) override { return false; }
  bool SaveShownPictureToPage(PageWindow&) override { return false; }
  bool StoreFilledColourPage(PageWindow&, const Rect&, uint32_t) override { return false; }
  void ReRecognizeCurrentPage(int16_t) override {}
  void DoEvents() override {}
};

// A site over no windows and no frame, for the parts a test makes without
// a page view.
struct NoPageView {
  NullPageViewPorts host;
  NullFrameControls frame;
  docwindow::WindowState windows;
  // Must stay the last member. Members are built in the order they are declared, so host, frame
  // and windows exist before they are passed here, and they are destroyed after site. The types
  // are fixed; a test that needs other answers builds its own PageViewSite from derived fakes.
  PageViewSite site{host, frame, windows};
};

class NullFramePageView : public FramePageView {
 public:
  void ZoomIn() override {}
  void ZoomOut() override {}
  void Zoom100() override {}
  void ZoomToMyZoom() override {}
  void ZoomAndFocus(int16_t) override {}
  void FitToWidth() override {}
  void FitToHeight() override {}
  void RotatePageRight() override {}
  void RotatePageLeft() override {}
  void RotatePage180() override {}
  void CutCommand() override {}
  void CopyCommand() override {}
  void PasteCommand() override {}
  void SelectAllCommand() override {}
  void PrintCommand() override {}
  void DisableZoomControls() override {}
  void SetThumbnailView(bool) override {}
  void SetThumbnailSize(int16_t) override {}
  void SetShowThumbnail(bool) override {}
  bool ThumbnailPaneShown() override { return false; }
  // The zoom answers stay at 100 whichever zoom or fit command ran before. They agree with the
  // sizes below: an image 0 wide at 100 per cent is still 0 wide when zoomed.
  int16_t GetZoomPercent() override { return 100; }
  int32_t GetZoomFactor100() override { return 100; }
  int16_t GetMyZoom() override { return 100; }
  void SetZoomPercent(int16_t, int16_t) override {}
  void FitToTextWidth(int16_t) override {}
  void FitToTextHeight(int16_t) override {}
  void ClearFitToText(int16_t) override {}
  void ImgControlFitToCommand(int16_t, bool) override {}
  void FitOpenedPage(int16_t) override {}
  void ImgControlZoomTo(int16_t, int32_t) override {}
  int32_t ImageHeight(int16_t) override { return 0; }
  int32_t ImageWidth(int16_t) override { return 0; }
  void FocusDocumentText(int16_t) override {}
  bool ImageControlVisible(int16_t) override { return false; }
  bool ImageSelectorOn() override { return false; }
  void SetImageSelectorMode(bool) override {}
  void ImageViewChanged(int16_t) override {}
  void ThumbScrollUp() override {}
  void ThumbScrollDown() override {}
  void ThumbScrollLeft() override {}
  void ThumbScrollRight() override {}
  int32_t ZoomedImageWidth(int16_t) override { return 0; }
  int32_t ZoomedImageHeight(int16_t) override { return 0; }
  void SetImageScroll(int16_t, int32_t, int32_t) override {}
};

// No other document, no search, no key taken.
class NullPageViewKeys : public PageViewKeys {
 public:
  void ActivateNextDocument() override {}
  bool InterruptSearch() override { return false; }
  void EscapeKeyCommand() override {}
  bool ImageKeyDown(int16_t, int16_t, int16_t) override { return false; }
};

// The program's other parts, absent: no editor adjusts, no find dialog is
// open, the pointer stays, nothing is said.
class NullPageViewProgramParts {
 public:
  // Implicit, so an object of this class can be passed where PageViewProgramParts is wanted. The
  // braces match by position, so the five members must keep the order that type expects. The
  // operator isn't const, hence a const object can't be converted.
  operator PageViewProgramParts() { return {zones, search, pointers, feedback, prefs}; }

  struct Zones final : zones::ZonesFace {
    // Tag 0 is also what NullPageWindow reports. A test that compares an editor's tag with a
    // window's should give the window another one, as the selection test does with 1, or the two
    // will match by accident.
    int16_t ZoneEditorDocTag() override { return 0; }
    int16_t HFEditorDocTag() override { return 0; }
    bool ZoneSelected() override { return false; }
    bool ZonesChangedOnPage(int16_t) override { return false; }
    bool HFSelected() override { return false; }
    void ZoneEditorQuit() override {}
    void HFEditorQuit() override {}
    void ZoneAdjustFinish() override {}
    void HFAdjustFinish() override {}
    void ZoneAdjustCancel() override {}
    void HFAdjustCancel() override {}
    void ZoneMouseUp(int16_t, int16_t, int32_t, int32_t) override {}
    void HFMouseUp(int16_t, int16_t, int32_t, int32_t) override {}
    bool ZoneKeyCapHandler(int16_t, int16_t) override { return false; }
    bool HFKeyCapHandler(int16_t, int16_t) override { return false; }
    // True, where the other yes-or-no answers of Zones are false: an absent editor has no reason
    // to hold a page change back.
    bool PageChanging(int16_t, int32_t) override { return true; }
    void PageChanged(int16_t) override {}
    void ClearPageZones(int16_t) override {}
    void PutZones(int16_t, zt::ocr::OcrPage&) override {}
    void ZoneEditorCleanup() override {}
    void PageRecognitionSettled(int16_t) override {}
    int16_t FirstMinorRegion(int16_t, const std::shared_ptr<zt::docstore::Page>&) override { return 0; }
    void LoadHeaderFooters(int16_t) override {}
    bool RectInHeaderFooter(int16_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
  } zones;
  // NullPageViewPorts answers SearchRunning() and FindDialogsOpen() as well, also with false. A
  // test that simulates a search has to set the one its code asks, or keep both in step. The
  // struct is final, so a different answer means deriving from PageViewSearch.
  struct Search final : PageViewSearch {
    bool SearchRunning() const override { return false; }
    void InterruptSearch() override {}
    bool FindDialogsOpen() const override { return false; }
  } search;
  struct Pointers final : app::MousePointer {
    void SetMousePointer(int16_t) override {}
    void RestoreMousePointer() override {}
    bool IsMouseHourglass() override { return false; }
  } pointers;
  struct Silence final : app::SpeechPorts {
    void ShutUpAll() override {}
    bool SpeakMessage(const std::string&) override { return false; }
    void SpeakControlText(const std::string&) override {}
    void SpeakButtonName(const std::string&) override {}
  } feedback;
  PrefFileModule::PrefFiles prefs;
};

// Toggling doesn't flip anything: MagnifySpokenWordOn() is false before and after
// ToggleMagnifySpokenWord(). A test of the toggle needs a fake that keeps the flag.
class NullFrameMagnifier : public FrameMagnifier {
 public:
  bool MagnifySpokenWordOn() override { return false; }
  void ToggleMagnifySpokenWord() override {}
  void BringToTop() override {}
};

class NullMagnifierCommandFrame : public MagnifierCommandFrame {
 public:
  void PrepareForCommand() override {}
};

class NullMagnifierMainWindow : public MagnifierMainWindow {
 public:
  // Null means there is no form to work with, so code that goes through this pointer has to check
  // it first or be given an override that returns a real form.
  zt::forms::Form* MainWindow() override { return nullptr; }
};

}  // namespace pageview::testing

#endif  // APP_PAGEVIEW_TESTS_NULLPAGEVIEW_H
