// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_TESTS_NULLMODES_H
#define APP_MODES_TESTS_NULLMODES_H

// Do-nothing neighbours of the modes for tests: the facts of a program
// with no document open, no editor, no note selected, a scanner never
// initialised and nothing running (the facts of the windows and, handed
// as the modes' owners, of the other parts);
// actions, host services and Lock Features' ports that do nothing.  A
// test's fake derives from one and answers what the test is about.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/frameface/modalneighbours.h"
#include "app/modes/lockcommands.h"
#include "app/modes/scanningmodes.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"

namespace modes_test {

// Nothing scans, and no tool or button changes.
class NullScanningModes : public app::ScanningModes {
 public:
  void SetScanningState(bool) override {}
  bool CanScan() override { return false; }
  void RefreshState() override {}
  void EnableTool(app::CommandId, bool) override {}
  void CheckTool(app::CommandId, bool) override {}
  void ShowTool(app::CommandId, bool) override {}
  void EnableToolbarButton(int16_t, bool) override {}
  void ShowToolbarButton(int16_t, bool) override {}
  void SetScanButtons(bool) override {}
};

class NullStateFacts : public app::StateFacts,
                       public app::EditorFacts,
                       public app::NoteFacts,
                       public app::VoiceNoteFacts,
                       public app::ScanningFacts {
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
  int32_t SelectedNoteSelLength(int16_t) override { return 0; }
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
  int32_t SelectedFootnoteId() override { return 0; }
  int32_t SelectedVoiceNote() override { return -1; }
  int32_t OpenFootnoteIndex(int16_t) override { return 0; }
  int16_t RubberBandState() override { return 0; }
  bool EditUnderlyingTextOn() override { return false; }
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

// No part beside the modes: nothing is asked to act.
struct NullStateActions : app::StateActions {};

class NullModeFrame : public app::ModeFrame {
 public:
  void EnableToolbarToggles(bool) override {}
  void StartScanEndTimer(int32_t) override {}
  void StopScanEndTimer() override {}
};

class NullModeProgramPorts : public app::ModeProgramPorts {
 public:
  void ShowHelpTopic(std::string_view) override {}
  void PostHelpCompanionLocks(int32_t) override {}
  void PostHelpCompanionSettings() override {}
  app::ModeFrame& Frame() override { return frame; }
  std::vector<std::string>& DocumentLocks() override { return documentLocks; }
  // Cheap hashes: a test makes many.
  int LockHashCost() override { return 10; }
  std::vector<std::string> documentLocks;
  NullModeFrame frame;
};

// The command bar a test hands the modes: the one it made, or none (a
// frame that has not loaded its bar).
class GivenCommandBar : public app::ActiveCommandBar {
 public:
  // Does not own the bar; the test has to keep it alive for as long as it is set here.
  explicit GivenCommandBar(zt::commandbar::Tavrix* given = nullptr) : bar(given) {}
  // Reads the pointer at each call, so a test can take the bar away after Modes is built, as
  // UnknownIdsAndNoBarAreReportedOnly does.
  zt::commandbar::Tavrix* ActiveTB() override { return bar; }
  zt::commandbar::Tavrix* bar;
};

// Lock Features with nothing around it: no reading, no prediction window,
// no document.
class NullLockCommandPorts : public app::ReadingStop,
                             public app::PredictionWindowSwitch,
                             public app::DocumentFocus,
                             public app::MainWindowSource {
 public:
  bool IsReading() override { return false; }
  void StopReading() override {}
  // False tells the caller that there is no window to bring back, so ShowWindowWhileOn need not
  // follow.
  bool HideWindowWhileOn() override { return false; }
  void ShowWindowWhileOn() override {}
  int16_t ActiveDocTag() override { return 0; }
  void FocusDocument(int16_t) override {}
  // No main window to own the dialog; RecordingPorts returns its owner field instead.
  zt::forms::Form* MainWindow() override { return nullptr; }
};

// A mode state over the do-nothing neighbours, for a test whose subject
// is handed one but is not about the modes; a test that reads the tools'
// states hands it its bar (commandBar.bar).
struct NullModes {
  NullStateFacts facts;
  NullStateActions actions;
  NullModeProgramPorts host;
  GivenCommandBar commandBar;
  // Stays last, as it is built from the four members above. The three nulls leave out the
  // toolbars, controls and app bar, so the command bar is the one place where this Modes can show
  // its work, and that too is absent until a test sets commandBar.bar.
  app::Modes modes{{facts, actions, host, nullptr, nullptr, nullptr, &commandBar}};
};

}  // namespace modes_test

#endif  // APP_MODES_TESTS_NULLMODES_H
