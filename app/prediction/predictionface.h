// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_PREDICTIONFACE_H
#define APP_PREDICTION_PREDICTIONFACE_H

// What the main frame asks of word prediction: the switch, the
// right-button training, the Escape key's stop of a training, whether the
// prediction window holds the keyboard focus, the list manager the
// options dialog opens, its window out of the way of a dialog, and the
// unload at exit and before a new logon.  PredictionWindows implements it
// over the program's WordPrediction and windows; the frame is handed it.
// UI thread only.

#include "app/core/application.h"
#include "app/frameface/modalneighbours.h"

namespace WPModule {

// The phonetic map loaded or let go as the Options dialog sets it (and
// the predictions refreshed while prediction is on, at the active
// document's caret).
class PhoneticSpelling {
 public:
  virtual ~PhoneticSpelling() = default;
  virtual void SetPhoneticSpelling(bool on) = 0;
};

// The switch alone, for a part that turns prediction off while it works
// and on again after (applying a toolbar set).
class PredictionSwitch {
 public:
  virtual ~PredictionSwitch() = default;
  virtual void ToggleWordPrediction() = 0;
  virtual bool WordPredictionOn() = 0;
};

// "Edit Word Prediction Dictionary", modal, as the frame and the Options
// dialog open it.
class PredictionListManager {
 public:
  virtual ~PredictionListManager() = default;
  virtual void ShowListManager() = 0;
};

// Its window out of a dialog's way comes from app::PredictionWindowSwitch;
// the unload that lets its databases and window go (switching prediction
// off) from app::UserFolderPrediction, which a change of user asks too.
class FramePrediction : public PredictionSwitch,
                        public app::PredictionWindowSwitch,
                        public PredictionListManager,
                        public app::UserFolderPrediction {
 public:
  virtual void RMBTrain() = 0;
  // True when a training ran and is now asked to stop.
  virtual bool WPInterruptTraining() = 0;
  // The prediction window has the keyboard focus (a word box or Train).
  virtual bool PredictionWindowHasFocus() = 0;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_PREDICTIONFACE_H
