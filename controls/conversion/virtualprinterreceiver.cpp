// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/virtualprinterreceiver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>  // flock
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "controls/common/callchannel.h"
#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/virtualprinterrasterstream.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/ipc/localsocket.h"

namespace transmuto {
namespace {

// Moves print records from a channel to an owner's event loop, one at a time, using a listener
// thread. Start takes a lock file, opens the channel and starts that thread; each record then
// passes through Forward to Handle on the owner, which feeds the raster stream or queues the end
// of the job. Fail raises dropWriter, which the listener reads once the forwarded call has
// returned, so that it can refuse the writer. EndDocument stops the whole receiver before it tells
// the owner, so the next job needs another Start.
constexpr const char* kReceiverMutex = "ZNDL Virtual Printer Receiver Mutex";
// How often the listener looks at its stop flag while it waits.
constexpr int kListenerSliceMs = 100;

}  // namespace

// The plain fields belong to the owner's thread and only the atomics are shared freely. The
// listener uses channel and calls while it runs; the owner opens, closes or replaces them only
// before the thread starts or after it is joined.
struct VirtualPrinterReceiver::Impl {
  VirtualPrinterReceiver* self;
  zt::EventLoop& loop;
  int mutexFd = -1;
  bool running = false;     // the channel listens ("the window exists")
  bool inDocument = false;  // between DocumentStarted and its end
  zt::TimerId idleTimer = 0;
  int64_t idleMs = 0;
  std::string lastError;
  VirtualPrinterRasterStream raster;

  // The listener thread and what it shares with the owner.
  CrossSessionMessageChannel channel;
  std::unique_ptr<ctlcommon::CallChannel> calls;
  zt::Thread listener;
  std::atomic<bool> stopListener{false};
  std::atomic<bool> dropWriter{false};
  // The owner confirms a document's end itself, to the writer kept here.
  std::atomic<bool> holdEnd{false};
  // Outlives Stop, so ConfirmEnd can still answer after the channel has closed; the next Start
  // lets it go unanswered.
  std::unique_ptr<zt::ipc::LocalConnection> heldWriter;
  int wakeFd = -1;

  Impl(VirtualPrinterReceiver* s, zt::EventLoop& l)
      : self(s), loop(l), raster([this](const DibPage& page) {
          zt::Guard("VirtualPrinterReceiver.PageReceived", [&] { self->PageReceived(page); });
        }) {}

  // --- the receiver mutex ---------------------------------------------------

