// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statefacts.h"

#include "app/modes/statemodule.h"

namespace app {

Modes::Modes(ModePorts neighbours) : n_(neighbours) {}
Modes::~Modes() = default;

}  // namespace app
