// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/docwindowcommands.h"

#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/pageviewface.h"
#include "app/core/speechhook.h"
#include "platform/core/errors.h"

namespace mainframe {

// Fills the clipboard and Select All commands from one table, where a row pairs a command with its
// spoken text and its call on the view port. The handlers speak first and then act.
void FillDocWindowCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FramePorts& n = d.Ports();
  struct Plain {
    Cmd target;
    const char* speech;
    void (*run)(FramePorts&);
  };
  // The table is static because the handlers keep a reference to their row; a local array would be
  // gone by the time a command runs.
  static const Plain plain[] = {
      {Cmd::mnuCutPopup, "Cutting selection", [](FramePorts& x) { x.view.CutCommand(); }},
      {Cmd::mnuCopyPopup, "Copying selection", [](FramePorts& x) { x.view.CopyCommand(); }},
      {Cmd::mnuPastePopup, "Pasting selection", [](FramePorts& x) { x.view.PasteCommand(); }},
      {Cmd::mnuSelectAll, "Selecting all text",
       [](FramePorts& x) { x.view.SelectAllCommand(); }},
  };
  for (const Plain& p : plain) {
    d.Fill(p.target, [&n, &p](const CommandCall&) {
      zt::Guard(std::string(app::CommandName(p.target)) + "_Click", [&] {
        vocalonModule::SpeakButtonName(p.speech);
        p.run(n);
      });
    });
  }
}

}  // namespace mainframe
