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
class DocumentFocus;
class MagnifierSwitch;
class MainWindowSource;
class Modes;
class PredictionWindowSwitch;
class ReadingStop;
class SpeechPorts;

// What the command asks (app/frameface/modalneighbours.h): reading
// stopped, the word-prediction window out of the way, the active document
// focused again after, the main window the Lock Features
// window stands over and is centred on, the spoken-word magnifier off
// while the window shows.  All outlive the registry's use of them.
struct LockCommandParts {
  ReadingStop& reading;
  PredictionWindowSwitch& prediction;
  DocumentFocus& documents;
  MainWindowSource& frame;
  MagnifierSwitch& magnifier;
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

// Adds the procedure; window outlives the registry's use of it.
void AddLockCommands(CommandRegistry& commands, LockFeaturesWindow& window,
                     const LockCommandParts& parts);

}  // namespace app

#endif  // APP_MODES_LOCKCOMMANDS_H
