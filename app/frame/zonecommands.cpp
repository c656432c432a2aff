// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/zonecommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "platform/core/errors.h"

namespace mainframe {

// Gives the frame's dispatcher the procedures of the zone, header/footer and image-fill commands.
// Most need no argument and go through one local helper that pairs a command with a FrameZones
// member function; the two image fills are written out because they also need the active
// document's tag. The zones pointer is read when a command runs, not while filling, so a command
// does nothing as long as it is null.
void FillZoneCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  // Each command runs on the editors when the program has them.
  auto fill = [&d, &n](Cmd target, void (FrameZones::*member)()) {
    // target and member are copied because the stored procedure runs after this call's parameters
    // are gone; n stays a reference, so the neighbours must outlive the procedure.
    d.Fill(target, [&n, target, member](const CommandCall&) {
      zt::Guard(std::string(app::CommandName(target)) + "_Click", [&n, member] {
        if (n.zones) (n.zones->*member)();
      });
    });
  };
  fill(Cmd::mnuZoneEditor, &FrameZones::ZoneEditorToggle);
  fill(Cmd::mnuZoneEditorHelp, &FrameZones::ZoneShowHelp);
  fill(Cmd::mnuZoneResetPage, &FrameZones::ZoneRestoreAll);
  fill(Cmd::mnuDeleteZone, &FrameZones::ZoneDelete);
  fill(Cmd::mnuDeleteZoneAll, &FrameZones::ZoneDeleteAll);
  fill(Cmd::mnuZoneProps, &FrameZones::ZoneProps);
  fill(Cmd::mnuZoneAdd, &FrameZones::ZoneNew);
  fill(Cmd::mnuZoneAdjust, &FrameZones::ZoneAdjustStart);
  fill(Cmd::mnuHFEditor, &FrameZones::HFEditorToggle);
  fill(Cmd::mnuHFEditorHelp, &FrameZones::HFShowHelp);
  fill(Cmd::mnuHFAdd, &FrameZones::HFNew);
  fill(Cmd::mnuHFAdjust, &FrameZones::HFAdjustStart);
  fill(Cmd::mnuHFApplyAll, &FrameZones::HFApplyAll);
  fill(Cmd::mnuHFDelete, &FrameZones::HFDelete);
  fill(Cmd::mnuHFDeleteAll, &FrameZones::HFDeleteAll);

  d.Fill(Cmd::mnuImageFill, [&n](const CommandCall& call) {
    zt::Guard("frmMDI::mnuImageFill_Click()", [&n, &call] {
      const int16_t doc = n.documents.ActiveDocTag();
      // A tag of 0 or below means no document to fill. Leaving here, before the speech, keeps the
      // colour from being announced when nothing will be filled.
      if (doc <= 0 || !n.zones) return;
      vocalonModule::SpeakButtonName("Setting rectangle color");
      n.zones->ImageFill(doc, call.number);
    });
  });
  d.Fill(Cmd::mnuImageFillPick, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuImageFillPick_Click()", [&n] {
      const int16_t doc = n.documents.ActiveDocTag();
      if (doc <= 0 || !n.zones) return;
      n.zones->ImageFillPick(doc);
    });
  });
}

}  // namespace mainframe
