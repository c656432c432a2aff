// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/messagebox.h"

#include "app/common/charcodes.h"
#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"

namespace app {
bool MainFrameActivated = false;
bool LargeMessageBoxes = true;
}  // namespace app

namespace varModule {
namespace {

constexpr std::size_t kLineLength = 40;

// The ports of the live ProgramDialogs; null: the dialogs stand alone.
app::DialogPorts* gDialogs = nullptr;

}  // namespace

ProgramDialogs::ProgramDialogs(app::DialogPorts& program) : previous_(gDialogs) {
  gDialogs = &program;
}
ProgramDialogs::~ProgramDialogs() { gDialogs = previous_; }

void HideMagnifierForDialog() {
  if (gDialogs) gDialogs->HideMagnifier();
}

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

int16_t ZNDLBox(std::string& text, std::string* prompt, std::optional<int> buttons,
                std::optional<int> icon, int16_t noSpeech, zt::forms::Form* owner) {
  HideMagnifierForDialog();
  LexicalModule::DebugLog("ZNDLBox: " + text);

  const int buttonCode = buttons.value_or(0);
  const int iconCode =
      icon.value_or(buttonCode == 4 || buttonCode == 3 ? app::kMbQuestion : app::kMbInformation);
  const int style = buttonCode + iconCode;

  if (text.find('\r') == std::string::npos) text = WrapMessageText(text);

  if (noSpeech == 0 && app::SpeakMessagesOn && !Reading::IsReading()) {
    if (gDialogs) gDialogs->ShutUpAll();
    if (prompt && prompt->empty()) *prompt = app::kDefaultSpokenPrompt;
    if (gDialogs) gDialogs->SpeakMessage(SpokenMessageText(text, prompt));
  }

  // A box stands over its owner; one whose owner is not on the screen yet
  // (a dialog still loading) stands over the main window, not in a corner.
  if ((!owner || !owner->Visible()) && app::MainFrameActivated && gDialogs)
    owner = gDialogs->MainWindow();

  int answer;
  {
    app::ModalDialogGuard modal;
    answer = zt::forms::MsgBox(
        {text, app::AppProductName, style, owner, app::LargeMessageBoxes});
  }

  if (app::MainFrameActivated && !Reading::IsReading() && app::SpeakMessagesOn && gDialogs) {
    gDialogs->ShutUpAll();  // cuts off a message still being spoken
  }
  return static_cast<int16_t>(answer);
}

int16_t ZNDLBox(const std::string& text, std::string* prompt, std::optional<int> buttons,
                std::optional<int> icon, int16_t noSpeech, zt::forms::Form* owner) {
  std::string copy = text;
  return ZNDLBox(copy, prompt, buttons, icon, noSpeech, owner);
}

// The program's message box as the one road for notices.  Notices carry no
// spoken hint: they are read as written.
struct MessageBoxNotices::Sink final : zt::NoticeSink {
  int Show(const zt::Notice& notice) override {
    const int iconCode = notice.style & 0x70;
    return static_cast<int>(ZNDLBox(notice.text, nullptr, notice.style & 0x0F,
                                    iconCode ? std::optional<int>(iconCode) : std::nullopt));
  }
};

MessageBoxNotices::MessageBoxNotices()
    : sink_(std::make_unique<Sink>()), previous_(zt::GetNoticeSink()) {
  zt::SetNoticeSink(sink_.get());
}
MessageBoxNotices::~MessageBoxNotices() {
  if (zt::GetNoticeSink() == sink_.get()) zt::SetNoticeSink(previous_);
}

}  // namespace varModule
