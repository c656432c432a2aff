// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_CAPTURONCTRL_H
#define CONTROLS_SCANNER_CAPTURONCTRL_H

// The scanner control: the one road by which the program scans.  It hides
// which scanner interface is in use, lists and selects the sources, starts
// scans into a file and turns the scan thread's progress into events on
// its own thread.  Every scanner-specific behaviour is steered by the
// override file (overrides.h).
//
//   CCapturonCtrl scanner;                 // on the UI thread
//   scanner.SetEventSink(&sink);
//   scanner.SetClientSite(true);           // placed on a form, run mode
//   scanner.SetPixelType(kGray256);        // starts the scan thread
//   ... sink.InitializationDone()
//   scanner.SetSelectedSource(1);
//   scanner.GenerateTempFileName();
//   scanner.Acquire();
//   ... sink: ScanStarted, ScanPercentDone..., ScannedPicture, ScanDone
//
// Failures reach the caller as zt::Error with the codes of
// scannererrors.h.  One scan thread at a time does the scanning; every
// event comes on the control's thread, held in order while the host has
// frozen events (ScanPercentDone, ScannedPicture and ScannerButtonPressed
// are never held).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/common/callqueue.h"
#include "controls/scanner/sanedevice.h"
#include "controls/scanner/scannererrors.h"

namespace zt {
class EventLoop;
}

namespace capturon {

class CImageFilter;
class CPicture;
class CScanThread;
class SelectedScanner;
class CSTIInterface;

enum PixelType : int16_t { kBW = 0, kGray256 = 1, kTrueColor = 2 };

enum LaunchType : int32_t {
  kNotSTI = 0,
  kSTIScanCommand = 1,
  kSTIScanAndPrintCommand = 2,
  kSTIScanAndFaxCommand = 3,
  kSTIDeviceConnectedCommand = 4,
  kSTIUnknownCommand = 100,
};

// What the host hears, on the control's thread.
class CapturonEvents {
 public:
  virtual ~CapturonEvents() = default;
  virtual void ScanPercentDone(int32_t percentDone) { (void)percentDone; }
  virtual void ScanStarted() {}
  virtual void ScanDone() {}
  virtual void ScanCanceled() {}
  virtual void ScanFailed() {}
  virtual void InitializationDone() {}
  // The picture stays valid while the call runs; setting doNotDelete makes
  // the host its owner (it deletes it).
  virtual void ScannedPicture(CPicture* picture, int32_t& doNotDelete) {
    (void)picture, (void)doNotDelete;
  }
  virtual void TransferReady() {}
  virtual void ScannerButtonPressed(LaunchType launchType) { (void)launchType; }
};

// The persisted properties, as name and text.
struct PropertyBag {
  std::map<std::string, std::string> values;
};

// How the control takes the foreground back after a scanner's own
// windows, as the host hands them; without them nothing happens.
struct ForegroundHooks {
  uintptr_t (*get)() = nullptr;
  void (*set)(uintptr_t window) = nullptr;
};

// Makes the scanning front's interface threads (not started), on the
// front's own thread, which they report to.
using InterfaceThreads = std::function<std::vector<std::unique_ptr<CScanThread>>(zt::EventLoop*)>;

// What a host may hand the control as it makes it; each default is the
// program's.
struct CapturonOptions {
  ForegroundHooks foreground;
  // Where the control's messages to the user go; none: the reporter.
  MessageHandler messages;
  // The scanners of the WIA list; the others are TWAIN's.
  sane::NetworkScanners networkScanners;
  // The front's interface threads; none: the TWAIN session and the WIA
  // thread.
  InterfaceThreads interfaces;
};

class CCapturonCtrl {
 public:
  explicit CCapturonCtrl(CapturonOptions options = {});
  ~CCapturonCtrl();
  CCapturonCtrl(const CCapturonCtrl&) = delete;
  CCapturonCtrl& operator=(const CCapturonCtrl&) = delete;

  void SetEventSink(CapturonEvents* sink) { sink_ = sink; }
  // The container placed the control: run mode (true) or design mode.
  void SetClientSite(bool userMode);
  // The container's freeze state.
  void OnFreezeEvents(bool freeze);
  // Loads or saves the persisted properties.
  void DoPropExchange(PropertyBag& bag, bool loading);

  // --- Properties ---
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name);
  int16_t Resolution() const { return resolution_; }
  void SetResolution(int16_t dpi);
  bool PreserveForegroundWindow() const { return preserveForeground_; }
  void SetPreserveForegroundWindow(bool v);
  int16_t Contrast() const { return contrast_; }
  void SetContrast(int16_t v);
  int16_t Brightness() const { return brightness_; }
  void SetBrightness(int16_t v);
  bool HoldScanner() const { return holdScanner_; }
  void SetHoldScanner(bool v);
  int16_t SourceCount();
  int16_t SelectedSource();
  void SetSelectedSource(int16_t v);
  int16_t GetPixelType() const { return pixelType_; }
  void SetPixelType(int16_t v);
  bool ScannerReady();
  int16_t Rotation() const { return rotation_; }
  void SetRotation(int16_t degrees);
  bool AutoBrightness() const { return autoBrightness_; }
  void SetAutoBrightness(bool v);
  bool BestBinary() const { return bestBinary_; }
  void SetBestBinary(bool v);
  bool SCLAvailable();
  bool SCLPreferred() const { return sclPreferred_; }
  void SetSCLPreferred(bool v);
  bool Scanning();
  bool ADFReady();
  double LeftMargin();
  void SetLeftMargin(double v);
  double TopMargin();
  void SetTopMargin(double v);
  double RightMargin();
  void SetRightMargin(double v);
  double BottomMargin();
  void SetBottomMargin(double v);
  double PhysicalWidth();
  double PhysicalHeight();
  bool DuplexSupported();
  bool EnableDuplex();
  void SetEnableDuplex(bool v);
  bool FilterIgnoredScanners() const { return filterIgnored_; }
  void SetFilterIgnoredScanners(bool v);
  bool ADFDetectsPaper();

