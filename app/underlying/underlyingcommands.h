// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_UNDERLYINGCOMMANDS_H
#define APP_UNDERLYING_UNDERLYINGCOMMANDS_H

// The underlying text's commands in the program's command registry: Edit
// Underlying Text (menu and pop-up) and the change of a word (menu and
// right-button menu).

namespace app {
class CommandRegistry;
}

namespace underlying {

class FrameUnderlyingText;

// Adds the procedures; text outlives the registry's use of them.
void AddUnderlyingCommands(app::CommandRegistry& commands, FrameUnderlyingText& text);

}  // namespace underlying

#endif  // APP_UNDERLYING_UNDERLYINGCOMMANDS_H
