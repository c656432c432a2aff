// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SCANTHREAD_H
#define CONTROLS_SCANNER_SCANTHREAD_H

// CScanThread: the base of every scan thread.  It defines the operations
// the control calls, keeps the scan settings the control pushes into it,
// turns the lines a scanner delivers into one page picture, passes the
// page through the installed filter and the rotation, saves it, and tells
// the control's thread how each scan goes as a status code:
//
//   0..100 percent, -1 started, -2 done (the page is saved), -3 canceled,
//   -4 failed (nothing saved), -5 idle, -6 the picture is ready (only
//   while ScannedPicture runs).
//
// A scan reports -1, then percentages, then one final code.  The start and
// the percentages wait (bounded) until the control's thread has run the
// progress call; the picture is sent and waited for until it ran or the
// control went, so the picture stays valid while the host looks at it;
// the final code is posted, and the control reads the status when the call
// runs.  A page is handed to the host only after it was saved: a failed
// save gives -4 and no picture.
//
// Settings and flags shared between the control's thread and the scan
// thread are atomics; the filter is swapped under a lock.  The control
// changes settings between scans.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "controls/common/callablethread.h"
#include "controls/scanner/picture.h"

namespace capturon {

class CImageFilter;
class SelectedScanner;

enum ScanStatus : int32_t {
  kScanStarted = -1,
  kScanDone = -2,
  kScanCanceled = -3,
  kScanFailed = -4,
  kScanIdle = -5,
  kScanPictureReady = -6,
};

class CScanThread : public ctlcommon::CCallableThread {
 public:
  // owner: the loop of the thread that talks to this one (null: the UI).
  explicit CScanThread(zt::EventLoop* owner = nullptr);
  ~CScanThread() override;

  // The control's calls, handed over before Start.
  void SetInitCall(ctlcommon::CallPtr call) { initCall_ = std::move(call); }
  void SetTransferReadyCall(ctlcommon::CallPtr call) { transferReadyCall_ = std::move(call); }
  // The scanner selected in the control that starts the thread, whose
  // overrides it looks up; handed over before Start (until then: none
  // selected).
  void SetSelectedScanner(std::shared_ptr<const SelectedScanner> selected) {
    selected_ = std::move(selected);
  }
  const std::shared_ptr<const SelectedScanner>& Scanner() const { return selected_; }
  // Any thread: the selected scanner's override of key.
  int32_t ScannerOverride(std::string_view key, int32_t defaultValue) const;

  // Waits up to timeoutMs for InitializationComplete; true when it ran.
  bool WaitInitialised(int timeoutMs);
  bool IsInitialised() const { return initialised_.load(); }
  // The run-time class, for the control's choice of thread.
  virtual const char* ClassName() const = 0;

  // --- The scan-thread interface ---
  // Ends the thread; kRan when it ended within timeoutMs.
  virtual ctlcommon::WaitResult Quit(int timeoutMs);
  virtual bool IsADFReady() { return false; }
  virtual bool ADFDetectsPaper() { return false; }
  virtual void SetImageFilter(std::shared_ptr<CImageFilter> filter);
  std::shared_ptr<CImageFilter> GetImageFilter() const;
  virtual int32_t GetScanStatus() { return status_.load(); }
  virtual CPicture* GetScannedPicture() { return pagePicture_.get(); }
  virtual void SetKeepPicture(bool keep) { keepPicture_ = keep; }
  virtual void InitializationComplete();
  virtual std::string GetInterfaceName(int16_t index) = 0;
  virtual void SetBrightness(int16_t v) { brightness_ = v; }
  virtual void SetContrast(int16_t v) { contrast_ = v; }
  virtual void SetPixelType(int16_t v) { pixelType_ = v; }
  virtual void SetRotation(int16_t v) { rotation_ = v; }
  virtual void SetLeftMargin(double v) { left_ = v; }
  virtual void SetTopMargin(double v) { top_ = v; }
  virtual void SetRightMargin(double v) { right_ = v; }
  virtual void SetBottomMargin(double v) { bottom_ = v; }
  virtual bool IsScannerReady() = 0;
  virtual void SetHoldScanner(bool hold) = 0;
  virtual void StopScan() = 0;
  virtual void DropScanner() = 0;
  virtual void SimulateCancel() { cancelRequested_ = true; }
  // Any thread: the scan runs on the scan thread and reports through
  // progress.
  virtual void Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
                    ctlcommon::CallPtr progress) = 0;
  virtual int16_t GetSourceCount() = 0;
  virtual std::string GetSourceName(int16_t index) = 0;
  virtual int16_t GetSelectedSource() = 0;
  virtual bool SelectSource(int16_t index) = 0;
  virtual double GetPhysicalWidth() = 0;
  virtual double GetPhysicalHeight() = 0;
  virtual bool GetDuplexSupported() { return false; }
  virtual bool GetEnableDuplex() { return false; }
  virtual void SetEnableDuplex(bool) {}

