// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_STATEFACTS_H
#define APP_MODES_STATEFACTS_H

// What the command sets read of the rest of the program, and the few
// things they ask of it.  The subsystems that own these facts (document
// windows, scanning, reading, the editors) fill one StateFacts; until they
// do, the defaults stand for a program with no document open, a scanner
// never initialised and nothing running.
//
// The frame's toolbars and combo bars, the floating app bar and the
// program-state services (help, companion messages, host timers) are
// reached through their own small interfaces, which the main frame fills.

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class StateFacts {
 public:
  virtual ~StateFacts() = default;

  // The document windows.  0: none.
  virtual int16_t CurrentDocTag() { return 0; }
  virtual int16_t ActiveDocTag() { return CurrentDocTag(); }
  bool NoCurrentDoc() { return CurrentDocTag() < 1; }

  // One document window; every answer is false for a tag that is not open.
  virtual bool ThumbView(int16_t) { return false; }
  virtual bool HasCurrentPage(int16_t) { return false; }
  virtual bool IsEditable(int16_t) { return false; }
  virtual bool StickyOrTextNoteSelected(int16_t) { return false; }
  virtual bool NoteAnnotationSelected(int16_t) { return false; }
  virtual bool ShowsWebPage(int16_t) { return false; }
  // The page shown has no text yet: its recognition is queued or under way.
  virtual bool PageBeingRecognised(int16_t) { return false; }
  virtual bool CopyProtected(int16_t) { return false; }
  virtual bool NoPrinting(int16_t) { return false; }
  // Words selected on an image page (gSelectLength) / SelLength of the text box.
  virtual int32_t SelectedWordCount(int16_t) { return 0; }
  virtual int32_t TextSelLength(int16_t) { return 0; }
  virtual bool IsDisplayingText(int16_t) { return false; }
  virtual bool IsDisplayingPicture(int16_t) { return false; }
  virtual bool DisplayingColor(int16_t) { return false; }
  virtual bool ImageControlVisible(int16_t) { return false; }
  virtual bool MainTextBoxVisible(int16_t) { return false; }
  // The current text box is the lower (footnote) pane; the pane is shown.
  virtual bool FootnotePaneCurrent(int16_t) { return false; }
  virtual bool FootnotePaneVisible(int16_t) { return false; }
  virtual bool IsOwnFormat(int16_t) { return false; }
  virtual bool IsHelpFile(int16_t) { return false; }
  virtual bool IsDictionaryWindow(int16_t) { return false; }
  virtual bool LendsTextToBrowser(int16_t) { return false; }
  virtual bool IsPlainTextFile(int16_t) { return false; }
  virtual bool FileReadOnly(int16_t) { return false; }
  virtual bool DocEditingEnabled(int16_t) { return true; }
  virtual bool SectionHasManyPages(int16_t) { return false; }
  // The current page carries recognised words.
  virtual bool PageHasTextLayer(int16_t) { return true; }
  virtual bool IsFootnoteWindow(int16_t) { return false; }
  virtual bool HasRubberBand(int16_t) { return false; }
  virtual int32_t MozillaSocket(int16_t) { return 0; }
  // The selected bubble note carries questions (the bubble-note editor's test).
  virtual bool SelectedFootnoteIsBubbleNote(int16_t) { return false; }

  // Notes and selection, program-wide.
  virtual int32_t SelectedFootnote() { return 0; }
  virtual int32_t SelectedVoiceNote() { return -1; }
  virtual int32_t OpenFootnoteIndex(int16_t) { return 0; }
  virtual int16_t RubberBandState() { return 0; }
  virtual bool EditOCRActive() { return false; }

  // Scanning.
  virtual bool ScannerInitialized() { return false; }
  virtual bool ScannerInitFailed() { return false; }
  virtual bool TwoPageScanPending() { return false; }
  virtual bool ColorScanningOn() { return false; }
  virtual bool ScannerOwnDialogInUse() { return false; }  // the Scan setting ShowTWAINUI
  virtual bool BatchModeOn() { return false; }

  // Installed parts and program-wide switches.
  virtual bool SyllablesAvailable() { return false; }
  virtual bool ImportConvertersPresent() { return false; }
  virtual bool BrowserAttached() { return false; }
  virtual bool SilentReadingOn() { return false; }
  virtual bool EncartaInstalled() { return false; }
  virtual bool ChangeUserAllowed() { return true; }
  virtual bool ClipboardHasPasteable() { return false; }
  virtual int16_t ZoneEditorDocTag() { return 0; }
  virtual int16_t HFEditorDocTag() { return 0; }
};

