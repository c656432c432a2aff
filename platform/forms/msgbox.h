// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MSGBOX_H
#define PLATFORM_FORMS_MSGBOX_H

// The system message box and input box.  Style is buttons + icon:
// buttons 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No; icons 16 stop,
// 32 question, 48 exclamation, 64 information.  The answer is 1 OK,
// 2 Cancel, 6 Yes, 7 No.  Esc answers Cancel where there is one, OK in a
// box of OK alone, and nothing in a Yes/No box, which also refuses to be
// closed by its close box.  While a DialogScript is active the answer comes
// from its queue and nothing blocks.

#include <optional>
#include <string>

namespace zt::forms {

class Form;

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  int style = 0;
  Form* owner = nullptr;
  // The large, accessible form of the box: bigger text and buttons.
  bool large = false;
};

int MsgBox(const MessageBoxRequest& request);

// The answer of a box of these buttons when the user gives none (Esc).
int EscapeAnswer(int style);

// The text typed, or nothing when cancelled.
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText = "");

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MSGBOX_H
