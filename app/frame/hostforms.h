// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HOSTFORMS_H
#define APP_FRAME_HOSTFORMS_H

// The two hidden forms that own the program-wide controls without a window
// of their own and the program-wide timers, and the one small window of
// scanner batch mode.
//
// frmStartUpControls is loaded first by the main frame; frmInvisibleControls
// by its first activation.  Every handler is thin: it forwards to the
// subsystem that owns the work, through the HostEvents each is given, and
// asks through the HostPorts.  A timer is the program's way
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

// What the hosts' handlers tell the rest of the program: a timer ran
// out, a control raised its event.  An owner that takes no part in one
// leaves it alone.
class HostEvents {
 public:
  virtual ~HostEvents() = default;
  // Scanning and OCR.
  virtual void SetScanningState(bool /*on*/) {}
  virtual void NextScan(int32_t /*docTag*/) {}
  // Batch mode was left ("End Scanning" or the command).
  virtual void BatchModeEnded() {}
  virtual void EnableFeederCommands() {}
  virtual void HideMagnifier() {}
  virtual void ShowCollateDialog() {}
  // The blinking caret of an empty image selection.
  virtual void RemoveSelectionMarks() {}
  virtual void DrawSelectionCaret() {}
  // The file intake, conversion.
  virtual void OpenHandedFile(const std::string& /*file*/, int32_t /*flag*/) {}
  virtual void SetStatusText(const std::string& /*text*/) {}
  virtual void SetDictionaryDataFolder(int /*member*/, const std::string& /*folder*/) {}
  // Window watch and hints (platform/forms delivers them).
  virtual void ShowFloatingWindows(bool /*show*/) {}
  virtual void SpeakHint(const std::string& /*text*/) {}
};

// What the hosts' handlers ask of the rest of the program before they act.
class HostPorts {
 public:
  virtual ~HostPorts() = default;
  // Scanning.
  virtual bool DocumentOpen(int32_t docTag) = 0;
  virtual int32_t PageCount(int32_t docTag) = 0;
  // Paper is left in the scanner's document feeder.
  virtual bool ADFReady() = 0;
  virtual bool DuplexOn() = 0;
  // Reading; true when reading started.
  virtual bool StartReading() = 0;
  virtual bool ReadingLocked() = 0;
  virtual std::string ActiveDocCaption() = 0;
  // The classroom server's usage log (reading started).
  virtual void LogServerEvent(int code, const std::string& text) = 0;
  // The blinking caret of an empty image selection.
  virtual bool IsReading() = 0;
  virtual int32_t CurrentDocTag() = 0;
  // The active window's selection is still an empty one whose caret
  // blinks.
  virtual bool CaretBlinking() = 0;
  // The file intake.
  virtual bool EditUnderlyingTextOn() = 0;
};

}  // namespace app

class frmStartUpControls : public zt::forms::Form {
 public:
  // host outlives the form.
  explicit frmStartUpControls(app::HostEvents& host);
  void OnLoad() override;
  // Switches the global hot keys on or off.
  void EnableKeyCap(bool enable);
  bool KeyCapDisabled() const { return keyCapDisabled_; }

  zt::prefs::PreferenceFile Pref1;

 private:
  app::HostEvents& host_;
  bool keyCapDisabled_ = false;
};

class frmBatchMode;

class frmInvisibleControls : public zt::forms::Form {
 public:
  // Both outlive the form; ports null (a frame without the program): the
  // handlers that must ask first do nothing.
  frmInvisibleControls(app::HostEvents& host, app::HostPorts* ports);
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
  void HintShown(const std::string& text);
  // A file printed to the virtual printer arrives.
  void OpenRequest(const std::string& file, int32_t flag);
  void VirtualPrinterDocumentStarted();
  void VirtualPrinterPagePrinted(int32_t page);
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
  app::HostEvents& host_;
  app::HostPorts* ports_;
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
