// Zandrel Tessaly - GPL-3.0-or-later
// The game pad's buttons behind mainframe::FrameSide: each runs as the
// menu command of the same name, enabled as the command bar shows it.
#include <string>

#include "app/frame/frameside.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/toolbarports.h"

namespace mainframe {

bool FrameSide::CommandEnabled(app::CommandId id) {
  return CommandTools().Enabled(std::string(app::CommandName(id)));
}
bool FrameSide::ReadingAllowed() { return StateModule::ReadingAllowed(); }
bool FrameSide::DictionaryAllowed() { return app::FeatureLocks.DictionaryEnabled; }

void FrameSide::PauseOrResumeReading() {
  const bool start = CommandEnabled(app::CommandId::mnuReadStartReading);
  RunPadCommand(start ? app::CommandId::mnuReadStartReading : app::CommandId::mnuPauseReading);
}
void FrameSide::ScanNew() { RunPadCommand(app::CommandId::mnuScanNew); }
void FrameSide::CancelScan() { RunPadCommand(app::CommandId::mnuScanCancelScanning); }
void FrameSide::ToggleThumbnailView(int16_t) { RunPadCommand(app::CommandId::mnuThumbnailView); }
void FrameSide::LookUpDefinition() { RunPadCommand(app::CommandId::mnuGetDefinition); }

// On the active document, the focus given back to it.
void FrameSide::RunPadCommand(app::CommandId id) { RunMenuCommand(id, 0, true); }

}  // namespace mainframe
