// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/modewiring.h"

#include <string>

#include "app/core/help.h"
#include "app/core/registrysettings.h"
#include "app/core/users.h"
#include "app/frame/frameside.h"
#include "app/modes/featurelocks.h"

namespace program {

// Passes the modes' requests on to the help module, the help companion and the frame's side, with
// the cost of a lock's hash taken from a constant.
void ProgramModePorts::ShowHelpTopic(std::string_view topic) {
  HelpModule::ShowHelpTopic(std::string(topic));
}

void ProgramModePorts::PostHelpCompanionLocks(int32_t bits) {
  // Keeps the low 16 bits: 0x10001 goes on as 1.
  varModule::PostHelpCompanionLocks(static_cast<int16_t>(bits));
}

void ProgramModePorts::PostHelpCompanionSettings() { varModule::PostHelpCompanionSettings(); }

int ProgramModePorts::LockHashCost() { return app::kLockHashCost; }

app::ModeFrame& ProgramModePorts::Frame() { return side_; }

}  // namespace program
