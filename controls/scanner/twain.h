// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TWAIN_H
#define CONTROLS_SCANNER_TWAIN_H

// CTwain: the application side of one TWAIN session.  It gets a source
// manager, walks the seven states, sends every triplet through one of two
// logging wrappers, lists and opens sources, negotiates capabilities,
// answers the control's questions about a source, begins memory and
// native acquisitions, filters the thread's messages for the source's
// events and its own two timers, and runs the transfers.  What happens is
// reported through the virtual operations, which the TWAIN scan thread
// answers with the scan thread base.
//
//   1 pre-session -> 2 manager loaded -> 3 manager open -> 4 source open
//   -> 5 source enabled -> 6 transfer ready -> 7 transferring
//
// It has no thread of its own: everything runs on the thread whose loop
// delivers the window's messages, except that the control's thread may set
// the cancel flag and read the state (both atomics).

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/scanner/twaincontainer.h"
#include "controls/scanner/twaintypes.h"

namespace capturon::twain {

class CTwain {
 public:
  // factory: where the session gets its source manager.
  explicit CTwain(SourceManagerFactory factory);
  virtual ~CTwain();
  CTwain(const CTwain&) = delete;
  CTwain& operator=(const CTwain&) = delete;

  // --- Virtual operations ---
  virtual void DoTransfer(const TwMessage& message);
  virtual void OnCloseRequest();
  virtual void OnStateChanged(int newState) { (void)newState; }
  virtual void OnError(int code) { (void)code; }
  // 0..100 percent, -1 started, -2 done, -3 canceled, -4 failed.
  virtual void ReportStatus(int32_t status) { (void)status; }
  // 1 when the image buffer is ready.
  virtual int BeginImage(uint32_t bytesPerRow, int32_t widthPixels, int32_t stripBytes,
                         int32_t heightRows, int16_t bitsPerPixel) {
    (void)bytesPerRow, (void)widthPixels, (void)stripBytes, (void)heightRows, (void)bitsPerPixel;
    return 0;
  }
  virtual uint8_t* GetStripBuffer() { return nullptr; }
  virtual std::size_t StripBufferBytes() const { return 0; }
  virtual void SetBytesPerLine(uint32_t bytesPerRow) { (void)bytesPerRow; }
  virtual void AddLines(int32_t rows) { (void)rows; }
  // A native transfer's bitmap; the receiver owns (and frees) the block.
  virtual void SetNativePicture(TW_HANDLE dib) { TwFree(dib); }
  // An unrequested transfer-ready: the control fires TransferReady.
  virtual void NotifyTransferReady() {}
  // The per-scanner override of the scanner the control selected.
  virtual int32_t Override(const std::string& key, int32_t defaultValue) const = 0;
  // The override of a named scanner.
  virtual int32_t OverrideFor(const std::string& scanner, const std::string& key,
                              int32_t defaultValue) const;

  // --- Session and sources ---
  void SetAppIdentity(uint16_t major, uint16_t minor, uint16_t language, uint16_t country,
                      const std::string& info, const std::string& manufacturer,
                      const std::string& family, const std::string& product);
  void SetParentWindow(CTwainWindow* window);
  bool EnsureSourceManager();
  bool LoadSourceManager();
  bool OpenSourceManager(CTwainWindow* window = nullptr);
  void EnumerateSources(CTwainWindow* window = nullptr);
  int SourceCount() const;
  std::string GetSourceName(int index) const;  // "" outside the list
  int SelectedSource() const { return selected_.load(); }
  bool SelectSource(int index);
  bool OpenSource();
  bool EnableSource(CTwainWindow* window = nullptr);
  bool DisableSource();
  bool CloseSource();
  bool CloseSourceManager(CTwainWindow* window = nullptr);
  bool UnloadSourceManager();
  bool EndTransfer();
  bool ResetTransfers();
  bool CloseDownTo(int state, CTwainWindow* window = nullptr);
  // True when the message was the session's.
  bool ProcessMessage(const TwMessage& message);
  int State() const { return state_.load(); }
  uint16_t LastReturnCode() const { return lastRc_; }
  uint16_t GetConditionCode();

