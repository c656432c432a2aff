// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/voicethread.h"

#include "controls/common/callchannel.h"
#include "platform/core/eventloop.h"

namespace vocalon {
namespace {

struct Threads {
  std::shared_ptr<CVoiceThread> driver;
  std::shared_ptr<CVoiceThread> software;
};
Threads& VoiceThreads() {
  static Threads threads;
  return threads;
}

// A thread that does not start within this time is taken as failed, so a
// voice is refused instead of the control hanging.
constexpr int kStartTimeoutMs = 10000;

}  // namespace

CVoiceThread::CVoiceThread(zt::EventLoop* owner) : WorkerThread(owner) {}

CVoiceThread::~CVoiceThread() { Shutdown(ctlcommon::kInfinite); }

std::shared_ptr<CVoiceThread> GetVoiceThread(bool driver) {
  auto& slot = driver ? VoiceThreads().driver : VoiceThreads().software;
  if (!slot) {
    zt::EventLoop* owner = ctlcommon::CurrentThreadLoop();
    auto thread = std::make_shared<CVoiceThread>(owner ? owner : &zt::EventLoop::Ui());
    if (!thread->Start(kStartTimeoutMs)) return nullptr;
    slot = std::move(thread);
  }
  return slot;
}

void StopVoiceThreads() {
  for (auto* slot : {&VoiceThreads().software, &VoiceThreads().driver}) {
    if (*slot) (*slot)->Shutdown(ctlcommon::kInfinite);
    slot->reset();
  }
}

}  // namespace vocalon
