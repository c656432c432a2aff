// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_WIATHREAD_H
#define CONTROLS_SCANNER_WIATHREAD_H

// CWIAThread: the scan thread of the network scanners ("WIA" in the
// control's list), over SANE like the TWAIN session (sane-airscan drives
// the eSCL and WSD scanners such an interface sees).  It lists the network
// scanners at start-up, maps the control's settings onto the scanner's
// options (brightness, contrast and threshold over the options' valid
// values), and takes the page in bands through a data callback of its
// own, which hands whole lines to the scan thread base and keeps a
// partial line for the next band.
//
// Devices are opened and used only on this thread; questions from the
// control's thread are carried over and waited for (bounded).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/scanner/sanedevice.h"
#include "controls/scanner/scanthread.h"

namespace capturon {

// A setting of -1000..1000 over a list of valid values (first, last): the
// value first + (setting + 1000) x (last - first) / 2000, cut toward zero.
int32_t MapOverValues(int32_t setting, int32_t first, int32_t last);

class CWIAThread : public CScanThread {
 public:
  static constexpr const char* kClassName = "CWIAThread";
  // The data callback's messages.
  static constexpr int kMsgData = 2;
  static constexpr int kMsgStatus = 1;

  // network: which SANE scanners are this interface's.
  CWIAThread(zt::EventLoop* owner, sane::NetworkScanners network);
  ~CWIAThread() override;
  const char* ClassName() const override { return kClassName; }

  std::string GetInterfaceName(int16_t) override { return "WIA"; }
  int16_t GetSourceCount() override;
  std::string GetSourceName(int16_t index) override;
  int16_t GetSelectedSource() override { return selected_.load(); }
  bool SelectSource(int16_t index) override;
  bool IsScannerReady() override;
  bool IsADFReady() override;
  bool ADFDetectsPaper() override;
  double GetPhysicalWidth() override;
  double GetPhysicalHeight() override;
  void StopScan() override;
  void SetHoldScanner(bool) override {}
  void DropScanner() override {}
  void Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
            ctlcommon::CallPtr progress) override;

  // The banded transfer's callback: one band of page data (or a status
  // message).  False asks the transfer to stop.
  bool BandedDataCallback(int message, int percentComplete, const uint8_t* buffer,
                          std::size_t length);

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  struct Entry {
    std::string name;
    std::string deviceName;  // SANE's
    double bedWidth = 0, bedHeight = 0;
  };
  void StartUp();
  sane::SaneDevice* Device();  // the selected device, opened on first use
  void ScanOnThread(const std::string& file, uint16_t reserved, uint16_t resolution,
                    ctlcommon::CallPtr progress);
  int32_t Transfer(sane::SaneDevice& dev);
  template <class R, class F>
  R Ask(R fallback, F question);

  const sane::NetworkScanners network_;
  std::shared_ptr<sane::SaneLibrary> library_;
  mutable std::mutex entriesMutex_;
  std::vector<Entry> entries_;
  std::atomic<int16_t> selected_{-1};
  std::atomic<bool> cancel_{false};
  std::mutex deviceMutex_;  // guards device_ against StopScan's cancel
  std::unique_ptr<sane::SaneDevice> device_;
  int16_t deviceIndex_ = -1;
  bool feederEmpty_ = false;
  // The running transfer (scan thread only).
  uint32_t bytesPerLine_ = 0;
  bool skipNextBand_ = false;
  bool lineart_ = false;
  std::vector<uint8_t> carry_;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_WIATHREAD_H
