// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/browserlink/hostrelay.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "outside/browserlink/jsonstring.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/ipc/localsocket.h"
#include "platform/ipc/loopback.h"

namespace zt::browserlink {
namespace {

using zt::ipc::LocalConnection;

constexpr int kSendWaitMs = 5000;
constexpr std::size_t kReadBytes = 65536;
// Shown in the page while the program's listener cannot be reached: a
// message of the program's protocol, so it holds no ";".
constexpr const char* kPageTooLong =
    "SThis page is too long for Zandrel Tessaly to read: it reads pages of up to 32 MB of text.;";
constexpr const char* kProgramAway =
    "SZandrel Tessaly cannot be reached: it is not running, or Read the Web is not on. Start "
    "Zandrel "
    "Tessaly and choose Read the Web, and this page links by itself.;";

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 1000);
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

struct HostRelay::Impl {
  int in = -1, out = -1;
  RelaySettings settings;
  Clock* clock = nullptr;
  std::unique_ptr<LocalConnection> program;
  zt::ipc::LoopbackListener notice;
  int64_t nextTry = 0;
  std::string inbox;    // browser bytes not yet a whole frame
  std::string waiting;  // protocol text for the program, before it is there
  std::string carry;    // a character of program text cut by a read
  bool ended = false;
  bool toldAway = false;
  std::string reason;

  void End(std::string why) {
    if (ended) return;
    ended = true;
    reason = std::move(why);
    program.reset();
    notice.Close();
  }

  void TryConnect() {
    std::string why;
    // No wait: a listener that is not there is tried again after retryMs,
    // or as soon as the program's notice comes.
    try {
      const std::string path = settings.link.find('/') == std::string::npos
                                   ? zt::ipc::RuntimeDir() + "/" + settings.link
                                   : settings.link;
      program = zt::ipc::ConnectLocal(path, 0, zt::ipc::PeerPolicy::SameUser(), &why);
    } catch (const zt::Error& e) {
      why = e.Description();  // no private runtime folder: the program cannot be there
    }
    if (!program) {
      nextTry = clock->NowMs() + settings.retryMs;
      if (!notice.IsListening()) notice.Listen(settings.startPort, zt::ipc::PeerPolicy::SameUser());
      // Once, so the student does not wait for a page that cannot link.
      if (!toldAway) ToBrowser(kProgramAway);
      toldAway = true;
      return;
    }
    notice.Close();
    if (!waiting.empty()) {
      const std::string queued = std::move(waiting);
      waiting.clear();
      ToProgram(queued);
    }
  }

  void ToProgram(std::string text) {
    if (!program) {
      if (waiting.size() + text.size() > kMaxWaiting) return End("the add-on sent too much while the program was away");
      if (waiting.empty())
        waiting = std::move(text);
      else
        waiting += text;
      return;
    }
    if (program->SendRaw(text, kSendWaitMs) != LocalConnection::Status::kOk)
      End("the program no longer takes the add-on's texts");
  }

  void ToBrowser(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      // A piece ends on a character boundary.
      std::size_t end = std::min(text.size(), at + kMaxPiece);
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      const std::string message = EncodeJsonString(std::string_view(text).substr(at, end - at));
      const uint32_t len = static_cast<uint32_t>(message.size());
      char head[4];
      std::memcpy(head, &len, 4);  // the machine's byte order, as browsers read it
      if (!WriteAll(out, std::string_view(head, 4)) || !WriteAll(out, message))
        return End("the browser no longer reads");
      at = end;
    }
  }

  void ReadBrowser() {
    // Read straight into the frame under way, whose room is made once: the
    // buffer holds one message, never twice its size.
    std::size_t room = kReadBytes;
    if (inbox.size() >= 4) {
      uint32_t len = 0;
      std::memcpy(&len, inbox.data(), 4);
      if (len <= kMaxBrowserMessage && inbox.size() < 4 + std::size_t{len}) {
        inbox.reserve(4 + std::size_t{len});
        room = std::max(room, 4 + std::size_t{len} - inbox.size());
      }
    }
    const std::size_t had = inbox.size();
    inbox.resize(had + room);
    const ssize_t n = ::read(in, inbox.data() + had, room);
    inbox.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) return End("the browser closed the port");
    while (!ended && inbox.size() >= 4) {
      uint32_t len = 0;
      std::memcpy(&len, inbox.data(), 4);
      if (len > kMaxBrowserMessage) {
        ToBrowser(kPageTooLong);
        return End("the browser sent a message too long");
      }
      if (inbox.size() < 4 + std::size_t{len}) return;
      std::optional<std::string> text = DecodeJsonString(std::string_view(inbox).substr(4, len));
      inbox.erase(0, 4 + std::size_t{len});
      // A long message's room goes with it.
      if (inbox.capacity() > 4 * kReadBytes && inbox.size() < kReadBytes) inbox.shrink_to_fit();
      if (!text) return End("the browser sent a message that is no text");
      ToProgram(std::move(*text));
    }
  }

  void ReadProgram() {
    std::string bytes = std::move(carry);
    carry.clear();
    const auto status = program->ReceiveSome(bytes, kReadBytes, 0);
    if (status == LocalConnection::Status::kClosed) return End("the program closed the link");
    const std::string whole = TakeWholeUtf8(bytes, &carry);
    if (!whole.empty()) ToBrowser(whole);
  }
};

HostRelay::HostRelay(int fromBrowser, int toBrowser, RelaySettings settings, Clock* clock)
    : d_(std::make_unique<Impl>()) {
  d_->in = fromBrowser;
  d_->out = toBrowser;
  d_->settings = settings;
  d_->clock = clock ? clock : &ProcessClock();
  d_->nextTry = d_->clock->NowMs();
}

HostRelay::~HostRelay() = default;

bool HostRelay::Connected() const { return d_->program != nullptr; }
bool HostRelay::Ended() const { return d_->ended; }
const std::string& HostRelay::EndReason() const { return d_->reason; }

bool HostRelay::Step(int timeoutMs) {
  Impl& d = *d_;
  if (d.ended) return false;
  if (!d.program && d.clock->NowMs() >= d.nextTry) d.TryConnect();
  if (d.ended) return false;
  std::vector<pollfd> fds{{d.in, POLLIN, 0}};
  const int programAt = d.program ? static_cast<int>(fds.size()) : -1;
  if (d.program) fds.push_back({d.program->Fd(), POLLIN, 0});
  const int noticeAt = !d.program && d.notice.IsListening() ? static_cast<int>(fds.size()) : -1;
  if (noticeAt >= 0) fds.push_back({d.notice.Fd(), POLLIN, 0});
  int wait = timeoutMs;
  if (!d.program) {
    const int64_t untilRetry = std::max<int64_t>(0, d.nextTry - d.clock->NowMs());
    wait = wait < 0 ? static_cast<int>(std::min<int64_t>(untilRetry, INT32_MAX))
                    : static_cast<int>(std::min<int64_t>(wait, untilRetry));
  }
  if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) {
    d.End(std::string("poll: ") + std::strerror(errno));
    return false;
  }
  if (fds[0].revents) d.ReadBrowser();
  if (!d.ended && programAt >= 0 && fds[static_cast<std::size_t>(programAt)].revents && d.program)
    d.ReadProgram();
  if (!d.ended && noticeAt >= 0 && fds[static_cast<std::size_t>(noticeAt)].revents) {
    // The program has started: connect now.
    while (auto c = d.notice.Accept(0)) {
    }
    if (!d.program) d.TryConnect();
  }
  return !d.ended;
}

}  // namespace zt::browserlink
