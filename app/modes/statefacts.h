// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_STATEFACTS_H
#define APP_MODES_STATEFACTS_H

// What the command sets read of the rest of the program, and what they
// ask of it.  The document windows answer through one StateFacts; the
// other parts that own facts (scanning, the notes, the voice notes, the
// editors) each answer their own small interface (StateOwners), as does
// each part the sets ask to act (StateActions).
//
// The frame's toolbars, combo bars and command bar, the floating app bar
// and the program-state services (help, companion messages, host timers) are
// reached through their own small interfaces, which the main frame fills.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::commandbar {
class Tavrix;
}

namespace app {

class BackColorSwitch;
class BrowserSocket;
class FootnoteActions;
class FrameFace;
class LanguageControl;
class ListMenus;
class OnlineMenus;
class PredictionOff;
class QuickPickSwitch;
class ReadingLanguageChoice;
class SoundSelection;
class SpellAsYouType;
class TextBoxLocks;
class ViewActions;
class WindowActions;

// What the command sets read of scanning; the scanner's capture answers.
class ScanningFacts {
 public:
  virtual ~ScanningFacts() = default;
  // The scanner's start-up has run, whether it found a scanner or not.
  virtual bool ScannerInitialized() = 0;
  virtual bool ScannerInitFailed() = 0;
  // A two-page scan waits for its split.
  virtual bool TwoPageScanPending() = 0;
  virtual bool ColorScanningOn() = 0;
  virtual bool ScannerOwnDialogInUse() = 0;  // the Scan setting ShowTWAINUI
  virtual bool BatchModeOn() = 0;
};

class StateFacts {
 public:
  virtual ~StateFacts() = default;

  // The document windows.  0: none.
  virtual int16_t CurrentDocTag() = 0;
  int16_t ActiveDocTag() { return CurrentDocTag(); }
  bool NoCurrentDoc() { return CurrentDocTag() < 1; }

  // One document window; every answer is false for a tag that is not open.
  virtual bool ThumbView(int16_t) = 0;
  virtual bool HasCurrentPage(int16_t) = 0;
  virtual bool IsEditable(int16_t) = 0;
  virtual bool StickyOrTextNoteSelected(int16_t) = 0;
  virtual bool NoteAnnotationSelected(int16_t) = 0;
  virtual bool ShowsWebPage(int16_t) = 0;
  // The page shown has no text yet: its recognition is queued or under way.
  virtual bool PageBeingRecognised(int16_t) = 0;
  virtual bool CopyProtected(int16_t) = 0;
  virtual bool NoPrinting(int16_t) = 0;
  // Words selected on an image page (gSelectLength) / SelLength of the text box.
  virtual int32_t SelectedWordCount(int16_t) = 0;
  virtual int32_t TextSelLength(int16_t) = 0;
  // Characters selected inside the sticky or text note selected on the page.
  virtual int32_t SelectedNoteSelLength(int16_t) = 0;
  virtual bool IsDisplayingText(int16_t) = 0;
  virtual bool IsDisplayingPicture(int16_t) = 0;
  virtual bool DisplayingColor(int16_t) = 0;
  virtual bool ImageControlVisible(int16_t) = 0;
  virtual bool MainTextBoxVisible(int16_t) = 0;
  // The current text box is the lower (footnote) pane; the pane is shown.
  virtual bool FootnotePaneCurrent(int16_t) = 0;
  virtual bool FootnotePaneVisible(int16_t) = 0;
  virtual bool IsOwnFormat(int16_t) = 0;
  virtual bool IsHelpFile(int16_t) = 0;
  virtual bool IsDictionaryWindow(int16_t) = 0;
  virtual bool LendsTextToBrowser(int16_t) = 0;
  virtual bool IsPlainTextFile(int16_t) = 0;
  virtual bool FileReadOnly(int16_t) = 0;
  virtual bool DocEditingEnabled(int16_t) = 0;
  virtual bool SectionHasManyPages(int16_t) = 0;
  // The current page carries recognised words.
  virtual bool PageHasTextLayer(int16_t) = 0;
  // The window shows one footnote's own pages.
  virtual bool IsFootnoteWindow(int16_t) = 0;
  virtual bool HasRubberBand(int16_t) = 0;
  virtual int32_t MozillaSocket(int16_t) = 0;
  virtual int32_t OpenFootnoteIndex(int16_t) = 0;
  virtual int16_t RubberBandState() = 0;

