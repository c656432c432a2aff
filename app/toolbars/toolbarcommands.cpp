// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/toolbarcommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/toolbars/toolbarsface.h"

namespace Toolbars {

void AddToolbarCommands(app::CommandRegistry& commands, ToolbarsFace& toolbars) {
  ToolbarsFace* t = &toolbars;
  app::SpeechPorts* s = &commands.Speech();
  commands.Add(app::CommandId::mnuCustomizeToolbars, [t, s](const app::CommandCall&) {
    s->SpeakButtonName("Showing customize toolbars dialog");
    t->CustomizeToolbars();
  });
  commands.Add(app::CommandId::mnuCustomizeRMB, [t, s](const app::CommandCall&) {
    s->SpeakButtonName("Showing customize right mouse button dialog");
    t->CustomizeRightMouseButton();
  });
  commands.Add(app::RunTimeCommand::kApplyToolbarSet, [t, s](const app::CommandCall& call) {
    s->SpeakButtonName("Loading toolbar set " + call.text);
    t->ApplyToolbarSet(call.text);
  });
  commands.Add(app::RunTimeCommand::kQuickPick,
               [t](const app::CommandCall& call) { t->OpenQuickPick(call.number); });
  commands.Add(app::RunTimeCommand::kBackColor,
               [t](const app::CommandCall&) { t->CycleBackColor(); });
}

}  // namespace Toolbars
