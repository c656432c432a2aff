// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statefacts.h"

namespace app {
namespace {
StateFacts gDefaultFacts;
StateActions gDefaultActions;
ModeHost gDefaultHost;
Modes* gModes = nullptr;
}  // namespace

Modes::Modes(ModeNeighbours neighbours) : n_(neighbours), previous_(gModes) { gModes = this; }
Modes::~Modes() {
  if (gModes == this) gModes = previous_;
}

StateFacts& Facts() { return gModes && gModes->n_.facts ? *gModes->n_.facts : gDefaultFacts; }
StateActions& Actions() {
  return gModes && gModes->n_.actions ? *gModes->n_.actions : gDefaultActions;
}
FrameToolbars* Toolbars() { return gModes ? gModes->n_.toolbars : nullptr; }
FrameControls* Controls() { return gModes ? gModes->n_.controls : nullptr; }
AppBar* TheAppBar() { return gModes ? gModes->n_.appBar : nullptr; }
ModeHost& TheModeHost() { return gModes && gModes->n_.host ? *gModes->n_.host : gDefaultHost; }

}  // namespace app
