// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_NULLSCANCOMMANDS_H
#define APP_SCANOCR_TESTS_NULLSCANCOMMANDS_H

// The scan commands' faces with nothing behind them: no scanner mode on,
// every mode refused, no document open.  Fakes derive from them.

#include <cstdint>

#include "app/scanocr/scancommands.h"

namespace captureModule::testing {

// No paper in the feeder, one side; the next sheet and the end of batch
// mode go nowhere.
class NullScanRunSteps : public ScanRunSteps {
 public:
  bool ADFReady() override { return false; }
  bool DuplexMode() const override { return false; }
  void ContinueScanRun(int16_t) override {}
  void BatchModeEnded() override {}
  void EnableFeederCommands() override {}
};

// The switches do not remember: each getter answers false whatever its setter was given, for
// instance DuplexMode after SetDuplexMode(true). A fake that tests a toggle must override the
// getter and the setter together.
class NullFrameScanning : public FrameScanning {
 public:
  void ScanCommand(int16_t, int16_t) override {}
  void CancelScanCommand() override {}
  bool ColorScanning() const override { return false; }
  void SetColorScanning(bool) override {}
  // Refuses turning the mode off as well as on, as the argument is ignored. The matching question,
  // TwoPageMode, belongs to NullScanTwoPage below, so a fake of a successful switch has to change
  // both classes.
  bool SetTwoPageMode(bool) override { return false; }
  bool DuplexMode() const override { return false; }
  void SetDuplexMode(bool) override {}
  bool FeederSwitchScanner() const override { return false; }
  bool GetScannerTWAINUISetting() const override { return false; }
  void ShowScannerTWAINUI(bool, bool) override {}
  bool BatchMode() const override { return false; }
  void SetBatchMode(bool) override {}
  void ShowScannerSelection() override {}
  void ShowScanArea() override {}
  void InsertImageFile(int16_t) override {}
};

class NullScanTwoPage : public ScanTwoPage {
 public:
  bool TwoPageMode() const override { return false; }
};

class NullScanOptimization : public ScanOptimization {
 public:
  void ShowScanOptimization() override {}
};

class NullScanPageWindows : public ScanPageWindows {
 public:
  bool PreserveInfoRescan(int16_t) override { return false; }
  void ReRecognizeCurrentPage(int16_t) override {}
  void DeleteCurrentPage() override {}
};

class NullScanCommandDocuments : public ScanCommandDocuments {
 public:
  // Tag 0 is the answer for no active document.
  int16_t ActiveDocTag() override { return 0; }
  // Answers 1 although no document is active, so a page number from here does not prove that there
  // is a page; ask ActiveDocTag first.
  int32_t CurrentPageNumber(int16_t) override { return 1; }
  bool IsDisplayingPicture(int16_t) override { return false; }
};

}  // namespace captureModule::testing

#endif  // APP_SCANOCR_TESTS_NULLSCANCOMMANDS_H
