// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_TESTSERVER_TESTSERVER_H
#define PLATFORM_NET_TESTSERVER_TESTSERVER_H

// A loopback HTTP or HTTPS server for tests only.  It binds 127.0.0.1 on a
// port of the system's choosing and serves what the test registered:
// fixed replies or handlers per path, redirections, slow, stalled,
// truncated and huge replies, cookies and log-in forms.  Each connection
// carries one request and is closed after the reply.  Every request is
// recorded, so a test can check what a client really sent.  As kFtp it
// serves the same bodies to passive-mode FTP downloads (RETR, recorded
// with that method), anonymous log-in only.
//
//   TestServer server(TestServer::kHttps);
//   server.Serve("/search", Reply::Html("<p>found</p>"));
//   server.Serve("/login", [](const ServedRequest& r) {
//     return r.FormValue("password") == "secret"
//                ? Reply::Html("ok").WithHeader("Set-Cookie", "member=1")
//                : Reply::Html("wrong", 403);
//   });
//   zt::net::HttpRequest req;
//   req.url = server.Url("/search?q=x");
//   req.caFile = server.AuthorityFile();   // the client trusts it

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/httpclient.h"

namespace zt::net::testing {

struct ServedRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // without the query, still encoded
  std::string query;   // after "?", still encoded
  std::vector<Header> headers;
  std::string body;
  bool secure = false;

  std::string HeaderValue(std::string_view name) const;
  // The value of one cookie the client sent, or "".
  std::string Cookie(std::string_view name) const;
  // A field of the query or of a form body, decoded ("+" is a blank).
  std::string QueryValue(std::string_view name) const;
  std::string FormValue(std::string_view name) const;
};

// Decodes "%XX" and "+" as a query or form does.
std::string DecodeFormValue(std::string_view encoded);

struct Reply {
  int status = 200;
  std::vector<Header> headers;  // Content-Type is text/html; charset=utf-8 unless given
  std::string body;
  // A body of this many bytes, made of body repeated (a huge reply); -1:
  // the body as it stands.
  int64_t size = -1;
  // The Content-Length announced when it is not the size sent; larger
  // than the size makes a truncated reply.
  int64_t announcedSize = -1;
  bool noLength = false;    // the body ends when the connection closes
  // After this many body bytes the reply holds until ReleaseStalls (or
  // the server stops); -1: never.
  int64_t stallAfter = -1;

  static Reply Html(std::string body, int status = 200);
  static Reply Redirect(std::string location, int status = 302);
  Reply WithHeader(std::string name, std::string value) &&;
};

using Handler = std::function<Reply(const ServedRequest&)>;

class TestServer {
 public:
  enum Scheme { kHttp, kHttps, kFtp };

  // dnsNames: further names the HTTPS certificate holds (see
  // zt::net::LoopbackHosts), besides 127.0.0.1 and localhost.
  explicit TestServer(Scheme scheme = kHttp, std::vector<std::string> dnsNames = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // The path is matched exactly, without the query; a later entry for the
  // same path replaces an earlier one.  Unknown paths answer 404.
  void Serve(const std::string& path, Reply reply);
  void Serve(const std::string& path, Handler handler);

  int Port() const;
  // "http://127.0.0.1:<port>" (https, ftp for the others), and that plus a path.
  std::string BaseUrl() const;
  std::string Url(std::string_view pathAndQuery) const;
  // The PEM file of the authority that signed the server's certificate
  // (kHttps); removed with the server.
  const std::string& AuthorityFile() const;

  std::vector<ServedRequest> Requests() const;
  std::size_t RequestCount() const;
  void ClearRequests();

  // Waits up to timeoutMs until this many replies in all have stalled.
  bool WaitForStalls(int count, int timeoutMs = 10000) const;
  // Lets every stalled reply go on.
  void ReleaseStalls();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::net::testing

#endif  // PLATFORM_NET_TESTSERVER_TESTSERVER_H
