// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/textservices.h"

#include <mutex>

namespace zt::forms {
namespace {
// Keeps one maker for the whole process; creation copies it under the lock and calls it after
// unlocking, so a maker may use these functions itself.
std::mutex gMutex;
TextServicesMaker gMaker;
}  // namespace

void RegisterTextServices(TextServicesMaker maker) {
  std::lock_guard lock(gMutex);
  gMaker = std::move(maker);
}

std::unique_ptr<ITextServices> CreateTextServices(ITextServicesHost& host) {
  TextServicesMaker maker;
  {
    std::lock_guard lock(gMutex);
    maker = gMaker;
  }
  return maker ? maker(host) : nullptr;
}

}  // namespace zt::forms
