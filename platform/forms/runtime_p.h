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
  uint64_t script = 0;  // the number Begin gave it
  std::deque<int> answers;
  std::deque<std::function<void(Form&)>> modalActions;
  std::deque<std::optional<std::string>> inputs;
  std::vector<ShownMessage> messages;
  std::vector<std::string> modalForms;
  std::vector<ShownInput> shownInputs;
};

// What a pop-up script queued, and the names of the menus popped up.
struct PopupAnswers {
  uint64_t script = 0;
  std::deque<std::function<void(Menu&)>> actions;
  std::vector<std::string> shown;
};

// Begins a script with nothing queued and returns its number; error 5
// (with the text given) while one of its kind runs, which keeps running.
uint64_t BeginDialogScript(const char* refusal);
uint64_t BeginPopupScript(const char* refusal);
// Ends the script of that number, with what it still held; nothing when
// that one no longer runs.
void EndDialogScript(uint64_t script);
void EndPopupScript(uint64_t script);
// The running script's answers; null while none runs.
DialogAnswers* RunningDialogScript();
PopupAnswers* RunningPopupScript();

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_RUNTIME_P_H
