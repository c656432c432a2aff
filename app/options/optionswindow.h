// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OPTIONSWINDOW_H
#define APP_OPTIONS_OPTIONSWINDOW_H

// The program's one Options dialog over its ports: shown modally and
// never twice at once; while it shows, the frame turns its panes and the
// speech events reach its Reading pane's speech test.

#include "app/options/optionsports.h"

namespace zt::forms {
class Form;
}

class frmOptions;

namespace Options {

class OptionsWindow {
 public:
  // The ports outlive this object.
  explicit OptionsWindow(const OptionsPortSet& ports) : ports_(ports) {}
  OptionsWindow(const OptionsWindow&) = delete;
  OptionsWindow& operator=(const OptionsWindow&) = delete;

  // Shows the dialog over owner (null: none) and returns when it has
  // closed; at once while it already shows.
  void Show(zt::forms::Form* owner);
  bool Showing() const { return showing_ != nullptr; }
  // The next pane (back: the previous one); nothing while it is closed.
  void TurnTab(bool back);
  bool SpeechTestRunning() const;
  void SpeechTestReset();

 private:
  OptionsPortSet ports_;
  frmOptions* showing_ = nullptr;
};

}  // namespace Options

#endif  // APP_OPTIONS_OPTIONSWINDOW_H
