// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_FAKESCANTHREAD_H
#define CONTROLS_SCANNER_FAKESCANTHREAD_H

// CFakeScanThread: a scan thread without a scanner, so the whole scanning
// path runs on a machine without one.  A scan copies the prepared file
// that the machine profile names for the pixel type and resolution
// ("SimulateScanGray300") to the output file and reports what a real scan
// reports: -1, 0, 100, -2 (or -4 when there is no such file).

#include "controls/scanner/scanthread.h"

namespace capturon {

class CFakeScanThread : public CScanThread {
 public:
  static constexpr const char* kClassName = "CFakeScanThread";
  using CScanThread::CScanThread;
  ~CFakeScanThread() override;
  const char* ClassName() const override { return kClassName; }

  std::string GetInterfaceName(int16_t) override { return "Simulation"; }
  int16_t GetSourceCount() override { return 1; }
  std::string GetSourceName(int16_t) override { return "Fake Scanner"; }
  int16_t GetSelectedSource() override { return 0; }
  bool SelectSource(int16_t) override { return true; }
  bool IsScannerReady() override { return true; }
  double GetPhysicalWidth() override { return 8.5; }
  double GetPhysicalHeight() override { return 14.0; }
  void StopScan() override {}
  void DropScanner() override {}
  void SetHoldScanner(bool) override {}
  void Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
            ctlcommon::CallPtr progress) override;

  // The profile key of a pixel type and resolution.
  static std::string PreparedFileKey(int16_t pixelType, uint16_t resolution);

 protected:
  bool InitInstance() override;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_FAKESCANTHREAD_H
