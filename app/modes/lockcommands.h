// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_LOCKCOMMANDS_H
#define APP_MODES_LOCKCOMMANDS_H

// The teacher's Lock Features command in the program's command registry:
// reading stops, the window opens modally with the word-prediction window
// out of its way, and the active document has the focus again afterwards.
// While the window shows, the key layer turns its categories.

#include <cstdint>

#include "app/frameface/modalneighbours.h"

class frmLockFeatures;

namespace zt::forms {
class Form;
}

namespace app {

class CommandRegistry;
class MagnifierSwitch;
class Modes;
class SpeechPorts;

// What the command asks of reading, word prediction and the document
// windows.
class LockCommandPorts {
 public:
  virtual ~LockCommandPorts() = default;
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
  // The prediction window stands above other windows: hidden while the
  // window shows when prediction is on (true), shown on top again after.
  virtual bool HidePredictionWindowWhileOn() = 0;
  virtual void ShowPredictionWindowWhileOn() = 0;
  // The active document window's tag; 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // Throws when the window has gone.
  virtual void FocusDocument(int16_t doc) = 0;
  // The main window, which the Lock Features window stands over and is
  // centred on; null while there is none.
  virtual zt::forms::Form* Owner() = 0;
};

// The program's Lock Features window over the mode state, which its
// changes refresh.
class LockFeaturesWindow final : public PanedWindow {
 public:
  // modes and speech (the window's spoken feedback) outlive this object.
  LockFeaturesWindow(Modes& modes, SpeechPorts& speech) : modes_(modes), speech_(speech) {}
  LockFeaturesWindow(const LockFeaturesWindow&) = delete;
  LockFeaturesWindow& operator=(const LockFeaturesWindow&) = delete;

  // Shows the window modally over owner (null: on its own) and returns
  // when it has closed.
  void Show(zt::forms::Form* owner);
  bool Showing() override { return showing_ != nullptr; }
  // The next category (back: the previous one); nothing while it is
  // closed.
  void TurnTab(bool back) override;

 private:
  Modes& modes_;
  SpeechPorts& speech_;
  frmLockFeatures* showing_ = nullptr;
};

// Adds the procedure; the spoken-word magnifier is off while the window
// shows.  window, ports and magnifier outlive the registry's use of it.
void AddLockCommands(CommandRegistry& commands, LockFeaturesWindow& window,
                     LockCommandPorts& ports, MagnifierSwitch& magnifier);

}  // namespace app

#endif  // APP_MODES_LOCKCOMMANDS_H
