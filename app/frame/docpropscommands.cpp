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

// Registers the procedures of four File menu commands with the frame's dispatcher; a dialog opens
// only when the dispatcher later runs one of them. The handlers hold the dispatcher's neighbours
// by reference and test docProps at each run, so that neighbour may be connected after this fill.
// The neighbours, and for the picture command the frame too, must therefore outlive the handlers.
void FillDocPropsCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuFileProps, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuFileProps_Click()", [&n] {
      vocalonModule::SpeakButtonName("Showing file properties dialog");
      if (!n.docProps) return;
      app::ModalDialogGuard modal;
      n.docProps->ShowFileProps();
    });
  });
  d.Fill(Cmd::mnuPictureProps, [&n, &frame](const CommandCall&) {
    zt::Guard("frmMDI::mnuPictureProps_Click()", [&n, &frame] {
      vocalonModule::SpeakButtonName("Showing Picture properties Dialog");
      // The inner lambda ends the modal guard's scope before the message box opens, so the guard
      // covers the properties dialog alone. A missing neighbour gives false as well and leads to
      // the same message.
      const bool shown = [&n] {
        app::ModalDialogGuard modal;
        return n.docProps && n.docProps->ShowPictureProps();
      }();
      if (!shown)
        varModule::ZNDLBox("First select a single picture.", nullptr, 0, 64, 0, &frame);
    });
  });
  d.Fill(Cmd::mnuFileJoin, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuFileJoin_Click()", [&n] {
      vocalonModule::SpeakButtonName("Showing File Join Dialog");
      if (!n.docProps) return;
      app::ModalDialogGuard modal;
      n.docProps->ShowFileJoin();
    });
  });
  d.Fill(Cmd::mnuSavePartial, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuSavePartial_Click()", [&n] {
      if (n.docProps) n.docProps->SavePageRange();
    });
  });
}

}  // namespace mainframe