  // --- Methods ---
  void Acquire();
  void StopScan();
  void GenerateTempFileName();
  void SetImageFilter(std::shared_ptr<CImageFilter> filter);
  void ClearImageFilter();
  std::shared_ptr<CImageFilter> GetImageFilter();
  std::string Sources(int16_t index);
  std::string Sources2(int16_t index);
  int32_t GetOverrideValue(const std::string& scanner, const std::string& key,
                           int32_t defaultValue);
  void SetOverrideValue(const std::string& scanner, const std::string& key, int32_t value);
  void DropScan();
  void UseAsObject();
  void AboutBox();

  // The override of key for the current scanner.
  int32_t GetScannerOverride(const std::string& key, int32_t defaultValue);
  const std::string& CurrentScannerName() const { return currentScanner_; }
  // A source's name with its interface in parentheses, unless it names it.
  static std::string DecoratedSourceName(const std::string& name, const std::string& interface);

  // The launch receiver fires this, on the control's thread.
  void FireScannerButtonPressed(LaunchType type);
  // The running scan thread (tests and the launch receiver look at it).
  CScanThread* ScanThread() const { return thread_.get(); }

 private:
  struct Cache {
    uint64_t countGeneration = 0;  // 0: nothing cached
    int16_t count = 0;
    std::vector<std::pair<uint64_t, std::string>> names;  // by the thread's index
    uint64_t widthGeneration = 0, heightGeneration = 0;
    std::string widthScanner, heightScanner;
    double width = 0, height = 0;
  };

  void Log(const char* name) const;
  bool RunMode() const { return !hasSite_ || userMode_; }
  void RequireRunMode(bool set) const;
  void RequireInitialisedThread() const;
  void EnsureScanThread();
  void SwitchScanThread(const char* className);
  void StartScanThread(const char* className);
  void StopScanThread();
  void InitCallback();
  void TransferReadyCallback();
  void OnScanProgress();
  void ReapplySettings(bool holdScanner);
  void OnContrastChanged();
  void OnBrightnessChanged();
  void OnHoldScannerChanged();
  void OnAutoBrightnessChanged();
  void OnBestBinaryChanged();
  void PutPixelType(int16_t v);
  void ApplyImageFilters();
  void PutRotation(int16_t v);
  void PutEnableDuplex(bool v);
  void SaveForegroundWindow();
  void RestoreForegroundWindow();
  void ShowMessage(const std::string& text, const std::string& caption) const;
  void SetCurrentScanner(std::string name);

  // Source list (capturonsources.cpp).
  int16_t ThreadSourceCount();
  std::string ThreadSourceName(int16_t index);
  void BuildIgnoredSourceFlags();
  int32_t VisibleToSourceIndex(int32_t v);
  int32_t SourceToVisibleIndex(int32_t s);

  template <class F>
  void FireDeferred(F fire);
  void FireInitializationDone();
  void FireScanStarted();
  void FireScanDone();
  void FireScanCanceled();
  void FireScanFailed();
  void FireTransferReady();

  CapturonEvents* sink_ = nullptr;
  zt::EventLoop* loop_ = nullptr;
  std::string fileName_;
  int16_t resolution_ = 300;
  bool preserveForeground_ = true;
  int16_t contrast_ = 0, brightness_ = 0;
  bool holdScanner_ = true;
  bool autoBrightness_ = false, bestBinary_ = false;
  // The host's filter, and the adaptive black and white one that stands
  // before it while AutoBrightness or BestBinary scans a grey page.
  std::shared_ptr<CImageFilter> hostFilter_, binaryFilter_;
  bool sclPreferred_ = true;
  bool filterIgnored_ = true;
  std::unique_ptr<CScanThread> thread_;
  uint64_t threadGeneration_ = 0;  // which thread the caches belong to
  uintptr_t savedForeground_ = 0;
  const ForegroundHooks foreground_;
  const MessageHandler messages_;
  const sane::NetworkScanners network_;
  const InterfaceThreads interfaces_;
  int16_t pixelType_ = 0, rotation_ = 0;
  bool sclAvailable_ = false;
  bool scanning_ = false;
  bool usedAsObject_ = false;
  std::string currentScanner_;
  // The same name as the scan threads this control starts read it.
  std::shared_ptr<SelectedScanner> selected_;
  bool initialised_ = false;
  bool simulatedCancel_ = false;
  bool eventsFrozen_ = false;
  bool draining_ = false;
  ctlcommon::CCallQueue pendingEvents_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool enableDuplex_ = false;
  std::unique_ptr<Cache> cache_;
  std::vector<uint8_t> ignored_;  // empty: not read yet
  std::unique_ptr<CSTIInterface> launchReceiver_;
  bool lastFeederReady_ = false;
  bool hasSite_ = false, userMode_ = true;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_CAPTURONCTRL_H
