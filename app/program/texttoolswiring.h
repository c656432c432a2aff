// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TEXTTOOLSWIRING_H
#define APP_PROGRAM_TEXTTOOLSWIRING_H

// The text windows' timed backups and speak-as-you-type in the program:
// the backups over the document windows and the user folder, the echo
// through the voices and the reading engine, the three speech settings
// loaded as the settings follow-ups say.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/settingschain.h"

namespace mainframe {
class FrameSide;
}
namespace Reading {
class ProgramReading;
}
namespace TextBoxModule {
class TextAutoBackup;
}
namespace SpeakTyping {
class SpeakTyping;
}

namespace program {

class ProgramTextTools {
 public:
  // Every argument outlives this object; next is the settings sink the
  // follow-ups this one does not own go on to.
  ProgramTextTools(mainframe::FrameSide& side, Reading::ProgramReading& reading, app::SettingsSink& next);
  ~ProgramTextTools();

  TextBoxModule::TextAutoBackup& Backup();
  SpeakTyping::SpeakTyping& Typing();
  // The settings follow-ups with the speak-as-you-type settings' own.
  app::SettingsSink& SettingsFollowUps();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_TEXTTOOLSWIRING_H
