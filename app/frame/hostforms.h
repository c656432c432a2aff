// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HOSTFORMS_H
#define APP_FRAME_HOSTFORMS_H

// The two hidden forms that own the program-wide controls without a window
// of their own and the program-wide timers, and the one small window of
// scanner batch mode.
//
// frmStartUpControls is loaded first by the main frame; frmInvisibleControls
// by its first activation.  Every handler is thin: it forwards to the
// subsystem that owns the work, through the HostEvents each is given,
// whose members do nothing unless their owner overrides them.  A timer is the program's way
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
  bool RecognitionQueueBusy = false;
  bool CaretVisible = false;
  bool CaretBlinkOn = true;
  bool InvisibleControlsLoadAllowed = false;
};
extern ScanRunState ScanRun;

// What the hosts' handlers forward to; every member does nothing (queries
// answer "no") unless the owning subsystem overrides it.
class HostEvents {
 public:
  virtual ~HostEvents() = default;
  // Scanning and OCR.
  virtual void SetScanningState(bool /*on*/) {}
  virtual void BeginNextQueuedPage() {}
  virtual void SplitTwoPageScan() {}
  virtual void OCRTimerDone() {}
  virtual void NextScan(int32_t /*docTag*/) {}
  // Batch mode was left ("End Scanning" or the command).
  virtual void BatchModeEnded() {}
  virtual bool DocumentOpen(int32_t /*docTag*/) { return false; }
  virtual int32_t PageCount(int32_t /*docTag*/) { return 0; }
  virtual bool ADFReady() { return false; }
  virtual bool DuplexOn() { return false; }
  virtual void EnableFeederCommands() {}
  virtual void HideMagnifier() {}
  virtual void ShowCollateDialog() {}
  // Attached applications and the app bar.
  virtual void CloseIntegrationApp(int32_t /*docTag*/) {}
  virtual void ActivateApplication(int32_t /*docTag*/) {}
  virtual void ExitProc() {}
  // Reading; true when reading started.
  virtual bool StartReading() { return false; }
  virtual bool ReadingLocked() { return false; }
  virtual std::string ActiveDocCaption() { return {}; }
  // The blinking caret of an empty image selection.
  virtual bool IsReading() { return false; }
  virtual int32_t CurrentDocTag() { return 0; }
  virtual void RemoveSelectionMarks() {}
  virtual void DrawSelectionCaret() {}
  // The active window's selection is still an empty one whose caret
  // blinks.
  virtual bool CaretBlinking() { return true; }
  // The document store's password request, the file intake, conversion.
  virtual bool JoinInProgress() { return false; }
  virtual void RefuseEncryptedJoin() {}
  // Shows the password dialog for that attempt (1 the first); the typed
  // password and whether it was cancelled.
  virtual void AskFilePassword(int /*attempt*/, std::string& /*password*/, bool& cancelled) {
    cancelled = true;
  }
  virtual bool EditUnderlyingTextOn() { return false; }
  virtual void OpenHandedFile(const std::string& /*file*/, int32_t /*flag*/) {}
  virtual void SetStatusText(const std::string& /*text*/) {}
  virtual void SetDictionaryDataFolder(int /*member*/, const std::string& /*folder*/) {}
  // Window watch and hints (platform/forms delivers them).
  virtual void ShowFloatingWindows(bool /*show*/) {}
  virtual void SpeakHint(const std::string& /*text*/) {}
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
  // host outlives the form.
  explicit frmInvisibleControls(app::HostEvents& host);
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
  // The document store asks for a file's password; the answer is
  // registered as a secret, so no log line ever holds it.
  void RequestPassword(int attempt, std::string& password, bool& cancel);
  // A file printed to the virtual printer arrives.
  void OpenRequest(const std::string& file, int32_t flag);
  void VirtualPrinterDocumentStarted();
  void VirtualPrinterPagePrinted(int32_t page);

  zt::forms::Timer& tmrEnabScan;
  zt::forms::Timer& tmrTIFQueue;
  zt::forms::Timer& timerTwoPage;
  zt::forms::Timer& TimerCloseIntegrationApp;
  zt::forms::Timer& AppActivateTimer;
  zt::forms::Timer& tmrADF;
  zt::forms::Timer& ShutdownTimer;
  zt::forms::Timer& TimerOCRDone;
  zt::forms::Timer& tmrMarathonMode;
  zt::forms::Timer& tmrCursor;
  zt::forms::Timer& tmrBatchMode;
  // The key capture's host, switched with the window watch (not owned).
  frmStartUpControls* startUp = nullptr;
  // The document tag the two integration timers act on.
  int32_t closeIntegrationTag = 0;
  int32_t activateTag = 0;

  vocalon::CInsertMarksCtrl InsertMarksOCX;
  swaplex::CSwaplexCtrl srPronounce;
  swaplex::CSwaplexCtrl srPronounceLocal;
  swaplex::CSwaplexCtrl srCorrect;

 private:
  void AdfStep();
  void BatchTick();
  void CaretTick();
  app::HostEvents& host_;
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
