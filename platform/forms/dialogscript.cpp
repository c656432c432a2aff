// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/dialogscript.h"

#include "platform/forms/dialogscript_p.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"

namespace zt::forms {

// Queues answers for dialogs ahead of time and records what was shown. The constructor begins a
// script and the destructor ends it; in between, the methods and the free functions work on the
// one DialogAnswers that RunningDialogScript returns. Answers leave their queues in the order they
// were added.
DialogScript::DialogScript() { BeginDialogScript("A dialog script is already active"); }

DialogScript::~DialogScript() { EndDialogScript(); }

// Its own answers: the runtime holds them from the script's making to its
// end.
DialogAnswers& DialogScript::Answers() const { return *RunningDialogScript(); }

void DialogScript::AnswerMessage(int answer) { Answers().answers.push_back(answer); }
void DialogScript::OnModal(std::function<void(Form&)> action) {
  Answers().modalActions.push_back(std::move(action));
}
void DialogScript::AnswerInput(std::optional<std::string> text) {
  Answers().inputs.push_back(std::move(text));
}
const std::vector<ShownMessage>& DialogScript::Messages() const { return Answers().messages; }
const std::vector<std::string>& DialogScript::ModalForms() const { return Answers().modalForms; }
const std::vector<ShownInput>& DialogScript::Inputs() const { return Answers().shownInputs; }
int DialogScript::PendingMessageAnswers() const { return static_cast<int>(Answers().answers.size()); }
int DialogScript::PendingModalActions() const {
  return static_cast<int>(Answers().modalActions.size());
}

// Needs a running script, as the pointer is not checked.
bool ScriptHasModalAction() { return !RunningDialogScript()->modalActions.empty(); }

void RunModalAction(Form& form) {
  DialogAnswers* d = RunningDialogScript();
  if (!d || d->modalActions.empty()) return;
  // Taken off the queue before it runs, so a modal form opened by the action gets the next action,
  // not this one again.
  auto action = std::move(d->modalActions.front());
  d->modalActions.pop_front();
  d->modalForms.push_back(form.Name());
  if (action) action(form);
}

// With 6 and 7 queued and a fallback of 1, three calls return 6, 7 and 1. The record keeps the
// answer given, fallback or not.
int ScriptMessageAnswer(const MessageBoxRequest& request, int fallback) {
  DialogAnswers& d = *RunningDialogScript();
  int answer = fallback;
  if (!d.answers.empty()) {
    answer = d.answers.front();
    d.answers.pop_front();
  }
  d.messages.push_back({request.text, request.caption, request.style, request.large,
                        request.owner ? request.owner->Name() : std::string(), answer});
  return answer;
}

std::optional<std::string> ScriptInputAnswer(ShownInput shown) {
  DialogAnswers& d = *RunningDialogScript();
  d.shownInputs.push_back(std::move(shown));
  // An empty queue gives the same result as a queued nullopt.
  if (d.inputs.empty()) return std::nullopt;
  auto text = std::move(d.inputs.front());
  d.inputs.pop_front();
  return text;
}

}  // namespace zt::forms
