// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/twainwindow.h"

#include <algorithm>

namespace capturon::twain {

CLoopTwainWindow::CLoopTwainWindow(zt::EventLoop& loop, Deliver deliver, std::string caption,
                                   UserThread userThread)
    : loop_(loop),
      deliver_(std::make_shared<Deliver>(std::move(deliver))),
      caption_(std::move(caption)),
      userThread_(std::move(userThread)) {}

bool CLoopTwainWindow::RunOnUserThread(const std::function<void()>& call) {
  // With no userThread_ the call is not run and the answer is false.
  return userThread_ && userThread_(call);
}

CLoopTwainWindow::~CLoopTwainWindow() {
  for (const auto& [id, timer] : timers_) loop_.StopTimer(timer);
  *deliver_ = nullptr;
}

void CLoopTwainWindow::PostMessage(const TwMessage& message) {
  // The queued call holds a weak pointer, not the window, so it can outlive the window. It checks
  // the function too, because the destructor empties it.
  std::weak_ptr<Deliver> weak = deliver_;
  loop_.Post(
      [weak, message] {
        if (auto d = weak.lock(); d && *d) (*d)(message);
      },
      "CLoopTwainWindow::PostMessage");
}

void CLoopTwainWindow::SetTimer(uint32_t id, int64_t ms) {
  // Setting a running id again replaces its timer. Without this the old TimerId would be
  // overwritten in the map and nothing could stop it.
  KillTimer(id);
  std::weak_ptr<Deliver> weak = deliver_;
  timers_[id] = loop_.StartTimer(
      ms, true,
      [weak, id] {
        if (auto d = weak.lock(); d && *d) (*d)(TwMessage{kWmTimer, id, 0});
      },
      "CLoopTwainWindow::SetTimer");
}

void CLoopTwainWindow::KillTimer(uint32_t id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  loop_.StopTimer(it->second);
  timers_.erase(it);
}

std::string CLoopTwainWindow::Caption() const {
  // The caption is returned as a copy, since a reference would be read after the lock is gone.
  std::lock_guard<std::mutex> lock(captionMutex_);
  return caption_;
}

void CLoopTwainWindow::SetCaption(const std::string& caption) {
  std::lock_guard<std::mutex> lock(captionMutex_);
  caption_ = caption;
}

void CLoopTwainWindow::DoLater(int64_t ms, std::function<void()> call) {
  std::weak_ptr<Deliver> weak = deliver_;
  // This one-shot timer is not in timers_, so neither KillTimer nor the destructor stops it; the
  // check of deliver_ drops the call once the window is gone.
  loop_.StartTimer(
      std::max<int64_t>(ms, 1), false,
      [weak, call = std::move(call)] {
        if (auto d = weak.lock(); d && *d) call();
      },
      "CLoopTwainWindow::DoLater");
}

}  // namespace capturon::twain
