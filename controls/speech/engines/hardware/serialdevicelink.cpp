// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/serialdevicelink.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "controls/speech/engines/hardware/deviceerrors.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/thread.h"
#include "platform/serial/serialreader.h"

namespace vocalon {
namespace {

using zt::serial::IoStatus;

// The writer lets at most this many bytes wait in the driver, so an abort
// reaches the line within a few bytes' time.
constexpr int kMaxDriverLead = 16;
// Serves as the write timeout and as the pause after a failed try, so a held line is tried again
// about every 10 ms at the latest.
constexpr int64_t kPollMs = 5;

// Expired entries stay until their key is used again: an entry is never
// erased from a destructor, which may run inside Acquire.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Use only with RegistryMutex held. The pointers are weak so that the map itself keeps no port
// open.
std::map<std::string, std::weak_ptr<CSerialDeviceLink>>& Registry() {
  static std::map<std::string, std::weak_ptr<CSerialDeviceLink>> links;
  return links;
}

}  // namespace

// What the link shares with its two threads. mutex guards queue, abort and stop; lost is atomic
// because it is read without the lock. link, options and port are set before the threads start.
// Send and Abort only change the queue and the flags, and the writer thread acts on them.
struct CSerialDeviceLink::Impl {
  CSerialDeviceLink* link = nullptr;
  Options options;
  std::unique_ptr<zt::serial::SerialPort> port;
  std::unique_ptr<zt::serial::SerialReader> reader;
  zt::Thread writer;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> queue;
  bool abort = false;
  bool stop = false;
  std::atomic<bool> lost{false};
  std::vector<DeviceReply> replies;  // reader thread only

  void OnBytes(const uint8_t* bytes, std::size_t n) {
    replies.clear();
    // Without a parser received bytes are dropped, and bytes that complete no reply deliver
    // nothing.
    if (options.parse) options.parse(bytes, n, replies);
    if (!replies.empty()) link->Deliver(replies);
  }

  // Fail is called after the lock is released, so that code it reaches may call Send or Abort,
  // which take the same mutex.
  void Failed(int32_t code) {
    {
      std::lock_guard lock(mutex);
      queue.clear();
    }
    link->Fail(code);
  }
  void Lost() {
    // Reader and writer may both notice the loss; the exchange lets only the first report it.
    if (!lost.exchange(true)) Failed(kErrDeviceLost);
  }

  bool Stopping() {
    std::lock_guard lock(mutex);
    return stop;
  }
  bool Aborting() {
    std::lock_guard lock(mutex);
    return abort;
  }
  void Sleep() {
    std::unique_lock lock(mutex);
    zt::WaitFor(lock, wake, kPollMs, [this] { return stop; });
  }

  enum class ByteResult { kSent, kDropped, kFailed };

  // One byte, waiting for the line while it is held, within the stall
  // limit.  inCommand: the byte belongs to a device command and is never
  // dropped.
  ByteResult WriteByte(uint8_t b, bool inCommand) {
    zt::Clock& clock = zt::ProcessClock();
    // The limit starts anew with each byte, so a long buffer on a slow line does not run into it.
    const int64_t giveUp = clock.NowMs() + options.stallMs;
    for (;;) {
      if (Stopping()) return ByteResult::kFailed;
      bool held = false;
      if (options.waitForClearToSend) {
        const auto cts = port->ClearToSend();
        // A port that cannot tell its clear-to-send state counts as ready.
        held = cts.has_value() && !*cts;
      }
      if (!held) held = port->OutputQueued() > kMaxDriverLead;
      if (!held) {
        IoStatus status;
        if (port->Write(&b, 1, static_cast<int>(kPollMs), &status) == 1) return ByteResult::kSent;
        if (status == IoStatus::kClosed) {
          Lost();
          return ByteResult::kFailed;
        }
      }
      // A byte inside a command skips this and waits on until it is sent, the limit passes or the
      // link stops.
      if (!inCommand && Aborting()) return ByteResult::kDropped;
      if (clock.NowMs() > giveUp) {
        Failed(kErrDeviceStalled);
        return ByteResult::kFailed;
      }
      Sleep();
    }
  }

