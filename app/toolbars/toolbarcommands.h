// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TOOLBARCOMMANDS_H
#define APP_TOOLBARS_TOOLBARCOMMANDS_H

// The toolbars' commands in the program's command registry: Customize
// Toolbars, the right-button menu editor, applying a toolbar set from
// either set menu (the set's name is the call's text), the recent files
// (the call's number), the background-colour button, and the toolbar
// pop-up's entries that change the layout: the button bars' sizes (or
// hidden), the combo bars shown or hidden, the main menu.  A changed
// layout is stored.

#include "app/toolbars/toolbarports.h"

namespace app {
class CommandRegistry;
}
namespace WPModule {
class PredictionSwitch;
}

namespace Toolbars {

class ToolbarsFace;

// Applying a toolbar set settles the frame first (ToolbarCommandFrame).
// Word prediction is switched off while the bars are rebuilt and on again
// after, so that it stays on.
// Adds the procedures; toolbars, frame and prediction outlive the
// registry's use of them.
void AddToolbarCommands(app::CommandRegistry& commands, ToolbarsFace& toolbars,
                        ToolbarCommandFrame& frame, WPModule::PredictionSwitch& prediction);

}  // namespace Toolbars

#endif  // APP_TOOLBARS_TOOLBARCOMMANDS_H
