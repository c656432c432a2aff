// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HOSTFORMS_H
#define APP_FRAME_HOSTFORMS_H

// The two hidden forms that own the program-wide controls without a window
// of their own and the program-wide timers, and the one small window of
// scanner batch mode.
//
// frmStartUpControls is loaded first by the main frame; frmInvisibleControls
// by its first activation.  Every handler is thin: it asks and forwards to
// the subsystem that owns the work, one of its HostNeighbours, or to the
// frame through the HostPorts.  A printout of
// the virtual printer reaches the program through the hand-over keys (the
// frame's poll), not through a control here.  A timer is the program's way
// to run work after the current event has returned: enabled by its owner,
// it starts disabled and (unless said otherwise) switches itself off
// before its handler runs.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/replacelist/cswaplexctrl.h"
#include "controls/speech/insertmarksctrl.h"
#include "outside/prefs/preferencefile.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"

namespace app {
class ReadingStart;
class ReadingStop;
class ScanningModes;
class UserPorts;
}  // namespace app
namespace captureModule {
class ScanRunSteps;
}
namespace docwindow {
class HostDocuments;
class WindowMagnifierPorts;
}

namespace app {

// The program-wide state of a scan run that the timers read and write.
struct ScanRunState {
  int32_t ScanDocTag = 0;
  bool ScanCancelled = false;
  int16_t DuplexPass = 1;
  bool FeederLoaded = false;
  int32_t PagesBeforeScan = 0;
  int32_t BackSideFirstPage = 0;
  int16_t BatchSecondsLeft = 0;
  bool CaretVisible = false;
  bool CaretBlinkOn = true;
  bool InvisibleControlsLoadAllowed = false;
};
extern ScanRunState ScanRun;

// What the hosts' handlers hand the main frame: the program came to the
// front, or left it: the floating windows (the spoken-word magnifier,
// word prediction's) float over it only; a tool's hint is shown: its text
// is said as a button's name is.  The frame answers it.
class HostPorts {
 public:
  virtual ~HostPorts() = default;
  virtual void ShowFloatingWindows() = 0;
  virtual void HideFloatingWindows() = 0;
  virtual void SpeakHint(const std::string& text) = 0;
};

// The hosts' neighbours, each the part that does the work.
struct HostNeighbours {
  // The scan run between its sheets: the feeder, the duplex switch, the
  // next sheet, batch mode left, the feeder commands back.
  captureModule::ScanRunSteps& scanning;
  // Reading aloud, while which no caret blinks, and its start from the
  // app bar.
  ReadingStop& reading;
  ReadingStart& readingStart;
  // The spoken-word magnifier, off the screen before the feeder prompt.
  docwindow::WindowMagnifierPorts& magnifier;
  // The classroom server's usage log (reading started).
  UserPorts& users;
  // The scan run's document, the active window's caption and its caret.
  docwindow::HostDocuments& documents;
  // The scanning state, off once a run ends.
  ScanningModes& modes;
};

}  // namespace app

class frmStartUpControls : public zt::forms::Form {
 public:
  frmStartUpControls();
  void OnLoad() override;
  // Switches the global hot keys on or off.
  void EnableKeyCap(bool enable);
  bool KeyCapDisabled() const { return keyCapDisabled_; }

  zt::prefs::PreferenceFile Pref1;

 private:
  bool keyCapDisabled_ = false;
};

class frmBatchMode;

class frmInvisibleControls : public zt::forms::Form {
 public:
  // The neighbours and the frame outlive the form.
  frmInvisibleControls(const app::HostNeighbours& neighbours, app::HostPorts& frame);
  ~frmInvisibleControls() override;
  void OnLoad() override;

  // Batch mode: on shows the countdown window modally and starts the
  // countdown; off stops it and closes the window.
  void SetBatchModeState(bool on);
  frmBatchMode* BatchWindow() { return batch_.get(); }

  // The app bar's read button; writes usage event 305 only when reading
  // starts.
  void ReadEvent();
  // The window watch: the program came to the front or left it.
  void AppActivated();
  void AppDeactivated();
  // A tool's hint was shown.
  void HintShown(const std::string& text);
  // The caret of an empty image selection, just drawn, starts blinking;
  // a caret that blinks already keeps its beat.
  void StartCaretBlink();

  // The program's other timers live with their owners: the scan end and
  // shutdown timers with the frame, the file queue's, the two-page split's
  // and the recognition's with the scanning subsystem, the attached
  // programs' with the browser link.
  zt::forms::Timer& tmrADF;
  zt::forms::Timer& tmrMarathonMode;
  zt::forms::Timer& tmrCursor;
  zt::forms::Timer& tmrBatchMode;
  // The key capture's host, switched with the window watch (not owned).
  frmStartUpControls* startUp = nullptr;

  vocalon::CInsertMarksCtrl InsertMarksOCX;
  swaplex::CSwaplexCtrl srPronounce;
  swaplex::CSwaplexCtrl srPronounceLocal;
  swaplex::CSwaplexCtrl srCorrect;

 private:
  void AdfStep();
  void BatchTick();
  void CaretTick();
  app::HostNeighbours n_;
  app::HostPorts& ports_;
  // The feeder had no paper; the scanned pages are still coming.
  bool waitingForPages_ = false;
  std::unique_ptr<frmBatchMode> batch_;
};

class frmBatchMode : public zt::forms::Form {
 public:
  explicit frmBatchMode(frmInvisibleControls& host);
  zt::forms::Label& lblSeconds;
  zt::forms::Label& lblbatchMode;
  zt::forms::CommandButton& cmdCancel;
};

#endif  // APP_FRAME_HOSTFORMS_H
