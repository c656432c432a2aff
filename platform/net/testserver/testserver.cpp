// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/testserver/testserver.h"

#include <arpa/inet.h>   // inet_pton, htons
#include <netinet/in.h>  // sockaddr_in
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>     // pthread_sigmask
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"
#include "platform/core/thread.h"
#include "platform/net/testserver/testcertificate.h"

namespace zt::net::testing {
namespace {

// Runs a loopback server whose accept thread gives each accepted connection a thread of its own.
// HTTP and HTTPS connections pass through ReadRequest, a route lookup, the handler and SendReply,
// while FTP ones stay in HandleFtp's command loop; both send bodies through SendBody. Impl's mutex
// guards the routes, recorded requests, open sockets, thread list and stall counters, and the
// condition variable announces changes to them. Handlers run on connection threads without that
// mutex, so data they share with the test needs its own locking. Destruction wakes the blocked
// threads first and joins them afterwards.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string Trim(std::string_view s) { return std::string(zt::text::TrimAny(s, " \t\r")); }

// Finds the first field whose decoded name matches and decodes its value. In "a=1&b=x+y", asking
// for "b" skips to offset 4 and returns "x y". A missing field and an empty one both give "".
std::string FieldOf(std::string_view fields, std::string_view name) {
  std::size_t start = 0;
  while (start <= fields.size()) {
    std::size_t amp = fields.find('&', start);
    if (amp == std::string_view::npos) amp = fields.size();
    const std::string_view field = fields.substr(start, amp - start);
    const std::size_t eq = field.find('=');
    // Without "=", eq is npos and the whole field counts as the name.
    if (DecodeFormValue(field.substr(0, eq)) == name) {
      return eq == std::string_view::npos ? std::string() : DecodeFormValue(field.substr(eq + 1));
    }
    start = amp + 1;
  }
  return {};
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // An unlisted status still gets a reason phrase, so 418 goes out as "418 Status".
    default: return "Status";
  }
}

// Server threads never die of a client that went away: SIGPIPE stays
// blocked on them, so a write to a closed socket just fails.
void BlockSigpipe() {
  // The mask belongs to the calling thread, so each server thread sets it as it starts. SSL_write
  // has no counterpart to send's MSG_NOSIGNAL and depends on this.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// One byte stream over plain or TLS sockets, chosen by whether ssl is set. It owns neither handle;
// the connection handlers free and close them.
struct Connection {
  int fd = -1;
  SSL* ssl = nullptr;

  // Returns the bytes read, possibly fewer than n, or -1 for both end of stream and errors;
  // callers treat the two alike.
  long Read(char* buf, std::size_t n) {
    if (ssl) {
      const int r = SSL_read(ssl, buf, static_cast<int>(n));
      return r > 0 ? r : -1;
    }
    for (;;) {
      const ssize_t r = ::recv(fd, buf, n, 0);
      if (r < 0 && errno == EINTR) continue;
      return r > 0 ? static_cast<long>(r) : -1;
    }
  }
  // Loops until the whole of data is taken, since one call may accept only part. False means the
  // connection is of no further use.
  bool Write(std::string_view data) {
    while (!data.empty()) {
      if (ssl) {
        // SSL_write takes an int length, so a call is capped at 1 MiB.
        const int r = SSL_write(ssl, data.data(), static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)));
        if (r <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(r));
      } else {
        const ssize_t r = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(r));
      }
    }
    return true;
  }
};

}  // namespace

// "a%20b+c" becomes "a b c". A "%" without two hex digits after it stays as it is, so "100%" comes
// back unchanged.
std::string DecodeFormValue(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      // Both digits were checked above, so stoi cannot throw here.
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Names compare without regard to ASCII case and the first match wins. A missing header and an
// empty one both give "".
std::string ServedRequest::HeaderValue(std::string_view name) const {
  const std::string want = Lower(name);
  for (const Header& h : headers) {
    if (Lower(h.name) == want) return h.value;
  }
  return {};
}

// Searches the first Cookie header only, with names matched by case. The value starts after the
// first "=", so "a=1; member=x=y" gives "x=y" for member.
std::string ServedRequest::Cookie(std::string_view name) const {
  const std::string all = HeaderValue("Cookie");
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t semi = all.find(';', start);
    if (semi == std::string::npos) semi = all.size();
    const std::string pair = Trim(std::string_view(all).substr(start, semi - start));
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
    start = semi + 1;
  }
  return {};
}

