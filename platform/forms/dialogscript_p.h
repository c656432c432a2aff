// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_DIALOGSCRIPT_P_H
#define PLATFORM_FORMS_DIALOGSCRIPT_P_H

// Private: how the boxes, dialogs and modal forms take the answers of the
// running DialogScript (RunningDialogScript() not null).

#include <optional>
#include <string>

#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime_p.h"

namespace zt::forms {

struct MessageBoxRequest;

bool ScriptHasModalAction();
// Runs the next queued action on the form; nothing once none is left.
void RunModalAction(Form& form);
int ScriptMessageAnswer(const MessageBoxRequest& request, int fallback);
// The next input answer, for the dialog shown.
std::optional<std::string> ScriptInputAnswer(ShownInput shown);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_DIALOGSCRIPT_P_H
