// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_MESSAGEHOOK_H
#define APP_CORE_MESSAGEHOOK_H

// The core's messages to the user go by the program's one road for
// notices (platform/core/notices.h): the program's message box, which the
// composition root installs, shows them on the UI thread.  Without one,
// they go to the program log only.

#include <optional>
#include <string>

#include "platform/core/notices.h"

namespace app {

// Styles as the message box takes them: buttons plus icon.
inline constexpr int kMbOk = zt::mb::kOk;
inline constexpr int kMbYesNoCancel = zt::mb::kYesNoCancel;
inline constexpr int kMbYesNo = zt::mb::kYesNo;
inline constexpr int kMbCritical = zt::mb::kCritical;
inline constexpr int kMbQuestion = zt::mb::kQuestion;
inline constexpr int kMbExclamation = zt::mb::kExclamation;
inline constexpr int kMbInformation = zt::mb::kInformation;

// Shows text; returns the answer (1 OK, 2 Cancel, 6 Yes, 7 No), 1 when no
// message box is installed, 0 when asked off the UI thread (the box shows
// there later).  prompt: the key that answers, read after the text when
// messages are spoken ("" the box's own hint; none, the text alone).
int ShowCoreMessage(const std::string& text, int style,
                    std::optional<std::string> prompt = std::nullopt);
// The reporter's box: the line with OK, the information icon and the
// box's own spoken hint; nothing
// when no message box is installed (the line is in the log already).
void ShowReportBox(const std::string& line);

}  // namespace app

#endif  // APP_CORE_MESSAGEHOOK_H
