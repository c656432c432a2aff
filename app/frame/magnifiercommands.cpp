// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/magnifiercommands.h"

#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/pageviewface.h"
#include "platform/core/errors.h"

namespace mainframe {

// Registers the handler of the Magnify Spoken Word command. It prepares the frame, speaks the
// coming state and then switches the magnifier.
void FillMagnifierCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuViewMagnifySpokenWord, [&frame, &n](const CommandCall&) {
    zt::Guard("mnuViewMagnifySpokenWord_Click", [&frame, &n] {
      // Without a magnifier the command ends before anything is prepared or spoken.
      if (!n.magnifier) return;
      frame.PrepareForCommand();
      // Said before the toggle: what the command is about to do.
      vocalonModule::SpeakButtonName(n.magnifier->MagnifySpokenWordOn()
                                         ? "Not magnifying spoken word"
                                         : "Magnifying spoken word");
      // Must stay after the speech: the text is picked from the old state, so "on" announces "Not
      // magnifying".
      n.magnifier->ToggleMagnifySpokenWord();
    });
  });
}

}  // namespace mainframe
