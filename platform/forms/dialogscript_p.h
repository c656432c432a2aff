// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_DIALOGSCRIPT_P_H
#define PLATFORM_FORMS_DIALOGSCRIPT_P_H

// Private: how the runtime consumes a DialogScript.

#include <optional>
#include <string>

#include "platform/forms/dialogscript.h"

namespace zt::forms {

struct MessageBoxRequest;

bool ScriptHasModalAction(DialogScript& script);
void RunModalAction(DialogScript& script, Form& form);
int ScriptMessageAnswer(DialogScript& script, const MessageBoxRequest& request, int fallback);
// The next input answer, for the dialog shown.
std::optional<std::string> ScriptInputAnswer(DialogScript& script, ShownInput shown);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_DIALOGSCRIPT_P_H
