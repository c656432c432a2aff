// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/zonecommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/zones/framezones.h"
#include "platform/core/errors.h"

namespace zones {

// Registers a handler for each zone and header/footer editor command, so that choosing the command
// calls the matching FrameZones operation. The plain ones share a helper; the two image fills
// first ask for the active document and do nothing when its tag is not positive. Every handler
// does its work inside zt::Guard, under a name for the command. The handlers keep references to
// zones and documents, so both must live as long as commands can still be run.
void AddZoneCommands(app::CommandRegistry& commands, FrameZones& zones,
                     ZoneCommandDocuments& documents) {
  using Cmd = app::CommandId;
  // target and member are captured by value because they are gone once the helper returns, long
  // before the handler runs.
  auto add = [&commands, &zones](Cmd target, void (FrameZones::*member)()) {
    commands.Add(target, [&zones, target, member](const app::CommandCall&) {
      zt::Guard(std::string(app::CommandName(target)) + "_Click",
                [&zones, member] { (zones.*member)(); });
    });
  };
  add(Cmd::mnuZoneEditor, &FrameZones::ZoneEditorToggle);
  add(Cmd::mnuZoneEditorHelp, &FrameZones::ZoneShowHelp);
  add(Cmd::mnuZoneResetPage, &FrameZones::ZoneRestoreAll);
  add(Cmd::mnuDeleteZone, &FrameZones::ZoneDelete);
  add(Cmd::mnuDeleteZoneAll, &FrameZones::ZoneDeleteAll);
  add(Cmd::mnuZoneProps, &FrameZones::ZoneProps);
  add(Cmd::mnuZoneAdd, &FrameZones::ZoneNew);
  add(Cmd::mnuZoneAdjust, &FrameZones::ZoneAdjustStart);
  add(Cmd::mnuHFEditor, &FrameZones::HFEditorToggle);
  add(Cmd::mnuHFEditorHelp, &FrameZones::HFShowHelp);
  add(Cmd::mnuHFAdd, &FrameZones::HFNew);
  add(Cmd::mnuHFAdjust, &FrameZones::HFAdjustStart);
  add(Cmd::mnuHFApplyAll, &FrameZones::HFApplyAll);
  add(Cmd::mnuHFDelete, &FrameZones::HFDelete);
  add(Cmd::mnuHFDeleteAll, &FrameZones::HFDeleteAll);

  app::SpeechPorts& speech = commands.Speech();
  commands.Add(Cmd::mnuImageFill, [&zones, &documents, &speech](const app::CommandCall& call) {
    zt::Guard("frmMDI::mnuImageFill_Click()", [&] {
      const int16_t doc = documents.ActiveDocTag();
      if (doc <= 0) return;
      // Comes after the document check, so a fill that cannot happen is not announced, and before
      // the fill itself.
      speech.SpeakButtonName("Setting rectangle color");
      zones.ImageFill(doc, call.number);
    });
  });
  commands.Add(Cmd::mnuImageFillPick, [&zones, &documents](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuImageFillPick_Click()", [&] {
      const int16_t doc = documents.ActiveDocTag();
      if (doc <= 0) return;
      zones.ImageFillPick(doc);
    });
  });
}

}  // namespace zones
