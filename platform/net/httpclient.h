// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_HTTPCLIENT_H
#define PLATFORM_NET_HTTPCLIENT_H

// The one HTTP layer of the program, on libcurl: GET, POST and HEAD over
// http and https (and FTP downloads where a request asks for them).
// A call blocks its thread until the transfer ends; the online controls
// make their calls on their worker threads.
//
//   std::atomic<bool> cancel{false};
//   HttpRequest req;
//   req.url = "https://example.org/search?q=" + EncodeQueryValue(text);
//   req.cookies = siteJar;                     // the site's cookie jar
//   req.cancel = &cancel;                      // set from any thread
//   req.progress = [](int64_t got, int64_t total) { ... };
//   HttpResponse res = Perform(req);
//   if (res.error == NetError::kOk && res.status < 300) use(res.body);
//
// What every transfer keeps to:
// - certificates are always checked (the system's trust store, or the
//   request's own CA file);
// - a redirection is followed only to http or https, and only to https
//   when the request was https; file: and every other scheme are refused;
// - a redirection never connects to the machine itself (loopback) or to
//   the local network (private, link-local) unless the request itself
//   went to that kind of address;
// - the body is capped at maxBytes; a cancel or time-out ends the
//   transfer within one libcurl callback;
// - a status of 300 or more is no error of Perform: the caller reads it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/neterror.h"

namespace zt::net {

class CookieJar;

struct Header {
  std::string name;
  std::string value;
};

enum class Method { kGet, kPost, kHead };

// Host names that lead to a loopback address (127.x.x.x or ::1) instead of
// what the name service says, so that tests can give their servers the
// host names the sites' rules look for.  Such a name never goes through a
// proxy.
class LoopbackHosts {
 public:
  // Sends host:port to address.  Another address, an empty name, a name
  // with a colon or a bad port is refused (false) and nothing is kept.
  bool Add(const std::string& host, int port, const std::string& address = "127.0.0.1");
  // "host:port:address", as libcurl's resolve list takes them.
  const std::vector<std::string>& Entries() const { return entries_; }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::vector<std::string> entries_;
  std::vector<std::string> names_;
};

struct HttpRequest {
  Method method = Method::kGet;
  std::string url;
  std::vector<Header> headers;  // sent as given, after the defaults
  std::string body;             // POST: sent as it stands
  std::string contentType = "application/x-www-form-urlencoded";  // POST only
  std::string userAgent;        // empty: "Zandrel Tessaly"
  std::shared_ptr<CookieJar> cookies;  // null: cookies are neither kept nor sent
  bool followRedirects = true;
  int maxRedirects = 10;
  bool allowFtp = false;        // ftp: addresses (downloads only)
  int64_t maxBytes = 64ll << 20;
  int connectTimeoutMs = 30000;
  int timeoutMs = 300000;       // the whole transfer; 0: none
  int stallTimeoutMs = 60000;   // no byte for this long ends it; 0: never
  std::string caFile;           // trusted instead of the system's store; empty: the system's
  LoopbackHosts loopbackHosts;  // empty: every name as the name service gives it
  // Read by the transfer on every callback; set it from any thread.
  const std::atomic<bool>* cancel = nullptr;
  // Bytes of the body received so far and the size the server announced
  // (-1 when unknown); on the transferring thread, after each block.
  std::function<void(int64_t received, int64_t total)> progress;
  // When set, the body goes here block by block instead of into the
  // response; returning false ends the transfer with kFile.
  std::function<bool(std::string_view block)> onData;
};

struct HttpResponse {
  NetError error = NetError::kOk;
  std::string detail;   // libcurl's own words, for the log only
  int status = 0;       // of the last response; 0 when none arrived
  std::vector<Header> headers;  // of the last response
  std::string body;
  std::string url;      // the address finally answered, after redirections
  int64_t received = 0; // bytes of the body

  bool Ok() const { return error == NetError::kOk; }
  // The first header of that name (any case), or "".
  std::string HeaderValue(std::string_view name) const;
  // The charset parameter of Content-Type in lower case, or "".
  std::string Charset() const;
};

HttpResponse Perform(const HttpRequest& request);

// Downloads the body into path.  The bytes go to a temporary file beside
// it, which is flushed and renamed to path only when the whole body
// arrived with a status below 300 (kHttpStatus otherwise); a stopped or
// failed transfer leaves nothing that looks like a finished file.  An
// existing file at path is replaced only when replace is set
// (kFileExists otherwise).  request.onData is not used.
HttpResponse DownloadToFile(const HttpRequest& request, const std::string& path,
                            bool replace = false);

}  // namespace zt::net

#endif  // PLATFORM_NET_HTTPCLIENT_H
