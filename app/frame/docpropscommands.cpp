// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/docpropscommands.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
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
}

}  // namespace mainframe
