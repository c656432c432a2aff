// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/localsocket.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>  // flock
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/ipc/socketwait_p.h"

namespace zt::ipc {
namespace {

using detail::DeadlineAfter;
using detail::Remaining;
using detail::SteadyTime;
using detail::WaitFor;

// Carries messages between processes of one machine over Unix stream sockets and checks by kernel
// credentials who is at the other end. LocalListener binds a socket file and Accept turns admitted
// peers into LocalConnection objects; ConnectLocal makes the same object from the client's side
// after checking the listener. Send and Receive frame each message with a four-byte length, while
// SendRaw and ReceiveSome pass plain bytes. The sockets are non-blocking: each operation tries
// first and waits only when the kernel has nothing to give, against one deadline fixed at its
// start.
std::string SysText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The lowest byte comes first whatever the machine's own order: 300 is sent as 2C 01 00 00.
void PutLength(char* out, uint32_t n) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

uint32_t GetLength(const char* in) {
  uint32_t n = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could be extended by its sign and
  // set all the higher bits.
  for (int i = 0; i < 4; ++i) n |= uint32_t{static_cast<unsigned char>(in[i])} << (8 * i);
  return n;
}

// A socket address for path.  A path too long for sun_path is reached
// through the already opened folder (/proc/self/fd/N/name); dirFd then
// holds that folder and must stay open until bind or connect is done.
bool MakeAddress(const std::string& path, sockaddr_un* addr, int* dirFd, std::string* error) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  *dirFd = -1;
  // Strictly less, since the terminating zero has to fit as well.
  if (path.size() < sizeof addr->sun_path) {
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    if (error) *error = "socket path too long: " + path;
    return false;
  }
  // For a name directly under the root the slash itself is the folder; cutting before it would
  // leave an empty path.
  const std::string folder = path.substr(0, slash == 0 ? 1 : slash);
  *dirFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (*dirFd < 0) {
    if (error) *error = SysText(folder.c_str());
    return false;
  }
  const std::string viaFd =
      "/proc/self/fd/" + std::to_string(*dirFd) + "/" + path.substr(slash + 1);
  if (viaFd.size() >= sizeof addr->sun_path) {
    ::close(*dirFd);
    *dirFd = -1;
    if (error) *error = "socket name too long: " + path;
    return false;
  }
  std::memcpy(addr->sun_path, viaFd.c_str(), viaFd.size() + 1);
  return true;
}

bool PeerOf(int fd, PeerCredentials* peer) {
  // The kernel supplies these values, so the peer cannot claim another identity in what it sends.
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  peer->pid = cred.pid;
  peer->uid = cred.uid;
  peer->gid = cred.gid;
  return true;
}

// Connects fd (non-blocking) to path once: 0, or the errno.
int ConnectOnce(int fd, const std::string& path, std::string* error) {
  sockaddr_un addr{};
  int dirFd = -1;
  // Stands for any failure to form the address, and error holds the actual reason. ConnectLocal
  // does not retry on this code.
  if (!MakeAddress(path, &addr, &dirFd, error)) return ENAMETOOLONG;
  const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // errno is saved before close, which may change it.
  const int err = rc == 0 ? 0 : errno;
  if (dirFd >= 0) ::close(dirFd);
  return err;
}

std::string FolderOf(const std::string& path) {
  // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives the current folder.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool EnsurePrivateDir(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (path.empty()) return fail("no folder");
  // Makes one level only, so the parent must exist. A folder that is already there is not an error
  // but has to pass the checks below.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return fail(std::strerror(errno));
  struct stat st {};
  // lstat does not follow a symbolic link, so a link in place of the folder is refused as not
  // being one.
  if (::lstat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return fail("not a folder");
  if (st.st_uid != ::geteuid()) return fail("owned by another user");
  // Any permission for group or others is taken away: 0755 has 055 left under this mask and
  // becomes 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
    return fail(std::strerror(errno));
  return true;
}

std::string RuntimeDir() {
  std::string dir;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  // The variable counts only if it is an absolute path to an existing folder of this user;
  // otherwise a folder under the temporary root serves.
  if (xdg && xdg[0] == '/' && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::geteuid()) {
    dir = std::string(xdg) + "/zandrel-tessaly";
  } else {
    dir = zt::roots::TempDir() + "/run";
  }
  std::string why;
  // Raises instead of returning an error; Listen catches this and reports it as kFailed.
  if (!EnsurePrivateDir(dir, &why)) Raise(errnum::kPermissionDenied, "Runtime folder refused: " + why);
  return dir;
}

bool UidOfUser(const std::string& name, uid_t* uid) {
  if (name.empty()) return false;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // An unknown name is not an error to getpwnam_r: it returns 0 and leaves found null, so both are
  // tested.
  if (::getpwnam_r(name.c_str(), &pw, buf.data(), buf.size(), &found) != 0 || !found)
    return false;
  *uid = found->pw_uid;
  return true;
}

PeerPolicy PeerPolicy::SameUser() {
  PeerPolicy p;
  p.uids.push_back(::geteuid());
  return p;
}

bool PeerPolicy::Allows(const PeerCredentials& peer) const {
  // The user must always be listed, so a policy with no uids admits nobody. An empty list of pids,
  // on the other hand, admits every process of the listed users.
  if (std::find(uids.begin(), uids.end(), peer.uid) == uids.end()) return false;
  return pids.empty() || std::find(pids.begin(), pids.end(), peer.pid) != pids.end();
}

// ---------------------------------------------------------------------------

LocalConnection::LocalConnection(int fd, PeerCredentials peer) : fd_(fd), peer_(peer) {
  if (fd_ >= 0) {
    // The loops below count on EAGAIN to get back to their deadline; on a blocking descriptor recv
    // could wait for ever.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  }
}

LocalConnection::~LocalConnection() { Close(); }

void LocalConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close harmless. inbox_ is left as it is, so messages that arrived whole can
  // still be received.
  fd_ = -1;
}

LocalConnection::Status LocalConnection::Send(std::string_view message, int timeoutMs) {
  if (fd_ < 0) return Status::kClosed;
  // A message over the limit also ends the connection, although none of it was sent.
  if (message.size() > maxMessage_ || message.size() > UINT32_MAX) {
    Close();
    return Status::kBroken;
  }
  char head[4];
  PutLength(head, static_cast<uint32_t>(message.size()));
  return SendAll(std::string_view(head, 4), message, timeoutMs);
}

LocalConnection::Status LocalConnection::SendAll(std::string_view head, std::string_view body,
                                                 int timeoutMs) {
  if (fd_ < 0) return Status::kClosed;
  const std::size_t total = head.size() + body.size();
  std::size_t sent = 0;
  const SteadyTime deadline = DeadlineAfter(timeoutMs);
  while (sent < total) {
    iovec iov[2];
    int count = 0;
    // Length and body go out in one call where possible. After a partial write the rest is worked
    // out from sent: with a head of 4, a body of 10 and 6 sent, the next call starts at body
    // offset 2 with 8 bytes left.
    if (sent < head.size()) {
      iov[count++] = {const_cast<char*>(head.data()) + sent, head.size() - sent};
      if (!body.empty()) iov[count++] = {const_cast<char*>(body.data()), body.size()};
    } else {
      iov[count++] = {const_cast<char*>(body.data()) + (sent - head.size()), total - sent};
    }
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = static_cast<std::size_t>(count);
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which ends the
    // process by default.
    const ssize_t n = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int left = Remaining(deadline);
      const int ev = left > 0 ? WaitFor(fd_, POLLOUT, left) : 0;
      if (ev & POLLOUT) continue;
      if (ev == 0) {
        if (sent == 0) return Status::kTimedOut;  // nothing written: still usable
        // Part of a message is already out, and the peer would take the start of the next one for
        // its remainder, so the stream cannot be used again.
        Close();
        return Status::kBroken;
      }
    }
    Close();  // EPIPE, ECONNRESET, POLLHUP: the peer has gone
    return Status::kClosed;
  }
  return Status::kOk;
}

LocalConnection::Status LocalConnection::Receive(std::string& message, int timeoutMs) {
  const SteadyTime deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    // The buffer is looked at before the descriptor, so a message that came in whole just before
    // the peer closed is still delivered.
    if (inbox_.size() >= 4) {
      const uint32_t len = GetLength(inbox_.data());
      // Checked as soon as the length is known, before the buffer grows to hold the body.
      if (len > maxMessage_) {
        Close();
        // Otherwise the next call would meet the same length again and report kBroken instead of
        // kClosed.
        inbox_.clear();
        return Status::kBroken;
      }
      if (inbox_.size() >= 4 + std::size_t{len}) {
        message.assign(inbox_, 4, len);
        // One recv may bring several messages; what follows this one stays for the next call.
        inbox_.erase(0, 4 + std::size_t{len});
        return Status::kOk;
      }
    }
    if (fd_ < 0) return Status::kClosed;
    // Read what the message still needs in one go when it is large.
    std::size_t want = 65536;
    if (inbox_.size() >= 4) {
      // Above zero here, as a complete message has already returned. With a length of 200000 and
      // 1000 bytes in the buffer, 199004 are still needed.
      const std::size_t need = 4 + std::size_t{GetLength(inbox_.data())} - inbox_.size();
      want = std::max(want, need);
    }
    const std::size_t had = inbox_.size();
    inbox_.resize(had + want);
    const ssize_t n = ::recv(fd_, inbox_.data() + had, want, 0);
    // Cuts the buffer back to what really arrived; after an error that is its old size.
    inbox_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n > 0) continue;
    if (n == 0) {
      Close();
      return Status::kClosed;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Close();
      return Status::kClosed;
    }
    const int left = Remaining(deadline);
    // Comes after the read, so a timeout of 0 still picks up what is already there.
    if (left == 0) return Status::kTimedOut;
    const int ev = WaitFor(fd_, POLLIN, left);
    if (ev == 0) return Status::kTimedOut;
    // POLLIN or POLLHUP: the next recv tells data from the end.
  }
}

