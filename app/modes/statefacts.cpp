// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statefacts.h"

#include "app/modes/barentries.h"
#include "app/modes/commandsets.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"

namespace app {
namespace {

// The answers while no Modes lives: no document open, a scanner never
// initialised, nothing running.
class NoProgramFacts final : public StateFacts {
 public:
  int16_t CurrentDocTag() override { return 0; }
  bool ThumbView(int16_t) override { return false; }
  bool HasCurrentPage(int16_t) override { return false; }
  bool IsEditable(int16_t) override { return false; }
  bool StickyOrTextNoteSelected(int16_t) override { return false; }
  bool NoteAnnotationSelected(int16_t) override { return false; }
  bool ShowsWebPage(int16_t) override { return false; }
  bool PageBeingRecognised(int16_t) override { return false; }
  bool CopyProtected(int16_t) override { return false; }
  bool NoPrinting(int16_t) override { return false; }
  int32_t SelectedWordCount(int16_t) override { return 0; }
  int32_t TextSelLength(int16_t) override { return 0; }
  bool IsDisplayingText(int16_t) override { return false; }
  bool IsDisplayingPicture(int16_t) override { return false; }
  bool DisplayingColor(int16_t) override { return false; }
  bool ImageControlVisible(int16_t) override { return false; }
  bool MainTextBoxVisible(int16_t) override { return false; }
  bool FootnotePaneCurrent(int16_t) override { return false; }
  bool FootnotePaneVisible(int16_t) override { return false; }
  bool IsOwnFormat(int16_t) override { return false; }
  bool IsHelpFile(int16_t) override { return false; }
  bool IsDictionaryWindow(int16_t) override { return false; }
  bool LendsTextToBrowser(int16_t) override { return false; }
  bool IsPlainTextFile(int16_t) override { return false; }
  bool FileReadOnly(int16_t) override { return false; }
  bool DocEditingEnabled(int16_t) override { return true; }
  bool SectionHasManyPages(int16_t) override { return false; }
  bool PageHasTextLayer(int16_t) override { return true; }
  bool IsFootnoteWindow(int16_t) override { return false; }
  bool HasRubberBand(int16_t) override { return false; }
  int32_t MozillaSocket(int16_t) override { return 0; }
  bool SelectedFootnoteIsBubbleNote(int16_t) override { return false; }
  int32_t SelectedFootnote() override { return 0; }
  int32_t SelectedVoiceNote() override { return -1; }
  int32_t OpenFootnoteIndex(int16_t) override { return 0; }
  int16_t RubberBandState() override { return 0; }
  bool EditOCRActive() override { return false; }
  bool ScannerInitialized() override { return false; }
  bool ScannerInitFailed() override { return false; }
  bool TwoPageScanPending() override { return false; }
  bool ColorScanningOn() override { return false; }
  bool ScannerOwnDialogInUse() override { return false; }
  bool BatchModeOn() override { return false; }
  bool SyllablesAvailable() override { return false; }
  bool ImportConvertersPresent() override { return false; }
  bool BrowserAttached() override { return false; }
  bool SilentReadingOn() override { return false; }
  bool EncartaInstalled() override { return false; }
  bool ChangeUserAllowed() override { return true; }
  bool ClipboardHasPasteable() override { return false; }
  int16_t ZoneEditorDocTag() override { return 0; }
  int16_t HFEditorDocTag() override { return 0; }
};

class NoProgramActions final : public StateActions {
 public:
  void LockTextBoxes(int16_t) override {}
  void UnlockTextBoxes(int16_t) override {}
  void ShowEnabledRuler(int16_t) override {}
  void ShowDisabledRuler(int16_t) override {}
  void HideRuler(int16_t) override {}
  void CheckNoteEditingEnabled(int16_t) override {}
  void CheckStickyOrTextNoteEditOptions(int16_t) override {}
  void UpdateLanguageControl(int16_t) override {}
  void BuildZoomCombos(bool) override {}
  void UpdateThumbnail(int16_t) override {}
  void EnableQuickPicks(bool) override {}
  void EnableBackColorButton(bool) override {}
  void TweakBackColorButton() override {}
  void TurnOffWordPrediction() override {}
  void CloseFootnote(int16_t) override {}
  void FocusDocument(int16_t) override {}
  void SelectSound(int16_t, int32_t) override {}
  void SelectFootnote(int16_t, int32_t) override {}
  void SendToBrowser(int32_t, std::string_view) override {}
  void VLEnableHighlightMenu(bool) override {}
  void EnableOnlineMenus(bool) override {}
  void SetStatusText(std::string_view) override {}
  void ClearStatusText() override {}
};

class NoProgramPorts final : public ModeProgramPorts {
 public:
  void ShowHelpTopic(std::string_view) override {}
  void PostHelpCompanionLocks(int32_t) override {}
  void PostHelpCompanionSettings() override {}
  void EnableToolbarToggles(bool) override {}
  void SetSpellAsYouType(bool) override {}
  void StartScanEndTimer(int32_t) override {}
  void StopScanEndTimer() override {}
  void ChangeReadingLanguage(int32_t) override {}
};

NoProgramFacts gNoFacts;
NoProgramActions gNoActions;
NoProgramPorts gNoHost;
Modes* gModes = nullptr;

}  // namespace

Modes::Modes(ModePorts neighbours) : n_(neighbours), previous_(gModes) { gModes = this; }
Modes::~Modes() {
  if (gModes == this) gModes = previous_;
}

// The Modes of a program that has none; it never goes, so that a caller
// among the statics at exit still finds it.
Modes& LiveModes() {
  if (gModes) return *gModes;
  static Modes* none = [] {
    Modes* m = new Modes({gNoFacts, gNoActions, gNoHost});
    gModes = nullptr;
    return m;
  }();
  return *none;
}

StateFacts& Facts() { return LiveModes().Facts(); }
StateActions& Actions() { return LiveModes().Actions(); }
FrameToolbars* Toolbars() { return LiveModes().Toolbars(); }
FrameControls* Controls() { return LiveModes().Controls(); }
AppBar* TheAppBar() { return LiveModes().TheAppBar(); }
ModeProgramPorts& TheModeProgramPorts() { return LiveModes().TheModeProgramPorts(); }

}  // namespace app

