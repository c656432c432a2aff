// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/commandstate.h"

namespace app {

// Defines the shared command-state flags and the menu depth counter with their start-up values.
bool CommandEchoSuppressed = false;
int16_t MenuOpenDepth = 0;
bool StartupInProgress = false;
bool ReadTheWebSessionEnded = false;
bool MainWindowClosing = false;
bool ComboEntryHasFocus = false;

}  // namespace app
