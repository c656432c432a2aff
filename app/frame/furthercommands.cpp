// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/furthercommands.h"

#include <cstdint>
#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/keylayer.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewface.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

// Provides the command that switches image selection mode on and off for the active document. The
// handler reads the present mode from the view, sets both menu checks to the opposite, and then
// speaks and makes the change.
void SayTool(const std::string& text) { vocalonModule::SpeakButtonName(text); }

}  // namespace

void FillFurtherCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FramePorts& n = d.Ports();
  // The handler keeps a reference to the ports, so they must live as long as the command can run.
  d.Fill(Cmd::mnuImageSelector, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuImageSelector_Click()", [&n] {
      const int16_t t = n.documents.ActiveDocTag();
      if (t < 1 || !n.view.ImageControlVisible(t)) return;
      if (n.keys && n.keys->HighlighterOn()) n.keys->CancelHighlighter(t);
      // This is the mode before the switch: when it is true, both checks are cleared and the mode
      // is left.
      const bool on = n.view.ImageSelectorOn();
      n.modes.CheckTool("mnuImageSelector", !on);
      n.modes.CheckTool("mnuImageSelectorPopup", !on);
      if (on) {
        SayTool("Image selection mode off");
        n.view.ImageViewChanged(t);
      } else {
        SayTool("Image selection mode on");
        n.modes.EnableHighlighterButtons(false);
        n.view.SetImageSelectorMode(true);
      }
    });
  });
}

}  // namespace mainframe
