// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TESTS_FRAMENULLS_H
#define APP_FRAME_TESTS_FRAMENULLS_H

// Do-nothing neighbours of the frame for tests: no dialog shows, nothing
// runs, no key is taken, nothing is selected.  A test's fake derives from
// one and answers what the test is about.

#include <cstdint>
#include <string>

#include "app/core/tests/nullcore.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/hostforms.h"
#include "app/frame/keylayer.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/scanocr/tests/nullscancommands.h"

namespace mainframe::testing {

class NullDispatchFrame : public DispatchFrame {
 public:
  void ShowHourglass() override {}
  void StartShutdownTimer(int32_t) override {}
  void ShowToolbarPopup(int16_t) override {}
  void PrepareForCommand() override {}
};

class NullFrameKeys : public FrameKeys {
 public:
  void ActivateNextDocument() override {}
  bool FormatText(int16_t, TextChange) override { return false; }
  bool InterruptVocabularyHighlight() override { return false; }
  bool InterruptSpellCheck() override { return false; }
  bool InterruptSearch() override { return false; }
  void EscapeKeyCommand() override {}
  bool ImageKeyDown(int16_t, int16_t, int16_t) override { return false; }
  bool RestoreOCREditShowing() override { return false; }
  int16_t RestoreOCREditHandleKey(int16_t key) override { return key; }
  void RightButtonPopup(int16_t) override {}
  void SelectedNotePopup(int16_t) override {}
  void ScanCommand(bool, bool) override {}
  void ExtractAndReadCommand(bool) override {}
};

// No document, nothing running, no scanner; what is handed on is
// dropped.
class NullHostPorts : public app::HostPorts {
 public:
  bool DocumentOpen(int32_t) override { return false; }
  int32_t PageCount(int32_t) override { return 0; }
  bool PagesArriving(int32_t) override { return false; }
  void SetScanningState(bool) override {}
  void EnableFeederCommands() override {}
  void CollatePages(int32_t, int32_t, int32_t) override {}
  bool StartReading() override { return false; }
  std::string ActiveDocCaption() override { return {}; }
  int32_t CurrentDocTag() override { return 0; }
  bool CaretBlinking() override { return true; }
  void RemoveSelectionMarks() override {}
  void DrawSelectionCaret() override {}
  void ShowFloatingWindows() override {}
  void HideFloatingWindows() override {}
  void SpeakHint(const std::string&) override {}
};

// The hidden host form's neighbours, all of them null: no scan run,
// nothing read, no magnifier, no server.
class NullHostNeighbours : public NullHostPorts,
                           public captureModule::testing::NullScanRunSteps,
                           public app::testing::NullReadingStop,
                           public docwindow::NullWindowMagnifierPorts,
                           public app::testing::NullUserPorts {
 public:
  operator app::HostNeighbours() { return {*this, *this, *this, *this, *this}; }
};

}  // namespace mainframe::testing

#endif  // APP_FRAME_TESTS_FRAMENULLS_H
