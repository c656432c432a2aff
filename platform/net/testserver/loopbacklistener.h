// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_TESTSERVER_LOOPBACKLISTENER_H
#define PLATFORM_NET_TESTSERVER_LOOPBACKLISTENER_H

// For tests only: a TCP listener on 127.0.0.1 at a port of the system's
// choosing, whose connections are TcpStreams.  Interrupt, from any thread,
// ends an Accept that is waiting.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/net/tcpstream.h"

namespace zt::net::testing {

class LoopbackListener {
 public:
  LoopbackListener();  // listening once made; Port() is 0 when that failed
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  uint16_t Port() const { return port_; }
  // The next connection within timeoutMs (TcpStream::kNoLimit: until one
  // comes or Interrupt); nullptr otherwise.
  std::unique_ptr<TcpStream> Accept(int timeoutMs);
  void Interrupt();

 private:
  int fd_ = -1;
  int wake_ = -1;
  std::atomic<bool> interrupted_{false};
  uint16_t port_ = 0;
};

}  // namespace zt::net::testing

#endif  // PLATFORM_NET_TESTSERVER_LOOPBACKLISTENER_H
