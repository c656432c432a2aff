// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_COMMANDSTATE_H
#define APP_MODES_COMMANDSTATE_H

// Program-wide state around commands that the main window's parts, the
// tool-state primitives and the document windows share.

#include <cstdint>

namespace app {

// Raised while the program itself changes a tool's check state or a
// toolbar button's pressed state (and while a document window works the
// clipboard); the command dispatcher runs nothing meanwhile.  Whoever
// raises it lowers it on every way out.
extern bool CommandEchoSuppressed;
// Command-bar menus open; the arrow keys of image windows and the global
// hot keys hold back while it is above 0.  Never below 0.
extern int16_t MenuOpenDepth;
// From the start-up reset of the program state until the main frame's
// load has done its steps; tool clicks are ignored meanwhile.
extern bool StartupInProgress;
// Set when the app bar's exit ends a Read the Web session; the exit
// command clears it, and so does the frame's close when it asks about it.
extern bool ReadTheWebSessionEnded;
// From the moment the main window is asked to close; the document command
// sets change nothing meanwhile.
extern bool MainWindowClosing;
// A speed, zoom or page box of the frame's bars has had the focus since a
// page image was last activated: the zone and header/footer editors leave
// every key alone, so what is typed there is no editor's command.  Set by
// the boxes' focus, cleared only by a page image's activation.
extern bool ComboEntryHasFocus;

}  // namespace app

#endif  // APP_MODES_COMMANDSTATE_H