// What the command sets ask the other subsystems to do.  No-ops until
// those subsystems fill them.
class StateActions {
 public:
  virtual ~StateActions() = default;
  virtual void LockTextBoxes(int16_t) {}
  virtual void UnlockTextBoxes(int16_t) {}
  virtual void ShowEnabledRuler(int16_t) {}
  virtual void ShowDisabledRuler(int16_t) {}
  virtual void HideRuler(int16_t) {}
  virtual void CheckNoteEditingEnabled(int16_t) {}
  virtual void CheckStickyOrTextNoteEditOptions(int16_t) {}
  virtual void UpdateLanguageControl(int16_t) {}
  virtual void BuildZoomCombos(bool forImage) { (void)forImage; }
  virtual void UpdateThumbnail(int16_t) {}
  virtual void EnableQuickPicks(bool) {}
  virtual void EnableBackColorButton(bool) {}
  virtual void TweakBackColorButton() {}
  virtual void TurnOffWordPrediction() {}
  virtual void CloseFootnote(int16_t) {}
  virtual void FocusDocument(int16_t) {}
  virtual void SelectSound(int16_t, int32_t) {}
  virtual void SelectFootnote(int16_t, int32_t) {}
  virtual void SendToBrowser(int32_t socket, std::string_view text) { (void)socket, (void)text; }
  virtual void VLEnableHighlightMenu(bool) {}
  virtual void EnableOnlineMenus(bool) {}
  virtual void SetStatusText(std::string_view) {}
  virtual void ClearStatusText() {}
};

// One button of a frame toolbar.
class FrameButton {
 public:
  virtual ~FrameButton() = default;
  virtual const std::string& Key() const = 0;
  virtual void SetEnabled(bool) = 0;
  virtual void SetVisible(bool) = 0;
  virtual void SetValue(int32_t) = 0;
};

// The frame's toolbars, looked up by name and button key; null when the
// toolbar does not exist or holds no such button.
class FrameToolbars {
 public:
  virtual ~FrameToolbars() = default;
  virtual FrameButton* Button(std::string_view toolbar, std::string_view key) = 0;
};

// The controls of the frame's two combo-bar layouts, by name.
class FrameControls {
 public:
  virtual ~FrameControls() = default;
  virtual void SetEnabled(std::string_view control, bool enabled) = 0;
  virtual void SetToolTip(std::string_view control, std::string_view text) = 0;
  virtual void SetListIndex(std::string_view control, int32_t index) = 0;
};

// The floating app bar: its member taking two numbers.
class AppBar {
 public:
  virtual ~AppBar() = default;
  virtual void Notify(int32_t first, int32_t second) = 0;
};

// Program-state services the locks and the dialogs use: help, the help
// companion window, the toolbar handles, the host's timers and the
// reading language.
class ModeHost {
 public:
  virtual ~ModeHost() = default;
  virtual void ShowHelpTopic(std::string_view topic) { (void)topic; }
  virtual void PostHelpCompanionLocks(int32_t bits) { (void)bits; }
  virtual void PostHelpCompanionSettings() {}
  virtual void EnableToolbarToggles(bool) {}
  // Spell-as-you-type on (or off) in every open document, and in the
  // user's preferences.
  virtual void SetSpellAsYouType(bool) {}
  // The scan-end timer of the hidden host form.
  virtual void StartScanEndTimer(int32_t intervalMs) { (void)intervalMs; }
  virtual void StopScanEndTimer() {}
  // The reading language (its voice, speed and setting follow).
  virtual void ChangeReadingLanguage(int32_t language) { (void)language; }
};

// The modes' neighbours.  Null ones stand for a program without them:
// default facts and actions, no toolbars, controls or app bar.
struct ModeNeighbours {
  StateFacts* facts = nullptr;
  StateActions* actions = nullptr;
  FrameToolbars* toolbars = nullptr;
  FrameControls* controls = nullptr;
  AppBar* appBar = nullptr;
  ModeHost* host = nullptr;
};

// While a Modes lives, the state procedures, the locks and the mode
// dialogs reach its neighbours; a later one stands in front of an earlier
// one until it goes.  The program makes one; so does a test.
class Modes {
 public:
  explicit Modes(ModeNeighbours neighbours);
  ~Modes();
  Modes(const Modes&) = delete;
  Modes& operator=(const Modes&) = delete;

 private:
  ModeNeighbours n_;
  Modes* previous_ = nullptr;
  friend StateFacts& Facts();
  friend StateActions& Actions();
  friend FrameToolbars* Toolbars();
  friend FrameControls* Controls();
  friend AppBar* TheAppBar();
  friend ModeHost& TheModeHost();
};

// The neighbours in use: the live Modes' ones, else the defaults.
StateFacts& Facts();
StateActions& Actions();
FrameToolbars* Toolbars();
FrameControls* Controls();
AppBar* TheAppBar();
ModeHost& TheModeHost();

}  // namespace app

#endif  // APP_MODES_STATEFACTS_H
