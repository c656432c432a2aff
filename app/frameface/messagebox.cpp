// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/messagebox.h"

#include "app/common/charcodes.h"
#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/frameface/modalneighbours.h"
#include "platform/core/text.h"
#include "platform/core/errors.h"
#include "platform/forms/filedialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"

namespace app {
bool MainFrameActivated = false;
bool LargeMessageBoxes = true;
}  // namespace app

namespace varModule {
namespace {

constexpr std::size_t kLineLength = 40;

}  // namespace

std::string WrapMessageText(const std::string& text) {
  std::u32string rest = zt::text::Decode(text);
  std::u32string result;
  while (!rest.empty()) {
    if (rest.size() < kLineLength) {
      result += rest;
      rest.clear();
      break;
    }
    std::size_t p = kLineLength - 1;  // 0-based position 40
    while (p < rest.size() && rest[p] > 32) ++p;
    if (p >= rest.size()) rest.push_back(U' ');
    result.append(rest, 0, p);
    result.push_back(U'\r');
    rest.erase(0, p + 1);
  }
  return zt::text::Encode(result);
}

std::string SpokenMessageText(const std::string& text, const std::string* prompt) {
  if (!prompt) return text;
  const std::u32string chars = zt::text::Decode(text);
  const bool endsWithLetter =
      !chars.empty() && Reading::IsLetterCode(Reading::AnsiCode(chars.back()));
  return text + (endsWithLetter ? "  ,     " : " ") + *prompt;
}

}  // namespace varModule

namespace app {

int16_t Dialogs::ZNDLBox(std::string& text, std::string* prompt, std::optional<int> buttons,
                         std::optional<int> icon, int16_t noSpeech, zt::forms::Form* owner) {
  HideMagnifier();
  LexicalModule::DebugLog("ZNDLBox: " + text);

  const int buttonCode = buttons.value_or(0);
  const int iconCode =
      icon.value_or(buttonCode == 4 || buttonCode == 3 ? kMbQuestion : kMbInformation);
  const int style = buttonCode + iconCode;

  if (text.find('\r') == std::string::npos) text = varModule::WrapMessageText(text);

  if (noSpeech == 0 && SpeakMessagesOn && !Reading::IsReading()) {
    if (program_) program_->voices.ShutUpAll();
    if (prompt && prompt->empty()) *prompt = kDefaultSpokenPrompt;
    if (program_) program_->voices.SpeakMessage(varModule::SpokenMessageText(text, prompt));
  }

  // A box stands over its owner; one without stands over the modal window
  // the user is in (over the main window it would raise the main window
  // above that window); one whose owner is not on the screen yet (a dialog
  // still loading) stands over the main window, not in a corner.
  if (!owner) owner = zt::forms::TopModalForm();
  if ((!owner || !owner->Visible()) && MainFrameActivated && program_)
    owner = program_->window.MainWindow();

  int answer;
  {
    ModalDialogGuard modal;
    answer = zt::forms::MsgBox({text, AppProductName, style, owner, LargeMessageBoxes});
  }

  if (MainFrameActivated && !Reading::IsReading() && SpeakMessagesOn && program_) {
    program_->voices.ShutUpAll();  // cuts off a message still being spoken
  }
  return static_cast<int16_t>(answer);
}

int16_t Dialogs::ZNDLBox(const std::string& text, std::string* prompt, std::optional<int> buttons,
                         std::optional<int> icon, int16_t noSpeech, zt::forms::Form* owner) {
  std::string copy = text;
  return ZNDLBox(copy, prompt, buttons, icon, noSpeech, owner);
}

int Dialogs::MessageBox(const BoxMessage& message) {
  const int icon = message.style & 0x70;
  std::string prompt = message.prompt.value_or(std::string());
  return ZNDLBox(message.text, message.prompt ? &prompt : nullptr, message.style & 0x0F,
                 icon ? std::optional<int>(icon) : std::nullopt, message.silent ? 1 : 0,
                 message.owner);
}

std::optional<std::string> Dialogs::FileDialog(const zt::forms::FileDialogRequest& request) {
  std::optional<std::string> chosen;
  ModalDialogGuard modal;
  HideMagnifier();
  zt::forms::FileDialogRequest shown = request;
  // With spoken messages on, the dialog is read in the message voice as
  // the student moves through it.
  if (SpeakMessagesOn && !Reading::IsReading() && program_) {
    SpeechPorts* voices = &program_->voices;
    shown.speak = [voices](const std::string& text) { voices->SpeakMessage(text); };
  }
  zt::Guard("ShowCommonDialog", [&] { chosen = zt::forms::ShowFileDialog(shown); });
  return chosen;
}

void Dialogs::HideMagnifier() {
  if (program_) program_->magnifier.HideMagnifier();
}

Dialogs::Over::Over(Dialogs& dialogs, const DialogPorts& program)
    : dialogs_(dialogs), previous_(dialogs.program_) {
  dialogs.program_ = &program;
}
Dialogs::Over::~Over() { dialogs_.program_ = previous_; }

}  // namespace app

namespace varModule {

// The program's message box as the one road for notices, with the spoken
// hint a notice carries.
struct MessageBoxNotices::Sink final : zt::NoticeSink {
  explicit Sink(app::Dialogs& dialogs) : dialogs_(dialogs) {}
  int Show(const zt::Notice& notice) override {
    return dialogs_.MessageBox(
        {.text = notice.text, .style = notice.style, .prompt = notice.prompt});
  }
  app::Dialogs& dialogs_;
};

MessageBoxNotices::MessageBoxNotices(app::Dialogs& dialogs)
    : sink_(std::make_unique<Sink>(dialogs)), previous_(zt::GetNoticeSink()) {
  zt::SetNoticeSink(sink_.get());
}
MessageBoxNotices::~MessageBoxNotices() {
  if (zt::GetNoticeSink() == sink_.get()) zt::SetNoticeSink(previous_);
}

}  // namespace varModule
