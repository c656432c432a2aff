// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_IPC_LOCALSOCKET_H
#define PLATFORM_IPC_LOCALSOCKET_H

// Messages between programs of one user: Unix domain stream sockets in a
// private runtime folder, carrying whole messages (a 4-byte little-endian
// length, then the bytes).
//
// The folder is "zandrel-tessaly" under $XDG_RUNTIME_DIR (when that is an
// absolute folder of the calling user), else under the program's private
// temp root; it is made with mode 0700 and refused when it is not a real
// folder of the calling user.  A listener is named inside it.  Every
// connection is checked with SO_PEERCRED: a listener takes only peers of
// its allowed set and closes the others at once; a client can check the
// listener's owner the same way.
//
// Every wait has a limit in milliseconds (0 = do not wait), so a dead or
// stuck peer can never hang the caller; a caller driven by zt::Clock
// timers polls with 0.  Sending and receiving may run on different
// threads; two threads must not send (or receive) on one connection at
// once.
//
//   LocalListener server;
//   server.Listen("ZVP", PeerPolicy::SameUser());
//   auto conn = server.Accept(1000);          // nullptr after 1 s
//   std::string msg;
//   if (conn && conn->Receive(msg, 500) == LocalConnection::Status::kOk) ...
//
//   auto client = ConnectLocal(RuntimeDir() + "/ZVP", 2000, PeerPolicy::SameUser());

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::ipc {

// The calling user's private runtime folder (see above), created when
// missing.  Throws zt::Error 70 when it is refused or cannot be made.
std::string RuntimeDir();

// Makes (or checks) a private folder of the calling user: mode 0700, no
// symbolic link, owned by the caller; a folder of the caller with a looser
// mode is tightened.  False when someone else owns it or it cannot be
// made; why goes to *error.
bool EnsurePrivateDir(const std::string& path, std::string* error = nullptr);

// The user id of an account name; false when there is none.
bool UidOfUser(const std::string& name, uid_t* uid);

struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

// Who may be at the other end: a peer whose user id is in uids and, when
// pids is not empty, whose process id is in pids.
struct PeerPolicy {
  std::vector<uid_t> uids;
  std::vector<pid_t> pids;

  static PeerPolicy SameUser();  // the calling user only
  bool Allows(const PeerCredentials& peer) const;
};

class LocalConnection {
 public:
  enum class Status {
    kOk,
    kTimedOut,  // nothing (more) within the time; a partial message is kept
    kClosed,    // the peer has gone, or this end was closed
    kBroken,    // a message too long, or a send cut off by its time limit;
                // the connection is closed
  };

  // Messages longer than this are refused on both sides.
  static constexpr std::size_t kDefaultMaxMessage = 64u << 20;

  // Takes ownership of a connected socket.
  explicit LocalConnection(int fd, PeerCredentials peer = {});
  ~LocalConnection();
  LocalConnection(const LocalConnection&) = delete;
  LocalConnection& operator=(const LocalConnection&) = delete;

  // Sends one whole message within timeoutMs.  A message that could not
  // be sent completely in time breaks the connection (the stream would
  // hold half a message).
  Status Send(std::string_view message, int timeoutMs);
  // Takes the next whole message within timeoutMs.  Bytes of a message
  // that has not fully arrived are kept for the next call.
  Status Receive(std::string& message, int timeoutMs);

  // Raw bytes, for peers that speak a protocol of their own on the stream
  // (loopback.h); not to be mixed with Send and Receive on one connection.
  // SendRaw sends the bytes as they stand; what could not be sent in time
  // breaks the connection as Send does.  ReceiveSome appends what has
  // arrived, at most max bytes, within timeoutMs: kOk with at least one
  // byte.
  Status SendRaw(std::string_view bytes, int timeoutMs);
  Status ReceiveSome(std::string& bytes, std::size_t max, int timeoutMs);

  void SetMaxMessage(std::size_t bytes) { maxMessage_ = bytes; }
  const PeerCredentials& Peer() const { return peer_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The socket, for waiting on several connections with poll(2).
  int Fd() const { return fd_; }
  void Close();

 private:
  // head, then body, whole within timeoutMs, as one stream.
  Status SendAll(std::string_view head, std::string_view body, int timeoutMs);

  int fd_;
  PeerCredentials peer_;
  std::size_t maxMessage_ = kDefaultMaxMessage;
  std::string inbox_;  // bytes received but not yet returned
};

class LocalListener {
 public:
  LocalListener();
  ~LocalListener();  // closes and removes its socket file
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  enum class Result { kListening, kInUse, kFailed };
  // Listens on name inside RuntimeDir(), or on a full path (a name holding
  // a "/"; its folder must be private as RuntimeDir's is).  A socket file
  // whose listener has gone is replaced; a live one gives kInUse.
  Result Listen(const std::string& nameOrPath, PeerPolicy policy);
  // Why the last Listen failed.
  const std::string& Error() const { return error_; }

  // The next connection of an allowed peer within timeoutMs, or nullptr.
  // Peers outside the policy are closed and counted.
  std::unique_ptr<LocalConnection> Accept(int timeoutMs);
  int RefusedPeers() const { return refused_; }

  bool IsListening() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  int Fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
  PeerPolicy policy_;
  std::string error_;
  int refused_ = 0;
  dev_t dev_ = 0;  // the socket file made by Listen
  ino_t ino_ = 0;
};

// Connects to the listener at path within timeoutMs, trying again while it
// is not there yet.  The listener's owner must satisfy serverPolicy.
// nullptr on failure, with the reason in *error.
std::unique_ptr<LocalConnection> ConnectLocal(const std::string& path, int timeoutMs,
                                              const PeerPolicy& serverPolicy,
                                              std::string* error = nullptr);

}  // namespace zt::ipc

#endif  // PLATFORM_IPC_LOCALSOCKET_H
