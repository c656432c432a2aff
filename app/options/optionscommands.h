// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OPTIONSCOMMANDS_H
#define APP_OPTIONS_OPTIONSCOMMANDS_H

// The Options command in the program's command registry: reading stops,
// the dialog opens modally with the word-prediction window out of its
// way, and the frame and the active document get the focus back
// afterwards.

#include <cstdint>

namespace app {
class CommandRegistry;
class MagnifierSwitch;
}
namespace zt::forms {
class Form;
}

namespace Options {

class FrameOptions;

// What the command asks of reading, word prediction, the frame and the
// document windows.
class OptionsCommandPorts {
 public:
  virtual ~OptionsCommandPorts() = default;
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
  // The prediction window stands above other windows: hidden while the
  // dialog shows when it is on (true), shown on top again afterwards.
  virtual bool HidePredictionWindowWhileOn() = 0;
  virtual void ShowPredictionWindowWhileOn() = 0;
  // The main window, activated again after the dialog; null: none.
  virtual zt::forms::Form* Frame() = 0;
  // The active document window's tag; 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // Throws zt::Error when the window has gone.
  virtual void FocusDocument(int16_t doc) = 0;
};

// Adds the procedure; the spoken-word magnifier is off while the dialog
// shows.  options, ports and magnifier outlive the registry's use of it.
void AddOptionsCommands(app::CommandRegistry& commands, FrameOptions& options,
                        OptionsCommandPorts& ports, app::MagnifierSwitch& magnifier);

}  // namespace Options

#endif  // APP_OPTIONS_OPTIONSCOMMANDS_H
