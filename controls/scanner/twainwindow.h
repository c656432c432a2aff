// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TWAINWINDOW_H
#define CONTROLS_SCANNER_TWAINWINDOW_H

// The TWAIN session's parent window over an event loop: posted messages
// and timer ticks become calls on the loop that hand each message to the
// session's thread (its message filter first).  The TWAIN thread makes one
// on its own loop; the tests make one on a loop with a hand-moved clock.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "controls/scanner/twaintypes.h"
#include "platform/core/eventloop.h"

namespace capturon::twain {

class CLoopTwainWindow final : public CTwainWindow {
 public:
  using Deliver = std::function<void(const TwMessage&)>;
  // userThread runs a call on the thread of the program's windows and
  // says whether it ran (null: nothing runs there).
  using UserThread = std::function<bool(const std::function<void()>&)>;
  CLoopTwainWindow(zt::EventLoop& loop, Deliver deliver, std::string caption,
                   UserThread userThread = nullptr);
  ~CLoopTwainWindow() override;

  void PostMessage(const TwMessage& message) override;
  void SetTimer(uint32_t id, int64_t ms) override;
  void KillTimer(uint32_t id) override;
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  void DoLater(int64_t ms, std::function<void()> call) override;
  bool RunOnUserThread(const std::function<void()>& call) override;

 private:
  zt::EventLoop& loop_;
  // Cleared when the window goes: calls still queued then do nothing.
  std::shared_ptr<Deliver> deliver_;
  std::map<uint32_t, zt::TimerId> timers_;
  mutable std::mutex captionMutex_;
  std::string caption_;
  UserThread userThread_;
};

}  // namespace capturon::twain

#endif  // CONTROLS_SCANNER_TWAINWINDOW_H