namespace StateModule {
ScopedStateUpdatesSuspended::ScopedStateUpdatesSuspended()
    : ScopedStateUpdatesSuspended(app::LiveModes()) {}
ScopedStateUpdatesResumed::ScopedStateUpdatesResumed()
    : ScopedStateUpdatesResumed(app::LiveModes()) {}
}  // namespace StateModule

namespace StateModule {
uint16_t AppModeFlags() { return app::LiveModes().AppModeFlags(); }
bool DocumentActive() { return app::LiveModes().DocumentActive(); }
void SetDocumentActiveFlag(bool active) { app::LiveModes().SetDocumentActiveFlag(active); }
bool StateUpdatesSuspended() { return app::LiveModes().StateUpdatesSuspended(); }
void DocumentWindowClosed(int16_t doc) { app::LiveModes().DocumentWindowClosed(doc); }
void SetModeFlag(uint16_t mask, bool on) { app::LiveModes().SetModeFlag(mask, on); }
void SetImageDocumentBits() { app::LiveModes().SetImageDocumentBits(); }
void SetTextDocumentBits() { app::LiveModes().SetTextDocumentBits(); }
void ClearDocumentBits() { app::LiveModes().ClearDocumentBits(); }
int16_t GetDocumentState() { return app::LiveModes().GetDocumentState(); }
bool IsScanningState() { return app::LiveModes().IsScanningState(); }
bool IsReadingState() { return app::LiveModes().IsReadingState(); }
bool IsNoTextState() { return app::LiveModes().IsNoTextState(); }
bool IsZoneEditorState() { return app::LiveModes().IsZoneEditorState(); }
bool IsHFEditorState() { return app::LiveModes().IsHFEditorState(); }
void SetDocumentState(int16_t doc, int16_t kind, bool force) {
  app::LiveModes().SetDocumentState(doc, kind, force);
}
void SetReadingState(bool on) { app::LiveModes().SetReadingState(on); }
void SetScanningState(bool on) { app::LiveModes().SetScanningState(on); }
void SetZoneEditorState(bool on) { app::LiveModes().SetZoneEditorState(on); }
void SetHFEditorState(bool on) { app::LiveModes().SetHFEditorState(on); }
void SetNoTextState() { app::LiveModes().SetNoTextState(); }
void ClearNoTextState() { app::LiveModes().ClearNoTextState(); }
void RefreshState() { app::LiveModes().RefreshState(); }
void ResetState() { app::LiveModes().ResetState(); }
void SetStateForDocument(int16_t doc, bool force) {
  app::LiveModes().SetStateForDocument(doc, force);
}
void EnableEditingCommand(int16_t doc) { app::LiveModes().EnableEditingCommand(doc); }
void EnableReadTheWeb(bool enable) { app::LiveModes().EnableReadTheWeb(enable); }
void EnableScanTimer() { app::LiveModes().EnableScanTimer(); }
void ScanEndTimerFired() { app::LiveModes().ScanEndTimerFired(); }
void ChangeGUIEditUnderlyingTextMode(bool on) {
  app::LiveModes().ChangeGUIEditUnderlyingTextMode(on);
}
void SetEditUnderlyingTextState(bool on) { app::LiveModes().SetEditUnderlyingTextState(on); }
void EnableTool(const std::string& id, bool enabled) { app::LiveModes().EnableTool(id, enabled); }
void ShowTool(const std::string& id, bool visible) { app::LiveModes().ShowTool(id, visible); }
void CheckTool(const std::string& id, bool checked) { app::LiveModes().CheckTool(id, checked); }
void EnableTool(app::CommandId id, bool enabled) { app::LiveModes().EnableTool(id, enabled); }
void ShowTool(app::CommandId id, bool visible) { app::LiveModes().ShowTool(id, visible); }
void CheckTool(app::CommandId id, bool checked) { app::LiveModes().CheckTool(id, checked); }
void EnableToolbarButton(int16_t number, bool enabled) {
  app::LiveModes().EnableToolbarButton(number, enabled);
}
void ShowToolbarButton(int16_t number, bool visible) {
  app::LiveModes().ShowToolbarButton(number, visible);
}
void CheckToolbarButton(int16_t number, bool pressed) {
  app::LiveModes().CheckToolbarButton(number, pressed);
}
bool CanScan() { return app::LiveModes().CanScan(); }
bool ScannerSetupAllowed() { return app::LiveModes().ScannerSetupAllowed(); }
bool ImageOperationInProgress(int16_t doc) {
  return app::LiveModes().ImageOperationInProgress(doc);
}
}  // namespace StateModule

