// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/programservices.h"

#include <string>

#include "app/core/help.h"
#include "app/modes/featurelocks.h"

namespace app {

// Hands the modes' requests for help, help companion messages and the hash cost to the modules
// that own them.
void ProgramServices::ShowHelpTopic(std::string_view topic) {
  HelpModule::ShowHelpTopic(std::string(topic));
}

// Only the low 16 bits of the lock word are passed on.
void ProgramServices::PostHelpCompanionLocks(int32_t bits) {
  varModule::PostHelpCompanionLocks(static_cast<int16_t>(bits));
}

void ProgramServices::PostHelpCompanionSettings() { varModule::PostHelpCompanionSettings(); }

int ProgramServices::LockHashCost() { return kLockHashCost; }

}  // namespace app
