// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_DIALOGSCRIPT_H
#define PLATFORM_FORMS_DIALOGSCRIPT_H

// Answers for modal windows written in advance, so that code which shows a
// message box or a modal form runs to its end without anyone at the screen
// (tests).  While a script is active:
// - a message box takes the next queued answer, or its first button when
//   the queue is empty; every box shown is recorded;
// - a modal form is shown, the next queued action runs on it (pressing
//   buttons, typing), and Show returns once the form is closed; when the
//   action leaves it open, it is closed as by its close box.  A modal form
//   with no queued action is error 5 and the form is not shown;
// - an input box takes the next queued text (nothing: cancelled).
// Only one script is active at a time: while one is, making another is
// error 5 and the first goes on answering.  With no script, every window
// waits for the person at the screen.
//
// The script's queues and records are kept by the forms runtime, which
// the boxes and forms shown from anywhere ask; the object is the scope in
// which the script runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt::forms {

class Form;
struct DialogAnswers;

struct ShownMessage {
  std::string text;
  std::string caption;
  int style = 0;
  bool large = false;
  std::string ownerName;  // "" for none
  int answer = 0;
};

// A dialog that asks for a text, a file, a folder or a printer, as it was
// shown: kind "input", "open", "save", "folder" or "printer", with what
// it proposed.
struct ShownInput {
  std::string kind;
  std::string title;
  std::string folder;
  std::string text;  // the proposed text or file name
  bool large = false;  // shown in the accessible, larger form
  bool spoken = false;  // read aloud as the student moves through it
};

class DialogScript {
 public:
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  void AnswerMessage(int answer);
  void OnModal(std::function<void(Form&)> action);
  void AnswerInput(std::optional<std::string> text);

  const std::vector<ShownMessage>& Messages() const;
  // Names of the forms shown modally, in order.
  const std::vector<std::string>& ModalForms() const;
  // The input, file, folder and printer dialogs shown, in order.
  const std::vector<ShownInput>& Inputs() const;
  int PendingMessageAnswers() const;
  int PendingModalActions() const;

 private:
  DialogAnswers& Answers() const;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_DIALOGSCRIPT_H
