// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_CONNECTION_H
#define APP_NETWORK_CONNECTION_H

// The connection to the classroom server (the network engine): what the
// invisible form frmNetwork held - the socket, the keep-alive timer - and
// the procedures around it: sending requests with or without waiting, the
// pending-request table whose slots the server echoes, the dispatch of
// every server message, and what happens when the server stops answering.
//
// It lives on the UI thread.  A worker thread owns the socket's reading
// side: it connects, reads what arrives into an inbox and posts a call to
// the UI loop; the UI side cuts the inbox into messages.  A waited request
// lets the UI loop's events run (windows, timers, arrivals) until the
// reply naming its own slot has come or the wait seconds have passed on
// the loop's clock.  Each wait watches its own slot, so a reply to another
// request - a keep-alive sent by the timer meanwhile - never ends it.
//
// Lost: a wait that ran out, a send that failed, a connection the server
// closed, or its log-off (code 103).  Then the socket is closed, nothing
// more is sent, and IsServerLost stays true until the next network start.
// Text messages and toolbar-set requests of the server run one at a time
// in arrival order, after the reply of any request they interrupt.

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/networkprefs.h"
#include "app/network/networkmessage.h"
#include "platform/core/eventloop.h"

namespace zt {
class WorkerThread;
}

namespace NetworkModule {

// What the connection hands to the client above it, on the UI thread.
class ConnectionEvents {
 public:
  virtual ~ConnectionEvents() = default;
  // Message 200: a text to show at once.
  virtual void TextMessage(const std::string& text) = 0;
  // Message 209: the server asks for a toolbar set now.
  virtual void ToolbarSetRequested(const std::string& setName) = 0;
  // The server stopped answering or logged the client off.
  virtual void ServerLost() = 0;
  // A server message was too long to read and was dropped (a reply to a
  // waited request ends its wait with no result).
  virtual void MessageTooLong() = 0;
};

// The answer to one waited request.
struct Reply {
  int answeredCode = 0;  // the request code a code-1 reply names; 0 none
  std::string result;    // its result field
  bool hasData = false;  // a code-202 reply came
  std::string data;      // its data field
  // The result when the reply names requestCode, else "" (an
  // acknowledgement only).
  std::string ResultFor(int requestCode) const;
};

class Connection final : public app::NetworkMachine {
 public:
  Connection(ConnectionEvents& events, zt::EventLoop& loop, std::function<std::time_t()> now);
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Settings.  "ServerName" (group Installed) is read without writing a
  // default back; "PortNumber" (group Network, default 1006) each time a
  // connection opens.
  static std::string GetServerAddress();
  static int GetServerPort();
  // "MaxWaitSeconds" (15 to 60) and "PingIntervalMinutes" (2 to 10) of
  // group Network; a value outside, or one that does not read, is
  // corrected and the correction written back.
  void ReadWaitSettings();
  int WaitSeconds() const { return waitSeconds_; }
  int KeepAliveMinutes() const { return keepAliveMinutes_; }

  // The start of network mode: closed, not lost, receive buffer empty.
  void Reset();
  // Takes the machine name.
  void InitServerConnection();
  // Opens the connection and waits for the server's first acknowledgement.
  bool ConnectToServer(const std::string& serverName);
  bool SocketOpen() const { return link_ != nullptr; }

  // Sends one request.  With wait, returns once its reply came (true) or
  // the wait seconds times waitFactor ran out (false: the server is lost).
  // False at once, sending nothing, while not connected or when a field of
  // the request cannot travel.
  bool SendToServer(const Request& request, bool wait, int waitFactor = 1);
  // A waited request and its reply; nullopt when SendToServer gave false.
  std::optional<Reply> Ask(const Request& request, int waitFactor = 1);

  // Ends the connection when connected; unless withoutSending, request 103
  // tells the server first.
  void LogOffOfServer(bool withoutSending, const std::string& networkUserName);
  void NetConnectionLost();
  void ServerNotResponding();
  // Switches the keep-alive on (every KeepAliveMinutes, request 2).
  void MonitorConnection();

  bool IsConnectedToServer() const { return connected_; }
  // The server is spoken to from the UI loop's thread only.
  bool OnOwnerThread() const { return loop_.IsLoopThread(); }
  zt::EventLoop& Loop() const { return loop_; }
  void SetConnected(bool connected) { connected_ = connected; }
  bool IsServerLost() const { return serverLost_; }
  const std::string& MachineName() const override { return machineName_; }
  // This end's address ("127.0.0.1"); "" while closed.
  std::string LocalIP() const;
  // Entries of the pending-request table (its upper bound).
  int PendingSlots() const { return static_cast<int>(table_.size()); }

  // The arrived bytes, cut into messages and dispatched.
  void ProcessIncomingMessage(std::string_view bytes);

 private:
  struct Link;
  void OpenLink(const std::string& host, int port);
  void CloseLink();
  // Takes what the reader left in the inbox; handles the end of the link.
  void Drain();
  void Dispatch(const std::string& message);
  void Acknowledge(int slot, Reply reply);
  void RunActions();
  // Lets events run until done() holds (true), the link is gone or the
  // clock reaches deadline (false).
  bool PumpUntil(const std::function<bool()>& done, int64_t deadline);
  void CleanUpMessageQueue();
  void NukeMessageQueue() { table_.clear(); }
  void tmrPing_Timer();
  std::time_t Now() const;

  ConnectionEvents& events_;
  zt::EventLoop& loop_;
  std::function<std::time_t()> now_;

  std::shared_ptr<Link> link_;
  std::unique_ptr<zt::WorkerThread> reader_;
  MessageReader framer_;

  std::string machineName_;
  bool connected_ = false;
  bool serverLost_ = false;
  bool greeted_ = false;  // an acknowledgement came since the connect
  int waitSeconds_ = 15;
  int keepAliveMinutes_ = 2;
  uint16_t keepAliveCount_ = 0;
  zt::TimerId pingTimer_ = 0;

  std::vector<std::string> table_;  // slot n at n - 1; "" a free slot
  std::map<int, std::optional<Reply>> waiting_;
  std::deque<std::function<void()>> actions_;
  bool runningActions_ = false;
};

}  // namespace NetworkModule

#endif  // APP_NETWORK_CONNECTION_H
