// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_MESSAGEHOOK_H
#define APP_CORE_MESSAGEHOOK_H

// The core's road to the program message box (varModule.ZNDLBox), which
// lives above it: the message box installs itself here.  Without one,
// messages go to the program log only.

#include <functional>
#include <string>

namespace app {

// Styles as the message box takes them: buttons plus icon.
inline constexpr int kMbOk = 0;
inline constexpr int kMbYesNoCancel = 3;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbCritical = 16;
inline constexpr int kMbQuestion = 32;
inline constexpr int kMbExclamation = 48;
inline constexpr int kMbInformation = 64;

// Answers: 1 OK, 2 Cancel, 6 Yes, 7 No.
using MessageBoxHook = std::function<int(const std::string& text, int style)>;
void SetMessageBoxHook(MessageBoxHook hook);
// Shows text; returns the answer, or 1 when no message box is installed.
int ShowCoreMessage(const std::string& text, int style);
// The reporter's box: the line with the default prompt, OK and the
// information icon; nothing when no message box is installed (the line is
// in the log already).
void ShowReportBox(const std::string& line);

}  // namespace app

#endif  // APP_CORE_MESSAGEHOOK_H
