// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OPTIONSCOMMANDS_H
#define APP_OPTIONS_OPTIONSCOMMANDS_H

// The Options command in the program's command registry: reading stops,
// the dialog opens modally with the word-prediction window out of its
// way, and the frame and the active document get the focus back
// afterwards.

#include "app/frameface/modalneighbours.h"

namespace app {
class CommandRegistry;
class MagnifierSwitch;
}

namespace Options {

class FrameOptions;

// What the command asks of reading, word prediction, the document
// windows and the frame, each through its own interface.
struct OptionsCommandPorts {
  app::ReadingStop& reading;
  app::PredictionWindowSwitch& prediction;
  app::DocumentFocus& documents;
  // The main window, activated again after the dialog.
  app::MainWindowSource& frame;
};

// Adds the procedure; the spoken-word magnifier is off while the dialog
// shows.  options, ports and magnifier outlive the registry's use of it.
void AddOptionsCommands(app::CommandRegistry& commands, FrameOptions& options,
                        const OptionsCommandPorts& ports, app::MagnifierSwitch& magnifier);

}  // namespace Options

#endif  // APP_OPTIONS_OPTIONSCOMMANDS_H