namespace StateModule {
void SetStateImageFile(int16_t doc) { app::LiveModes().SetStateImageFile(doc); }
void SetStateTextFile(int16_t doc) { app::LiveModes().SetStateTextFile(doc); }
void SetStateNoFile() { app::LiveModes().SetStateNoFile(); }
void EnableRightButtonZoom(bool enable) { app::LiveModes().EnableRightButtonZoom(enable); }
void SetStateScanning() { app::LiveModes().SetStateScanning(); }
void SetStateReading() { app::LiveModes().SetStateReading(); }
void SetStateNotReading() { app::LiveModes().SetStateNotReading(); }
void SetStateZoneEditor() { app::LiveModes().SetStateZoneEditor(); }
void SetStateHFEditor() { app::LiveModes().SetStateHFEditor(); }
void SetStateNoEditor() { app::LiveModes().SetStateNoEditor(); }
void UpdateAnnotationTools(bool enable) { app::LiveModes().UpdateAnnotationTools(enable); }
void EnableBookmarkTools(bool enable) { app::LiveModes().EnableBookmarkTools(enable); }
void SetStateEditable(int16_t doc) { app::LiveModes().SetStateEditable(doc); }
void SetStateReadOnly(int16_t doc) { app::LiveModes().SetStateReadOnly(doc); }
void SetStateNoText(bool noText) { app::LiveModes().SetStateNoText(noText); }
void SetReadByMenu(int16_t unit) { app::LiveModes().SetReadByMenu(unit); }
void SetReadModeMenu(std::string_view caption) { app::LiveModes().SetReadModeMenu(caption); }
void SetSilentReadingTools() { app::LiveModes().SetSilentReadingTools(); }
void CheckReadLanguageMenu() { app::LiveModes().CheckReadLanguageMenu(); }
void SetReadLanguage(int32_t language) { app::LiveModes().SetReadLanguage(language); }
void EnableReadingSpeed(bool enable) { app::LiveModes().EnableReadingSpeed(enable); }
void EnableFormatCombos(bool enable) { app::LiveModes().EnableFormatCombos(enable); }
void EnableLanguageCombos(bool enable) { app::LiveModes().EnableLanguageCombos(enable); }
void SetScanButtons(bool scanning) { app::LiveModes().SetScanButtons(scanning); }
void EnableScanCancel(bool enable) { app::LiveModes().EnableScanCancel(enable); }
void EnablePageControls(bool enable) { app::LiveModes().EnablePageControls(enable); }
void EnablePageNavigation(bool enable) { app::LiveModes().EnablePageNavigation(enable); }
void EnablePageThumbnail(bool enable) { app::LiveModes().EnablePageThumbnail(enable); }
void EnableThumbnailView(bool enable) { app::LiveModes().EnableThumbnailView(enable); }
void EnableToolbarPopups() { app::LiveModes().EnableToolbarPopups(); }
void InitSendTo(bool mailAvailable) { app::LiveModes().InitSendTo(mailAvailable); }
void UpdateNoteTools(int16_t doc) { app::LiveModes().UpdateNoteTools(doc); }
void RestorePendingSelection(int16_t doc, bool force) {
  app::LiveModes().RestorePendingSelection(doc, force);
}
void SetDocumentStateAndNotes(int16_t doc, int16_t kind, bool notesState) {
  app::LiveModes().SetDocumentStateAndNotes(doc, kind, notesState);
}
void EnableHighlighterButtons(bool enable) { app::LiveModes().EnableHighlighterButtons(enable); }
void SetCutCopyEnabled(int16_t doc) { app::LiveModes().SetCutCopyEnabled(doc); }
void UpdateSelectionTools(int16_t doc) { app::LiveModes().UpdateSelectionTools(doc); }
void SetImageFillUI() { app::LiveModes().SetImageFillUI(); }
}  // namespace StateModule

