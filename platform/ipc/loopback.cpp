// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>  // TCP_NODELAY
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>  // from_chars for the table's hexadecimal fields
#include <cstring>

#include "platform/ipc/socketwait_p.h"

namespace zt::ipc {
namespace {

using detail::WaitFor;

constexpr std::size_t kMaxTable = 64u << 20;
constexpr unsigned kTimeWait = 0x06;

std::string SysText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Takes the next blank-separated field off the front of line, so successive calls walk the
// columns. At the end of the line it returns an empty view, which ParseNumber and ParseAddress
// refuse, so a short line needs no check of its own.
std::string_view NextField(std::string_view& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
  const std::string_view field = line.substr(i, j - i);
  line.remove_prefix(j);
  return field;
}

template <typename T>
bool ParseNumber(std::string_view text, int base, T* out) {
  if (text.empty()) return false;
  // from_chars reports a value too big for T, so "10000" in base 16 fails for a 16-bit port. The
  // test on r.ptr refuses text with anything left after the digits.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *out, base);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "0100007F:03EF" -> address word and port.
bool ParseAddress(std::string_view text, TableAddress* out) {
  const std::size_t colon = text.find(':');
  // A line without a colon in this field, such as the table's heading, gives npos and is refused
  // here too. In the example above, 03EF is port 1007.
  if (colon != 8) return false;  // IPv4 entries only
  return ParseNumber(text.substr(0, colon), 16, &out->address) &&
         ParseNumber(text.substr(colon + 1), 16, &out->port);
}

bool ReadTable(const char* path, std::string* text) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      text->append(buf, static_cast<std::size_t>(n));
      // A table over the limit counts as unreadable; searching a cut-off text could miss the
      // entry.
      if (text->size() > kMaxTable) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    ::close(fd);
    // Only a read that reached the end of the file succeeds; after an error the text may be
    // partial.
    return n == 0;
  }
  ::close(fd);
  return false;
}

bool Ends(int fd, TableAddress* local, TableAddress* remote) {
  sockaddr_in a{}, b{};
  socklen_t la = sizeof a, lb = sizeof b;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &la) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&b), &lb) != 0)
    return false;
  // The sin_ fields mean something only for AF_INET, so the family is tested before they are
  // copied. The address keeps its network byte order to match the table's word, while the port is
  // converted.
  if (a.sin_family != AF_INET || b.sin_family != AF_INET) return false;
  *local = {a.sin_addr.s_addr, ntohs(a.sin_port)};
  *remote = {b.sin_addr.s_addr, ntohs(b.sin_port)};
  return true;
}

bool IsLoopback(const TableAddress& a) { return (ntohl(a.address) >> 24) == 127; }

// The protocols spoken here are short texts that want an answer: sent at
// once, not held back until the last one is acknowledged.
void SendAtOnce(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

std::optional<uid_t> FindSocketOwner(std::string_view table, TableAddress local,
                                     TableAddress remote) {
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    // The last line may lack a newline; then the whole rest is consumed, so the loop ends.
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    NextField(line);  // "sl"
    TableAddress l, r;
    if (!ParseAddress(NextField(line), &l) || !ParseAddress(NextField(line), &r)) continue;
    if (l.address != local.address || l.port != local.port || r.address != remote.address ||
        r.port != remote.port)
      continue;
    unsigned state = 0;
    if (!ParseNumber(NextField(line), 16, &state) || state == kTimeWait) continue;
    // Fields are split at blanks only, so a pair joined by a colon, like the two queue sizes,
    // counts as one.
    for (int skip = 0; skip < 3; ++skip) NextField(line);  // queues, timer, retransmits
    uid_t uid = 0;
    if (ParseNumber(NextField(line), 10, &uid)) return uid;
  }
  return std::nullopt;
}

