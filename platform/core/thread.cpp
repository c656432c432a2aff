// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/thread.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "platform/core/errors.h"
#include "platform/core/waiters_p.h"

namespace zt {

struct StopToken::State {
  explicit State(Clock* c) : clock(c) {}
  Clock* clock;
  bool counted = false;  // among the running threads (under their lock)
  std::atomic<bool> stop{false};
  std::mutex mutex;  // the sleepers' wait
  std::condition_variable cv;
  detail::WaiterList waiters;  // waits on the callers' condition variables

  Clock& TheClock() const { return clock ? *clock : ProcessClock(); }

  void Request() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stop.exchange(true)) return;
    }
    cv.notify_all();
    waiters.WakeAll();
  }
};

bool StopToken::StopRequested() const { return state_ && state_->stop.load(); }

Clock& StopToken::GetClock() const { return state_ ? state_->TheClock() : ProcessClock(); }

bool StopToken::SleepFor(int64_t timeoutMs) const {
  if (!state_) {
    zt::SleepFor(timeoutMs);
    return false;
  }
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->TheClock().WaitFor(lock, state_->cv, timeoutMs,
                                    [this] { return state_->stop.load(); });
}

bool StopToken::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                        int64_t timeoutMs, const std::function<bool()>& done) const {
  if (!state_) return ProcessClock().WaitFor(lock, cv, timeoutMs, done);
  state_->waiters.While(lock, cv, [&] {
    return state_->TheClock().WaitFor(lock, cv, timeoutMs, [&] { return done() || state_->stop.load(); });
  });
  return done();
}

namespace {

// The bodies started and not yet returned, of every Thread of the process.
struct Running {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
};
Running& TheRunning() {
  static auto* running = new Running;  // threads may still end during exit
  return *running;
}

}  // namespace

void Thread::Uncount(StopToken::State& state) {
  Running& running = TheRunning();
  {
    std::lock_guard<std::mutex> lock(running.mutex);
    if (!state.counted) return;
    state.counted = false;
    --running.count;
  }
  running.ended.notify_all();
}

void Thread::Start(std::function<void(StopToken)> body, Clock* clock) {
  state_ = std::make_shared<StopToken::State>(clock);
  Running& running = TheRunning();
  {
    std::lock_guard<std::mutex> lock(running.mutex);
    state_->counted = true;
    ++running.count;
  }
  thread_ = std::thread([body = std::move(body), token = Token(), state = state_]() mutable {
    try {
      body(token);
    } catch (...) {
      ReportCurrentException("Thread");
    }
    body = nullptr;  // what the body holds goes before it counts as ended
    Uncount(*state);
  });
}

void Thread::KeepForTheProcess() {
  if (state_) Uncount(*state_);
}

int RunningThreads() {
  Running& running = TheRunning();
  std::lock_guard<std::mutex> lock(running.mutex);
  return running.count;
}

bool WaitForRunningThreads(int atMost, int64_t timeoutMs, Clock& clock) {
  Running& running = TheRunning();
  std::unique_lock<std::mutex> lock(running.mutex);
  return clock.WaitFor(lock, running.ended, timeoutMs, [&] { return running.count <= atMost; });
}

Thread::~Thread() {
  if (!thread_.joinable()) return;
  RequestStop();
  if (IsCurrent()) {
    thread_.detach();  // the body ends itself and keeps its own state
    return;
  }
  thread_.join();
}

Thread::Thread(Thread&& other) noexcept
    : state_(std::move(other.state_)), thread_(std::move(other.thread_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    if (thread_.joinable()) {
      RequestStop();
      Join();
    }
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void Thread::RequestStop() {
  if (state_) state_->Request();
}

void Thread::Join() {
  if (thread_.joinable() && !IsCurrent()) thread_.join();
}

void Thread::Detach() {
  if (thread_.joinable()) thread_.detach();
}

void SleepFor(int64_t timeoutMs, Clock& clock) {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(m);
  clock.WaitFor(lock, cv, timeoutMs, [] { return false; });
}

}  // namespace zt

// Asynchronous cancellation is never granted: a thread that asks for it
// gets deferred cancellation, and a cancelled thread ends at its next
// read, write or wait.  SANE's scanner backends make their reader threads
// asynchronously cancellable and cancel them as a page ends; a reader
// cancelled that way inside malloc or a message lookup died holding the C
// library's lock, and then the scan's join of it, or the program's exit,
// waited for ever.  The programs export this definition (zt_core's link
// options), so the libraries they load call it rather than the C
// library's.
extern "C" int pthread_setcanceltype(int type, int* oldType) {
  using SetCancelType = int (*)(int, int*);
  static const SetCancelType library =
      reinterpret_cast<SetCancelType>(::dlsym(RTLD_NEXT, "pthread_setcanceltype"));
  if (type != PTHREAD_CANCEL_DEFERRED && type != PTHREAD_CANCEL_ASYNCHRONOUS) return EINVAL;
  return library ? library(PTHREAD_CANCEL_DEFERRED, oldType) : ENOSYS;
}
