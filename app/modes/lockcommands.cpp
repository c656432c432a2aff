// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/lockcommands.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/magnifierswitch.h"
#include "app/frameface/modalneighbours.h"
#include "app/modes/frmlockfeatures.h"
#include "platform/core/errors.h"

namespace app {

// Runs the Lock Features form modally and ties it to its menu command. The handler stops reading
// and hides the magnifier and word prediction where they are on, then blocks in Show until the
// form closes and puts back what it took away. Meanwhile showing_ points at the live form, through
// which TurnTab moves its tabs.
void LockFeaturesWindow::Show(zt::forms::Form* owner) {
  frmLockFeatures locks(modes_, speech_);
  // Declared after locks, so it is destroyed first: showing_ is null again before the form goes,
  // also when Show throws.
  struct Showing {
    Showing(frmLockFeatures*& slot, frmLockFeatures& w) : slot_(slot) { slot_ = &w; }
    ~Showing() { slot_ = nullptr; }
    frmLockFeatures*& slot_;
  } showing(showing_, locks);
  app::ModalDialogGuard modal;
  locks.Show(true, owner);
}

void LockFeaturesWindow::TurnTab(bool back) {
  if (!showing_) return;
  if (back)
    showing_->GoToPreviousTab();
  else
    showing_->GoToNextTab();
}

void AddLockCommands(CommandRegistry& commands, LockFeaturesWindow& window,
                     const LockCommandParts& parts) {
  SpeechPorts& feedback = commands.Speech();
  // parts is copied, so the caller's struct may go; the objects its references name must stay.
  commands.Add(CommandId::mnuMachineOptions, [&window, parts, &feedback](const CommandCall&) {
    if (parts.reading.IsReading()) parts.reading.StopReading();
    feedback.SpeakButtonName("Showing options");
    MagnifierSwitch& magnifier = parts.magnifier;
    const bool magnifying = magnifier.MagnifySpokenWordOn();
    if (magnifying) magnifier.ToggleMagnifySpokenWord();
    const bool predicting = parts.prediction.HideWindowWhileOn();
    window.Show(parts.frame.MainWindow());
    if (predicting) parts.prediction.ShowWindowWhileOn();
    try {
      if (const int16_t doc = parts.documents.ActiveDocTag(); doc != 0) parts.documents.FocusDocument(doc);
    } catch (...) {
      zt::ClearPendingError();  // the focus is a courtesy
    }
    if (magnifying) magnifier.ToggleMagnifySpokenWord();
  });
}

}  // namespace app
