// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/docpropscommands.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"

namespace mainframe {

void FillDocPropsCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill("frmMDI.mnuFileProps_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuFileProps_Click()", [&n] {
      vocalonModule::SpeakButtonName("Showing file properties dialog");
      if (!n.docProps) return;
      ++app::ModalDialogDepth;
      n.docProps->ShowFileProps();
      --app::ModalDialogDepth;
    });
  });
  d.Fill("frmMDI.mnuPictureProps_Click", [&n, &frame](const CommandCall&) {
    zt::Guard("frmMDI::mnuPictureProps_Click()", [&n, &frame] {
      vocalonModule::SpeakButtonName("Showing Picture properties Dialog");
      ++app::ModalDialogDepth;
      const bool shown = n.docProps && n.docProps->ShowPictureProps();
      --app::ModalDialogDepth;
      if (!shown)
        varModule::ZNDLBox("First select a single picture.", nullptr, 0, 64, 0, &frame);
    });
  });
  d.Fill("frmMDI.mnuFileJoin_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuFileJoin_Click()", [&n] {
      vocalonModule::SpeakButtonName("Showing File Join Dialog");
      if (!n.docProps) return;
      ++app::ModalDialogDepth;
      n.docProps->ShowFileJoin();
      --app::ModalDialogDepth;
    });
  });
  d.Fill("frmMDI.mnuSavePartial_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuSavePartial_Click()", [&n] {
      if (n.docProps) n.docProps->SavePageRange();
    });
  });
}

}  // namespace mainframe
