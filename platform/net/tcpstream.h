// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_TCPSTREAM_H
#define PLATFORM_NET_TCPSTREAM_H

// One TCP connection carrying raw bytes, for peers that speak their own
// text protocol (the classroom server).  A blocking call waits at most its
// limit in milliseconds (kNoLimit: until something happens); Interrupt,
// from any thread, ends a call blocked in Connect, Send or Receive at once
// and every later one, so the thread that reads can be stopped from the
// thread that owns the stream without a time-out.
//
// Sending and receiving may run on different threads; two threads must not
// send (or receive) at once.  Close only when no other thread is inside a
// call.
//
//   TcpStream s;
//   if (s.Connect("server", 1006, kNoLimit) != TcpStream::Status::kOk) ...
//   s.Send("2\n", 5000);
//   std::string in;
//   while (s.Receive(in, kNoLimit) == TcpStream::Status::kOk) ...  // another thread
//   s.Interrupt();                                                 // owner: stop it

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace zt::net {

class TcpStream {
 public:
  enum class Status {
    kOk,
    kTimedOut,     // nothing within the limit; a Send that timed out closed the stream
    kClosed,       // the peer closed the connection, or it was never open
    kInterrupted,  // Interrupt was called
    kFailed,       // resolving, connecting or a socket error; see Error()
  };
  static constexpr int kNoLimit = -1;

  TcpStream();
  // Takes a connected socket (a listener's accepted connection).
  explicit TcpStream(int fd);
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  // Resolves host (a name or a numeric address) and connects to the first
  // address that answers within timeoutMs.
  Status Connect(const std::string& host, uint16_t port, int timeoutMs);
  // Sends all of bytes within timeoutMs.  A send cut off by its limit, or
  // refused, shuts the connection down (the peer would hold half a
  // message): a Receive on another thread then ends, and the descriptor
  // stays this stream's until Close.
  Status Send(std::string_view bytes, int timeoutMs);
  // Appends what has arrived (up to maxBytes) to out, waiting up to
  // timeoutMs for the first byte.
  Status Receive(std::string& out, int timeoutMs, std::size_t maxBytes = 64 * 1024);

  // Any thread: ends blocked calls and refuses later ones (kInterrupted).
  void Interrupt();
  void Close();
  bool IsOpen() const { return fd_.load() >= 0 && !broken_.load(); }

  // The numeric address of this end ("127.0.0.1"), "" when not connected.
  std::string LocalAddress() const;
  // What the last failure was, in words.
  std::string Error() const;

  // The machine's host name, "" when it cannot be read.
  static std::string LocalHostName();

 private:
  // Waits for events on the socket or an interruption.
  int Wait(short events, int timeoutMs);
  void SetError(std::string text);
  void Break();

  std::atomic<int> fd_{-1};
  int wake_ = -1;  // eventfd written by Interrupt
  std::atomic<bool> interrupted_{false};
  std::atomic<bool> broken_{false};
  mutable std::mutex errorMutex_;  // the two directions may fail at once
  std::string error_;
};

}  // namespace zt::net

#endif  // PLATFORM_NET_TCPSTREAM_H
