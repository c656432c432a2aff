// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_MULTIINTERFACETHREAD_H
#define CONTROLS_SCANNER_MULTIINTERFACETHREAD_H

// CMultiInterfaceThread: the scan thread the control runs unless it runs
// the simulated scanner.  It starts one thread per scanner interface (the
// TWAIN session and the WIA thread) and makes them look like one: their
// sources form one numbered list (the first interface's first), the
// selected source decides which thread scans, and settings go to all.
//
// The interface threads are made on the front's own thread and report to
// it; the front reports on to the control.  The list of threads and the
// selection are kept under a lock, as the control's thread asks while the
// front's thread may still be making them.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/scanner/sanedevice.h"
#include "controls/scanner/scanthread.h"

namespace capturon {

class CMultiInterfaceThread : public CScanThread {
 public:
  static constexpr const char* kClassName = "CMultiInterfaceThread";
  // Makes the interface threads (not started), on the front's thread.
  using ChildFactory = std::function<std::vector<std::unique_ptr<CScanThread>>(zt::EventLoop*)>;

  // network: the scanners the WIA thread lists (the others are TWAIN's).
  // children: the interface threads; null: the TWAIN and WIA threads.
  CMultiInterfaceThread(zt::EventLoop* owner, sane::NetworkScanners network,
                        ChildFactory children);
  ~CMultiInterfaceThread() override;
  const char* ClassName() const override { return kClassName; }

  ctlcommon::WaitResult Quit(int timeoutMs) override;
  bool IsADFReady() override;
  bool ADFDetectsPaper() override;
  void SetImageFilter(std::shared_ptr<CImageFilter> filter) override;
  int32_t GetScanStatus() override;
  CPicture* GetScannedPicture() override;
  void SetKeepPicture(bool keep) override;
  std::string GetInterfaceName(int16_t index) override;
  void SetBrightness(int16_t v) override;
  void SetContrast(int16_t v) override;
  void SetPixelType(int16_t v) override;
  void SetRotation(int16_t v) override;
  void SetLeftMargin(double v) override;
  void SetTopMargin(double v) override;
  void SetRightMargin(double v) override;
  void SetBottomMargin(double v) override;
  bool IsScannerReady() override;
  void SetHoldScanner(bool hold) override;
  void StopScan() override;
  void DropScanner() override;
  void SimulateCancel() override;
  void Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
            ctlcommon::CallPtr progress) override;
  int16_t GetSourceCount() override;
  std::string GetSourceName(int16_t index) override;
  int16_t GetSelectedSource() override;
  bool SelectSource(int16_t index) override;
  double GetPhysicalWidth() override;
  double GetPhysicalHeight() override;
  bool GetDuplexSupported() override;
  bool GetEnableDuplex() override;
  void SetEnableDuplex(bool v) override;

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  struct Child {
    std::shared_ptr<CScanThread> thread;
    int32_t count = -1;  // not counted yet
  };
  std::vector<std::shared_ptr<CScanThread>> Threads() const;
  std::shared_ptr<CScanThread> Selected() const;
  // The child holding the combined index, and the index within it.
  std::shared_ptr<CScanThread> Locate(int32_t index, int32_t& local);
  void OnChildInitialised();
  void OnChildTransferReady();
  void RelayStatus(std::shared_ptr<CScanThread> child);
  void QuitChildren(int timeoutMs);
  template <class F>
  void ForEach(F f);

  const sane::NetworkScanners network_;
  const ChildFactory makeChildren_;
  mutable std::mutex mutex_;  // guards children_, selected_, selectedIndex_
  std::vector<Child> children_;
  std::shared_ptr<CScanThread> selected_;
  int16_t selectedIndex_ = -1;
  int32_t initialisedCount_ = 0;  // front's thread only
  std::atomic<bool> enableDuplex_{false};
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_MULTIINTERFACETHREAD_H
