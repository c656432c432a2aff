// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_RUNTIME_P_H
#define PLATFORM_FORMS_RUNTIME_P_H

// Private to platform/forms: what the runtime keeps beside Qt's
// application for the whole process (UI thread only): the scripts that
// stand in for the person at the screen.  A DialogScript or PopupScript
// begins its script here when it is made and ends it when it goes; the
// boxes, dialogs, modal forms and pop-ups ask here whether one runs.  At
// most one script of each kind runs at a time.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/dialogscript.h"

namespace zt::forms {

class Form;
class Menu;

// What a dialog script queued, and what was shown while it ran.
struct DialogAnswers {
  std::deque<int> answers;
  std::deque<std::function<void(Form&)>> modalActions;
  std::deque<std::optional<std::string>> inputs;
  std::vector<ShownMessage> messages;
  std::vector<std::string> modalForms;
  std::vector<ShownInput> shownInputs;
};

// What a pop-up script queued, and the names of the menus popped up.
struct PopupAnswers {
  std::deque<std::function<void(Menu&)>> actions;
  std::vector<std::string> shown;
};

// Begins a script with nothing queued; error 5 (with the text given)
// while one of its kind runs, which keeps running (the refused script's
// object is never made, so it never ends the running one).
void BeginDialogScript(const char* refusal);
void BeginPopupScript(const char* refusal);
// Ends the running script, with what it still held.
void EndDialogScript();
void EndPopupScript();
// The running script's answers; null while none runs.
DialogAnswers* RunningDialogScript();
PopupAnswers* RunningPopupScript();

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_RUNTIME_P_H
