// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/dialogscript.h"

#include <deque>

#include "platform/core/errors.h"
#include "platform/forms/dialogscript_p.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"

namespace zt::forms {
namespace {
DialogScript* gActive = nullptr;
}

struct DialogScript::Impl {
  std::deque<int> answers;
  std::deque<std::function<void(Form&)>> modalActions;
  std::deque<std::optional<std::string>> inputs;
  std::vector<ShownMessage> messages;
  std::vector<std::string> modalForms;
  std::vector<ShownInput> shownInputs;
};

DialogScript::DialogScript() : d_(std::make_unique<Impl>()) {
  if (gActive) Raise(zt::errnum::kInvalidCall, "A dialog script is already active");
  gActive = this;
}

DialogScript::~DialogScript() {
  if (gActive == this) gActive = nullptr;
}

void DialogScript::AnswerMessage(int answer) { d_->answers.push_back(answer); }
void DialogScript::OnModal(std::function<void(Form&)> action) {
  d_->modalActions.push_back(std::move(action));
}
void DialogScript::AnswerInput(std::optional<std::string> text) {
  d_->inputs.push_back(std::move(text));
}
const std::vector<ShownMessage>& DialogScript::Messages() const { return d_->messages; }
const std::vector<std::string>& DialogScript::ModalForms() const { return d_->modalForms; }
const std::vector<ShownInput>& DialogScript::Inputs() const { return d_->shownInputs; }
int DialogScript::PendingMessageAnswers() const { return static_cast<int>(d_->answers.size()); }
int DialogScript::PendingModalActions() const {
  return static_cast<int>(d_->modalActions.size());
}
DialogScript* DialogScript::Active() { return gActive; }

bool ScriptHasModalAction(DialogScript& script) {
  return !script.Internals().modalActions.empty();
}

void RunModalAction(DialogScript& script, Form& form) {
  auto& d = script.Internals();
  auto action = std::move(d.modalActions.front());
  d.modalActions.pop_front();
  d.modalForms.push_back(form.Name());
  if (action) action(form);
}

int ScriptMessageAnswer(DialogScript& script, const MessageBoxRequest& request, int fallback) {
  auto& d = script.Internals();
  int answer = fallback;
  if (!d.answers.empty()) {
    answer = d.answers.front();
    d.answers.pop_front();
  }
  d.messages.push_back({request.text, request.caption, request.style, request.large,
                        request.owner ? request.owner->Name() : std::string(), answer});
  return answer;
}

std::optional<std::string> ScriptInputAnswer(DialogScript& script, ShownInput shown) {
  auto& d = script.Internals();
  d.shownInputs.push_back(std::move(shown));
  if (d.inputs.empty()) return std::nullopt;
  auto text = std::move(d.inputs.front());
  d.inputs.pop_front();
  return text;
}

}  // namespace zt::forms
