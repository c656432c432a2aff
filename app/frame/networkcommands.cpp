// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/networkcommands.h"

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/reading/engine/readingface.h"
#include "platform/core/errors.h"

namespace mainframe {

// Fills the mail command into the dispatcher; at each run it looks up the neighbours afresh and
// passes the call's number on as a yes or no.
void FillNetworkCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  // The row's number: 0 the text in the body, 1 the file attached.
  d.Fill(Cmd::mnuMailRecipText, [&n](const CommandCall& call) {
    zt::Guard("frmMDI::mnuMailRecip_Click()", [&] {
      // Reading falls silent even when no document is active, since that check comes after.
      n.reading.StopReadingIfActive();
      if (n.documents.NoActiveDoc()) return;
      vocalonModule::SpeakButtonName("Send To Mail");
      if (n.network) n.network->SendMail(call.number != 0);
    });
  });
}

}  // namespace mainframe
