// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OPTIONSWINDOW_H
#define APP_OPTIONS_OPTIONSWINDOW_H

// The program's one Options dialog over its ports: shown modally over the
// main window and never twice at once; while it shows, the frame turns
// its panes and the speech events reach its Reading pane's speech test.
// It is the frame's FrameOptions.

#include "app/options/optionsports.h"

namespace zt::forms {
class Form;
}

class frmOptions;

namespace Options {

class OptionsWindow final : public FrameOptions {
 public:
  // The ports and the main window's source outlive this object.
  OptionsWindow(const OptionsPortSet& ports, app::MainWindowSource& frame)
      : ports_(ports), frame_(frame) {}
  OptionsWindow(const OptionsWindow&) = delete;
  OptionsWindow& operator=(const OptionsWindow&) = delete;

  // Shows the dialog over owner (null: none) and returns when it has
  // closed; at once while it already shows.
  void Show(zt::forms::Form* owner);
  // Over the main window.
  void ShowOptions() override;
  bool Showing() override { return showing_ != nullptr; }
  // The next pane (back: the previous one); nothing while it is closed.
  void TurnTab(bool back) override;
  bool SpeechTestRunning() override;
  void SpeechTestReset() override;

 private:
  OptionsPortSet ports_;
  app::MainWindowSource& frame_;
  frmOptions* showing_ = nullptr;
};

}  // namespace Options

#endif  // APP_OPTIONS_OPTIONSWINDOW_H