LocalConnection::Status LocalConnection::SendRaw(std::string_view bytes, int timeoutMs) {
  // With an empty head no length is sent, and the receiver must know by other means where the data
  // ends.
  return SendAll({}, bytes, timeoutMs);
}

LocalConnection::Status LocalConnection::ReceiveSome(std::string& bytes, std::size_t max,
                                                     int timeoutMs) {
  // A recv of zero bytes returns 0, which would be taken below for the end of the connection.
  if (max == 0) return Status::kTimedOut;
  const SteadyTime deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    if (fd_ < 0) return Status::kClosed;
    const std::size_t had = bytes.size();
    // New bytes are appended to what the caller already has. They come straight from the socket;
    // anything Receive has read ahead stays in inbox_.
    bytes.resize(had + max);
    const ssize_t n = ::recv(fd_, bytes.data() + had, max, 0);
    bytes.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n > 0) return Status::kOk;
    if (n == 0) {
      Close();
      return Status::kClosed;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Close();
      return Status::kClosed;
    }
    const int left = Remaining(deadline);
    if (left == 0 || WaitFor(fd_, POLLIN, left) == 0) return Status::kTimedOut;
  }
}

// ---------------------------------------------------------------------------

LocalListener::LocalListener() = default;

LocalListener::~LocalListener() { Close(); }

