// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/toolbarcommands.h"

#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/toolbars/toolbarsface.h"

namespace mainframe {

// Connects the toolbar commands of the dispatcher to the toolbars subsystem. Each handler looks
// the subsystem up through the frame when it runs, not when it is filled in, so it may be set or
// cleared in between. The handlers keep a reference to the frame, which must outlive them.
void FillToolbarsCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  auto toolbars = [&frame] { return frame.Neighbours().toolbars; };
  d.Fill(Cmd::mnuCustomizeToolbars, [toolbars](const CommandCall&) {
    // Spoken before the subsystem is looked up, so the words are heard even when there is none to
    // open the dialog.
    vocalonModule::SpeakButtonName("Showing customize toolbars dialog");
    if (Toolbars::ToolbarsFace* t = toolbars()) t->CustomizeToolbars();
  });
  d.Fill(Cmd::mnuCustomizeRMB, [toolbars](const CommandCall&) {
    vocalonModule::SpeakButtonName("Showing customize right mouse button dialog");
    if (Toolbars::ToolbarsFace* t = toolbars()) t->CustomizeRightMouseButton();
  });
  // The set's name is the caption after its number ("&2 Gamma").
  d.Fill(app::RunTimeCommand::kApplyToolbarSet, [toolbars](const CommandCall& call) {
    vocalonModule::SpeakButtonName("Loading toolbar set " + call.text);
    if (Toolbars::ToolbarsFace* t = toolbars()) t->ApplyToolbarSet(call.text);
  });
  // The entry is identified by its number, where a toolbar set goes by its text.
  d.Fill(app::RunTimeCommand::kQuickPick, [toolbars](const CommandCall& call) {
    if (Toolbars::ToolbarsFace* t = toolbars()) t->OpenQuickPick(call.number);
  });
  d.Fill(app::RunTimeCommand::kBackColor, [toolbars](const CommandCall&) {
    if (Toolbars::ToolbarsFace* t = toolbars()) t->CycleBackColor();
  });
}

}  // namespace mainframe
