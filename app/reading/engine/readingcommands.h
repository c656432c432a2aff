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
}
namespace vocalonModule {
class FrameVoices;
}

namespace Reading {

class FrameReading;

// What the commands ask of the rest of the program.
class ReadingCommandPorts {
 public:
  virtual ~ReadingCommandPorts() = default;
  // The mode state's read menus and boxes: the unit (0 word to 6
  // highlight), the mode by its caption ("Continuous"...), the reading
  // language by its id.
  virtual void SetReadByMenu(int16_t unit) = 0;
  virtual void SetReadModeMenu(std::string_view caption) = 0;
  virtual void SetReadLanguage(int32_t language) = 0;
  // One step of the speed on the frame's combo bars, as their spin
  // button does it; false when the frame has no combo bars.
  virtual bool StepSpeedOnBars(bool up) = 0;
};

// Adds the procedures; all five outlive the registry's use of them.
// languages: the voices and the status bar as the language procedures
// ask them (the reading language's status); prefs: the user's preference
// files, which hold the speeds chosen.
void AddReadingCommands(app::CommandRegistry& commands, FrameReading& reading,
                        vocalonModule::FrameVoices& voices, app::LanguagePorts& languages,
                        ReadingCommandPorts& ports, PrefFileModule::PrefFiles& prefs);

}  // namespace Reading

#endif  // APP_READING_ENGINE_READINGCOMMANDS_H
