// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speechmessages.h"

#include <cstdio>
#include <mutex>

namespace vocalon {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
MessageHandler& Handler() {
  static MessageHandler handler;
  return handler;
}
}  // namespace

void SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(Mutex());
  Handler() = std::move(handler);
}

void ShowMessage(const std::string& text, const std::string& caption) {
  MessageHandler handler;
  {
    std::lock_guard lock(Mutex());
    handler = Handler();
  }
  if (handler) {
    handler(text, caption);
    return;
  }
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

}  // namespace vocalon
