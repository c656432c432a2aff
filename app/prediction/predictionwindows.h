// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_PREDICTIONWINDOWS_H
#define APP_PREDICTION_PREDICTIONWINDOWS_H

// Word prediction as the frame asks for it, over one module: the
// prediction window is made (and handed to the module) when prediction is
// first switched on and loaded before the first predictions are asked
// for; the list manager is modal; the unload lets the window go with the
// module's databases.  UI thread only.

#include <cstdint>
#include <memory>

#include "app/prediction/predictionface.h"
#include "app/prediction/predictionports.h"

namespace WPModule {

class WordPrediction;
class frmWordPrediction;

class PredictionWindows final : public FramePrediction {
 public:
  // module outlives this object; ports are every one given.
  PredictionWindows(WordPrediction& module, PredictionPorts ports);
  // The module forgets the window before it goes.
  ~PredictionWindows() override;
  PredictionWindows(const PredictionWindows&) = delete;
  PredictionWindows& operator=(const PredictionWindows&) = delete;

  // The prediction window; null until prediction is first switched on.
  frmWordPrediction* Window() { return window_.get(); }
  // Its boxes from first on are emptied.
  void ClearWindow(int16_t first);
  // Hidden while a spell check runs, shown again after it.
  void HideWindow();
  void ShowWindow();
  // The same while word prediction is on, for a dialog that stands in its
  // place; whether it was on.
  bool HideWindowWhileOn() override;
  void ShowWindowWhileOn() override;

  // ---- FramePrediction
  void ToggleWordPrediction() override;
  bool WordPredictionOn() override;
  void RMBTrain() override;
  bool WPInterruptTraining() override;
  bool PredictionWindowHasFocus() override;
  void ShowListManager() override;
  void UnloadWordPrediction() override;

 private:
  WordPrediction& module_;
  PredictionPorts ports_;
  std::unique_ptr<frmWordPrediction> window_;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_PREDICTIONWINDOWS_H
