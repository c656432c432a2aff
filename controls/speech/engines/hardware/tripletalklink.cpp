// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/tripletalklink.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/speechlibraries.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"

namespace vocalon {
namespace {

// Runs a unit's traffic on two threads that share Impl. Acquire returns the live link or checks
// the library and starts a new one; Send only queues a buffer, which WriterMain sends byte by
// byte, while ReaderMain collects index bytes and passes them to Deliver. Impl::mutex guards the
// queue and the abort and stop flags. writerLock is held for a whole buffer, so Abort can wait for
// the writer to let go; where both are held, writerLock comes first.
constexpr int64_t kReadPollMs = 5;
// Split into two literals because a hex escape takes in all hex digits that follow: \x01 with 99
// right behind it would read as one escape.
const std::string kEndOfSection = std::string("\x1E\x01", 2) + "99i \r\n";

SpeechLibrary LibraryOf(CTripleTalkDLL::Kind kind) {
  return kind == CTripleTalkDLL::Kind::kUsb ? SpeechLibrary::kTripleTalkUsb : SpeechLibrary::kTripleTalkPci;
}

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Holds weak pointers, so the registry keeps no link alive; the next Acquire replaces an expired
// entry.
std::map<CTripleTalkDLL::Kind, std::weak_ptr<CTripleTalkLink>>& Registry() {
  static std::map<CTripleTalkDLL::Kind, std::weak_ptr<CTripleTalkLink>> links;
  return links;
}

}  // namespace

struct CTripleTalkLink::Impl {
  CTripleTalkLink* link = nullptr;
  std::unique_ptr<CTripleTalkDLL> library;
  CTripleTalkDLL::WriteByteFn writeByte = nullptr;
  CTripleTalkDLL::WriteByteFn writeImmediate = nullptr;
  CTripleTalkDLL::ReadByteFn readByte = nullptr;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> queue;
  bool abort = false;
  bool stop = false;
  std::mutex writerLock;  // held while a buffer goes out
  zt::Thread reader;
  zt::Thread writer;

  bool Stopping() {
    std::lock_guard lock(mutex);
    return stop;
  }

  void ReaderMain() {
    std::vector<DeviceReply> replies;
    while (!Stopping()) {
      replies.clear();
      if (readByte != nullptr) {
        // Everything waiting, then a rest.
        for (int i = 0; i < 256; ++i) {
          const unsigned char b = readByte();
          if (b == 0xFF) break;
          // The byte is taken as signed: 99 stays 99, but 0xFE becomes -2.
          replies.push_back({DeviceReply::Kind::kIndex, static_cast<int8_t>(b)});
        }
      }
      if (!replies.empty()) link->Deliver(replies);
      std::unique_lock lock(mutex);
      // Send signals wake too, but the predicate keeps this rest going unless stop is set.
      zt::WaitFor(lock, wake, kReadPollMs, [this] { return stop; });
    }
  }

  void WriterMain() {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stop || !queue.empty(); });
        if (stop) return;
      }
      // Taken before the buffer leaves the queue. Otherwise Abort could run to its end in between,
      // and the old buffer would go out after the stop.
      std::lock_guard sending(writerLock);
      std::string buffer;
      {
        std::lock_guard lock(mutex);
        // Abort may have emptied the queue since the wait ended.
        if (queue.empty()) continue;
        buffer = std::move(queue.front());
        queue.pop_front();
      }
      CCommandTracker tracker(CommandSyntax::kControlA);
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        const bool open = tracker.OpenBefore(buffer, i);
        {
          std::lock_guard lock(mutex);
          // An abort lets an open command finish, so the unit isn't left with half of one; a
          // shutdown cuts anywhere.
          if (stop || (abort && !open)) break;
        }
        if (writeByte != nullptr) writeByte(static_cast<unsigned char>(buffer[i]));
      }
    }
  }
};

std::shared_ptr<CTripleTalkLink> CTripleTalkLink::Acquire(CTripleTalkDLL::Kind kind,
                                                         const SpeechLibraries& libraries) {
  std::lock_guard lock(RegistryMutex());
  auto& slot = Registry()[kind];
  if (auto link = slot.lock()) return link;
  auto library = std::make_unique<CTripleTalkDLL>(kind, libraries);
  const std::string title = SpeechLibraryTitle(LibraryOf(kind));
  if (!library->IsLoaded()) RaiseDeviceError(kErrLibraryMissing, title);
  const auto status = library->CheckStatus();
  // The status pointer must be checked before it is called below; a missing ready check is
  // accepted, as the link doesn't use it.
  if (status == nullptr || library->WriteByte() == nullptr || library->ReadByte() == nullptr ||
      library->WriteByteImmediate() == nullptr)
    RaiseDeviceError(kErrLibraryIncomplete, title);
  if (status() == 0) RaiseDeviceError(kErrDeviceNoAnswer, title);
  std::shared_ptr<CTripleTalkLink> link(new CTripleTalkLink(std::move(library)));
  slot = link;
  return link;
}

CTripleTalkLink::CTripleTalkLink(std::unique_ptr<CTripleTalkDLL> library)
    : CDeviceLink(library->LoadedPath()), d_(std::make_unique<Impl>()) {
  d_->link = this;
  // These pointers are set before the threads start, because the threads read them without a lock.
  d_->writeByte = library->WriteByte();
  d_->writeImmediate = library->WriteByteImmediate();
  d_->readByte = library->ReadByte();
  d_->library = std::move(library);
  Impl* d = d_.get();
  d_->reader = zt::Thread([d] { d->ReaderMain(); });
  d_->writer = zt::Thread([d] { d->WriterMain(); });
}

// Both threads are joined before the library goes: neither may be inside
// one of its functions when it is unloaded.
CTripleTalkLink::~CTripleTalkLink() {
  DropClient();
  {
    std::lock_guard lock(d_->mutex);
    d_->stop = true;
  }
  d_->wake.notify_all();
  d_->reader.Join();
  d_->writer.Join();
  d_->library.reset();
}

bool CTripleTalkLink::Send(std::string bytes) {
  {
    std::lock_guard lock(d_->mutex);
    d_->queue.push_back(std::move(bytes));
  }
  // Both threads wait on wake, so waking just one could pick the reader and leave the writer
  // asleep with a buffer queued.
  d_->wake.notify_all();
  return true;
}

void CTripleTalkLink::Abort() {
  {
    std::lock_guard lock(d_->mutex);
    d_->queue.clear();
    d_->abort = true;
  }
  if (d_->writeImmediate != nullptr) d_->writeImmediate(0x18);
  {
    // The writer stops at its next byte outside a command and lets go of
    // the lock; the end of section then follows the cut buffer.
    std::lock_guard sending(d_->writerLock);
    std::lock_guard lock(d_->mutex);
    d_->queue.push_back(kEndOfSection);
    // Cleared before writerLock is released, or the writer could cut the end of section short as
    // well.
    d_->abort = false;
  }
  d_->wake.notify_all();
}

}  // namespace vocalon