bool LoopbackPeer(int fd, PeerCredentials* peer) {
  TableAddress local, remote;
  if (!Ends(fd, &local, &remote) || !IsLoopback(remote)) return false;
  std::string table;
  if (!ReadTable("/proc/net/tcp", &table)) return false;
  // The ends are swapped to find the peer's own entry. If this end is port 1007 and the peer's is
  // 40000, the entry sought has local 40000 and remote 1007. Unswapped, the search would find this
  // end's socket and report our own user for every peer.
  const auto owner = FindSocketOwner(table, remote, local);
  if (!owner) return false;
  *peer = PeerCredentials{};
  peer->uid = *owner;
  return true;
}

// ---------------------------------------------------------------------------

LoopbackListener::~LoopbackListener() { Close(); }

LoopbackListener::Result LoopbackListener::Listen(uint16_t port, PeerPolicy policy) {
  // A repeated call drops the earlier listener first, so after a failure the object is closed and
  // Port() is 0.
  Close();
  error_.clear();
  refused_ = 0;
  // AcceptAdmitted calls accept4 before it polls, so a blocking socket here would ignore the time
  // limit.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error_ = SysText("socket");
    return Result::kFailed;
  }
  // A port left in TIME_WAIT by the last run may be taken again; a live
  // listener still refuses the bind.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    // Tested before the calls below, which may change errno.
    const bool inUse = errno == EADDRINUSE;
    error_ = SysText(("127.0.0.1:" + std::to_string(port)).c_str());
    ::close(fd);
    return inUse ? Result::kInUse : Result::kFailed;
  }
  // With port 0 the system picks the port at bind, so the real number is read back from the
  // socket.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // Members are set only once the socket listens; until then the local fd is closed on each
  // failure path.
  fd_ = fd;
  port_ = ntohs(addr.sin_port);
  policy_ = std::move(policy);
  return Result::kListening;
}

std::unique_ptr<LocalConnection> LoopbackListener::Accept(int timeoutMs) {
  PeerCredentials peer;
  // The check fills peer for each candidate in turn, and the first one admitted ends the loop, so
  // on success peer describes c. A closed listener passes -1 and gets -1 back at once.
  const int c = detail::AcceptAdmitted(
      fd_, timeoutMs,
      [&](int connection) { return LoopbackPeer(connection, &peer) && policy_.Allows(peer); },
      refused_);
  if (c < 0) return nullptr;
  SendAtOnce(c);
  return std::make_unique<LocalConnection>(c, peer);
}

// May be called repeatedly. The refusal count and the last error stay readable until the next
// Listen.
void LoopbackListener::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  port_ = 0;
}

// ---------------------------------------------------------------------------

std::unique_ptr<LocalConnection> ConnectLoopback(uint16_t port, int timeoutMs,
                                                 const PeerPolicy& serverPolicy,
                                                 std::string* error) {
  const std::string where = "127.0.0.1:" + std::to_string(port);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = SysText("socket");
    return nullptr;
  }
  // Callers build the reason before this runs, so the close cannot disturb the errno they report.
  auto fail = [&](const std::string& why) -> std::unique_ptr<LocalConnection> {
    ::close(fd);
    if (error) *error = why;
    return nullptr;
  };
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS) return fail(SysText(where.c_str()));
    // The socket is non-blocking, so a pending connect is waited for here. A negative limit
    // becomes 0, since poll would take it as waiting forever.
    if (!(WaitFor(fd, POLLOUT, std::max(timeoutMs, 0)) & POLLOUT))
      return fail(where + ": no answer in time");
    // Being writable only means the attempt has ended, and a refused connection ends it too;
    // SO_ERROR holds the outcome.
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) return fail(where + ": " + std::strerror(err));
  }
  PeerCredentials peer;
  // Both checks come before the caller gets the connection, so no message can go to a listener
  // that the policy does not allow.
  if (!LoopbackPeer(fd, &peer)) return fail(where + ": the listener's owner cannot be told");
  if (!serverPolicy.Allows(peer)) return fail(where + ": the listener belongs to another user");
  SendAtOnce(fd);
  return std::make_unique<LocalConnection>(fd, peer);
}

}  // namespace zt::ipc