  int16_t Brightness() const { return brightness_; }
  int16_t Contrast() const { return contrast_; }
  int16_t PixelType() const { return pixelType_; }
  int16_t Rotation() const { return rotation_; }
  double LeftMargin() const { return left_; }
  double TopMargin() const { return top_; }
  double RightMargin() const { return right_; }
  double BottomMargin() const { return bottom_; }
  uint16_t ScanResolution() const { return resolution_; }

  // Runs call on the scan thread and waits up to timeoutMs, letting the
  // calling thread's own loop run meanwhile (so a scan thread waiting on
  // this thread cannot deadlock with it).  On the scan thread it runs at
  // once.
  ctlcommon::WaitResult RunOnScanThread(ctlcommon::CallPtr call, int timeoutMs);

  // How long the start and the percentages wait for the control's thread.
  static constexpr int kProgressWaitMs = 30000;
  // How long a question to a scan thread may take.
  static constexpr int kQueryWaitMs = 30000;

 protected:
  // --- For the scan classes, on the scan thread ---
  // Called from another thread: posts the scan to the scan thread and says
  // true (the caller returns).  On the scan thread: false.
  bool PostScan(const std::string& file, uint16_t reserved, uint16_t resolution,
                ctlcommon::CallPtr progress);
  // Keeps the progress call, the output file and the resolution.
  void BeginScan(const std::string& file, uint16_t resolution, ctlcommon::CallPtr progress);
  const std::string& OutputFile() const { return outputFile_; }

  void ReportStatus(int32_t code);
  // Records the page's geometry and makes the buffers.  expectedLines <= 0
  // means the length is not known (a feeder or a hand scanner).  False for
  // a geometry no picture can hold or memory that cannot be had.
  bool BeginImage(uint32_t bytesPerLine, int32_t pixelsPerLine, int32_t stripBytes,
                  int32_t expectedLines, int16_t bitsPerPixel);
  void SetBytesPerLine(uint32_t bytesPerLine);
  // Where the next strip goes, and how many bytes it may hold.
  uint8_t* GetStripBuffer();
  std::size_t StripBufferBytes() const;
  uint32_t BytesPerLine() const { return bytesPerLine_; }
  // Takes the count whole lines at the start of the strip buffer (never
  // more than it holds).
  void AddLines(int32_t count);
  // A whole page at once: a device-independent bitmap of dibBytes bytes,
  // freed by release.
  void SetNativePicture(uint8_t* dib, std::size_t dibBytes, CPicture::Release release);
  // Posts the transfer-ready call (kept for the next time).
  void NotifyTransferReady();
  bool CancelRequested() const { return cancelRequested_.load(); }

 private:
  void FinishPage();
  void EndScan();
  void FreeBuffers();
  std::unique_ptr<CPicture> StripPicture(int32_t count) const;

  ctlcommon::CallPtr progress_;
  ctlcommon::CallPtr transferReadyCall_;
  ctlcommon::CallPtr initCall_;
  std::shared_ptr<const SelectedScanner> selected_;
  std::string outputFile_;
  std::atomic<uint16_t> resolution_{0};
  std::atomic<int16_t> brightness_{0}, contrast_{0}, pixelType_{0}, rotation_{0};
  std::atomic<double> left_{0}, top_{0}, right_{0}, bottom_{0};
  std::atomic<bool> keepPicture_{false};
  std::atomic<int32_t> status_{kScanIdle};
  std::atomic<bool> initialised_{false};
  std::mutex initMutex_;
  std::condition_variable initCv_;
  std::atomic<bool> initPosted_{false};
  std::atomic<bool> cancelRequested_{false};

  mutable std::mutex filterMutex_;
  std::shared_ptr<CImageFilter> filter_;
  std::shared_ptr<CImageFilter> scanFilter_;  // the filter of the running scan

  // The page being built (scan thread only).
  uint8_t* imageBuffer_ = nullptr;
  std::size_t imageBytes_ = 0;
  uint8_t* stripBuffer_ = nullptr;
  std::size_t stripBytes_ = 0;
  bool imageBegun_ = false;
  bool pictureComplete_ = false;
  bool pageFailed_ = false;
  std::unique_ptr<CPicture> pagePicture_;
  std::unique_ptr<CPicture> unfiltered_;
  std::string debugCopyPath_;
  uint32_t bytesPerLine_ = 0;  // of the scanner's data
  int32_t pixelsPerLine_ = 0;
  int32_t expectedLines_ = 0;
  int32_t capacity_ = 0;       // lines the image buffer holds
  int16_t bitsPerPixel_ = 0;
  int32_t linesReceived_ = 0;
  int32_t rowAlignment_ = 1;
  int32_t pictureLineBytes_ = 0;  // of the page as kept
};

// The alignment (1, 2 or 4) to which a scanner pads its lines.
int32_t RowAlignment(uint32_t bytesPerLine, int32_t pixelsPerLine, int16_t bitsPerPixel);

}  // namespace capturon

#endif  // CONTROLS_SCANNER_SCANTHREAD_H
