// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/underlyingcommands.h"

#include "app/frameface/commandregistry.h"
#include "app/underlying/frameunderlying.h"
#include "platform/core/errors.h"

namespace underlying {

// Each handler ignores the call's arguments and forwards to text inside zt::Guard, under a
// procedure name of its own. The lambdas hold text by reference, so a command acts on that
// object's state when it is run.
void AddUnderlyingCommands(app::CommandRegistry& commands, FrameUnderlyingText& text) {
  commands.Add(app::CommandId::mnuEditUnderlyingText, [&text](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuEditUnderlyingText_Click()",
              [&text] { text.EditUnderlyingTextCommand(); });
  });
  commands.Add(app::CommandId::mnuEditReplaceWord, [&text](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuEditReplaceWord_Click()",
              [&text] { text.ChangeUnderlyingWordCommand(); });
  });
}

}  // namespace underlying
