// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_SCANCOMMANDS_H
#define APP_SCANOCR_SCANCOMMANDS_H

// Scanning's commands in the program's command registry (the Scan menu,
// Insert Image File, Delete Page, Re-recognize), and the command sets that
// follow a scanner found or missing and a switch of colour scanning; what
// the scanner optimisation asks of the scanner and the document windows.

#include <cstdint>

#include "app/options/optionsports.h"

namespace app {
class CommandRegistry;
class Modes;
class ScanningModes;
}

namespace captureModule {

// The scanning module, as its commands reach it.
class FrameScanning {
 public:
  virtual ~FrameScanning() = default;
  // captureModule.ScanCommand: into the active page document (a new
  // image document when it is none), -1 for an unused page number.
  virtual void ScanCommand(int16_t insertBefore, int16_t replacePage) = 0;
  virtual void CancelScanCommand() = 0;
  virtual bool ColorScanning() const = 0;
  virtual void SetColorScanning(bool on) = 0;
  // False (after its own message) when the mode cannot be used.
  virtual bool SetTwoPageMode(bool on) = 0;
  virtual bool DuplexMode() const = 0;
  virtual void SetDuplexMode(bool on) = 0;
  // The scanner switches sides on its feeder itself.
  virtual bool FeederSwitchScanner() const = 0;
  virtual bool GetScannerTWAINUISetting() const = 0;
  virtual void ShowScannerTWAINUI(bool show, bool noSave) = 0;
  virtual bool BatchMode() const = 0;
  virtual void SetBatchMode(bool on) = 0;
  // frmScannerSelection and frmScanArea, modal.
  virtual void ShowScannerSelection() = 0;
  virtual void ShowScanArea() = 0;
  // frmMDI.InsertTiff: the pages of an image file before the current page.
  virtual void InsertImageFile(int16_t doc) = 0;
};

// A scan run as the frame's hidden host steps it between sheets: paper
// left in the feeder, the duplex switch, the next sheet into the run's
// document (a new scan when it is not open), batch mode left (its
// commands come back when scanning can), the feeder commands back as far
// as scanning can once a feeder run ends.  The scanning module answers
// it.
class ScanRunSteps {
 public:
  virtual ~ScanRunSteps() = default;
  virtual bool ADFReady() = 0;
  virtual bool DuplexMode() const = 0;
  virtual void ContinueScanRun(int16_t doc) = 0;
  virtual void BatchModeEnded() = 0;
  virtual void EnableFeederCommands() = 0;
};

// Two-page scanning, as recognition keeps it: on or off.
class ScanTwoPage {
 public:
  virtual ~ScanTwoPage() = default;
  virtual bool TwoPageMode() const = 0;
};

// The scanner optimisation: frmScanOptimization, modal.
class ScanOptimization {
 public:
  virtual ~ScanOptimization() = default;
  virtual void ShowScanOptimization() = 0;
};

// What the scanning module tells of its scans: a failed one ends a
// scanner optimisation under way, whose run listens.
class ScanEvents {
 public:
  virtual ~ScanEvents() = default;
  virtual void PageScanFailed() = 0;
};

// The scanner as a run drives it, beside what the Options dialog sets of
// it, and the user's scan settings a run tries: the scanning module
// answers it.
class OptimizationScanner : public Options::OptionsScanner {
 public:
  // The start-up, when the scanner was never started.
  virtual void StartScannerOnce() = 0;
  // A scan into the active page document (-1: unused page number).
  virtual void ScanCommand(int16_t insertBefore, int16_t replacePage) = 0;
  // The Scan setting ScanBrightness (-1000..1000) with the scanner's own,
  // and whether and how the user keeps it.
  virtual int16_t Brightness() = 0;
  virtual void SetBrightness(int16_t value) = 0;
  virtual bool SaveBrightnessOn() = 0;
  virtual void SaveBrightness(int16_t value) = 0;
  // Despeckle, kept in the user's preferences when save is true.
  virtual bool Despeckle() = 0;
  virtual void SetDespeckle(bool on, bool save) = 0;
  // Colour scanning; turned with the frame's scan commands for it.
  virtual bool ColorScanning() const = 0;
  virtual void TurnColorScanning(bool on) = 0;
  // "BatchModeInterval": seconds between a recognition and the next scan.
  virtual int16_t RepeatDelay() = 0;
  // Who hears of a failed scan (null: no one); it outlives its place here.
  virtual void Advise(ScanEvents* listener) = 0;
};

// The document windows as a run uses them: any showing a picture, a new
// shown image document (0 or below: none), closing one, its current page
// (0: none).  The document windows answer it.
class OptimizationDocuments {
 public:
  virtual ~OptimizationDocuments() = default;
  virtual bool AnyShowsPicture() = 0;
  virtual int16_t NewImageDocument() = 0;
  virtual void CloseDocument(int16_t doc) = 0;
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
};

// The recognition engines as a run tries them: the installed ones (engine
// codes in code order), the one in force, choosing one (saved when save
// is true), and the characters, illegible and suspect characters of a
// document's recognised page (false when it has none).  Recognition
// answers it.
class OptimizationRecognition {
 public:
  virtual ~OptimizationRecognition() = default;
  virtual std::vector<int16_t> InstalledEngines() = 0;
  virtual int16_t OcrEngineInForce() = 0;
  virtual void SelectOcrEngine(int16_t code, bool save) = 0;
  virtual bool PageStatistics(int16_t doc, int32_t& characters, int32_t& illegible,
                              int32_t& suspect) = 0;
};

// What the page commands ask of the document windows: the rescan's
// question (OCR.PreserveInfoRescan, true when a warning was not answered
// Yes), the shown page recognised again (frmChildDoc.ReRecognizeCurrentPage),
// the current page deleted (fileModule.DeleteCurrentPage: asks first,
// refuses the only page).
class ScanPageWindows {
 public:
  virtual ~ScanPageWindows() = default;
  virtual bool PreserveInfoRescan(int16_t doc) = 0;
  virtual void ReRecognizeCurrentPage(int16_t doc) = 0;
  virtual void DeleteCurrentPage() = 0;
};

// What the commands ask of the document windows.
class ScanCommandDocuments {
 public:
  virtual ~ScanCommandDocuments() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
};

// What the commands reach, each through the object that answers it.
struct ScanCommandParts {
  FrameScanning& scanning;
  ScanTwoPage& twoPage;
  ScanOptimization& optimization;
  ScanCommandDocuments& documents;
  ScanPageWindows& pages;
};

// Adds the procedures; the parts and modes outlive the registry's use of
// them.
void AddScanCommands(app::CommandRegistry& commands, const ScanCommandParts& parts,
                     app::Modes& modes);

// frmMDI.SetUpScanner: the scan commands of a found scanner, the colour
// ones when colour scanning is on.
void SetUpScanner(app::ScanningModes& modes, bool colourScanning);
// frmMDI.SetUpNoScanner: every scan command off, and the status text.
void SetUpNoScanner(app::ScanningModes& modes);
// frmMDI.SetColorScanning / SetBWScanning, the colour flag already set.
void SetColorOrBWScanning(app::ScanningModes& modes, bool batchMode);

}  // namespace captureModule

#endif  // APP_SCANOCR_SCANCOMMANDS_H
