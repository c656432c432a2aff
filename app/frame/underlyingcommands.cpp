// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/underlyingcommands.h"

#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "platform/core/errors.h"

namespace mainframe {

// Connects the two underlying-text commands to the frame's underlying-text neighbour. The handlers
// hold the neighbours by reference and test the pointer at each click, so the neighbour may be set
// after this runs, but the neighbours object must outlive the dispatcher's handlers.
void FillUnderlyingCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuEditUnderlyingText, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuEditUnderlyingText_Click()", [&n] {
      if (n.underlying) n.underlying->EditUnderlyingTextCommand();
    });
  });
  d.Fill(Cmd::mnuEditReplaceWord, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuEditReplaceWord_Click()", [&n] {
      if (n.underlying) n.underlying->ChangeUnderlyingWordCommand();
    });
  });
}

}  // namespace mainframe
