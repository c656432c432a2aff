// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/tests/scriptedserver.h"

#include "app/common/fields.h"
#include "app/network/networkmessage.h"
#include "platform/core/clock.h"
#include "platform/core/packagedcall.h"
#include "platform/core/text.h"

namespace NetworkModule::testing {
namespace {

using zt::net::TcpStream;

// The end mark is added after the conversion because a lone 0xBB byte is not valid UTF-8.
std::string Framed(const std::string& message) { return zt::text::ToCp1252(message) + "\xBB\n"; }

}  // namespace

// Pieces 1 to 4 are slot, date, time and code, so Field(1) is piece 5: "HOST" in
// "3§03-05-2026§09:07:02§206§HOST".
std::string ServedRequest::Field(int n) const { return Piece(text, kFieldSeparator, 4 + n); }

std::string ScriptedServer::Ack(const ServedRequest& r, const std::string& result) {
  // For slot 3, code 206 and result "0" this gives "1§3§206§0".
  return "1§" + r.slot + "§" + std::to_string(r.code) + "§" + result;
}

ScriptedServer::ScriptedServer() {
  thread_.Start();
  // Posted from the constructor's body, when all members that Serve uses exist. Serve then
  // occupies the thread until the server is destroyed.
  thread_.PostToThread(zt::MakeFuncCall([this] { Serve(); }));
}

ScriptedServer::~ScriptedServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the interrupts, so that a connection accepted at this moment is given up by Serve
    // instead of being served.
    stopping_ = true;
  }
  listener_.Interrupt();
  Drop();
  thread_.Shutdown(5000);
}

void ScriptedServer::Greet(bool on, std::function<void()> onAccept) {
  std::lock_guard<std::mutex> lock(mutex_);
  greet_ = on;
  onAccept_ = std::move(onAccept);
}

void ScriptedServer::On(int code, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[code] = std::move(handler);
}

void ScriptedServer::Answer(int code, std::string result) {
  // The result is captured by value, since the handler outlives this call.
  On(code, [result](const ServedRequest& r) { return Replies{Ack(r, result)}; });
}

void ScriptedServer::Silence(int code, std::function<void()> then) {
  On(code, [then](const ServedRequest&) {
    if (then) then();
    // An empty list means silence; having no handler at all would bring the default
    // acknowledgement.
    return Replies{};
  });
}

void ScriptedServer::Push(const std::string& message) { PushRaw(Framed(message)); }

void ScriptedServer::PushRaw(const std::string& bytes) {
  // Keeps messages from the test's thread and the server's thread from mixing. Where both mutexes
  // are needed, this one is taken first, as in Serve; the reverse order could deadlock.
  std::lock_guard<std::mutex> send(sendMutex_);
  std::shared_ptr<TcpStream> stream;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stream = current_;
  }
  if (stream) stream->Send(bytes, 2000);
}

void ScriptedServer::Drop() {
  std::unique_lock<std::mutex> lock(mutex_);
  std::shared_ptr<TcpStream> stream = current_;
  if (!stream) return;
  stream->Interrupt();
  // Waits for a change from the old stream rather than for null, because a new connection may
  // already have taken its place. Serve makes that change, so a handler must not call Drop: it
  // would wait for its own thread.
  zt::WaitFor(lock, cv_, zt::kNoLimit, [&] { return current_ != stream; });
}

void ScriptedServer::DropAfter(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  dropAfter_ = code;
}

std::vector<ServedRequest> ScriptedServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool ScriptedServer::WaitUntil(const std::function<bool(const std::vector<ServedRequest>&)>& seen) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition runs with mutex_ held, so it must look only at the list it is given and not call
  // Requests() or Codes().
  return zt::WaitFor(lock, cv_, 10000, [&] { return seen(requests_); });
}

bool ScriptedServer::WaitForRequests(std::size_t count) {
  return WaitUntil([count](const std::vector<ServedRequest>& r) { return r.size() >= count; });
}

std::vector<int> ScriptedServer::Codes() const {
  std::vector<int> codes;
  for (const ServedRequest& r : Requests()) codes.push_back(r.code);
  return codes;
}

int ScriptedServer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

void ScriptedServer::SendLocked(const std::string& bytes) {
  std::lock_guard<std::mutex> send(sendMutex_);
  // Reads current_ without mutex_, which is right only on the server's thread, the one that
  // changes it.
  if (current_) current_->Send(bytes, 2000);
}

void ScriptedServer::Serve() {
  for (;;) {
    std::unique_ptr<TcpStream> accepted = listener_.Accept(TcpStream::kNoLimit);
    if (!accepted) return;
    std::shared_ptr<TcpStream> stream(std::move(accepted));
    bool greet;
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      current_ = stream;
      ++connections_;
      // Copied under the lock so that the hook runs without it and may itself call the server.
      greet = greet_;
      hook = onAccept_;
    }
    if (hook) hook();
    if (greet) SendLocked(Framed("1§0§§"));
    std::string buffer;
    // The buffer carries an unfinished request over to the next Receive.
    while (stream->Receive(buffer, TcpStream::kNoLimit) == TcpStream::Status::kOk) {
      std::size_t end;
      while ((end = buffer.find('\xBB')) != std::string::npos) {
        std::size_t take = end + 1;
        // A line feed not yet received stays for the next request, where Handle removes it from
        // the front.
        if (take < buffer.size() && buffer[take] == '\n') ++take;
        Handle(buffer.substr(0, take));
        buffer.erase(0, take);
      }
    }
    {
      // Holding the send lock keeps the stream from being closed in the middle of a Push.
      std::lock_guard<std::mutex> send(sendMutex_);
      std::lock_guard<std::mutex> lock(mutex_);
      current_.reset();
      stream->Close();
    }
    cv_.notify_all();
  }
}

void ScriptedServer::Handle(const std::string& raw) {
  ServedRequest r;
  r.bytes = raw;
  std::string body = raw.substr(0, raw.find('\xBB'));
  while (!body.empty() && body.front() == '\n') body.erase(0, 1);
  r.text = zt::text::FromCp1252(body);
  r.slot = Piece(r.text, kFieldSeparator, 1);
  r.date = Piece(r.text, kFieldSeparator, 2);
  r.time = Piece(r.text, kFieldSeparator, 3);
  // An unreadable code becomes -1, apart from the default 0.
  r.code = static_cast<int>(ReadNumber(Piece(r.text, kFieldSeparator, 4)).value_or(-1));
  Handler handler;
  bool drop = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the reply goes out, so a client that has its answer finds the request
    // listed.
    requests_.push_back(r);
    auto it = handlers_.find(r.code);
    // A copy, so the handler runs unlocked and may change the script.
    if (it != handlers_.end()) handler = it->second;
    drop = dropAfter_ != 0 && dropAfter_ == r.code;
    if (drop) dropAfter_ = 0;
  }
  cv_.notify_all();
  Replies replies;
  if (handler) {
    replies = handler(r);
  } else if (r.code != NetworkConstants::kAnswerKeepAlive && r.code != NetworkConstants::kLogOff) {
    replies.push_back(Ack(r, ""));  // nothing is answered to these two
  }
  for (const std::string& reply : replies) SendLocked(Framed(reply));
  if (drop) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only interrupts: Serve's Receive then ends and closes the stream, after the replies have
    // been sent.
    if (current_) current_->Interrupt();
  }
}

}  // namespace NetworkModule::testing
