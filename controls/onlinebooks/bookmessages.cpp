// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bookmessages.h"

#include <mutex>

#include "platform/core/errors.h"

namespace bibliant {
namespace {

std::mutex& HandlerMutex() {
  static std::mutex m;
  return m;
}
MessageHandler& Handler() {
  static MessageHandler h;
  return h;
}

}  // namespace

void SetMessageHandler(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(HandlerMutex());
  Handler() = std::move(handler);
}

void ShowMessage(const std::string& text) {
  MessageHandler h;
  {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    h = Handler();
  }
  if (h) {
    h(text);
    return;
  }
  zt::SetPendingError(zt::errnum::kInvalidCall, text);
  zt::Report(false, "Bibliant");
  zt::ClearPendingError();
}

}  // namespace bibliant
