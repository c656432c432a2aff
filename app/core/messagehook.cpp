// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/messagehook.h"

#include <mutex>

#include "app/core/errorlog.h"

namespace app {
namespace {
std::mutex gMutex;
MessageBoxHook gHook;
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(gMutex);
  gHook = std::move(hook);
}

int ShowCoreMessage(const std::string& text, int style) {
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    hook = gHook;
  }
  if (!hook) {
    OCR::WriteLogLine("Message: " + text);
    return 1;
  }
  return hook(text, style);
}

void ShowReportBox(const std::string& line) {
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    hook = gHook;
  }
  if (hook) hook(line, kMbOk | kMbInformation);
}

}  // namespace app
