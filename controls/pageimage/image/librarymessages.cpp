// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/librarymessages.h"

#include <cstdio>
#include <mutex>

namespace ZNDImage {

namespace {
std::mutex gLock;
MessageHandler& Handler() {
  static MessageHandler handler;
  return handler;
}
}  // namespace

void SetMessageHandler(MessageHandler handler) {
  std::lock_guard<std::mutex> guard(gLock);
  Handler() = std::move(handler);
}

void ShowLibraryMessage(const std::string& text, const std::string& title) {
  MessageHandler handler;
  {
    std::lock_guard<std::mutex> guard(gLock);
    handler = Handler();
  }
  if (handler) {
    handler(text, title);
  } else {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

}  // namespace ZNDImage
