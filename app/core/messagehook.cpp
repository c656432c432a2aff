// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/messagehook.h"

#include "app/core/errorlog.h"

namespace app {

int ShowCoreMessage(const std::string& text, int style) {
  if (!zt::GetNoticeSink()) {
    OCR::WriteLogLine("Message: " + text);
    return zt::mb::kAnswerOk;
  }
  return zt::ShowNotice(text, style);
}

void ShowReportBox(const std::string& line) {
  if (zt::GetNoticeSink()) zt::ShowNotice(line, kMbOk | kMbInformation);
}

}  // namespace app
