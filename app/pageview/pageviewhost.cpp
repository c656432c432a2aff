// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pageviewhost.h"

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/pageview/viewstate.h"

namespace app {

int16_t MyZoomPercent() { return Settings.MyZoomValue; }
int16_t DefaultFitCode() { return Settings.ImageDefaultFitCode; }

void ResetPageViewState() {
  // Assigning an empty value resets the whole zoom state at once, so no field has to be named
  // here.
  ZoomState() = {};
}

}  // namespace app

namespace pageview {
namespace {

// No windows, no frame: what the page view sees before they exist (and
// after they are gone).  Nothing is shown, read, marked or stored.
class NoWindows final : public PageViewHost {
 public:
  // Null for every tag, which is why users of WindowOf and ActiveWindow have to test the result.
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
  // Speech does not depend on any window, so it is passed on even here.
  void SpeakButtonName(const std::string& text) override { vocalonModule::SpeakButtonName(text); }
  // The point lookups answer -1, which cannot be a list index, to say that nothing lies at the
  // point.
  int32_t FootnoteAnchorAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t SoundAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t BookmarkAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t InvisNoteAnchorAtXY(int16_t, int32_t, int32_t) override { return -1; }
  int32_t SelectedFootnote() override { return -1; }
  void SelectFootnote(int16_t, int32_t, int16_t) override {}
  void RefreshImageHighlightsAndNotes(int16_t) override {}
  int32_t VirGetNumWords(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&) override { return 0; }
  int32_t VirGetIndexOfWord(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&,
                            const std::shared_ptr<zt::ocr::Word>&) override {
    return 0;
  }
  // With no words to map, the number is handed back unchanged.
  int32_t WordNumberToVirIndex(int32_t n, int16_t) override { return n; }
  Rect VirGetWordRect(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&, int32_t) override { return {}; }
  WordPlace VirGetWordPlace(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&, int32_t) override {
    return {};
  }
  TextDimensions GetTextDimensions(int16_t) override { return {}; }
  // Being below any real count, -1 drops out when the caller takes the larger of this and its own
  // page count.
  int32_t QueuedFilePageCount(int16_t) override { return -1; }
  void UpdateSelectionTools(int16_t) override {}
  void UpdateEditCommands(int16_t) override {}
  void UpdateNoteTools(int16_t) override {}
  void SetCutCopyEnabled() override {}
  void CheckTool(const std::string&, bool) override {}
  void CheckToolbarButton(int16_t, bool) override {}
  void SetStateForDocument(int16_t) override {}
  void ResetCommandState() override {}
  void EnableCopyMenus(bool) override {}
  // Copying is allowed here, although the other yes-or-no questions in this class are answered
  // with false.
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
  // A setting changed without a program around still reaches the file.
  void SaveSetting(const std::string& group, const std::string& name, const std::string& value) override {
    // The group is first turned into its settings key, then the value goes straight to the
    // preference file.
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey(group), name, value);
  }
  void SetMousePointer(int16_t) override {}
  void RestoreMousePointer() override {}
  bool ConfirmColorPick(uint32_t) override { return false; }
  bool SaveShownPictureToPage(PageWindow&) override { return false; }
  bool StoreFilledColourPage(PageWindow&, const Rect&, uint32_t) override { return false; }
  void ReRecognizeCurrentPage(int16_t) override {}
  void DoEvents() override {}
};

// The frame's counterpart of NoWindows: setters drop their arguments and queries answer zero,
// false or empty. Code that works out a fit from ClientWidth or ClientHeight must therefore cope
// with a size of 0.
class NoFrame final : public FrameControls {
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

NoWindows gNoWindows;
NoFrame gNoFrame;
// Points to the site in force without owning it, and is null until the first PageViewSite is
// constructed.
PageViewSite* gSite = nullptr;

}  // namespace

PageViewSite::PageViewSite(PageViewHost* host, FrameControls* frame, ColorLayerDecoder* decoder)
    : host_(host), frame_(frame), decoder_(decoder), previous_(gSite) {
  gSite = this;
}
PageViewSite::~PageViewSite() {
  // Sites nest like scopes: with A made first and then B, destroying B puts A back, and destroying
  // A then leaves null. A site that is not the current one leaves gSite as it is.
  if (gSite == this) gSite = previous_;
}

// The site is looked up anew at each call, so a reference kept by a caller does not follow a later
// change of site.
PageViewHost& Host() { return gSite && gSite->host_ ? *gSite->host_ : gNoWindows; }
FrameControls& Frame() { return gSite && gSite->frame_ ? *gSite->frame_ : gNoFrame; }
ColorLayerDecoder* GetColorLayerDecoder() { return gSite ? gSite->decoder_ : nullptr; }

// Tags start at 1, so 0 or a negative tag gives null without asking the host.
PageWindow* WindowOf(int16_t tag) { return tag >= 1 ? Host().Window(tag) : nullptr; }

PageWindow* ActiveWindow(int16_t* tag) {
  const int16_t active = Host().ActiveDocTag();
  // The tag is written even when no window is found; a caller can receive tag 0 together with a
  // null window.
  if (tag) *tag = active;
  return WindowOf(active);
}

std::vector<OpenWindow> OpenWindows() {
  std::vector<OpenWindow> open;
  // The upper bound is itself a valid tag, so it is included. With no windows the bound is 0 and
  // the list comes back empty.
  for (int16_t t = 1; t <= Host().UpperBound(); ++t) {
    // Tags without a window are skipped, so positions in the list need not match tags: windows at
    // 1 and 3 give two entries, each carrying its own tag. The pointers are plain and do not keep
    // a window alive.
    if (PageWindow* w = Host().Window(t)) open.push_back({t, w});
  }
  return open;
}

}  // namespace pageview
