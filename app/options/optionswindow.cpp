// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/optionswindow.h"

#include "app/core/application.h"
#include "app/options/frmoptions.h"
#include "app/options/readingpane.h"

namespace Options {

// Runs the Options dialog as a local object of Show and keeps its address in showing_ only while
// the modal Show call runs. The pane and speech-test calls test that pointer first, so with no
// dialog they do nothing or answer false.
void OptionsWindow::Show(zt::forms::Form* owner) {
  if (showing_) return;
  frmOptions dialog(ports_);
  showing_ = &dialog;
  app::ModalDialogGuard modal;
  dialog.Show(true, owner);
  showing_ = nullptr;
}

void OptionsWindow::ShowOptions() { Show(frame_.MainWindow()); }

void OptionsWindow::TurnTab(bool back) {
  if (!showing_) return;
  if (back)
    showing_->GoToPreviousTab();
  else
    showing_->GoToNextTab();
}

bool OptionsWindow::SpeechTestRunning() {
  return showing_ && showing_->PaneAs<ReadingPane>(kReading).SpeechTestRunning;
}

void OptionsWindow::SpeechTestReset() {
  if (showing_) showing_->PaneAs<ReadingPane>(kReading).SpeechTestReset();
}

}  // namespace Options
