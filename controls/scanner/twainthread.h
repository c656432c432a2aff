// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TWAINTHREAD_H
#define CONTROLS_SCANNER_TWAINTHREAD_H

// CTwainThread: the scan thread of the TWAIN interface.  One object is
// both a scan thread with its own loop and the application side of the
// TWAIN session, whose every triplet is sent from this thread.  The
// control (or the front) calls the scan-thread operations from its own
// thread, and each carries itself over: questions wait (bounded, the
// caller's loop kept moving), settings and scans are posted.  The loop
// hands every message of the parent window to the session's filter.
//
// A stop during a transfer sets the session's cancel flag and cancels the
// driver's read, so a page blocked in a backend ends too.

#include <atomic>
#include <functional>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "controls/scanner/quintarodll.h"
#include "controls/scanner/sanedevice.h"
#include "controls/scanner/scanthread.h"
#include "controls/scanner/twain.h"

namespace capturon {

namespace twain {
class CLoopTwainWindow;
}

class CTwainThread : public CScanThread, public twain::CTwain {
 public:
  static constexpr const char* kClassName = "CTwainThread";
  // network: the scanners the WIA thread lists, which this one leaves out.
  CTwainThread(zt::EventLoop* owner, const sane::NetworkScanners& network);
  ~CTwainThread() override;
  const char* ClassName() const override { return kClassName; }

  ctlcommon::WaitResult Quit(int timeoutMs) override;
  bool IsADFReady() override;
  bool ADFDetectsPaper() override;
  std::string GetInterfaceName(int16_t) override { return "TWAIN"; }
  bool IsScannerReady() override;
  void SetHoldScanner(bool hold) override;
  void StopScan() override;
  void DropScanner() override;
  void SimulateCancel() override;
  void Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
            ctlcommon::CallPtr progress) override;
  int16_t GetSourceCount() override { return static_cast<int16_t>(SourceCount()); }
  std::string GetSourceName(int16_t index) override { return CTwain::GetSourceName(index); }
  int16_t GetSelectedSource() override { return static_cast<int16_t>(SelectedSource()); }
  bool SelectSource(int16_t index) override;
  double GetPhysicalWidth() override;
  double GetPhysicalHeight() override;
  bool GetDuplexSupported() override;
  bool GetEnableDuplex() override;
  void SetEnableDuplex(bool enable) override;

  // The session's reports, answered by the scan thread base.
  void ReportStatus(int32_t status) override { CScanThread::ReportStatus(status); }
  int BeginImage(uint32_t bytesPerRow, int32_t width, int32_t stripBytes, int32_t rows,
                 int16_t bitsPerPixel) override;
  uint8_t* GetStripBuffer() override { return CScanThread::GetStripBuffer(); }
  std::size_t StripBufferBytes() const override { return CScanThread::StripBufferBytes(); }
  void SetBytesPerLine(uint32_t bytesPerRow) override { CScanThread::SetBytesPerLine(bytesPerRow); }
  void AddLines(int32_t rows) override { CScanThread::AddLines(rows); }
  void SetNativePicture(twain::TW_HANDLE dib) override;
  void NotifyTransferReady() override { CScanThread::NotifyTransferReady(); }
  int32_t Override(const std::string& key, int32_t defaultValue) const override {
    return ScannerOverride(key, defaultValue);
  }
  void OnStateChanged(int newState) override;

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  void StartUp();
  // Runs call on the program's window thread and waits for it; false when
  // it was dropped unrun.
  bool RunOnWindowThread(const std::function<void()>& call);
  void ScanOnThread(const std::string& file, uint16_t resolution, ctlcommon::CallPtr progress);
  template <class R, class F>
  R Ask(R fallback, F question);

  std::unique_ptr<twain::CLoopTwainWindow> window_;
  CQuintaroDLL quintaro_;
  std::atomic<bool> scanPending_{false};
  std::mutex stateMutex_;  // with stateCv_: Quit waits for the state to drop
  std::condition_variable stateCv_;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_TWAINTHREAD_H
