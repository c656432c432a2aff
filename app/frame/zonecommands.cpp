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

void FillZoneCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  // Each command runs on the editors when the program has them.
  auto fill = [&d, &n](const char* target, void (FrameZones::*member)()) {
    d.Fill(target, [&n, target, member](const CommandCall&) {
      zt::Guard(target, [&n, member] {
        if (n.zones) (n.zones->*member)();
      });
    });
  };
  fill("frmMDI.mnuZoneEditor_Click", &FrameZones::ZoneEditorToggle);
  fill("ZoneEditor.ZoneShowHelp", &FrameZones::ZoneShowHelp);
  fill("ZoneEditor.ZoneRestoreAll", &FrameZones::ZoneRestoreAll);
  fill("frmMDI.mnuDeleteZone_Click", &FrameZones::ZoneDelete);
  fill("frmMDI.mnuDeleteZoneAll_Click", &FrameZones::ZoneDeleteAll);
  fill("frmMDI.mnuZoneProps_Click", &FrameZones::ZoneProps);
  fill("frmMDI.mnuZoneAdd_Click", &FrameZones::ZoneNew);
  fill("frmMDI.mnuZoneAdjust_Click", &FrameZones::ZoneAdjustStart);
  fill("frmMDI.mnuHFEditor_Click", &FrameZones::HFEditorToggle);
  fill("HFEditor.HFShowHelp", &FrameZones::HFShowHelp);
  fill("frmMDI.mnuHFAdd_Click", &FrameZones::HFNew);
  fill("frmMDI.mnuHFAdjust_Click", &FrameZones::HFAdjustStart);
  fill("frmMDI.mnuHFApplyAll_Click", &FrameZones::HFApplyAll);
  fill("frmMDI.mnuHFDelete_Click", &FrameZones::HFDelete);
  fill("frmMDI.mnuHFDeleteAll_Click", &FrameZones::HFDeleteAll);

  d.Fill("frmMDI.mnuImageFill_Click", [&n](const CommandCall& call) {
    zt::Guard("frmMDI::mnuImageFill_Click()", [&n, &call] {
      const int16_t doc = n.documents.ActiveDocTag();
      if (doc <= 0 || !n.zones) return;
      vocalonModule::SpeakButtonName("Setting rectangle color");
      n.zones->ImageFill(doc, call.number);
    });
  });
  d.Fill("frmMDI.mnuImageFillPick_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuImageFillPick_Click()", [&n] {
      const int16_t doc = n.documents.ActiveDocTag();
      if (doc <= 0 || !n.zones) return;
      n.zones->ImageFillPick(doc);
    });
  });
}

}  // namespace mainframe