LocalListener::Result LocalListener::Listen(const std::string& nameOrPath, PeerPolicy policy) {
  Close();
  error_.clear();
  refused_ = 0;
  try {
    std::string path;
    // A slash makes it a path, whose folder must be private to this user; a bare name is placed in
    // the runtime folder.
    if (nameOrPath.find('/') != std::string::npos) {
      path = nameOrPath;
      if (!EnsurePrivateDir(FolderOf(path), &error_)) return Result::kFailed;
    } else {
      if (nameOrPath.empty() || nameOrPath == "." || nameOrPath == "..") {
        error_ = "no socket name";
        return Result::kFailed;
      }
      path = RuntimeDir() + "/" + nameOrPath;
    }
    // Listeners of one name take turns at replacing a stale socket file, so
    // that none removes the fresh socket of another.
    const std::string lockPath = path + ".lock";
    // The lock file is left in place on purpose: if it were removed, two listeners could each lock
    // a different file of the same name.
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
      error_ = SysText(lockPath.c_str());
      return Result::kFailed;
    }
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    auto done = [&](Result r) {
      ::close(lockFd);  // drops the lock
      return r;
    };

    sockaddr_un addr{};
    int dirFd = -1;
    if (!MakeAddress(path, &addr, &dirFd, &error_)) return done(Result::kFailed);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      if (dirFd >= 0) ::close(dirFd);
      error_ = SysText("socket");
      return done(Result::kFailed);
    }
    auto bindNow = [&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr); };
    // bind creates the socket file and fails with EADDRINUSE if anything exists under that name,
    // whether or not someone listens there.
    int rc = bindNow();
    if (rc != 0 && errno == EADDRINUSE) {
      // A live listener answers; a socket file left by one that died does not.
      const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      const int err = probe >= 0 ? ConnectOnce(probe, path, nullptr) : errno;
      if (probe >= 0) ::close(probe);
      struct stat st {};
      // Only a refused connection marks a dead socket; any other result, a full queue included,
      // counts as in use. The file type is checked as well because connecting to an ordinary file
      // is also refused, and such a file must not be deleted.
      if (err == ECONNREFUSED && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        ::unlink(path.c_str());
        rc = bindNow();
      } else {
        ::close(fd);
        if (dirFd >= 0) ::close(dirFd);
        error_ = "another program listens on " + path;
        return done(Result::kInUse);
      }
    }
    // Not earlier, since the address may lead through this folder's descriptor and the second bind
    // needs it too.
    if (dirFd >= 0) ::close(dirFd);
    // The mode is set before listen, so no connection can get in while the file still has wider
    // permissions.
    if (rc != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
      error_ = SysText(path.c_str());
      ::close(fd);
      return done(Result::kFailed);
    }
    struct stat st {};
    // Device and inode identify this very file, so that Close can tell it from a later one of the
    // same name.
    if (::lstat(path.c_str(), &st) == 0) {
      dev_ = st.st_dev;
      ino_ = st.st_ino;
    }
    fd_ = fd;
    path_ = path;
    policy_ = std::move(policy);
    return done(Result::kListening);
  } catch (const zt::Error& e) {
    error_ = e.Description();
    return Result::kFailed;
  }
}

