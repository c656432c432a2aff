// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/connection.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/core/registrysettings.h"
#include "platform/core/errors.h"
#include "platform/core/packagedcall.h"
#include "platform/core/workerthread.h"
#include "platform/net/tcpstream.h"

namespace NetworkModule {
namespace {

using namespace NetworkConstants;
using zt::net::TcpStream;

// The reader stops taking bytes while this much waits for the UI thread;
// the server then meets the socket's flow control.
constexpr std::size_t kInboxLimit = 4u << 20;
// A wait lets the windows' events run at least this often (ms).
constexpr int64_t kPumpSliceMs = 50;
constexpr int64_t kMinuteMs = 60000;
// How long closing waits for the reader to end (ms); the socket is
// interrupted first, so it ends at once unless a name lookup holds it.
constexpr int kReaderEndMs = 5000;

void ReportFailure(std::string_view procedure, int32_t number, const std::string& description) {
  zt::SetPendingError(number, description);
  zt::Report(false, procedure);
  zt::ClearPendingError();
}

// A number field; a text that does not read is reported and gives nullopt.
std::optional<int64_t> NumberField(std::string_view text, const char* what) {
  const auto n = ReadNumber(text);
  if (!n)
    ReportFailure(
        "NetworkModule::ProcessIncomingMessage", zt::errnum::kTypeMismatch,
        std::string("Type mismatch: the ") + what + " of a server message is not a number");
  return n;
}

// A text that does not read gives low, not fallback, and a number outside low to high gives the
// nearer end. With 15 to 60, "90" becomes 60 and "abc" becomes 15; both are saved, while "20" is
// returned with nothing written.
int CorrectedSetting(const char* name, int fallback, int low, int high) {
  const std::string key = varModule::SettingsKey("Network");
  const auto read = ReadNumber(varModule::GetRegistrySetting(key, name, fallback));
  const int value = read ? static_cast<int>(std::clamp<int64_t>(*read, low, high)) : low;
  if (!read || *read != value) varModule::SaveRegistrySetting(key, name, std::to_string(value));
  return value;
}

}  // namespace

// What the reader thread and the UI thread share of one connection.
struct Connection::Link {
  // Used without the mutex: the reader sits in Receive while the UI thread calls Send and
  // Interrupt, and holding the lock over a blocking call would stop both sides.
  TcpStream stream;
  std::mutex mutex;  // guards everything below but owner
  std::condition_variable cv;
  std::string inbox;
  bool ended = false;  // the reader has stopped: closed, failed, interrupted
  bool stop = false;   // the UI side let go: post nothing more
  std::string localIp;
  std::atomic<bool> news{false};  // inbox or ended changed since the last Drain
  Connection* owner = nullptr;    // UI thread only
};

std::string Reply::ResultFor(int requestCode) const {
  return answeredCode == requestCode ? result : std::string();
}

Connection::Connection(ConnectionEvents& events, zt::EventLoop& loop,
                       std::function<std::time_t()> now)
    : events_(events), loop_(loop), now_(std::move(now)) {}

Connection::~Connection() {
  if (pingTimer_) loop_.StopTimer(pingTimer_);
  CloseLink();
}

std::time_t Connection::Now() const { return now_ ? now_() : std::time(nullptr); }

std::string Connection::GetServerAddress() {
  return zt::GuardValue<std::string>("NetworkModule::GetServerAddress", {}, [] {
    return varModule::GetRegistrySetting(varModule::SettingsKey("Installed"), "ServerName", "",
                                         true);
  });
}

int Connection::GetServerPort() {
  return zt::GuardValue<int>("NetworkModule::GetServerPort", 1006, [] {
    const auto port = ReadNumber(
        varModule::GetRegistrySetting(varModule::SettingsKey("Network"), "PortNumber", "1006"));
    if (!port || *port < 1 || *port > 65535) {
      ReportFailure("NetworkModule::GetServerPort", zt::errnum::kTypeMismatch,
                    "Type mismatch: PortNumber is not a port number; 1006 is used");
      return 1006;
    }
    return static_cast<int>(*port);
  });
}

void Connection::ReadWaitSettings() {
  zt::Guard("NetworkModule::InitNetwork", [this] {
    waitSeconds_ = CorrectedSetting("MaxWaitSeconds", 15, 15, 60);
    keepAliveMinutes_ = CorrectedSetting("PingIntervalMinutes", 2, 2, 10);
  });
}

void Connection::Reset() {
  CloseLink();
  NukeMessageQueue();
  framer_.Clear();
  connected_ = false;
  serverLost_ = false;
  greeted_ = false;
  keepAliveCount_ = 0;
  if (pingTimer_) loop_.StopTimer(pingTimer_);
  pingTimer_ = 0;
}

void Connection::InitServerConnection() {
  zt::Guard("NetworkModule::InitServerConnection", [this] {
    machineName_ = TcpStream::LocalHostName();
    greeted_ = false;
  });
}

std::string Connection::LocalIP() const {
  if (!link_) return {};
  std::lock_guard<std::mutex> lock(link_->mutex);
  return link_->localIp;
}

// ---------------------------------------------------------------------------
// The socket and its reader

void Connection::OpenLink(const std::string& host, int port) {
  CloseLink();
  // Shared with the reader's call below, which keeps its own reference: a reader that outlasts the
  // shutdown wait still has a valid Link after this object has let go.
  auto link = std::make_shared<Link>();
  link->owner = this;
  link_ = link;
  reader_ = std::make_unique<zt::WorkerThread>(&loop_);
  if (!reader_->Start()) {
    ReportFailure("NetworkModule::ConnectToServer", zt::errnum::kInternalError,
                  "the network reader could not start");
    CloseLink();
    return;
  }
  zt::EventLoop* loop = &loop_;
  std::weak_ptr<Link> weak = link;
  // Called with the link's mutex held, so that no post follows the UI
  // side's letting go (which sets stop under the same mutex).
  auto notify = [loop, weak] {
    loop->Post(
        [weak] {
          // Runs on the UI thread, where CloseLink also clears owner, so no lock is needed; a call
          // posted before the closing finds no link or no owner and does nothing.
          if (auto l = weak.lock(); l && l->owner) l->owner->Drain();
        },
        "NetworkModule::tcpClient_DataArrival");
  };
  reader_->PostToThread(zt::MakeFuncCall([link, host, port, notify] {
    // Connecting has no limit of its own. ConnectToServer's deadline bounds it: when that passes,
    // CloseLink interrupts the stream.
    const bool open = link->stream.Connect(host, static_cast<uint16_t>(port),
                                           TcpStream::kNoLimit) == TcpStream::Status::kOk;
    {
      std::lock_guard<std::mutex> lock(link->mutex);
      if (open) link->localIp = link->stream.LocalAddress();
      link->ended = !open;
      link->news = true;
      if (!link->stop) notify();
    }
    if (!open) return;
    std::string chunk;
    for (;;) {
      chunk.clear();
      const TcpStream::Status status = link->stream.Receive(chunk, TcpStream::kNoLimit);
      std::unique_lock<std::mutex> lock(link->mutex);
      if (status == TcpStream::Status::kOk) {
        // The chunk is already read and is held here until there is room, so the inbox can pass
        // the limit by one chunk. CloseLink ends the wait through stop, and the chunk is then
        // discarded.
        zt::WaitFor(lock, link->cv, zt::kNoLimit,
                    [&] { return link->stop || link->inbox.size() < kInboxLimit; });
        if (link->stop) return;
        // Only the step from empty to filled posts a call. If three chunks arrive before the UI
        // thread gets to it, one Drain takes all three.
        const bool first = link->inbox.empty();
        link->inbox += chunk;
        link->news = true;
        if (first) notify();
        continue;
      }
      if (status == TcpStream::Status::kTimedOut) continue;
      // Set after the last bytes went into the inbox, so Drain handles those before it acts on the
      // end.
      link->ended = true;
      link->news = true;
      if (!link->stop) notify();
      return;
    }
  }));
}

void Connection::CloseLink() {
  if (!link_) return;
  {
    // Once this block is left, the reader posts nothing more, since it tests stop under the same
    // mutex before each notify.
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->stop = true;
  }
  link_->owner = nullptr;
  // The reader may be waiting for inbox room or blocked in the stream; the notify wakes it in the
  // first case, the interrupt in the second. Both must come before Shutdown, or it would wait for
  // a thread that cannot end.
  link_->cv.notify_all();
  link_->stream.Interrupt();
  if (reader_) reader_->Shutdown(kReaderEndMs);
  reader_.reset();  // one that did not end is left to end on its own
  link_.reset();
  // Half a message from this connection must not be joined to the first bytes of the next.
  framer_.Clear();
}

void Connection::Drain() {
  if (!link_) return;
  // A message handled below can close the connection and reset link_; this copy keeps the Link
  // alive until the function is done with it.
  std::shared_ptr<Link> link = link_;
  std::string bytes;
  bool ended = false;
  {
    std::lock_guard<std::mutex> lock(link->mutex);
    bytes.swap(link->inbox);
    link->news = false;
    ended = link->ended;
  }
  link->cv.notify_all();
  if (!bytes.empty()) ProcessIncomingMessage(bytes);
  // If a message in these bytes already closed the link, its end has been dealt with and must not
  // be handled twice.
  if (ended && link_ == link) {
    // The server closed the connection (or it never opened): nothing more
    // can come, so no wait has to run out first.
    const bool wasConnected = connected_;
    CloseLink();
    NukeMessageQueue();
    connected_ = false;
    // While ConnectToServer still waits, connected_ is false, so a refused connection only makes
    // that call return false and does not report the server as lost.
    if (wasConnected) ServerNotResponding();
  }
  RunActions();
}

// ---------------------------------------------------------------------------
// Receiving

void Connection::ProcessIncomingMessage(std::string_view bytes) {
  zt::Guard("NetworkModule::ProcessIncomingMessage", [&] {
    framer_.Add(bytes);
    for (const MessageReader::Dropped& dropped : framer_.TakeDropped()) {
      ReportFailure("NetworkModule::ProcessIncomingMessage", zt::errnum::kOverflow,
                    "a server message longer than " +
                        std::to_string(MessageReader::kMaxMessageBytes) + " bytes dropped: " +
                        dropped.head);
      // The server did answer: a request waiting for this reply ends now,
      // with nothing, rather than at the time-out that loses the server.
      const auto code = ReadNumber(MessageField(dropped.head, 1));
      const auto slot = ReadNumber(MessageField(dropped.head, 2));
      if (code && (*code == kMsgReply || *code == kMsgPrefData) && slot)
        Acknowledge(static_cast<int>(std::clamp<int64_t>(*slot, -1, INT32_MAX)), Reply{});
      actions_.push_back([this] { events_.MessageTooLong(); });
    }
    while (auto message = framer_.Next()) Dispatch(*message);
  });
}

void Connection::Dispatch(const std::string& message) {
  zt::Guard("NetworkModule::ProcessIncomingMessage", [&] {
    const auto code = NumberField(MessageField(message, 1), "code");
    if (!code) return;
    switch (*code) {
      case kMsgReply: {
        Reply reply;
        const std::string answered = MessageField(message, 3);
        if (!answered.empty()) {
          if (const auto n = NumberField(answered, "request code")) {
            reply.answeredCode = static_cast<int>(std::clamp<int64_t>(*n, INT32_MIN, INT32_MAX));
          }
        }
        reply.result = MessageField(message, 4);
        const auto slot = NumberField(MessageField(message, 2), "slot");
        // Without the clamp a slot of 4294967297 would narrow to 1 and answer the wrong request.
        // An unreadable slot becomes -1, which matches no request as slots start at 1; Acknowledge
        // still counts it as a greeting.
        Acknowledge(slot ? static_cast<int>(std::clamp<int64_t>(*slot, -1, INT32_MAX)) : -1,
                    std::move(reply));
        break;
      }
      case kMsgPrefData: {
        Reply reply;
        reply.hasData = true;
        reply.data = MessageField(message, 3);
        const auto slot = NumberField(MessageField(message, 2), "slot");
        Acknowledge(slot ? static_cast<int>(std::clamp<int64_t>(*slot, -1, INT32_MAX)) : -1,
                    std::move(reply));
        break;
      }
      case kMsgKeepAlive:
        SendToServer(Request(kAnswerKeepAlive), false);
        break;
      case kMsgLogOff:
        // Nothing is sent, as the server has ended the session itself. When connected, this closes
        // the link and clears connected_, so a running Ask sees the link gone and stops waiting.
        LogOffOfServer(true, {});
        NetConnectionLost();
        ServerNotResponding();
        break;
      case kMsgText: {
        std::string text = MessageField(message, 2);
        // Queued rather than called, so a handler that shows a window does not hold up the replies
        // behind it in the same bytes.
        actions_.push_back([this, text] { events_.TextMessage(text); });
        break;
      }
      case kMsgLoadToolbarSet: {
        std::string name = MessageField(message, 2);
        actions_.push_back([this, name] { events_.ToolbarSetRequested(name); });
        break;
      }
      default:
        break;  // not a message of this client
    }
  });
}

void Connection::Acknowledge(int slot, Reply reply) {
  // Set for any slot, even one that matches nothing: ConnectToServer waits for this flag alone.
  greeted_ = true;
  if (slot > 0 && slot <= static_cast<int>(table_.size())) {
    table_[slot - 1].clear();
    CleanUpMessageQueue();
  }
  auto it = waiting_.find(slot);
  // Only a slot with an Ask behind it has an entry, and the first reply stays; a second one for
  // the same slot is ignored.
  if (it != waiting_.end() && !it->second) it->second = std::move(reply);
}

void Connection::RunActions() {
  if (runningActions_) return;  // the outer round takes the rest, in order
  runningActions_ = true;
  while (!actions_.empty()) {
    // Taken off the queue before it runs, because the action may pump events, and a nested Drain
    // then appends to the same queue.
    std::function<void()> action = std::move(actions_.front());
    actions_.pop_front();
    zt::Guard("NetworkModule::ProcessIncomingMessage", action);
  }
  runningActions_ = false;
}

// ---------------------------------------------------------------------------
// Sending and waiting

bool Connection::PumpUntil(const std::function<bool()>& done, int64_t deadline) {
  const char key = 0;  // this wait's own guard: a nested wait pumps too
  zt::Clock& clock = loop_.GetClock();
  for (;;) {
    // Bytes may already lie in the inbox. done() is tested before link_, so a reply that came just
    // before the server closed still counts.
    Drain();
    if (done()) return true;
    if (!link_) return false;
    if (deadline - clock.NowMs() <= 0) return false;
    loop_.DoEvents(&key);
    Drain();
    if (done()) return true;
    if (!link_) return false;
    // Measured again, since the events just run may have used up time. With 20 ms left the wait is
    // at most 20 ms, otherwise at most 50.
    const int64_t left = deadline - clock.NowMs();
    if (left <= 0) return false;
    std::shared_ptr<Link> link = link_;
    loop_.WaitForWork(std::min(left, kPumpSliceMs), [link] { return link->news.load(); });
  }
}

std::optional<Reply> Connection::Ask(const Request& request, int waitFactor) {
  return zt::GuardValue<std::optional<Reply>>(
      "NetworkModule::SendToServer", std::nullopt, [&]() -> std::optional<Reply> {
        if (!request.Ok()) {
          ReportFailure("NetworkModule::SendToServer", zt::errnum::kInvalidCall,
                        "request " + std::to_string(request.Code()) +
                            " holds a field that cannot travel to the server; not sent");
          return std::nullopt;
        }
        if (!connected_ || !link_) return std::nullopt;
        // Slot numbers are positions in table_ plus one; with two entries the next is 3. The entry
        // stays until its reply, so a request sent by a timer during this wait gets a higher
        // number.
        const int slot = static_cast<int>(table_.size()) + 1;
        table_.push_back(FrameRequest(slot, ToLocalTime(Now()), request.Text()));
        zt::Clock& clock = loop_.GetClock();
        // With 15 seconds and a waitFactor of 2 the reply has 30000 ms; a factor of 0 or less
        // counts as 1. Time spent in Send is included.
        const int64_t deadline =
            clock.NowMs() + int64_t{waitSeconds_} * 1000 * std::max(1, waitFactor);
        // Creates the empty entry that Acknowledge fills; without it the reply would be dropped
        // and the wait would run out.
        waiting_[slot];
        const auto sent = link_->stream.Send(WireBytes(table_.back()), waitSeconds_ * 1000);
        if (sent != TcpStream::Status::kOk) {
          waiting_.erase(slot);
          NetConnectionLost();
          ServerNotResponding();
          return std::nullopt;
        }
        const bool acknowledged = PumpUntil(
            [&] {
              auto it = waiting_.find(slot);
              return it != waiting_.end() && it->second.has_value();
            },
            deadline);
        std::optional<Reply> reply;
        if (auto it = waiting_.find(slot); it != waiting_.end()) {
          reply = std::move(it->second);
          waiting_.erase(it);
        }
        if (!acknowledged) {
          // The server is lost for the rest of the run: the socket is closed,
          // so the server sees the client go.
          connected_ = false;
          CloseLink();
          NukeMessageQueue();
          ServerNotResponding();
          return std::nullopt;
        }
        return reply;
      });
}

bool Connection::SendToServer(const Request& request, bool wait, int waitFactor) {
  if (wait) return Ask(request, waitFactor).has_value();
  return zt::GuardValue("NetworkModule::SendToServer", false, [&] {
    if (!request.Ok()) {
      ReportFailure("NetworkModule::SendToServer", zt::errnum::kInvalidCall,
                    "request " + std::to_string(request.Code()) +
                        " holds a field that cannot travel to the server; not sent");
      return false;
    }
    if (!connected_ || !link_) return false;
    const int slot = static_cast<int>(table_.size()) + 1;
    const std::string entry = FrameRequest(slot, ToLocalTime(Now()), request.Text());
    if (link_->stream.Send(WireBytes(entry), waitSeconds_ * 1000) != TcpStream::Status::kOk) {
      NetConnectionLost();
      ServerNotResponding();
      return false;
    }
    CleanUpMessageQueue();  // the entry is freed at once
    return true;
  });
}

// Only the tail is cut, because an entry's position is its slot number and moving one would
// misdirect its reply. With slots 1 to 3 pending, an answer to 2 leaves three entries; an answer
// to 3 then leaves one.
void Connection::CleanUpMessageQueue() {
  while (!table_.empty() && table_.back().empty()) table_.pop_back();
}

bool Connection::ConnectToServer(const std::string& serverName) {
  return zt::GuardValue("NetworkModule::ConnectToServer", false, [&] {
    if (serverName.empty()) return false;
    CloseLink();
    NukeMessageQueue();
    connected_ = false;
    // Cleared before opening, or an acknowledgement from an earlier connection would end the wait
    // below at once.
    greeted_ = false;
    const int port = GetServerPort();
    const int64_t deadline = loop_.GetClock().NowMs() + int64_t{waitSeconds_} * 1000;
    OpenLink(serverName, port);
    // The server greets a connection it accepted with an acknowledgement.
    if (!PumpUntil([this] { return greeted_; }, deadline)) {
      CloseLink();
      return false;
    }
    connected_ = true;
    return true;
  });
}

// ---------------------------------------------------------------------------
// Ending, losing, keeping alive

void Connection::LogOffOfServer(bool withoutSending, const std::string& networkUserName) {
  zt::Guard("NetworkModule::LogOffOfServer", [&] {
    if (!connected_) return;
    if (!withoutSending) {
      // Must go before CloseLink. A failed send has already closed the link and reported the loss,
      // and the lines below then find nothing left to do.
      SendToServer(Request(kLogOff).Field(machineName_).Field(networkUserName).Field(""), false);
    }
    CloseLink();
    NukeMessageQueue();
    connected_ = false;
  });
}

void Connection::NetConnectionLost() { LogOffOfServer(true, {}); }

void Connection::ServerNotResponding() {
  serverLost_ = true;
  CloseLink();
  zt::Guard("NetworkModule::ServerNotResponding", [this] { events_.ServerLost(); });
  if (pingTimer_) loop_.StopTimer(pingTimer_);
  pingTimer_ = 0;
}

void Connection::MonitorConnection() {
  if (pingTimer_ && loop_.TimerActive(pingTimer_)) return;
  pingTimer_ = loop_.StartTimer(
      kMinuteMs, true, [this] { tmrPing_Timer(); }, "frmNetwork::tmrPing_Timer");
}

void Connection::tmrPing_Timer() {
  // With an interval of 2, the first tick counts to 1 and returns; the second sends and starts
  // over.
  if (++keepAliveCount_ < keepAliveMinutes_) return;
  keepAliveCount_ = 0;
  // Waited for so that silence is noticed: if no reply comes, Ask itself closes the connection and
  // reports the loss, so the result is not needed here.
  SendToServer(Request(kKeepAlive), true);
}

}  // namespace NetworkModule