  // --- Scan settings and questions ---
  bool IsDeviceOnline();
  bool IsFeederReady();
  bool GetPaperDetectable();
  bool GetPlatenSize(TW_FIX32& width, TW_FIX32& height);
  double GetPhysicalWidth();
  double GetPhysicalHeight();
  bool GetDuplexSupported();
  bool GetDuplexEnabled();
  bool SetDuplexEnabled(bool enabled);
  void SetHoldScanner(bool hold) { hold_ = hold; }
  void SetMargins(double left, double top, double right, double bottom);
  void SetTransferRequested(bool requested) { transferRequested_ = requested; }
  void RequestCancel() { cancel_ = true; }
  // Any thread: stops a transfer blocked in the source's driver.
  void CancelSourceManager();
  bool SetupScan(uint16_t resolution, int16_t pixelType, int16_t brightness, int16_t contrast,
                 CTwainWindow* window = nullptr);
  bool SetPixelTypeAndResolution(uint16_t resolution, int16_t pixelType);
  bool SetResolution(uint16_t dpi);
  bool SetContrast(int16_t contrast);
  bool SetBrightness(int16_t brightness, int16_t pixelType);
  bool SetThreshold(int32_t value);
  bool SetFrame(TW_FIX32 left, TW_FIX32 top, TW_FIX32 right, TW_FIX32 bottom);
  TW_FIX32 ToSourceUnits(double inches, TW_FIX32 base, uint16_t units, uint16_t resolution) const;
  bool SetXferMechanism(uint16_t mechanism);
  bool GetSetupMemXfer();
  bool BeginAcquireMemory(uint16_t resolution, int16_t pixelType, int16_t brightness,
                          int16_t contrast, CTwainWindow* window = nullptr);
  bool BeginAcquireNative(uint16_t resolution, int16_t pixelType, int16_t brightness,
                          int16_t contrast, CTwainWindow* window = nullptr);

  // --- Capabilities ---
  std::unique_ptr<CContainer> GetCapability(uint16_t cap);
  std::unique_ptr<CContainer> GetCurrentCapability(uint16_t cap);
  bool SetCapability(uint16_t cap, const CContainer& container);
  bool GetCapabilityValue(uint16_t cap, int32_t& value);
  bool GetCurrentValue(uint16_t cap, int32_t& value);
  bool GetCurrentFix32(uint16_t cap, TW_FIX32& value);
  bool SetCapabilityBool(uint16_t cap, uint32_t value);
  bool SetCapabilityUInt16(uint16_t cap, uint32_t value);
  bool SetCapabilityFix32(uint16_t cap, TW_FIX32 value);
  bool SetUInt16IfDifferent(uint16_t cap, uint32_t value);
  bool SetFix32IfDifferent(uint16_t cap, TW_FIX32 value);

  static const char* StateName(int state);
  // Ids of the two session timers.
  static constexpr uint32_t kWaitTimer = 1234, kCloseTimer = 1235;

 protected:
  bool CallSourceManager(uint32_t dg, uint16_t dat, uint16_t msg, void* data);
  bool CallSource(uint32_t dg, uint16_t dat, uint16_t msg, void* data);
  void SetState(int state);
  CTwainWindow* Window(CTwainWindow* given) const { return given ? given : parent_; }
  std::string SelectedName() const;

 private:
  // The platen's width or height in inches, the units switched to inches
  // for the question and back; fallback when the source cannot say.
  double PlatenInches(bool width, double fallback);
  bool OpenAsNeeded(CTwainWindow* window, bool source);
  bool IsFeederReadyOnce(bool mayRetry);
  void ChooseLargestPageSize();
  bool MapOverRange(uint16_t cap, int16_t setting, int32_t& value);
  void MemoryTransfer();
  void NativeTransfer();
  void SimulateTransferReady();
  bool AbortAcquire(int rememberedState);
  void SetSessionTimer(uint32_t id, int64_t ms);
  void KillSessionTimer();
  void RestoreCaption();
  bool GetOrCurrent(uint16_t msg, uint16_t cap, int32_t& value);

  // The manager ("library") and the identity of the open source.  The
  // lock keeps the manager while another thread cancels through it.
  const SourceManagerFactory factory_;
  std::mutex managerMutex_;
  std::unique_ptr<TwainSourceManager> manager_;
  int loadStatus_ = 0;  // 0 not tried, 1 loaded, -1 the last load failed
  TW_IDENTITY sourceId_{};

  std::atomic<int> state_{1};
  TW_IDENTITY appId_{};
  uint16_t lastRc_ = 0;
  TW_USERINTERFACE ui_{};
  int defaultShowUI_ = 1;
  TW_PENDINGXFERS pending_{};
  CTwainWindow* parent_ = nullptr;
  std::string savedCaption_;
  TW_SETUPMEMXFER setupMem_{};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> hold_{false};
  uint32_t timerId_ = 0;
  mutable std::mutex namesMutex_;  // the list is read from the control's thread
  std::vector<std::string> sourceNames_;
  std::atomic<int> selected_{-1};
  bool skipFeeder_ = false, feederEnabled_ = false, lastFeederEnabled_ = false;
  bool duplexEnabled_ = false;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  std::atomic<bool> transferRequested_{false};
  bool transferReadyNotified_ = false;
  std::unique_ptr<CContainer> supportedCaps_;
  uint16_t lastContrast_ = 0;
  uint16_t units_ = TWUN_INCHES;   // of the running setup
  uint16_t resolution_ = 0;        // of the running setup
  bool inStatusQuery_ = false;
};

}  // namespace capturon::twain

#endif  // CONTROLS_SCANNER_TWAIN_H