  // An abort takes effect only between commands, so the device is not left with half of one. In
  // "a[:np]b", an abort at "n" still sends "np]" and stops before "b".
  void SendBuffer(const std::string& buffer) {
    CCommandTracker tracker(options.syntax);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      const bool openBefore = tracker.OpenBefore(buffer, i);
      if (!openBefore && Aborting()) return;
      if (WriteByte(static_cast<uint8_t>(buffer[i]), openBefore || tracker.Open()) == ByteResult::kFailed)
        return;
    }
  }

  void WriterMain() {
    for (;;) {
      std::string buffer;
      {
        std::unique_lock lock(mutex);
        // An abort wakes the writer even with an empty queue, since the abort tail has to go out
        // then too.
        wake.wait(lock, [this] { return stop || abort || !queue.empty(); });
        if (stop) return;
        if (!queue.empty()) {
          buffer = std::move(queue.front());
          queue.pop_front();
        }
      }
      if (!buffer.empty() && !lost) SendBuffer(buffer);
      std::lock_guard lock(mutex);
      if (stop) return;
      if (abort) {
        // Cleared before the tails are queued; while it is set, SendBuffer would drop their text.
        abort = false;
        queue.clear();
        if (!lost)
          for (const std::string& tail : options.abortTail) queue.push_back(tail);
      }
    }
  }
};

std::shared_ptr<CSerialDeviceLink> CSerialDeviceLink::Acquire(const std::string& key,
                                                              const std::string& port,
                                                              Options options) {
  // Held while the port is opened and probed, so two engines asking for one key cannot both open
  // it. When a live link is found, port and options are not used.
  std::lock_guard lock(RegistryMutex());
  auto& slot = Registry()[key];
  if (auto link = slot.lock(); link && !link->IsLost()) return link;
  // The constructor is private, so std::make_shared cannot be used. If it throws, the slot stays
  // as it was.
  std::shared_ptr<CSerialDeviceLink> link(new CSerialDeviceLink(port, std::move(options)));
  slot = link;
  return link;
}

CSerialDeviceLink::CSerialDeviceLink(const std::string& port, Options options)
    : CDeviceLink(port), d_(std::make_unique<Impl>()) {
  d_->link = this;
  d_->options = std::move(options);
  d_->port = zt::serial::SerialPort::Open(port, d_->options.settings);
  bool accepted = !d_->options.probe;
  if (d_->options.probe) {
    try {
      accepted = d_->options.probe(*d_->port);
    } catch (const zt::Error&) {
      accepted = false;  // a probe that cannot even talk to it is a refusal
    }
  }
  if (!accepted) RaiseDeviceError(kErrDeviceNoAnswer, port);
  // What is left of the probe's exchange must not reach the parser as replies.
  d_->port->DiscardInput();
  Impl* d = d_.get();
  d_->reader = std::make_unique<zt::serial::SerialReader>(
      *d_->port, [d](const uint8_t* b, std::size_t n) { d->OnBytes(b, n); },
      [d](const std::string&) { d->Lost(); });
  d_->writer = zt::Thread([d] { d->WriterMain(); });
}

CSerialDeviceLink::~CSerialDeviceLink() {
  DropClient();
  {
    std::lock_guard lock(d_->mutex);
    // Set under the lock so that the writer cannot miss it between its test and its wait. Both
    // threads must have ended before the port they use is closed.
    d_->stop = true;
  }
  d_->wake.notify_all();
  if (d_->reader) d_->reader->Stop();
  d_->writer.Join();
  d_->port.reset();
}

bool CSerialDeviceLink::Send(std::string bytes) {
  // True means queued, not sent; a later failure is reported through Fail.
  if (d_->lost) return false;
  {
    std::lock_guard lock(d_->mutex);
    d_->queue.push_back(std::move(bytes));
  }
  d_->wake.notify_all();
  return true;
}

void CSerialDeviceLink::Abort() {
  {
    std::lock_guard lock(d_->mutex);
    // Drops what has not been started. The buffer already with the writer is cut short by
    // SendBuffer.
    d_->queue.clear();
    d_->abort = true;
  }
  d_->wake.notify_all();
}

bool CSerialDeviceLink::IsLost() const { return d_->lost; }

int CSerialDeviceLink::OpenLinks() {
  std::lock_guard lock(RegistryMutex());
  int n = 0;
  // Expired entries remain in the map, so its size would count too many. A lost link counts while
  // an engine holds it.
  for (const auto& [key, link] : Registry()) n += !link.expired();
  return n;
}

}  // namespace vocalon