std::unique_ptr<LocalConnection> LocalListener::Accept(int timeoutMs) {
  PeerCredentials peer;
  // The check fills peer as it runs, so the credentials of the admitted connection are at hand for
  // the object made below.
  const int c = detail::AcceptAdmitted(
      fd_, timeoutMs,
      [&](int connection) { return PeerOf(connection, &peer) && policy_.Allows(peer); }, refused_);
  return c < 0 ? nullptr : std::make_unique<LocalConnection>(c, peer);
}

void LocalListener::Close() {
  // Also covers a listener that never started, which has no file of its own to remove.
  if (fd_ < 0) return;
  // Removes the socket file only while it is still the one bound here, not
  // one that another listener put in its place.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == dev_ &&
      st.st_ino == ino_) {
    ::unlink(path_.c_str());
  }
  ::close(fd_);
  fd_ = -1;
}

// ---------------------------------------------------------------------------

std::unique_ptr<LocalConnection> ConnectLocal(const std::string& path, int timeoutMs,
                                              const PeerPolicy& serverPolicy,
                                              std::string* error) {
  const SteadyTime deadline = DeadlineAfter(timeoutMs);
  std::string why;
  for (;;) {
    // Each attempt gets a new socket, and a failed one is closed before the wait.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      if (error) *error = SysText("socket");
      return nullptr;
    }
    const int err = ConnectOnce(fd, path, &why);
    if (err == 0) {
      PeerCredentials peer;
      // The client checks the listener too, before it sends anything: another user's process might
      // hold the path.
      if (!PeerOf(fd, &peer) || !serverPolicy.Allows(peer)) {
        ::close(fd);
        if (error) *error = path + ": the listener belongs to another user";
        return nullptr;
      }
      return std::make_unique<LocalConnection>(fd, peer);
    }
    ::close(fd);
    // Not there yet, or its queue is full: try again until the time is up.
    const bool retry = err == ENOENT || err == ECONNREFUSED || err == EAGAIN;
    const int left = Remaining(deadline);
    if (!retry || left == 0) {
      // why is filled only when the address could not be formed, and that is never retried, so it
      // holds no text from an earlier attempt.
      if (error) *error = why.empty() ? path + ": " + std::strerror(err) : why;
      return nullptr;
    }
    ::poll(nullptr, 0, std::min(left, 10));
  }
}

}  // namespace zt::ipc