namespace GUIModule {
void EnableCutMenus(bool enable) { app::LiveModes().EnableCutMenus(enable); }
void EnableCopyMenus(bool enable) { app::LiveModes().EnableCopyMenus(enable); }
void EnablePasteMenus(bool enable) { app::LiveModes().EnablePasteMenus(enable); }
void SetPasteEnabled(bool enable) { app::LiveModes().SetPasteEnabled(enable); }
bool DocCopyAllowed(int16_t doc) { return app::LiveModes().DocCopyAllowed(doc); }
bool DocPrintAllowed(int16_t doc) { return app::LiveModes().DocPrintAllowed(doc); }
int16_t UpdateCurrentDocTag() { return app::LiveModes().UpdateCurrentDocTag(); }
int16_t ApplyActiveDocumentState() { return app::LiveModes().ApplyActiveDocumentState(); }
void ApplyNoDocumentState() { app::LiveModes().ApplyNoDocumentState(); }
void UpdateEditCommands(int16_t doc) { app::LiveModes().UpdateEditCommands(doc); }
}  // namespace GUIModule

namespace StateModule {
void AddListEntry(const std::string& id, const std::string& caption, const std::string& band) {
  app::LiveModes().AddListEntry(id, caption, band);
}
void ShowBarTool(const std::string& id, bool visible) { app::LiveModes().ShowBarTool(id, visible); }
void EnableBarTool(const std::string& id, bool enabled) {
  app::LiveModes().EnableBarTool(id, enabled);
}
}  // namespace StateModule

namespace StateModule {
void UnpackLockFeatures(std::string_view text, bool persist, bool keepLocks) {
  app::LiveModes().UnpackLockFeatures(text, persist, keepLocks);
}
}  // namespace StateModule