std::string ServedRequest::QueryValue(std::string_view name) const { return FieldOf(query, name); }
// The body is parsed as a form whatever its Content-Type says.
std::string ServedRequest::FormValue(std::string_view name) const { return FieldOf(body, name); }

Reply Reply::Html(std::string body, int status) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Reply Reply::Redirect(std::string location, int status) {
  Reply r;
  r.status = status;
  r.headers.push_back({"Location", std::move(location)});
  r.body = "<p>moved</p>";
  return r;
}

// Callable only on a temporary, as in Reply::Html(...).WithHeader(...). It appends without
// replacing, so repeated Set-Cookie headers all go out.
Reply Reply::WithHeader(std::string name, std::string value) && {
  headers.push_back({std::move(name), std::move(value)});
  return std::move(*this);
}

// The state shared by the accept thread, the connection threads and the test's own thread. The
// members up to authorityFile are set before the accept thread starts and then only read, so they
// need no lock.
struct TestServer::Impl {
  Scheme scheme = kHttp;
  int listenFd = -1;
  // An eventfd written once, at destruction, and not read back. It therefore stays readable and
  // wakes each poll that watches it.
  int wakeFd = -1;
  int port = 0;
  // Set only for HTTPS; HandleConnection takes a non-null value as the sign to use TLS.
  SSL_CTX* ctx = nullptr;
  std::string authorityFile;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, Handler> routes;
  std::vector<ServedRequest> requests;
  // Sockets the destructor must shut down to unblock their threads. An entry is erased before its
  // descriptor is closed, or the shutdown could hit an unrelated socket that reused the number.
  std::set<int> openFds;
  // Finished threads stay here too, until the destructor joins them.
  std::vector<zt::Thread> threads;
  zt::Thread acceptThread;
  bool stopping = false;
  // Counts stalls since construction and never goes down.
  int stalls = 0;
  // A generation number: a stalled reply waits for it to differ from the value it saw on arrival.
  uint64_t releases = 0;

  void AcceptLoop();
  void HandleConnection(int fd);
  void SendReply(Connection& c, const ServedRequest& req, const Reply& reply);
  bool ReadRequest(Connection& c, ServedRequest& req);
  void Stall();
  void HandleFtp(int fd);
  bool SendBody(Connection& c, const Reply& reply);
};

