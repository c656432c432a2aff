// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_READINGCOMMANDS_H
#define APP_READING_ENGINE_READINGCOMMANDS_H

// The Read menu's commands in the program's command registry: Read,
// Back and Forward, the reading speed, silent reading, the reading
// language, mode and unit.  They are thin: speak a confirmation and call
// reading, the voices or the mode state's read menus.

#include <cstdint>
#include <string_view>

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
class LanguagePorts;
class ReadMenus;
}
namespace vocalonModule {
class FrameVoices;
}

namespace Reading {

class FrameReading;

// What the commands ask of the frame.
class ReadingCommandPorts {
 public:
  virtual ~ReadingCommandPorts() = default;
  // One step of the speed on the frame's combo bars, as their spin
  // button does it; false when the frame has no combo bars.
  virtual bool StepReadingSpeedOnBars(bool up) = 0;
};

// Adds the procedures; all outlive the registry's use of them.
// menus: the mode state's read menus; frame: the frame's combo bars.
// languages: the voices and the status bar as the language procedures
// ask them (the reading language's status); prefs: the user's preference
// files, which hold the speeds chosen.
void AddReadingCommands(app::CommandRegistry& commands, FrameReading& reading,
                        vocalonModule::FrameVoices& voices, app::LanguagePorts& languages,
                        app::ReadMenus& menus, ReadingCommandPorts& frame,
                        PrefFileModule::PrefFiles& prefs);

}  // namespace Reading

#endif  // APP_READING_ENGINE_READINGCOMMANDS_H
