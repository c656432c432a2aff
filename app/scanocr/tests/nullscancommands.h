// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_NULLSCANCOMMANDS_H
#define APP_SCANOCR_TESTS_NULLSCANCOMMANDS_H

// The scan commands' faces with nothing behind them: no scanner mode on,
// every mode refused, no document open.  Fakes derive from them.

#include <cstdint>

#include "app/scanocr/scancommands.h"

namespace captureModule::testing {

class NullFrameScanning : public FrameScanning {
 public:
  void ScanCommand(int16_t, int16_t) override {}
  void CancelScanCommand() override {}
  bool PreserveInfoRescan(int16_t) override { return false; }
  bool ColorScanning() override { return false; }
  void SetColorScanning(bool) override {}
  bool TwoPageMode() override { return false; }
  bool SetTwoPageMode(bool) override { return false; }
  bool DuplexMode() override { return false; }
  bool SetDuplexMode(bool) override { return false; }
  bool FeederSwitchScanner() override { return false; }
  bool GetScannerTWAINUISetting() override { return false; }
  void ShowScannerTWAINUI(bool, bool) override {}
  bool BatchMode() override { return false; }
  void SetBatchMode(bool) override {}
  void ShowScannerSelection() override {}
  void ShowScanArea() override {}
  void ShowScanOptimization() override {}
  void ReRecognizeCurrentPage(int16_t) override {}
  void InsertImageFile(int16_t) override {}
  void DeleteCurrentPage() override {}
};

class NullScanCommandDocuments : public ScanCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
  int32_t CurrentPageNumber(int16_t) override { return 1; }
  bool IsDisplayingPicture(int16_t) override { return false; }
};

}  // namespace captureModule::testing

#endif  // APP_SCANOCR_TESTS_NULLSCANCOMMANDS_H
