// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_READMENUS_H
#define APP_READING_VOICES_READMENUS_H

// The reading commands and the two copies of the reading combo boxes kept
// in step with the reading unit ("ReadUnit") and mode ("ReadMode"), and
// the hooks through which the program would tell a voice-command
// recogniser which command set fits the window.  No recogniser is attached
// here: the hooks change nothing and VoiceCommandsAvailable is false.

#include <string>

#include "app/options/optionsports.h"

namespace app {
class Modes;
class UserPorts;
}
namespace vocalonModule {
class VoiceModulePorts;
class Voices;
}  // namespace vocalonModule

namespace app {
class UserPorts;
}  // namespace app

namespace PrefFileModule {
class PrefFiles;
}

namespace viewerModule {

// The commands and both copies of the frame's boxes follow the settings.
void UpdateReadMenus(app::Modes& modes, vocalonModule::VoiceModulePorts& frame);
// The mode goes to the classroom server's usage log too (users, when
// there is one).
void SaveReadMode(app::Modes& modes, PrefFileModule::PrefFiles& prefs, app::UserPorts* users);
void RefreshSpeedOnToolbar(vocalonModule::Voices& voices);

}  // namespace viewerModule

namespace asrModule {

// The voice commands' state: the name of the active command set and
// whether the user turned them on.  The program makes one (ProgramVoices)
// and hands it to the settings load's follow-ups and the frame's voices.
// The Options dialog asks it whether voice commands are offered and to
// apply their setting.
class VoiceCommands final : public Options::OptionsVoiceCommands {
 public:
  bool VoiceCommandsAvailable() override;
  const std::string& ActiveSet() const { return activeSet_; }
  bool Listening() const { return listening_; }
  void DeactivateCommandSet();
  // The "VoiceCommandsOn" setting: on starts listening, off empties the set.
  void ApplyVoiceCommandsSetting() override;

 private:
  std::string activeSet_;
  bool listening_ = false;
};

// Without a recogniser these keep no state.
void RefreshASRCommandSet();
void ActivateCommandSet(bool noDocument);
void UpdateCommandSetOnClose();
void ShowVoiceCommandStatus();
bool VoiceCommandsAvailable();

}  // namespace asrModule

#endif  // APP_READING_VOICES_READMENUS_H