  bool TakeMutex(int waitMs) {
    std::string path;
    try {
      path = zt::ipc::RuntimeDir() + "/" + kReceiverMutex;
    } catch (const zt::Error& e) {
      lastError = e.Description();
      return false;
    }
    // A flock belongs to the open file, so without O_CLOEXEC a child program could inherit the
    // descriptor and keep the lock alive. O_NOFOLLOW refuses a symbolic link under this name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      lastError = path + ": " + std::strerror(errno);
      return false;
    }
    zt::Clock& clock = zt::ProcessClock();
    // The deadline is looked at after each try, so a wait of 0 still tries once; a wait of 50
    // tries at about 0, 20, 40 and 60 ms.
    const int64_t deadline = clock.NowMs() + waitMs;
    for (;;) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        mutexFd = fd;
        return true;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (clock.NowMs() >= deadline) break;
      zt::SleepFor(20, clock);  // the holder keeps it for a whole print job
    }
    ::close(fd);
    lastError = "another program is receiving from the virtual printer";
    return false;
  }

  void ReleaseMutex() {
    if (mutexFd >= 0) ::close(mutexFd);  // closing drops the lock
    mutexFd = -1;
  }

  // --- the owner's side ("the window") --------------------------------------

  void RestartIdleTimer() {
    // Zero means that ArmIdleTimer has not been called since the last stop; records alone do not
    // start a timer.
    if (idleTimer == 0) return;
    loop.StopTimer(idleTimer);
    idleTimer = loop.StartTimer(idleMs, true, [this] { self->IdleTimeout(); },
                                "VirtualPrinterReceiver.IdleTimeout");
  }

  // A bad record or a vanished driver: the job ends with an error.
  void Fail(const std::string& why) {
    if (!running) return;
    lastError = why;
    zt::SetPendingError(zt::errnum::kInvalidCall, "Virtual printer job ended: " + why);
    zt::Report(false, "VirtualPrinterReceiver");
    zt::ClearPendingError();
    dropWriter = true;
    PostEnd(true);
  }

  // Through the receiver's own road, which drops it when the receiver stops
  // or goes first.
  void PostEnd(bool error) {
    // Queued and not run at once: the record in hand finishes first, so the listener's Forward
    // returns true and it can still answer the writer before EndDocument joins it.
    if (calls) calls->Post(ctlcommon::MakeFuncCall([this, error] { EndDocument(error); }));
  }

  void EndDocument(bool error) {
    // A second queued end finds the receiver stopped and does nothing, so the owner hears of one
    // end per job.
    if (!running) return;
    inDocument = false;
    if (holdEnd) {
      // A writer still there waits for the confirmation (one that failed
      // was refused and dropped already).
      EndListener();
      // Needs the listener joined, since it uses the channel until then, and must come before
      // Stop, which closes the channel.
      heldWriter = channel.TakeWriter();
    }
    // Stopping first means that DocumentEnded finds IsRunning false and the mutex free.
    self->Stop();
    zt::Guard("VirtualPrinterReceiver.DocumentEnded", [&] { self->DocumentEnded(error); });
  }

  void Handle(const ChannelMessage& m) {
    if (!running) return;  // stopped while the message waited
    switch (m.message) {
      case kMessageDocumentStarted:
        RestartIdleTimer();
        inDocument = true;
        zt::Guard("VirtualPrinterReceiver.DocumentStarted", [&] { self->DocumentStarted(); });
        break;
      // A non-zero wParam reaches DocumentEnded as error true.
      case kMessageDocumentEnded:
        // After every block sent before it, which has been handled already.
        PostEnd(m.wParam != 0);
        break;
      case kMessageCopyData:
        RestartIdleTimer();
        if (!raster.CopyData(m.kind, reinterpret_cast<const uint8_t*>(m.data.data()),
                             m.data.size())) {
          Fail(raster.Error());
        }
        break;
      default:
        break;  // the writer's closing message and others mean nothing here
    }
  }

  // --- the listener thread --------------------------------------------------

  // Runs fn on the owner and waits until it has run; false when the
  // receiver stopped first.
  bool Forward(std::function<void()> fn) {
    // Only for the listener thread: on the owner's thread it would wait for a call that this same
    // thread has to run.
    auto done = calls->PostWaitable(ctlcommon::MakeFuncCall(std::move(fn)));
    if (!done) return false;
    for (;;) {
      switch (done->Wait(kListenerSliceMs)) {
        case ctlcommon::WaitResult::kRan: return true;  // even when a stop came meanwhile
        case ctlcommon::WaitResult::kDropped: return false;
        case ctlcommon::WaitResult::kTimedOut:
          if (stopListener) return false;
          break;
      }
    }
  }

  void ListenerMain() {
    // The listener's own note of the document state, because inDocument is the owner's and not
    // atomic.
    bool writerInDocument = false;
    while (!stopListener) {
      // Shared with the forwarded call, which may still hold the record after Forward has given up
      // waiting.
      auto m = std::make_shared<ChannelMessage>();
      const auto got = channel.Receive(0, *m);
      if (got == CrossSessionMessageChannel::Received::kTimedOut) {
        // The eventfd stays readable once written, so a stop signalled just before the poll is not
        // lost.
        pollfd p[2] = {{channel.WaitDescriptor(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        ::poll(p, 2, 500);
        continue;
      }
      const bool writerLeft = got == CrossSessionMessageChannel::Received::kWriterGone ||
                              (got == CrossSessionMessageChannel::Received::kMessage &&
                               m->message == kMessageQuit);
      if (writerLeft) {
        // A writer that leaves between documents is no error; the loop goes on and can serve the
        // next one.
        if (writerInDocument)
          Forward([this] { Fail("the printer driver went away in the middle of a document"); });
        channel.DropWriter();
        writerInDocument = false;
        continue;
      }
      if (got == CrossSessionMessageChannel::Received::kBadRecord) {
        const std::string why = channel.Error();
        Forward([this, why] { Fail(why); });
        // The refusal travels over the writer's connection, so it has to go out before DropWriter.
        channel.Acknowledge(0, kEndRefused);
        channel.DropWriter();
        writerInDocument = false;
        continue;
      }
      if (got != CrossSessionMessageChannel::Received::kMessage) break;
      if (m->message == kMessageDocumentStarted) writerInDocument = true;
      if (!Forward([this, m] { Handle(*m); })) break;
      // Reading and clearing in one step keeps an old failure from refusing a later record.
      if (dropWriter.exchange(false)) {
        channel.Acknowledge(0, kEndRefused);
        channel.DropWriter();
        writerInDocument = false;
      } else if (m->message == kMessageDocumentEnded) {
        writerInDocument = false;
        // With holdEnd set nothing is sent here, and the writer stays on the channel for
        // EndDocument to take.
        if (!holdEnd) channel.Acknowledge(kMessageDocumentEnded, kEndTaken);
      }
    }
  }

  void EndListener() {
    // Makes repeated calls harmless: EndDocument ends the listener and Stop then asks again.
    if (!listener.Joinable()) return;
    // Set before the wake-up, so that the woken listener sees it.
    stopListener = true;
    if (wakeFd >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
    if (calls) calls->Close();  // releases a forward waiting for the owner
    listener.Join();
  }
};

VirtualPrinterReceiver::VirtualPrinterReceiver(zt::EventLoop* loop)
    : d_(std::make_unique<Impl>(this, loop ? *loop : zt::EventLoop::Ui())) {
  // Should this fail, poll ignores the negative descriptor and an idle listener notices a stop
  // when its 500 ms run out.
  d_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

VirtualPrinterReceiver::~VirtualPrinterReceiver() {
  Stop();
  if (d_->wakeFd >= 0) ::close(d_->wakeFd);
}

bool VirtualPrinterReceiver::Start(int mutexWaitMs) {
  Impl& d = *d_;
  if (d.running) return true;
  StopListener();
  d.lastError.clear();
  d.heldWriter.reset();
  if (!d.TakeMutex(mutexWaitMs)) return false;
  bool inUse = false;
  if (!d.channel.OpenReader(kVirtualPrinterChannel, VirtualPrinterWriters(), &inUse)) {
    d.lastError = inUse ? "another program is receiving from the virtual printer"
                        : d.channel.Error();
    // Without this the failed start would keep other receivers locked out.
    d.ReleaseMutex();
    return false;
  }
  d.raster.Reset();
  d.running = true;
  d.inDocument = false;
  // The bad-record path refuses the writer without clearing this flag, so it can be left over from
  // the last job.
  d.dropWriter = false;
  d.stopListener = false;
  uint64_t drained;
  // The listener does not read the eventfd, so the count from the last stop is still there and
  // would make each poll return at once.
  while (::read(d.wakeFd, &drained, sizeof drained) > 0) {
  }
  // Must exist before the thread, which forwards through it.
  d.calls = std::make_unique<ctlcommon::CallChannel>(d.loop, "VirtualPrinterReceiver");
  d.listener = zt::Thread([&d] { d.ListenerMain(); });
  return true;
}

void VirtualPrinterReceiver::Stop() {
  Impl& d = *d_;
  if (d.idleTimer != 0) d.loop.StopTimer(d.idleTimer);
  d.idleTimer = 0;
  // Joined before the channel and calls go away, because the listener uses both.
  StopListener();
  d.channel.Close();
  d.calls.reset();
  d.raster.Reset();
  d.running = false;
  d.inDocument = false;
  // Last, so that another receiver gets the mutex only when this channel is closed.
  d.ReleaseMutex();
}

void VirtualPrinterReceiver::ArmIdleTimer(int64_t ms) {
  Impl& d = *d_;
  if (!d.running) return;
  if (d.idleTimer != 0) d.loop.StopTimer(d.idleTimer);
  d.idleMs = ms;
  d.idleTimer = d.loop.StartTimer(ms, true, [&d] { d.self->IdleTimeout(); },
                                  "VirtualPrinterReceiver.IdleTimeout");
}

void VirtualPrinterReceiver::StopListener() { d_->EndListener(); }

void VirtualPrinterReceiver::HoldEndConfirmation(bool hold) { d_->holdEnd = hold; }

void VirtualPrinterReceiver::ConfirmEnd(uint32_t status) {
  Impl& d = *d_;
  if (!d.heldWriter) return;
  CrossSessionMessageChannel::ConfirmTo(*d.heldWriter, kMessageDocumentEnded, status);
  d.heldWriter.reset();
}

bool VirtualPrinterReceiver::IsRunning() const { return d_->running; }
bool VirtualPrinterReceiver::InDocument() const { return d_->inDocument; }
const std::string& VirtualPrinterReceiver::LastError() const { return d_->lastError; }

}  // namespace transmuto
