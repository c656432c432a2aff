// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/readmenus.h"

#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/application.h"
#include "app/core/usersettings.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "platform/core/errors.h"

namespace viewerModule {

namespace {

using Cmd = app::CommandId;

// Indexed by the read unit number, 0 to 6, that ComboIndexToReadUnit returns, so reordering the
// entries would check the wrong command. Sentence is 3.
constexpr Cmd kUnitCommands[] = {
    Cmd::mnuReadByWord,      Cmd::mnuReadByPhrase,  Cmd::mnuReadByLine,     Cmd::mnuReadBySentence,
    Cmd::mnuReadByParagraph, Cmd::mnuReadByHeading, Cmd::mnuReadByHighlight};
// Indexed directly by the place of the mode in the frame's ReadModeItems, so both must keep the
// same order.
constexpr Cmd kModeCommands[] = {Cmd::mnuReadContinuous, Cmd::mnuReadSelfPaced,
                                 Cmd::mnuReadWordbyWord};

// The match is exact, including case; -1 means not found.
int Find(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace

void UpdateReadMenus(app::Modes& modes, vocalonModule::VoiceModulePorts& n) {
  zt::Guard("viewerModule.UpdateReadMenus", [&modes, &n] {
    // Clearing every command first leaves at most one checked. A stored unit that the box does not
    // list leaves them all unchecked and the box's selection untouched.
    for (Cmd id : kUnitCommands) modes.CheckTool(id, false);
    const int i = Find(n.ReadByItems(), app::Settings.ReadUnit);
    if (i >= 0) {
      // The box position and the unit number are separate numberings: the menu command is chosen
      // by unit, while SelectReadBy takes the position i.
      const int16_t unit = StateModule::ComboIndexToReadUnit(static_cast<int16_t>(i));
      if (unit >= 0 && unit < 7) modes.CheckTool(kUnitCommands[unit], true);
      n.SelectReadBy(i);
    }
    for (Cmd id : kModeCommands) modes.CheckTool(id, false);
    const int j = Find(n.ReadModeItems(), app::Settings.ReadMode);
    if (j >= 0 && j < 3) {
      modes.CheckTool(kModeCommands[j], true);
      n.SelectReadMode(j);
    }
  });
}

void SaveReadMode(app::Modes& modes, PrefFileModule::PrefFiles& prefs,
                  app::UserPorts* users) {
  zt::Guard("viewerModule.SaveReadMode", [&modes, &prefs, users] {
    modes.CheckTool(app::CommandId::mnuReadContinuous, false);
    modes.CheckTool(app::CommandId::mnuReadWordbyWord, false);
    modes.CheckTool(app::CommandId::mnuReadSelfPaced, false);
    const std::string mode = app::Settings.ReadMode;
    if (users) users->LogServerEvent(315, mode);
    // A mode other than the three known ones checks no command and is stored as "Continuous",
    // though the log above receives it as it was.
    std::string stored = "Continuous";
    if (mode == "Continuous") {
      modes.CheckTool(app::CommandId::mnuReadContinuous, true);
    } else if (mode == "Word by word") {
      modes.CheckTool(app::CommandId::mnuReadWordbyWord, true);
      stored = mode;
    } else if (mode == "Self-paced") {
      modes.CheckTool(app::CommandId::mnuReadSelfPaced, true);
      stored = mode;
    }
    prefs.SaveToPrefFile(varModule::SettingsKey("Speech"), "ReadMode", stored);
  });
}

void RefreshSpeedOnToolbar(vocalonModule::Voices& voices) {
  // The speed is the one stored for the reading language, whichever voice is active at the moment.
  voices.SetSpeedOnToolbar(
      Language::GetLanguageSpeed(app::ReadingLanguage(), voices.Prefs()));
}

}  // namespace viewerModule

namespace asrModule {

// No recogniser is ever attached, so a set is never selected.
void RefreshASRCommandSet() { ActivateCommandSet(false); }
// RefreshASRCommandSet, and through it UpdateCommandSetOnClose, ends here with no effect.
void ActivateCommandSet(bool /*noDocument*/) {}
void VoiceCommands::DeactivateCommandSet() { activeSet_.clear(); }
void UpdateCommandSetOnClose() { RefreshASRCommandSet(); }

void VoiceCommands::ApplyVoiceCommandsSetting() {
  if (app::Settings.VoiceCommandsOn) {
    listening_ = true;
  } else {
    DeactivateCommandSet();
  }
  ShowVoiceCommandStatus();
}

void ShowVoiceCommandStatus() {
  if (!VoiceCommandsAvailable()) return;
}

bool VoiceCommandsAvailable() { return false; }

// The namespace must be spelled out: the bare name would find this member first and call itself
// without end.
bool VoiceCommands::VoiceCommandsAvailable() { return asrModule::VoiceCommandsAvailable(); }

}  // namespace asrModule
