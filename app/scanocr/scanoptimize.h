// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_SCANOPTIMIZE_H
#define APP_SCANOCR_SCANOPTIMIZE_H

// Scanner optimisation: one test page is scanned again and again with
// other brightness, thresholding and despeckle settings (and, when asked,
// with every recognition engine), each scan is recognised through the
// normal page queue, and the settings that recognised best are kept.
// ScanOptimizer is the run; frmScanOptimization is its dialog.  A run
// cannot be cancelled once started; a failed scan ends it and restores the
// user's settings.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/scanocr/scancommands.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"

namespace app {
class Dialogs;
}

namespace captureModule {

// What a run reaches, each through the object that answers it; dialogs is
// the message box the dialog's messages and questions show in.
struct OptimizationParts {
  OptimizationScanner& scanner;
  OptimizationDocuments& documents;
  app::Dialogs& dialogs;
  OptimizationRecognition& recognition;
};

// What a run shows: the dialog.
class OptimizationView {
 public:
  virtual ~OptimizationView() = default;
  virtual void ShowCaption(const std::string& caption) = 0;
  virtual void SetRunning(bool running) = 0;  // controls off, busy pointer
  virtual void Message(const std::string& text) = 0;
  virtual bool AskOkCancel(const std::string& text) = 0;
  virtual void StartTimer(bool switchEngine) = 0;  // tmrSwitchEngine / tmrScanAgain
  virtual void StopTimer(bool switchEngine) = 0;
};

// A run as recognition meets it: its test pages are scored after each
// recognition, and its document closes without asking.  ScanOptimizer is
// it.
class ScanOptimizationRun {
 public:
  virtual ~ScanOptimizationRun() = default;
  virtual bool Running() const = 0;
  virtual bool OpenedByRun(int16_t doc) const = 0;
  // After each recognised test page.
  virtual void ProcessScanOptimization() = 0;
};

struct OptimizationChoice {
  bool brightness = false, thresholding = false, despeckle = false, engine = false;
};

class ScanOptimizer final : public ScanOptimization, public ScanEvents, public ScanOptimizationRun {
 public:
  // The parts outlive this object.  The run hears of the scanner's failed
  // scans for as long as it lives.
  explicit ScanOptimizer(const OptimizationParts& parts);
  ~ScanOptimizer() override;
  ScanOptimizer(const ScanOptimizer&) = delete;
  ScanOptimizer& operator=(const ScanOptimizer&) = delete;
  app::Dialogs& Dialogs() { return dialogs_; }
  // The run's dialog, modal.
  void ShowScanOptimization() override;

  // The dialog's load and its going.
  void Load(OptimizationView& view);
  void Unload();
  int EngineCount() const { return static_cast<int>(engines_.size()); }
  // False when the run did not start (refused or cancelled); engineRefused
  // tells the dialog to uncheck the engine test.
  bool Go(const OptimizationChoice& choice, bool& engineRefused);

  bool Running() const override { return running_; }
  bool OpenedByRun(int16_t doc) const override { return running_ && doc == doc_; }
  int16_t ScansRemaining() const { return remaining_; }
  std::string Caption() const;

  void ProcessScanOptimization() override;
  // A scan failed: the run ends and the user's settings come back.
  void ScanOptimizationFailed();
  void PageScanFailed() override { ScanOptimizationFailed(); }
  // One second of tmrScanAgain / tmrSwitchEngine.
  void ScanAgainTick();
  void SwitchEngineTick();

  static int16_t TranslateBrightness(int16_t level) { return static_cast<int16_t>(level * 20 - 1000); }
  float CalculateConfidenceLevel();
  int FindBestEngine() const;

 private:
  struct Slot {
    int16_t brightness = 0;
    bool thresholding = false, despeckle = false;
    float best = 0;
  };
  void Apply(int16_t level);
  void Rescan();
  void NextEngine();
  void Complete();
  void FinishRun();
  void ResetDone();
  bool TestTimerDue();
  void UpdateCaption();

  OptimizationScanner& scanner_;
  OptimizationDocuments& documents_;
  app::Dialogs& dialogs_;
  OptimizationRecognition& recognition_;
  OptimizationView* view_ = nullptr;
  OptimizationChoice choice_;
  std::vector<int16_t> engines_;
  std::vector<Slot> slots_;  // one per engine
  int slot_ = 1;             // 1-based
  int16_t doc_ = -1;
  int16_t remaining_ = 0;
  bool running_ = false, completed_ = false;
  bool brightDone_ = false, dtDone_ = false, despDone_ = false, engineDone_ = false;
  int16_t stage_ = 1;
  float a_ = -1, b_ = -1;
  float c_[6] = {};
  int16_t low_ = 20, high_ = 80;
  int16_t ticks_ = 0;
  // The user's settings at load.
  int16_t userBrightness_ = 0;
  bool userThresholding_ = false, userDespeckle_ = false, userDialog_ = false, userColour_ = false;
  int16_t userEngine_ = 1;
};

// "Scanner Optimization".
class frmScanOptimization : public zt::forms::Form, private OptimizationView {
 public:
  explicit frmScanOptimization(ScanOptimizer& run);
  void OnLoad() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;

  zt::forms::Label& lblInstructions;
  zt::forms::Label& lblDuration;
  zt::forms::CheckBox& chkBright;
  zt::forms::CheckBox& chkDT;
  zt::forms::CheckBox& chkDespeckle;
  zt::forms::CheckBox& chkEngine;
  zt::forms::CommandButton& cmdGo;
  zt::forms::CommandButton& cmdExit;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::Timer& tmrScanAgain;
  zt::forms::Timer& tmrSwitchEngine;

 private:
  void ShowCaption(const std::string& caption) override;
  void SetRunning(bool running) override;
  void Message(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  void StartTimer(bool switchEngine) override;
  void StopTimer(bool switchEngine) override;
  void Go();

  ScanOptimizer& run_;
};

}  // namespace captureModule

#endif  // APP_SCANOCR_SCANOPTIMIZE_H
