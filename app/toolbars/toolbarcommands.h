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

namespace app {
class CommandRegistry;
}

namespace Toolbars {

class ToolbarsFace;

// Adds the procedures; toolbars outlives the registry's use of them.
void AddToolbarCommands(app::CommandRegistry& commands, ToolbarsFace& toolbars);

}  // namespace Toolbars

#endif  // APP_TOOLBARS_TOOLBARCOMMANDS_H
