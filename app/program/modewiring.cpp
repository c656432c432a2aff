// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/modewiring.h"

#include <string>

#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/program/spellingwiring.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/spelling/autospell.h"

namespace program {

void ProgramModeHost::ShowHelpTopic(std::string_view topic) { HelpModule::ShowHelpTopic(std::string(topic)); }

void ProgramModeHost::PostHelpCompanionLocks(int32_t bits) {
  varModule::PostHelpCompanionLocks(static_cast<int16_t>(bits));
}

void ProgramModeHost::PostHelpCompanionSettings() { varModule::PostHelpCompanionSettings(); }

void ProgramModeHost::EnableToolbarToggles(bool enabled) {
  if (mainframe::frmMDI* frame = side_.Frame()) frame->EnableToolbarToggles(enabled);
}

void ProgramModeHost::SetSpellAsYouType(bool on) {
  Spelling::AutoSpell& autoSpell = spelling_.AutoSpell();
  autoSpell.SetOn(on);
  PrefFileModule::SaveToPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck", on ? "True" : "False");
  if (on) {
    autoSpell.autoSpellEnableAll();
  } else {
    autoSpell.autoSpellDisableAll();
  }
}

void ProgramModeHost::StartScanEndTimer(int32_t intervalMs) {
  if (mainframe::frmMDI* frame = side_.Frame()) frame->StartScanEndTimer(intervalMs);
}

void ProgramModeHost::StopScanEndTimer() {
  if (mainframe::frmMDI* frame = side_.Frame()) frame->StopScanEndTimer();
}

void ProgramModeHost::ChangeReadingLanguage(int32_t language) {
  vocalonModule::ChangeReadingLanguage(language);
}

}  // namespace program