TestServer::TestServer(Scheme scheme, std::vector<std::string> dnsNames) : d_(std::make_unique<Impl>()) {
  d_->scheme = scheme;
  if (scheme == kHttps) {
    const TestCertificate cert = MakeTestCertificate(dnsNames);
    d_->ctx = SSL_CTX_new(TLS_server_method());
    if (!d_->ctx) throw std::runtime_error("test server: no TLS context");
    SSL_CTX_set_min_proto_version(d_->ctx, TLS1_2_VERSION);
    // The memory BIO reads the string in place, so cert must outlive it.
    BIO* cb = BIO_new_mem_buf(cert.certificatePem.data(), static_cast<int>(cert.certificatePem.size()));
    X509* x = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
    BIO_free(cb);
    BIO* kb = BIO_new_mem_buf(cert.keyPem.data(), static_cast<int>(cert.keyPem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
    BIO_free(kb);
    // The context takes its own references, so x and k are released below whether or not this
    // succeeds.
    const bool ok = x && k && SSL_CTX_use_certificate(d_->ctx, x) == 1 &&
                    SSL_CTX_use_PrivateKey(d_->ctx, k) == 1;
    X509_free(x);
    EVP_PKEY_free(k);
    if (!ok) throw std::runtime_error("test server: certificate not usable");
    std::string path;
    const int fd = zt::temp::CreateFile("test-authority-", ".pem", {}, &path);
    if (fd < 0) throw std::runtime_error("test server: cannot write the authority file");
    const bool written = ::write(fd, cert.authorityPem.data(), cert.authorityPem.size()) ==
                         static_cast<ssize_t>(cert.authorityPem.size());
    ::close(fd);
    if (!written) throw std::runtime_error("test server: cannot write the authority file");
    d_->authorityFile = path;
  }

  d_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (d_->listenFd < 0) throw std::runtime_error("test server: no socket");
  const int one = 1;
  ::setsockopt(d_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system pick a free port; getsockname reads back which one it was.
  addr.sin_port = 0;
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::bind(d_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(d_->listenFd, 64) != 0) {
    ::close(d_->listenFd);
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  socklen_t len = sizeof addr;
  ::getsockname(d_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  d_->port = ntohs(addr.sin_port);
  // The accept thread polls wakeFd and listenFd, so both must exist before it starts.
  d_->wakeFd = ::eventfd(0, EFD_CLOEXEC);
  d_->acceptThread = zt::Thread([impl = d_.get()] { impl->AcceptLoop(); });
}

// The order matters: mark stopping, unblock the threads, join the accept thread, join the
// connection threads, and only then release what they used. A handler that does not return holds
// this up.
TestServer::~TestServer() {
  {
    std::lock_guard lock(d_->mutex);
    d_->stopping = true;
    // shutdown makes blocked reads and writes return but leaves the descriptor open, since its
    // connection thread still has to close it.
    for (const int fd : d_->openFds) ::shutdown(fd, SHUT_RDWR);
  }
  d_->changed.notify_all();
  const uint64_t one = 1;
  (void)!::write(d_->wakeFd, &one, sizeof one);
  // Only the accept thread adds to threads, so once it is joined the list is complete.
  d_->acceptThread.Join();
  std::vector<zt::Thread> threads;
  {
    std::lock_guard lock(d_->mutex);
    // The threads are joined without the mutex, because each takes it once more to drop its socket
    // from openFds.
    threads.swap(d_->threads);
  }
  for (zt::Thread& t : threads) t.Join();
  ::close(d_->listenFd);
  ::close(d_->wakeFd);
  if (d_->ctx) SSL_CTX_free(d_->ctx);
  if (!d_->authorityFile.empty()) ::unlink(d_->authorityFile.c_str());
}

void TestServer::Impl::AcceptLoop() {
  BlockSigpipe();
  for (;;) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the listening socket, so a stop wins over a waiting client.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex);
    // The destructor may already have gone through openFds; a socket added now would miss its
    // shutdown and could block the join.
    if (stopping) {
      ::close(fd);
      return;
    }
    // Inserting under the lock before the thread starts ensures that the thread's later erase
    // finds the entry.
    openFds.insert(fd);
    threads.emplace_back([this, fd] { HandleConnection(fd); });
  }
}

// Fills req from the stream. False means the client went away, the request was too large or its
// first line was malformed; the connection then ends with no reply and no record.
bool TestServer::Impl::ReadRequest(Connection& c, ServedRequest& req) {
  std::string data;
  char buf[8192];
  std::size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    // The limit is tested before each read, so the data may pass 256 KiB by up to one buffer.
    if (data.size() > 256 * 1024) return false;
    const long n = c.Read(buf, sizeof buf);
    if (n <= 0) return false;
    data.append(buf, static_cast<std::size_t>(n));
  }
  const std::string head = data.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  // The target lies between the first and last blank. In "GET /a?b=1 HTTP/1.1" they are at 3 and
  // 10, giving the six characters "/a?b=1". With a single blank both positions are equal and the
  // request is refused.
  const std::size_t sp1 = requestLine.find(' ');
  const std::size_t sp2 = requestLine.rfind(' ');
  if (sp1 == std::string::npos || sp2 <= sp1) return false;
  req.method = requestLine.substr(0, sp1);
  req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::size_t q = req.target.find('?');
  req.path = req.target.substr(0, q);
  req.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
  // lineEnd marks the line break before the next header. It is npos at once when there are no
  // headers, and a line without a colon is skipped.
  while (lineEnd != std::string::npos && lineEnd < head.size()) {
    const std::size_t next = head.find("\r\n", lineEnd + 2);
    const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) req.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    lineEnd = next;
  }
  // The reads above may have gone past the headers; those bytes are the start of the body.
  std::string body = data.substr(headerEnd + 4);
  const std::string lengthText = req.HeaderValue("Content-Length");
  // Without Content-Length the body is taken as empty, even if more bytes arrived.
  const std::size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
  if (length > (64u << 20)) return false;
  while (body.size() < length) {
    const long n = c.Read(buf, sizeof buf);
    if (n <= 0) return false;
    body.append(buf, static_cast<std::size_t>(n));
  }
  // Drops whatever came after the announced length, since a connection serves one request.
  body.resize(length);
  req.body = std::move(body);
  return true;
}

// Announces the stall, then sleeps until a later ReleaseStalls or the destructor.
void TestServer::Impl::Stall() {
  std::unique_lock lock(mutex);
  ++stalls;
  changed.notify_all();
  // Read under the same lock as the count above, so a release made after WaitForStalls has seen
  // this stall cannot be missed. With releases at 2, the wait ends when it becomes 3; earlier
  // releases do not count.
  const uint64_t seen = releases;
  changed.wait(lock, [&] { return stopping || releases != seen; });
}

void TestServer::Impl::SendReply(Connection& c, const ServedRequest& req, const Reply& reply) {
  const int64_t size = reply.size >= 0 ? reply.size : static_cast<int64_t>(reply.body.size());
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  bool hasType = false;
  for (const Header& h : reply.headers) {
    if (Lower(h.name) == "content-type") hasType = true;
    head += h.name + ": " + h.value + "\r\n";
  }
  if (!hasType) head += "Content-Type: text/html; charset=utf-8\r\n";
  if (!reply.noLength) {
    // With size 10 and announcedSize 100, the client is promised 100 bytes and gets 10 before the
    // close.
    head += "Content-Length: " + std::to_string(reply.announcedSize >= 0 ? reply.announcedSize : size) + "\r\n";
  }
  head += "Connection: close\r\n\r\n";
  // HEAD gets the same headers, length included, but no body, so stallAfter has no effect on it.
  if (!c.Write(head) || req.method == "HEAD") return;
  SendBody(c, reply);
}

// Sends size bytes in blocks of at most 16384, so a huge reply is never held whole in memory.
// False means the client left or the server stopped during a stall.
bool TestServer::Impl::SendBody(Connection& c, const Reply& reply) {
  const int64_t size = reply.size >= 0 ? reply.size : static_cast<int64_t>(reply.body.size());
  // Repeating needs at least one byte, so an empty body with a size is sent as "x"s.
  const std::string pattern = reply.body.empty() ? std::string("x") : reply.body;
  int64_t sent = 0;
  bool stalled = false;
  while (sent < size) {
    int64_t chunk = std::min<int64_t>(size - sent, 16384);
    if (reply.stallAfter >= 0 && !stalled) {
      if (sent >= reply.stallAfter) {
        stalled = true;
        Stall();
        {
          std::lock_guard lock(mutex);
          // Stall also returns when the server stops; sending the rest would then be pointless.
          if (stopping) return false;
        }
        continue;
      }
      // Cuts the block to end exactly at the stall point. With size 20000 and stallAfter 5000,
      // 5000 bytes go out, the reply stalls, and 15000 follow.
      chunk = std::min<int64_t>(chunk, reply.stallAfter - sent);
    }
    std::string block;
    block.reserve(static_cast<std::size_t>(chunk));
    while (static_cast<int64_t>(block.size()) < chunk) {
      // The offset counts from the start of the whole body, so the repetition runs on across
      // blocks. For "abc", the block after 16384 bytes starts at 16384 % 3 = 1, the "b".
      const std::size_t at = static_cast<std::size_t>((sent + static_cast<int64_t>(block.size())) %
                                                      static_cast<int64_t>(pattern.size()));
      block.append(pattern, at, std::min<std::size_t>(pattern.size() - at, static_cast<std::size_t>(chunk) - block.size()));
    }
    if (!c.Write(block)) return false;
    sent += chunk;
  }
  // A stall point equal to the size is not reached inside the loop, so the finished body is held
  // here with the connection still open.
  if (reply.stallAfter >= 0 && !stalled && sent >= reply.stallAfter) Stall();
  return true;
}

void TestServer::Impl::HandleConnection(int fd) {
  BlockSigpipe();
  if (scheme == kFtp) {
    HandleFtp(fd);
    std::lock_guard lock(mutex);
    // Erased and closed under one lock, so the destructor sees the socket either open and listed
    // or not at all.
    openFds.erase(fd);
    ::close(fd);
    return;
  }
  Connection c;
  c.fd = fd;
  bool ready = true;
  if (ctx) {
    c.ssl = SSL_new(ctx);
    // A failed handshake skips to the clean-up, leaving no recorded request.
    ready = c.ssl && SSL_set_fd(c.ssl, fd) == 1 && SSL_accept(c.ssl) == 1;
  }
  ServedRequest req;
  req.secure = ctx != nullptr;
  if (ready && ReadRequest(c, req)) {
    Handler handler;
    {
      std::lock_guard lock(mutex);
      // Recorded before the handler runs and whether or not a route exists, so a 404 counts as
      // well.
      requests.push_back(req);
      auto it = routes.find(req.path);
      // Copied so that it can run unlocked: the test may replace the route meanwhile, and a
      // handler may itself call the server's methods.
      if (it != routes.end()) handler = it->second;
    }
    changed.notify_all();
    const Reply reply = handler ? handler(req) : Reply::Html("<p>Not Found</p>", 404);
    SendReply(c, req, reply);
  }
  if (c.ssl) {
    SSL_shutdown(c.ssl);
    // SSL_set_fd does not hand over the descriptor, so fd is still open here and is closed below.
    SSL_free(c.ssl);
  }
  ERR_clear_error();
  std::lock_guard lock(mutex);
  openFds.erase(fd);
  ::close(fd);
}

// The few commands a passive-mode download needs; the data connection is
// accepted on a second loopback port for each RETR.
void TestServer::Impl::HandleFtp(int fd) {
  Connection c;
  c.fd = fd;
  std::string cwd = "/";
  auto reply = [&](const std::string& line) { return c.Write(line + "\r\n"); };
  // With cwd "/pub", "a.txt" becomes "/pub/a.txt"; an absolute argument is kept as it is. ".." is
  // not resolved, since paths are only keys into routes.
  auto pathOf = [&](const std::string& arg) {
    if (!arg.empty() && arg[0] == '/') return arg;
    return (cwd.back() == '/' ? cwd : cwd + "/") + arg;
  };
  auto find = [&](const std::string& path, Handler& handler) {
    std::lock_guard lock(mutex);
    auto it = routes.find(path);
    if (it == routes.end()) return false;
    handler = it->second;
    return true;
  };
  // The listening socket of the latest EPSV or PASV, or -1. It belongs to this function alone.
  int dataListen = -1;
  if (!reply("220 test server ready")) return;
  std::string buffer;
  char buf[1024];
  for (;;) {
    std::size_t eol;
    // buffer carries over between commands, so several that arrive in one read are answered in
    // turn.
    while ((eol = buffer.find("\r\n")) == std::string::npos) {
      const long n = c.Read(buf, sizeof buf);
      if (n <= 0 || buffer.size() > 4096) {
        if (dataListen >= 0) ::close(dataListen);
        return;
      }
      buffer.append(buf, static_cast<std::size_t>(n));
    }
    const std::string line = buffer.substr(0, eol);
    buffer.erase(0, eol + 2);
    const std::size_t sp = line.find(' ');
    std::string cmd = line.substr(0, sp);
    for (char& ch : cmd) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string arg = sp == std::string::npos ? std::string() : line.substr(sp + 1);
    bool ok = true;
    if (cmd == "USER") ok = reply("331 password please");
    else if (cmd == "PASS") ok = reply("230 logged in");
    else if (cmd == "PWD") ok = reply("257 \"" + cwd + "\"");
    else if (cmd == "CWD") { cwd = pathOf(arg); ok = reply("250 ok"); }
    else if (cmd == "TYPE") ok = reply("200 ok");
    else if (cmd == "EPSV" || cmd == "PASV") {
      // A new passive command replaces a port that was opened but not used.
      if (dataListen >= 0) ::close(dataListen);
      dataListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
      socklen_t len = sizeof addr;
      if (dataListen < 0 || ::bind(dataListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
          ::listen(dataListen, 1) != 0 || ::getsockname(dataListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ok = reply("425 no data port");
      } else {
        // PASV sends the port as two numbers: 40000 goes out as 156,64, since 156 * 256 + 64 =
        // 40000.
        const int p = ntohs(addr.sin_port);
        ok = cmd == "EPSV" ? reply("229 Entering Extended Passive Mode (|||" + std::to_string(p) + "|)")
                           : reply("227 Entering Passive Mode (127,0,0,1," + std::to_string(p / 256) + "," +
                                   std::to_string(p % 256) + ")");
      }
    } else if (cmd == "SIZE" || cmd == "RETR") {
      ServedRequest req;
      req.method = cmd;
      req.path = req.target = pathOf(arg);
      Handler handler;
      if (!find(req.path, handler)) {
        ok = reply("550 not found");
      } else if (cmd == "SIZE") {
        // SIZE runs the handler to learn the length but is not recorded, so a client that asks
        // SIZE and then RETR runs it twice.
        const Reply r = handler(req);
        ok = reply("213 " + std::to_string(r.size >= 0 ? r.size : static_cast<int64_t>(r.body.size())));
      } else {
        {
          std::lock_guard lock(mutex);
          requests.push_back(req);
        }
        changed.notify_all();
        const Reply r = handler(req);
        // Stopping the server wakes this wait too.
        pollfd pfd[2] = {{dataListen, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        // Waits up to ten seconds for the client to connect. Without an earlier EPSV or PASV there
        // is no port to wait on, and the answer is 425.
        const int dataFd = dataListen >= 0 && ::poll(pfd, 2, 10000) > 0 && (pfd[0].revents & POLLIN)
                               ? ::accept4(dataListen, nullptr, nullptr, SOCK_CLOEXEC) : -1;
        if (dataFd < 0 || !reply("150 sending")) {
          ok = reply("425 no data connection");
        } else {
          {
            std::lock_guard lock(mutex);
            // Listed so that the destructor can break off a blocked transfer as well.
            openFds.insert(dataFd);
          }
          Connection data;
          data.fd = dataFd;
          const bool whole = SendBody(data, r);
          {
            std::lock_guard lock(mutex);
            openFds.erase(dataFd);
          }
          ::close(dataFd);
          ok = reply(whole ? "226 done" : "426 transfer aborted");
        }
        ::close(dataListen);
        // Each passive port serves one transfer; the next RETR needs a new EPSV or PASV.
        dataListen = -1;
      }
    } else if (cmd == "QUIT") {
      reply("221 bye");
      break;
    } else {
      ok = reply("502 not here");
    }
    if (!ok) break;
  }
  if (dataListen >= 0) ::close(dataListen);
}

void TestServer::Serve(const std::string& path, Reply reply) {
  // The fixed reply is kept in a handler that returns a copy each time, so both kinds of route
  // share one path.
  Serve(path, [reply = std::move(reply)](const ServedRequest&) { return reply; });
}

// May be called while the server runs; a request already being handled keeps the handler it
// copied.
void TestServer::Serve(const std::string& path, Handler handler) {
  std::lock_guard lock(d_->mutex);
  d_->routes[path] = std::move(handler);
}

int TestServer::Port() const { return d_->port; }

std::string TestServer::BaseUrl() const {
  const char* scheme = d_->scheme == kHttps ? "https" : (d_->scheme == kFtp ? "ftp" : "http");
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(d_->port);
}

std::string TestServer::Url(std::string_view pathAndQuery) const { return BaseUrl() + std::string(pathAndQuery); }

// Empty unless the scheme is kHttps. The reference holds only as long as the server.
const std::string& TestServer::AuthorityFile() const { return d_->authorityFile; }

// Returns a copy, since connection threads may append as soon as the lock is released.
std::vector<ServedRequest> TestServer::Requests() const {
  std::lock_guard lock(d_->mutex);
  return d_->requests;
}

std::size_t TestServer::RequestCount() const {
  std::lock_guard lock(d_->mutex);
  return d_->requests.size();
}

void TestServer::ClearRequests() {
  std::lock_guard lock(d_->mutex);
  d_->requests.clear();
}

// Counts stalls since construction, released ones included: after one stall has been awaited with
// 1, the next needs 2.
bool TestServer::WaitForStalls(int count, int timeoutMs) const {
  std::unique_lock lock(d_->mutex);
  return zt::WaitFor(lock, d_->changed, timeoutMs, [&] { return d_->stalls >= count; });
}

// Frees only replies that are stalled now; one that stalls later waits for another call.
void TestServer::ReleaseStalls() {
  {
    std::lock_guard lock(d_->mutex);
    ++d_->releases;
  }
  d_->changed.notify_all();
}

}  // namespace zt::net::testing
