// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statefacts.h"

namespace app {
namespace {
StateFacts gDefaultFacts;
StateActions gDefaultActions;
ModeHost gDefaultHost;
StateFacts* gFacts = nullptr;
StateActions* gActions = nullptr;
FrameToolbars* gToolbars = nullptr;
FrameControls* gControls = nullptr;
AppBar* gAppBar = nullptr;
ModeHost* gHost = nullptr;
}  // namespace

StateFacts& Facts() { return gFacts ? *gFacts : gDefaultFacts; }
StateActions& Actions() { return gActions ? *gActions : gDefaultActions; }
FrameToolbars* Toolbars() { return gToolbars; }
FrameControls* Controls() { return gControls; }
AppBar* TheAppBar() { return gAppBar; }
ModeHost& TheModeHost() { return gHost ? *gHost : gDefaultHost; }
void SetStateFacts(StateFacts* facts) { gFacts = facts; }
void SetStateActions(StateActions* actions) { gActions = actions; }
void SetFrameToolbars(FrameToolbars* toolbars) { gToolbars = toolbars; }
void SetFrameControls(FrameControls* controls) { gControls = controls; }
void SetAppBar(AppBar* bar) { gAppBar = bar; }
void SetModeHost(ModeHost* host) { gHost = host; }

}  // namespace app
