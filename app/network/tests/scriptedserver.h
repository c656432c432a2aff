// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_TESTS_SCRIPTEDSERVER_H
#define APP_NETWORK_TESTS_SCRIPTEDSERVER_H

// A classroom server of our own for the tests, on 127.0.0.1: it accepts
// one connection at a time, greets it with an acknowledgement, records
// every request, and answers each by the script the test wrote for its
// code (by default a bare acknowledgement naming the request's slot).
// The test can push messages of its own at any time and drop the
// connection.  It runs on its own worker thread; the script's handlers
// run there too.
//
//   ScriptedServer server;
//   server.Answer(206, "0");                       // "UserLogon" option
//   server.On(201, [](const auto& r) { return Replies{"202§" + r.slot + "§x°value"}; });
//   server.Silence(2, [&] { clock.Advance(15000); });  // keep-alive unanswered
//   ... client connects to server.Port() ...
//   server.Push("200§Hello");
//   EXPECT_EQ(server.Codes(), (std::vector<int>{206, 201}));

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/workerthread.h"
#include "platform/net/testserver/loopbacklistener.h"

namespace NetworkModule::testing {

struct ServedRequest {
  std::string bytes;  // as it came, Windows-1252, end mark and line feed included
  std::string text;   // decoded, without end mark
  std::string slot, date, time;
  int code = 0;
  // Field n after the code (from 1).
  std::string Field(int n) const;
};

using Replies = std::vector<std::string>;  // message texts, framed when sent
using Handler = std::function<Replies(const ServedRequest&)>;

class ScriptedServer {
 public:
  ScriptedServer();
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  uint16_t Port() const { return listener_.Port(); }

  // Whether a new connection is greeted with "1§0§§" (default yes); a hook
  // run when one is accepted.
  void Greet(bool on, std::function<void()> onAccept = {});
  void On(int code, Handler handler);
  // Replies "1§<slot>§<code>§<result>".
  void Answer(int code, std::string result);
  // No reply; then runs on the server's thread once the request is in.
  void Silence(int code, std::function<void()> then = {});

  // Sends message texts (or raw bytes) on the connection now.
  void Push(const std::string& message);
  void PushRaw(const std::string& bytes);
  // Closes the connection and waits until it is closed.
  void Drop();
  // Closes the connection right after replying to the next request of
  // that code.
  void DropAfter(int code);

  std::vector<ServedRequest> Requests() const;
  // Waits (at most 10 s) until seen holds for the requests so far: for
  // those the client sends without waiting for a reply.
  bool WaitUntil(const std::function<bool(const std::vector<ServedRequest>&)>& seen);
  bool WaitForRequests(std::size_t count);
  std::vector<int> Codes() const;
  int Connections() const;

  // "<code>§<slot>§..." helpers for handlers.
  static std::string Ack(const ServedRequest& r, const std::string& result);

 private:
  void Serve();
  void Handle(const std::string& raw);
  void SendLocked(const std::string& bytes);

  zt::net::testing::LoopbackListener listener_;
  zt::WorkerThread thread_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::map<int, Handler> handlers_;
  bool greet_ = true;
  int dropAfter_ = 0;
  std::function<void()> onAccept_;
  std::vector<ServedRequest> requests_;
  int connections_ = 0;
  bool stopping_ = false;
  std::mutex sendMutex_;
  std::shared_ptr<zt::net::TcpStream> current_;
};

}  // namespace NetworkModule::testing

#endif  // APP_NETWORK_TESTS_SCRIPTEDSERVER_H
