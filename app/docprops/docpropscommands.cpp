// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/docpropscommands.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/docprops/docpropsface.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"

namespace DocProps {

// Registers four menu handlers that are called after this function has returned, so they hold
// pointers or references to the caller's objects and none to the locals here. A handler runs its
// body inside zt::Guard under its own procedure name, and prepares the frame before it speaks or
// opens anything.
void AddDocPropsCommands(app::CommandRegistry& commands, FrameDocProps& docProps,
                         DocPropsCommandFrame& frame) {
  using Cmd = app::CommandId;
  FrameDocProps* p = &docProps;
  app::SpeechPorts* s = &commands.Speech();
  DocPropsCommandFrame* f = &frame;
  commands.Add(Cmd::mnuFileProps, [p, s, f](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuFileProps_Click()", [p, s, f] {
      f->PrepareForCommand();
      s->SpeakButtonName("Showing file properties dialog");
      app::ModalDialogGuard modal;
      p->ShowFileProps();
    });
  });
  commands.Add(Cmd::mnuPictureProps, [p, s, &frame,
                                      &dialogs = commands.Dialogs()](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuPictureProps_Click()", [p, s, &frame, &dialogs] {
      frame.PrepareForCommand();
      s->SpeakButtonName("Showing Picture properties Dialog");
      // The inner lambda ends the modal guard before the notice below can open. DocPropsDialogs
      // also answers true when another of its dialogs is up, so a repeated key press does not
      // bring the notice.
      const bool shown = [p] {
        app::ModalDialogGuard modal;
        return p->ShowPictureProps();
      }();
      if (!shown) {
        dialogs.ZNDLBox("First select a single picture.", nullptr, 0, 64, 0, frame.MainWindow());
      }
    });
  });
  commands.Add(Cmd::mnuFileJoin, [p, s, f](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuFileJoin_Click()", [p, s, f] {
      f->PrepareForCommand();
      s->SpeakButtonName("Showing File Join Dialog");
      app::ModalDialogGuard modal;
      p->ShowFileJoin();
    });
  });
  commands.Add(Cmd::mnuSavePartial, [p, f](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuSavePartial_Click()", [p, f] {
      f->PrepareForCommand();
      // No modal guard is taken at this level, and the frame is prepared first.
      p->SavePageRange();
    });
  });
}

}  // namespace DocProps
