// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_IPC_LOOPBACK_H
#define PLATFORM_IPC_LOOPBACK_H

// TCP on the loopback address, for helpers that can only reach the program
// at an agreed port (a browser's native-messaging host).  The listener
// binds 127.0.0.1 alone, never another address.  A TCP peer carries no
// credentials, so its owner is looked up in the kernel's socket table
// (/proc/net/tcp): the entry whose local address is this end's remote one
// and whose remote address is this end's local one gives the user id.  A
// peer whose owner cannot be told (the entry is gone, the table cannot be
// read) is refused like one of another user.  The process id is not in
// that table, so PeerCredentials::pid stays 0 and a policy naming pids
// refuses every loopback peer.
//
// Connections are LocalConnection objects; loopback peers use SendRaw and
// ReceiveSome, as they speak protocols of their own.
//
//   LoopbackListener server;
//   server.Listen(1007, PeerPolicy::SameUser());
//   auto conn = server.Accept(0);             // nullptr when none waits
//   auto client = ConnectLoopback(server.Port(), 2000, PeerPolicy::SameUser());

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ipc/localsocket.h"

namespace zt::ipc {

// An IPv4 address and port as the socket table writes them: the address as
// the 32-bit word the kernel holds (network byte order in memory), the
// port as a number.
struct TableAddress {
  uint32_t address = 0;
  uint16_t port = 0;
};

// The owner of the socket whose local end is `local` and whose remote end
// is `remote`, in the text of a socket table; sockets in TIME_WAIT belong
// to nobody.  nullopt when no such entry is there.
std::optional<uid_t> FindSocketOwner(std::string_view table, TableAddress local,
                                     TableAddress remote);

// The owner of the other end of a connected loopback socket; false when it
// cannot be told.
bool LoopbackPeer(int fd, PeerCredentials* peer);

class LoopbackListener {
 public:
  LoopbackListener() = default;
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  enum class Result { kListening, kInUse, kFailed };
  // Listens on 127.0.0.1 at port (0: a port of the system's choosing).
  Result Listen(uint16_t port, PeerPolicy policy);
  // Why the last Listen failed.
  const std::string& Error() const { return error_; }
  uint16_t Port() const { return port_; }

  // The next connection of an allowed peer within timeoutMs, or nullptr.
  // Other peers are closed at once and counted.
  std::unique_ptr<LocalConnection> Accept(int timeoutMs);
  int RefusedPeers() const { return refused_; }

  bool IsListening() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  PeerPolicy policy_;
  std::string error_;
  int refused_ = 0;
};

// Connects to 127.0.0.1 at port within timeoutMs (once: a port nobody
// listens on fails at once).  The listener's owner must satisfy
// serverPolicy.  nullptr on failure, with the reason in *error.
std::unique_ptr<LocalConnection> ConnectLoopback(uint16_t port, int timeoutMs,
                                                 const PeerPolicy& serverPolicy,
                                                 std::string* error = nullptr);

}  // namespace zt::ipc

#endif  // PLATFORM_IPC_LOOPBACK_H
