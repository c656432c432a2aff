// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_CAPTURE_H
#define APP_SCANOCR_CAPTURE_H

// Scanning in the program: the scan command, the one-time start-up of the
// scanner control within its time-out, the scan cycle that takes one sheet
// side into a page, and the handlers of the control's events (frmTWAIN).
// A scanned page file goes to the file recognition queue (FileIntake),
// which adds it to its document and has it recognised.  The frame, the
// documents, the modes and the message box answer for themselves
// (CaptureParts), as do the settings and the network's computer name.
// UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/core/programstate.h"
#include "app/core/settingsowners.h"
#include "app/frameface/commandids.h"
#include "app/modes/scanningmodes.h"
#include "app/modes/statefacts.h"
#include "app/options/optionsports.h"
#include "app/scanocr/scancommands.h"
#include "app/scanocr/scandocuments.h"

namespace app {
class BusyPointers;
class Dialogs;
class NetworkMachine;
}  // namespace app
namespace PrefFileModule {
class GroupSettings;
}
namespace varModule {
class MachineSettings;
}
namespace capturon {
class CCapturonCtrl;
}
namespace OCR {
class FileIntake;
}
namespace zt {
class Clock;
}

namespace captureModule {

// Two-page scanning as a scan meets it: OCR.GetTwoPageMode, and the flags
// of a two-page scan: waiting for its split, and the split scheduled.
class TwoPageScanning {
 public:
  virtual ~TwoPageScanning() = default;
  virtual bool TwoPageMode() const = 0;
  virtual void SetTwoPageMode(bool on) = 0;
  virtual bool TwoPageSplitPending() const = 0;
  virtual void SetTwoPageSplitPending(bool pending) = 0;
  virtual void SetTwoPageSplitDone(bool done) = 0;
};

// What scanning asks of recognition, which answers it itself.
class CaptureRecognition {
 public:
  virtual ~CaptureRecognition() = default;
  // OCR.WarnScanLanguageMismatch.
  virtual void WarnScanLanguageMismatch() = 0;
  // OCR.LoadOCREngineCode: the engine of the user's settings selected.
  virtual void LoadOCREngineCode() = 0;
  virtual TwoPageScanning& TwoPage() = 0;
};

// The main frame as a scan meets it: its status text, its focus, and the
// timers and count-down window of its hidden host form, which go on with a
// run after the event that armed them.  The frame answers it; before the
// frame is up there is no window and no timer.
class CaptureFrame {
 public:
  virtual ~CaptureFrame() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  // The frame activated, once the scanner has started.
  virtual void FocusFrame() = 0;
  // Arms the feeder timer (tmrADF) for the next sheet, ms from now, with
  // what it reads of the run.
  struct FeederRun {
    int16_t doc = 0;
    bool cancelled = false;
    bool feederLoaded = false;  // the feeder had paper when the sheet was scanned
    int32_t pagesBefore = 0;    // the document's pages when the scan command began
  };
  virtual void ArmFeederTimer(const FeederRun& run, int32_t ms) = 0;
  // The batch-mode count-down (tmrBatchMode), the run's record set first.
  virtual void ArmBatchTimer() = 0;
  // The count-down window of batch mode: on shows it, modally, until batch
  // mode is left; off closes it, and its closing ends batch mode
  // (Capture::BatchModeEnded).  False when the frame has no such window
  // yet.
  virtual bool ShowBatchCountdown(bool on) = 0;
  // What the timers read of the run: its document and whether it was
  // cancelled (which also ends a feeder run's passes).
  virtual void SetScanRun(int16_t doc, bool cancelled) = 0;
  // Marathon mode: the next scan after a pause (tmrMarathonMode).
  virtual void ArmMarathonTimer() = 0;
  // A moment's wait between two tries of the scanner control's start-up,
  // the program's events running meanwhile.
  virtual void WaitForScanner() = 0;
};

// What scanning reaches, each through the object that answers it; dialogs
// is the message box the scanner dialogs' messages show in, files the
// queue scanned pages go to.
struct CaptureParts {
  // The user's scan settings and the machine's default scanner and
  // time-out; the user's scanner is kept for each computer of the
  // classroom network.
  PrefFileModule::GroupSettings& settings;
  varModule::MachineSettings& machine;
  const app::NetworkMachine& network;
  CaptureFrame& frame;
  ScanDocumentFocus& focus;
  CaptureWindows& windows;
  app::ScanningModes& modes;
  app::Dialogs& dialogs;
  // The clock of the start-up time-out: the UI loop's.
  const zt::Clock& clock;
  OCR::FileIntake& files;
  CaptureRecognition& recognition;
  // The hourglass while the scanner starts: the text windows'.
  app::BusyPointers& pointers;
};

// The scanning module's state and procedures: what its commands reach,
// the Options dialog's scanner, and what the command sets read of it.
class Capture final : public FrameScanning,
                      public ScanRunSteps,
                      public OptimizationScanner,
                      public app::ScanningFacts,
                      public app::ScannerSettings,
                      public app::TwoPageStart {
 public:
  // The parts outlive this object.
  explicit Capture(const CaptureParts& parts);
  ~Capture() override;
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  void Advise(ScanEvents* listener) override { listener_ = listener; }

  // Scans into the active page document (a new one when it is not one),
  // before insertBefore or in place of replacePage (-1: neither, append).
  void ScanCommand(int16_t insertBefore, int16_t replacePage) override;
  void FirstScannerInit();
  // The start-up, unless it has run: a machine without a scanner is asked
  // once, not at every scan; the scanner selection starts it again.
  void StartScannerOnce() override;
  void InitScanner();
  // The frame's scan commands for the scanner started, or for none
  // (frmMDI.SetUpScanner / SetUpNoScanner).
  void SetUpScannerCommands();
  // ---- OptimizationScanner: the user's scan settings a run tries (the
  // Scan setting ScanBrightness, -1000..1000; Despeckle; colour scanning
  // with its commands; BatchModeInterval, seconds).
  int16_t Brightness() override;
  void SetBrightness(int16_t value) override;
  bool SaveBrightnessOn() override;
  void SaveBrightness(int16_t value) override;
  bool Despeckle() override;
  void SetDespeckle(bool on, bool save) override;
  void TurnColorScanning(bool on) override;
  int16_t RepeatDelay() override;
  bool SCLIsAvailable();
  std::string ActiveScannerKey();
  void ShowScannerTWAINUI(bool show, bool noSave) override;
  void LoadScannerTWAINUISetting() override;
  bool GetScannerTWAINUISetting() const override { return bShowTWAINUI; }
  int16_t ScannerDefaultBrightness() const override { return DefaultScanBrightness; }
  // The brightness the user set, into a started scanner; one not yet
  // started takes the setting when it starts.
  void SetScannerBrightness(int16_t brightness) override;
  bool LoadBlockThreshold() override;
  void SetBlockThreshold(bool on) override;
  void CancelScanCommand() override;
  // Insert Image File: every page of the chosen file goes before the
  // document's current page, in file order; a document without pages
  // opens the file instead.
  void InsertImageFile(int16_t doc) override;
  // The two-page mode command: refused, with a message saying why, while
  // scanning in colour, and turning on while new scans are not shown.
  bool SetTwoPageMode(bool on) override;
  void SetDuplexMode(bool on) override;
  bool DuplexMode() const override { return bDuplexMode; }
  bool FeederSwitchScanner() const override { return bIsScanJet8200; }
  bool ScannerInitialized() override { return bScannerInitialized || bScannerFailed; }
  bool ScannerInitFailed() override { return bScannerFailed; }
  bool TwoPageScanPending() override;
  bool ColorScanningOn() override { return bColorScanning; }
  bool ScannerOwnDialogInUse() override { return bShowTWAINUI; }
  bool BatchModeOn() override { return bBatchMode; }
  bool ColorScanning() const override { return bColorScanning; }
  void SetColorScanning(bool on) override { bColorScanning = on; }
  bool BatchMode() const override { return bBatchMode; }
  void ShowScannerSelection() override;
  void ShowScanArea() override;
  // Batch mode on: the feeder commands go and the count-down runs until
  // batch mode is left.  Off: the count-down window closes.
  void SetBatchMode(bool on) override;
  // Batch mode was left: the feeder commands are back when scanning can.
  void BatchModeEnded() override;
  void EnableFeederCommands() override;
  // The next sheet of a run (the feeder's, batch mode's, repeated
  // scanning's) into its document doc, or a new scan when that is not
  // open.
  void ContinueScanRun(int16_t doc) override;
  void UpdateScanProgressDisplay(int32_t percent);
  // The progress text without writing it.
  std::string ScanProgressText(int32_t percent) const;
  void ScanError(const std::string& where, int32_t errorNumber);
  void NextScan(int16_t doc, int16_t insertBefore, int16_t replacePage);
  // Calls read until it raises no error, letting events run between the
  // tries; false once ScannerTimeout seconds have passed since start.
  bool Retry(int64_t start, const std::function<void()>& read);
  // Paper is left in the document feeder of the started scanner.
  bool ADFReady() override;
  // frmTWAIN.scnTWAIN: the one scanner control, made and started at its
  // first use, and gone with scanning.
  capturon::CCapturonCtrl& Scanner();
  PrefFileModule::GroupSettings& Settings() { return settings_; }
  app::ScanningModes& Modes() { return modes_; }
  app::Dialogs& Dialogs() { return dialogs_; }
  app::BusyPointers& Pointers() { return pointers_; }
  const zt::Clock& Clock() const { return clock_; }

  // The scanner control's event handlers (frmTWAIN.scnTWAIN_*).
  void OnScanPercentDone(int32_t percent);
  void OnScanStarted();
  void OnScanDone();
  void OnScanCanceled();
  void OnScanFailed();
  void OnInitializationDone();
  void OnTransferReady();

  // Module state.
  bool bScannerInitialized = false;
  bool bScannerFailed = false;
  int16_t ActiveScanner = 1;
  int16_t DefaultScanner = 1;
  int16_t ScannerTimeout = 30;
  std::string ScannerName;
  bool bDuplexSupported = false;
  bool bIsScanJet8200 = false;
  int16_t DefaultScanBrightness = 0;
  bool bShowTWAINUI = false;
  bool bBlockThresholdingOn = false;
  bool bDuplexMode = false;
  bool bColorScanning = false;
  bool bScanCancelled = false;
  bool bBatchMode = false;
  int32_t ScanStartPageCount = 0;
  int16_t ScanPassCount = 0;
  int32_t ScanCounter = 0;
  int16_t ScanTargetDoc = 0;
  int16_t ScanInsertBefore = -1;
  int16_t ScanReplacePage = -1;
  std::string ColorScanFileName;
  bool bADFReady = false;
  bool bTwoPageScanPending = false;

 private:
  class Events;
  // A scan of batch mode is done or cancelled: the count-down starts again.
  void ArmBatchTimer();
  // The program's message box: a text with OK and the information icon;
  // OK and Cancel with a spoken prompt (true: OK).
  void Inform(const std::string& text);
  bool AskOkCancel(const std::string& text, const std::string& prompt);

  PrefFileModule::GroupSettings& settings_;
  varModule::MachineSettings& machine_;
  const app::NetworkMachine& network_;
  CaptureFrame& frame_;
  ScanDocumentFocus& focus_;
  CaptureWindows& windows_;
  app::ScanningModes& modes_;
  app::Dialogs& dialogs_;
  const zt::Clock& clock_;
  OCR::FileIntake& files_;
  CaptureRecognition& recognition_;
  app::BusyPointers& pointers_;
  std::unique_ptr<Events> events_;
  // After the events, so that it goes before them.
  std::unique_ptr<capturon::CCapturonCtrl> scanner_;
  ScanEvents* listener_ = nullptr;
  bool settingsLoaded_ = false;
};

}  // namespace captureModule

#endif  // APP_SCANOCR_CAPTURE_H
