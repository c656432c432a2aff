// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/docwindowcommands.h"

#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/pageviewface.h"
#include "app/core/speechhook.h"
#include "platform/core/errors.h"

namespace mainframe {

void FillDocWindowCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  struct Plain {
    const char* target;
    const char* speech;
    void (*run)(FrameNeighbours&);
  };
  static const Plain plain[] = {
      {"frmMDI.mnuCutPopup_Click", "Cutting selection", [](FrameNeighbours& x) { x.view.CutCommand(); }},
      {"frmMDI.mnuCopyPopup_Click", "Copying selection", [](FrameNeighbours& x) { x.view.CopyCommand(); }},
      {"frmMDI.mnuPastePopup_Click", "Pasting selection", [](FrameNeighbours& x) { x.view.PasteCommand(); }},
      {"frmMDI.mnuSelectAll_Click", "Selecting all text",
       [](FrameNeighbours& x) { x.view.SelectAllCommand(); }},
  };
  for (const Plain& p : plain) {
    d.Fill(p.target, [&n, &p](const CommandCall&) {
      zt::Guard(p.target, [&] {
        vocalonModule::SpeakButtonName(p.speech);
        p.run(n);
      });
    });
  }
}

}  // namespace mainframe