  // Installed parts and program-wide switches.
  virtual bool SyllablesAvailable() = 0;
  virtual bool ImportConvertersPresent() = 0;
  virtual bool BrowserAttached() = 0;
  virtual bool SilentReadingOn() = 0;
  virtual bool EncartaInstalled() = 0;
  virtual bool ChangeUserAllowed() = 0;
  virtual bool ClipboardHasPasteable() = 0;
};

// What the command sets read of the editors over the document windows;
// the document windows answer.
class EditorFacts {
 public:
  virtual ~EditorFacts() = default;
  // Edit Underlying Text is on.
  virtual bool EditUnderlyingTextOn() = 0;
  // The document the zone editor / the header and footer editor is open
  // over; 0: none.
  virtual int16_t ZoneEditorDocTag() = 0;
  virtual int16_t HFEditorDocTag() = 0;
};

// What the command sets read of the notes; the windows' notes answer.
class NoteFacts {
 public:
  virtual ~NoteFacts() = default;
  // The footnote selected, program-wide.
  virtual int32_t SelectedFootnoteId() = 0;
  // The selected bubble note carries questions (the bubble-note editor's test).
  virtual bool SelectedFootnoteIsBubbleNote(int16_t doc) = 0;
};

// What the command sets read of the voice notes; the voice notes answer.
class VoiceNoteFacts {
 public:
  virtual ~VoiceNoteFacts() = default;
  // The voice note selected, program-wide; below 1: none.
  virtual int32_t SelectedVoiceNote() = 0;
};

// The parts beside the document windows whose facts the command sets
// read, handed on by the program once each is made; a part still null is
// not asked: no editor open, no note selected, the scanner never started.
struct StateOwners {
  EditorFacts* editors = nullptr;
  NoteFacts* notes = nullptr;
  VoiceNoteFacts* voiceNotes = nullptr;
  ScanningFacts* scanning = nullptr;
};

// The parts the command sets ask to act, each through its own small
// interface (app/frameface/modeactions.h), handed in by the program once
// each is made; a part still null is not asked (a test's program without
// it, or the program while it is being made).
struct StateActions {
  WindowActions* windows = nullptr;
  TextBoxLocks* textBoxes = nullptr;
  LanguageControl* language = nullptr;
  ViewActions* view = nullptr;
  QuickPickSwitch* quickPicks = nullptr;
  BackColorSwitch* backColor = nullptr;
  PredictionOff* prediction = nullptr;
  FootnoteActions* footnotes = nullptr;
  SoundSelection* sounds = nullptr;
  BrowserSocket* browser = nullptr;
  ListMenus* lists = nullptr;
  OnlineMenus* online = nullptr;
  SpellAsYouType* spellAsYouType = nullptr;
  ReadingLanguageChoice* readingLanguage = nullptr;
  // The status bar.
  FrameFace* status = nullptr;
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

// The main frame's command bar (its ActiveTB), as the modes find it: null
// until the frame has loaded it and once it is gone.  The frame's side
// answers it; a test hands its own bar.
class ActiveCommandBar {
 public:
  virtual ~ActiveCommandBar() = default;
  virtual zt::commandbar::Tavrix* ActiveTB() = 0;
};

// The main frame as the locks and the scanning state reach it: the
// toggles of its toolbar handles and the scan-end timer of its hidden
// host form.  The frame's side answers it.
class ModeFrame {
 public:
  virtual ~ModeFrame() = default;
  virtual void EnableToolbarToggles(bool enabled) = 0;
  virtual void StartScanEndTimer(int32_t intervalMs) = 0;
  virtual void StopScanEndTimer() = 0;
};

// Program-state services the locks and the dialogs use: help, the help
// companion window, the main frame and the locks the documents brought.
class ModeProgramPorts {
 public:
  virtual ~ModeProgramPorts() = default;
  virtual void ShowHelpTopic(std::string_view topic) = 0;
  virtual void PostHelpCompanionLocks(int32_t bits) = 0;
  virtual void PostHelpCompanionSettings() = 0;
  virtual ModeFrame& Frame() = 0;
  // The packed locks of the documents opened in this run, in the order
  // they came, kept for as long as the program runs: they stay in force
  // when the machine's locks are read again.
  virtual std::vector<std::string>& DocumentLocks() = 0;
  // log2 of scrypt's N for a new lock password hash: the program's
  // app::kLockHashCost.
  virtual int LockHashCost() = 0;
};

// The modes' neighbours.  Null frame parts stand for a program without
// them: no toolbars, controls, app bar or command bar.
struct ModePorts {
  StateFacts& facts;
  StateActions& actions;
  ModeProgramPorts& host;
  FrameToolbars* toolbars = nullptr;
  FrameControls* controls = nullptr;
  AppBar* appBar = nullptr;
  ActiveCommandBar* commandBar = nullptr;
};

}  // namespace app

#endif  // APP_MODES_STATEFACTS_H
