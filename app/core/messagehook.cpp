// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/messagehook.h"

#include <utility>

#include "app/core/errorlog.h"

namespace app {

// Passes the core's notices to the installed sink; with none, ShowCoreMessage logs the text and
// answers OK at once, so callers need not test for a sink.
int ShowCoreMessage(const std::string& text, int style, std::optional<std::string> prompt) {
  if (!zt::GetNoticeSink()) {
    OCR::WriteLogLine("Message: " + text);
    return zt::mb::kAnswerOk;
  }
  return zt::ShowNotice(zt::Notice{text, std::string(), style, std::move(prompt)});
}

void ShowReportBox(const std::string& line) {
  if (zt::GetNoticeSink()) zt::ShowPromptedNotice(line, kMbOk | kMbInformation, "");
}

}  // namespace app
