// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/predictionwindows.h"

#include "app/core/application.h"
#include "app/prediction/frmwordprediction.h"
#include "app/prediction/frmwplistmgr.h"
#include "app/prediction/wpmodule.h"
#include "platform/core/errors.h"

namespace WPModule {

// Owns the prediction window and passes the switch, training and unload on to the module. The
// window is built at the first switch-on and attached to the module as a plain pointer, then kept
// across later switches. Most window calls do nothing while it is not there.
PredictionWindows::PredictionWindows(WordPrediction& module, PredictionPorts ports)
    : module_(module), ports_(ports) {}

PredictionWindows::~PredictionWindows() {
  zt::Guard("UnloadWordPrediction", [&] {
    // Detached before the reset, so the module is not left with a pointer to a destroyed window.
    module_.AttachWindow(nullptr);
    window_.reset();
  });
}

void PredictionWindows::ClearWindow(int16_t first) {
  if (window_ && window_->Loaded()) window_->ClearDialog(first);
}

void PredictionWindows::HideWindow() {
  if (window_) window_->HideWindow();
}

void PredictionWindows::ShowWindow() {
  if (window_) window_->ShowTopmost();
}

// True only when prediction was on, whether or not a window was there to hide.
bool PredictionWindows::HideWindowWhileOn() {
  if (!WordPredictionOn()) return false;
  HideWindow();
  return true;
}

void PredictionWindows::ShowWindowWhileOn() {
  if (WordPredictionOn()) ShowWindow();
}

void PredictionWindows::ToggleWordPrediction() {
  // The window is built before the first predictions are asked for.
  if (!module_.WordPredictionOn()) {
    if (!window_) {
      window_ = std::make_unique<frmWordPrediction>(module_, ports_);
      module_.AttachWindow(window_.get());
    }
    zt::Guard("ToggleWordPrediction", [&] {
      if (!window_->Loaded()) window_->Load();
    });
  }
  // Runs for both directions; switching off skips the window set-up above.
  module_.ToggleWordPrediction();
}

bool PredictionWindows::WordPredictionOn() { return module_.WordPredictionOn(); }

void PredictionWindows::RMBTrain() { module_.RMBTrain(); }

bool PredictionWindows::WPInterruptTraining() { return module_.WPInterruptTraining(); }

bool PredictionWindows::PredictionWindowHasFocus() {
  // The order matters: focus is asked only of a window that exists and is loaded.
  return window_ && window_->Loaded() && window_->hasFocus();
}

void PredictionWindows::ShowListManager() {
  zt::Guard("frmWPListMgr", [&] {
    frmWPListMgr manager(module_, ports_);
    // Declared after the manager, so the guard ends before the dialog object is destroyed.
    app::ModalDialogGuard modal;
    manager.Show(true);
  });
}

void PredictionWindows::UnloadWordPrediction() {
  module_.UnloadWordPrediction();
  // Its close keeps the window's place and rows for the next start.
  zt::Guard("UnloadWordPrediction", [&] {
    // Unloads but does not destroy: window_ stays attached, and the next switch-on only loads it
    // again.
    if (window_ && window_->Loaded()) window_->Unload();
  });
}

}  // namespace WPModule
