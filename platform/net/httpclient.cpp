// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/httpclient.h"

#include <arpa/inet.h>  // inet_pton
#include <netdb.h>  // getaddrinfo
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>  // access

#include <algorithm>
#include <cerrno>
#include <cstdlib>  // getenv
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/module.h"
#include "platform/core/text.h"
#include "platform/net/cookiejar.h"
#include "platform/net/curlfunctions.h"
#include "platform/net/urlencoding.h"

namespace zt::net {

// Carries out HTTP, HTTPS and, where the request allows it, FTP transfers with libcurl, whose
// calls come from a module loaded on first use. Perform follows redirections itself: each hop gets
// a new handle set up by Configure, and a Transfer through which the callbacks tell the loop why
// they stopped. Redirections are checked for their scheme and for where they lead, by OnOpenSocket
// on direct connections and by HostKind before a hop through a proxy. DownloadToFile runs Perform
// with a sink that writes to a new file, kept only after a good answer.
const CurlFunctions& Curl() {
  // A module that cannot be loaded raises, and the next call tries again.
  static const CurlFunctions* const functions = [] {
    const CurlFunctions* f =
        ModuleTable<CurlFunctions>(kCurlModule, kCurlFactory);
    // This runs inside the static's initialiser, so threads racing to the first call wait until it
    // is done, and it is not repeated after that.
    f->globalInit(CURL_GLOBAL_DEFAULT);
    return f;
  }();
  return *functions;
}

namespace {

constexpr const char* kDefaultAgent = "Zandrel Tessaly";
// Headers beyond this much are a hostile server, not a web page.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

// Compares text and does not parse it, so for IPv6 only the short form ::1 is known:
// 0:0:0:0:0:0:0:1 is turned down.
bool IsLoopbackAddress(const std::string& a) {
  return a == "::1" || a.rfind("127.", 0) == 0;
}

// Changes ASCII letters only, whatever the locale, which suits host names, schemes and header
// names.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}


// Other 3xx answers, such as 300 or 304, are final answers and their body goes to the caller.
bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where an address leads: the machine itself, the local network (private,
// unique-local, link-local and shared ranges), or anywhere else.
enum class AddressKind { kPublic, kPrivate, kLoopback };

AddressKind KindOfV4(uint32_t a) {  // host byte order
  const auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  if (in(0x7F000000, 8) || in(0x00000000, 8)) return AddressKind::kLoopback;
  if (in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0xA9FE0000, 16) ||
      in(0x64400000, 10))
    return AddressKind::kPrivate;
  return AddressKind::kPublic;
}

AddressKind KindOfV6(const unsigned char* b) {
  static const unsigned char kLoop[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static const unsigned char kAny[16] = {};
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(b, kLoop, 16) == 0 || std::memcmp(b, kAny, 16) == 0) return AddressKind::kLoopback;
  if (std::memcmp(b, kMapped, 12) == 0)
    return KindOfV4(uint32_t{b[12]} << 24 | uint32_t{b[13]} << 16 | uint32_t{b[14]} << 8 | b[15]);
  // The masks keep 7 and 10 bits: fc00::/7 covers first bytes FC and FD, and fe80::/10 covers FE80
  // to FEBF.
  if ((b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80)) return AddressKind::kPrivate;
  return AddressKind::kPublic;
}

AddressKind KindOf(const sockaddr* sa) {
  if (sa->sa_family == AF_INET)
    return KindOfV4(ntohl(reinterpret_cast<const sockaddr_in*>(sa)->sin_addr.s_addr));
  if (sa->sa_family == AF_INET6)
    return KindOfV6(reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr.s6_addr);
  return AddressKind::kPublic;
}

// The kind of a numeric address as libcurl reports it.
AddressKind KindOf(const char* text) {
  // Text that is null or not a plain numeric address counts as public.
  unsigned char b[16];
  if (text && inet_pton(AF_INET6, text, b) == 1) return KindOfV6(b);
  if (text && inet_pton(AF_INET, text, b) == 1)
    return KindOfV4(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
  return AddressKind::kPublic;
}

// The more local of two kinds.
AddressKind Nearer(AddressKind a, AddressKind b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

// The host of a URL, lower case, without its user, port or brackets.
std::string UrlHost(std::string_view url) {
  const std::size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  // Brackets are handled before the port is cut off, since an IPv6 address has colons of its own:
  // [::1]:8080 gives ::1.
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    return Lower(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  return Lower(rest.substr(0, rest.find(':')));
}

// Whether libcurl sends a request for url through a proxy: one of the
// variables it reads names one for the URL's scheme, and the host is not
// in the list of hosts reached directly.
bool Proxied(const std::string& url, const std::string& noProxy) {
  const std::string scheme = UrlScheme(url);
  std::vector<const char*> names;
  if (scheme == "http") names = {"http_proxy"};  // libcurl never reads HTTP_PROXY
  if (scheme == "https") names = {"https_proxy", "HTTPS_PROXY"};
  names.insert(names.end(), {"all_proxy", "ALL_PROXY"});
  bool named = false;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // A variable that is set but empty names no proxy.
    named = named || (value && *value);
  }
  if (!named) return false;
  const std::string host = UrlHost(url);
  // Walks the comma-separated list. The last entry has no comma after it, so the end of the list
  // stands in, and at then becomes size + 1 and ends the loop.
  for (std::size_t at = 0; at <= noProxy.size();) {
    const std::size_t comma = std::min(noProxy.find(',', at), noProxy.size());
    const std::string entry = Lower(noProxy.substr(at, comma - at));
    // An entry matches the host itself or a name below it, with the dot checked: localhost covers
    // app.localhost but not mylocalhost.
    if (!entry.empty() && (host == entry || (host.size() > entry.size() &&
                                             host.compare(host.size() - entry.size(), std::string::npos, entry) == 0 &&
                                             host[host.size() - entry.size() - 1] == '.')))
      return false;
    at = comma + 1;
  }
  return true;
}

// Where a URL's own host leads, whatever connection carries the request:
// its address, the test names' addresses, or what the resolver gives (the
// nearest of them).  A name the machine cannot resolve counts as public.
AddressKind HostKind(const std::string& url, const std::vector<std::string>& resolve) {
  const std::string host = UrlHost(url);
  // A numeric host is judged directly, without asking the resolver.
  unsigned char b[16];
  if (inet_pton(AF_INET6, host.c_str(), b) == 1 || inet_pton(AF_INET, host.c_str(), b) == 1)
    return KindOf(host.c_str());
  // These names count as loopback without a lookup. The length test asks for something before the
  // ten characters of .localhost.
  if (host == "localhost" || (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0))
    return AddressKind::kLoopback;
  for (const std::string& r : resolve) {  // "host:port:address"
    const std::size_t first = r.find(':'), last = r.rfind(':');
    if (first != std::string::npos && last > first && Lower(r.substr(0, first)) == host)
      return KindOf(r.substr(last + 1).c_str());
  }
  addrinfo hints{};
  // Without a socket type the resolver would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return AddressKind::kPublic;
  AddressKind kind = AddressKind::kPublic;
  // One local address among several is enough to make the host local, as the connection could go
  // to that one.
  for (const addrinfo* a = found; a; a = a->ai_next) kind = Nearer(kind, KindOf(a->ai_addr));
  ::freeaddrinfo(found);
  return kind;
}

// The state of one transfer, shared with libcurl's callbacks.
struct Transfer {
  const HttpRequest* request = nullptr;
  HttpResponse* response = nullptr;
  CURL* easy = nullptr;
  // Taken from the status line by OnHeader, because OnBody needs it while the transfer is still
  // running.
  int status = 0;
  bool hasLocation = false;
  std::size_t headerBytes = 0;
  // The callbacks set these flags before they stop a transfer. libcurl then reports just a failed
  // write or an abort, and Perform reads the flags to tell the cases apart.
  bool cancelled = false;
  bool tooLarge = false;
  bool sinkFailed = false;
  int64_t discarded = 0;  // body of a redirection being followed
  // A redirection hop may connect to the machine itself or the local
  // network only when the request itself went to that kind of address.
  bool checkAddress = false;
  AddressKind requestKind = AddressKind::kPublic;
  bool addressRefused = false;

  // The flag is only polled and guards no other data, so relaxed order is enough.
  bool CancelRequested() const {
    return request->cancel && request->cancel->load(std::memory_order_relaxed);
  }
  // A redirection without a Location header can't be followed, so its body is delivered like that
  // of an ordinary answer.
  bool Following() const {
    return request->followRedirects && IsRedirectStatus(status) && hasLocation;
  }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The count is not reset for a new response on the same hop, so a row of interim answers can't
  // get past the limit. Returning anything but n makes libcurl end the transfer.
  t->headerBytes += n;
  if (t->headerBytes > kMaxHeaderBytes) {
    t->tooLarge = true;
    return 0;
  }
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after a 100 Continue, or the next one): start over.
    t->response->headers.clear();
    t->hasLocation = false;
    const std::size_t sp = line.find(' ');
    // Takes the three characters after the first space: HTTP/1.1 404 Not Found gives 404. Without
    // a space the status is 0.
    t->status = sp == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
    return n;
  }
  const std::size_t colon = line.find(':');
  // Lines without a colon, such as the empty one that ends the headers, are passed over.
  if (colon != std::string_view::npos) {
    Header h{std::string(zt::text::TrimAny(line.substr(0, colon))),
             std::string(zt::text::TrimAny(line.substr(colon + 1)))};
    if (Lower(h.name) == "location") t->hasLocation = true;
    t->response->headers.push_back(std::move(h));
  }
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->CancelRequested()) {
    t->cancelled = true;
    return 0;
  }
  const HttpRequest& req = *t->request;
  // The body of a hop that will be followed reaches neither the caller's sink nor the response,
  // but it still counts against maxBytes so that it can't run on without end.
  if (t->Following()) {
    t->discarded += static_cast<int64_t>(n);
    if (t->discarded > req.maxBytes) {
      t->tooLarge = true;
      return 0;
    }
    return n;
  }
  HttpResponse& res = *t->response;
  // Checked before the block is handed on, so the caller never gets more than maxBytes: with a
  // limit of 100 and 90 received, a block of 10 passes and one of 11 ends the transfer.
  if (res.received + static_cast<int64_t>(n) > req.maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  if (req.onData) {
    if (!req.onData(std::string_view(data, n))) {
      t->sinkFailed = true;
      return 0;
    }
  } else {
    res.body.append(data, n);
  }
  res.received += static_cast<int64_t>(n);
  if (req.progress) {
    // The total stays -1 when the server gave no length.
    curl_off_t total = -1;
    if (Curl().easyGetinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK) total = -1;
    req.progress(res.received, static_cast<int64_t>(total));
  }
  return n;
}

// libcurl also calls this while no data arrives, so a cancel gets through during a slow connect or
// a stalled answer, when OnBody is not called. A result other than 0 aborts the transfer.
int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->CancelRequested()) {
    t->cancelled = true;
    return 1;
  }
  return 0;
}

// Used when no callback flag explains the failure. CURLE_WRITE_ERROR and CURLE_ABORTED_BY_CALLBACK
// can both come from our own callbacks, so Perform looks at the flags first.
NetError MapCurlCode(CURLcode rc) {
  switch (rc) {
    case CURLE_OK: return NetError::kOk;
    case CURLE_UNSUPPORTED_PROTOCOL: return NetError::kSchemeRefused;
    case CURLE_URL_MALFORMAT: return NetError::kBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return NetError::kResolve;
    case CURLE_COULDNT_CONNECT: return NetError::kConnect;
    case CURLE_OPERATION_TIMEDOUT: return NetError::kTimeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return NetError::kTls;
    case CURLE_SEND_ERROR: return NetError::kSend;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return NetError::kReceive;
    case CURLE_FILESIZE_EXCEEDED: return NetError::kTooLarge;
    case CURLE_ABORTED_BY_CALLBACK: return NetError::kCancelled;
    case CURLE_TOO_MANY_REDIRECTS: return NetError::kTooManyRedirects;
    case CURLE_WRITE_ERROR: return NetError::kFile;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED: return NetError::kHttpStatus;
    default: return NetError::kFailed;
  }
}

// Called with the address libcurl is about to connect to, after the name was resolved, so a
// public-looking name that leads to a local address is caught. A request that began on loopback
// may be redirected to loopback, but not to the private network, nor the other way round.
curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(user);
  if (t->checkAddress) {
    const AddressKind kind = KindOf(&address->addr);
    if (kind != AddressKind::kPublic && kind != t->requestKind) {
      t->addressRefused = true;
      // libcurl may go on to the host's next address, so a refusal here need not fail the whole
      // hop.
      return CURL_SOCKET_BAD;
    }
  }
  // Replacing libcurl's own socket call means close-on-exec has to be set here, or a program
  // started meanwhile would inherit the connection.
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Owns a libcurl list and frees it with the scope. libcurl keeps only the pointer, so the object
// must outlive the transfer that uses it.
struct SList {
  curl_slist* list = nullptr;
  ~SList() { Curl().slistFreeAll(list); }
  void Add(const std::string& s) {
    // A failed append returns null and leaves the old list intact, so list is overwritten only on
    // success; otherwise the earlier entries would leak.
    curl_slist* n = Curl().slistAppend(list, s.c_str());
    if (n) list = n;
  }
};

// Sets every option of one hop on a freshly reset handle.  The strings and
// lists must live until the hop ends.
void Configure(CURL* easy, Transfer& t, const std::string& url, Method method,
               const std::string& body, const std::string& protocols, SList& headers,
               SList& resolve, const std::string& noProxy, const std::string& caFile) {
  const HttpRequest& req = *t.request;
  Curl().easySetopt(easy, CURLOPT_URL, url.c_str());
  Curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, protocols.c_str());
  // Perform follows redirections itself, so that each target is checked before anything is sent to
  // it.
  Curl().easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  Curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 asks for a certificate that carries the host's name; the line above checks only
  // who issued it.
  Curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easySetopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!caFile.empty()) Curl().easySetopt(easy, CURLOPT_CAINFO, caFile.c_str());
  Curl().easySetopt(easy, CURLOPT_USERAGENT, req.userAgent.empty() ? kDefaultAgent : req.userAgent.c_str());
  Curl().easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // An explicit list replaces the no_proxy variable, so libcurl and Proxied decide from the same
  // hosts.
  Curl().easySetopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
  if (resolve.list) Curl().easySetopt(easy, CURLOPT_RESOLVE, resolve.list);
  Curl().easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.connectTimeoutMs));
  Curl().easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutMs));
  if (req.stallTimeoutMs > 0) {
    Curl().easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl counts whole seconds here, so the time is rounded up: 1500 ms becomes 2 s, and 1 ms
    // becomes 1 s and not 0, which would switch the check off.
    Curl().easySetopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>((req.stallTimeoutMs + 999) / 1000));
  }
  // Lets libcurl refuse early when the server announces a larger size; OnBody counts what really
  // arrives.
  Curl().easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
  if (req.cookies) {
    Curl().easySetopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(req.cookies->Handle()));
    Curl().easySetopt(easy, CURLOPT_COOKIEFILE, "");  // switches the cookie engine on
  }
  switch (method) {
    case Method::kGet: Curl().easySetopt(easy, CURLOPT_HTTPGET, 1L); break;
    case Method::kHead: Curl().easySetopt(easy, CURLOPT_NOBODY, 1L); break;
    case Method::kPost:
      Curl().easySetopt(easy, CURLOPT_POST, 1L);
      // libcurl does not copy these bytes, so body must stay unchanged until the transfer ends.
      // The size is given apart, so zero bytes may occur in it.
      Curl().easySetopt(easy, CURLOPT_POSTFIELDS, body.data());
      Curl().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      headers.Add("Content-Type: " + req.contentType);
      // A header without a value removes the one libcurl would add, so a large form does not wait
      // for a 100 Continue.
      headers.Add("Expect:");
      break;
  }
  for (const Header& h : req.headers) headers.Add(h.name + ": " + h.value);
  if (headers.list) Curl().easySetopt(easy, CURLOPT_HTTPHEADER, headers.list);
  Curl().easySetopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  Curl().easySetopt(easy, CURLOPT_HEADERDATA, &t);
  Curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  Curl().easySetopt(easy, CURLOPT_WRITEDATA, &t);
  Curl().easySetopt(easy, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
  Curl().easySetopt(easy, CURLOPT_XFERINFODATA, &t);
  Curl().easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
  Curl().easySetopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OnOpenSocket);
  Curl().easySetopt(easy, CURLOPT_OPENSOCKETDATA, &t);
}

}  // namespace

// Names compare without case and the first match wins. A missing header and an empty one both give
// an empty string.
std::string HttpResponse::HeaderValue(std::string_view name) const {
  const std::string want = Lower(name);
  for (const Header& h : headers) {
    if (Lower(h.name) == want) return h.value;
  }
  return {};
}

// The result is lower case and without quotes: text/html; charset="UTF-8" gives utf-8.
std::string HttpResponse::Charset() const {
  const std::string type = Lower(HeaderValue("Content-Type"));
  const std::size_t at = type.find("charset=");
  if (at == std::string::npos) return {};
  std::string value = type.substr(at + 8);
  const std::size_t end = value.find_first_of("; \t");
  if (end != std::string::npos) value.resize(end);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// Checks everything before storing anything, so a refused host leaves both lists as they were. A
// colon in the host would upset the host:port:address form of the entry.
bool LoopbackHosts::Add(const std::string& host, int port, const std::string& address) {
  if (!IsLoopbackAddress(address) || host.empty() || host.find(':') != std::string::npos ||
      port <= 0 || port > 65535) {
    return false;
  }
  const std::string addr = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  entries_.push_back(host + ":" + std::to_string(port) + ":" + addr);
  names_.push_back(host);
  return true;
}

HttpResponse Perform(const HttpRequest& request) {
  HttpResponse res;
  res.url = request.url;
  try {
    // Loads the module up front, so that a missing one becomes an error in the response and does
    // not throw from the middle of a transfer.
    Curl();
  } catch (const Error& e) {
    res.error = NetError::kFailed;
    res.detail = e.Description();
    return res;
  }

  const std::string scheme = UrlScheme(request.url);
  const bool ftp = scheme == "ftp";
  if (scheme.empty()) {
    res.error = NetError::kBadUrl;
    return res;
  }
  if (!(scheme == "http" || scheme == "https" || (ftp && request.allowFtp))) {
    res.error = NetError::kSchemeRefused;
    return res;
  }
  if (request.cancel && request.cancel->load()) {
    res.error = NetError::kCancelled;
    return res;
  }
  // Decided by the first URL and kept for the whole chain: a request that began with https is
  // never led on to http.
  const bool httpsOnly = scheme == "https";

  const std::string& caFile = request.caFile;
  SList resolve;
  const std::vector<std::string>& resolved = request.loopbackHosts.Entries();
  for (const std::string& r : resolved) resolve.Add(r);
  std::string noProxy = "localhost,127.0.0.1,::1";
  for (const std::string& n : request.loopbackHosts.Names()) noProxy += "," + n;

  // libcurl writes its message here while a transfer runs, so the buffer stands outside the loop
  // and outlives each hop's handle.
  char errorText[CURL_ERROR_SIZE] = {};
  std::string url = request.url;
  Method method = request.method;
  std::string body = request.body;
  AddressKind requestKind = AddressKind::kPublic;

  for (int hop = 0;; ++hop) {
    // A fresh handle per hop: a reset one would keep the last hop's lists.
    struct Easy {
      CURL* h = Curl().easyInit();
      ~Easy() { Curl().easyCleanup(h); }
    } handle;
    CURL* easy = handle.h;
    if (!easy) {
      res.error = NetError::kFailed;
      break;
    }
    Transfer t;
    t.request = &request;
    t.response = &res;
    t.easy = easy;
    // Through a proxy the connection goes to the proxy, which may well be
    // on the machine: the hop's target was judged by its own host instead.
    const bool proxied = Proxied(url, noProxy);
    // The first address is the caller's own choice and is not checked; what it turns out to be
    // sets the measure for the later hops.
    t.checkAddress = hop > 0 && !proxied;
    t.requestKind = requestKind;
    SList headers;
    Curl().easySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
    errorText[0] = 0;
    res.headers.clear();
    // Follows the hops, so the caller ends up with the URL that really answered.
    res.url = url;
    Configure(easy, t, url, method, body, ftp ? "ftp" : (httpsOnly ? "https" : "http,https"),
              headers, resolve, noProxy, caFile);
    const CURLcode rc = Curl().easyPerform(easy);
    long status = 0;
    Curl().easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    res.status = static_cast<int>(status);
    // The buffer may stay empty even after a failure, and the general text for the code then takes
    // its place.
    res.detail = errorText[0] ? errorText : Curl().easyStrerror(rc);

    if (hop == 0) {
      char* ip = nullptr;
      Curl().easyGetinfo(easy, CURLINFO_PRIMARY_IP, &ip);
      // Through a proxy the reported address is the proxy's, so the kind comes from the URL's own
      // host.
      requestKind = proxied ? HostKind(url, resolved) : KindOf(ip);
    }

    // A cancel that comes once the transfer has finished without error does not throw the answer
    // away.
    if (t.cancelled || (request.cancel && request.cancel->load() && rc != CURLE_OK)) {
      res.error = NetError::kCancelled;
    } else if (t.addressRefused && rc != CURLE_OK) {
      // Reported only when the hop failed: one address of a host may have been refused and the
      // next one used with success.
      res.error = NetError::kRedirectRefused;
      res.detail = "redirection to an address of the machine or the local network";
    } else if (t.tooLarge) {
      res.error = NetError::kTooLarge;
    } else if (t.sinkFailed) {
      res.error = NetError::kFile;
    } else {
      res.error = MapCurlCode(rc);
    }
    if (res.error != NetError::kOk) break;

    char* next = nullptr;
    if (!ftp && request.followRedirects && IsRedirectStatus(res.status) &&
        Curl().easyGetinfo(easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next && *next) {
      // libcurl gives the target as a full URL, even for a relative Location. The text belongs to
      // this hop's handle, so it is copied before the handle goes.
      const std::string target = next;
      const std::string nextScheme = UrlScheme(target);
      if (!(nextScheme == "https" || (nextScheme == "http" && !httpsOnly))) {
        res.error = NetError::kRedirectRefused;
        res.detail = "redirection to " + (nextScheme.empty() ? std::string("?") : nextScheme) + ":";
        break;
      }
      // hop counts the redirections already followed: with maxRedirects 0 the first one is
      // refused, with 5 up to six requests are sent.
      if (hop >= request.maxRedirects) {
        res.error = NetError::kTooManyRedirects;
        break;
      }
      // OnOpenSocket would see only the proxy's address on such a hop, so the target's host is
      // judged here, before the request goes out.
      if (Proxied(target, noProxy)) {
        const AddressKind kind = HostKind(target, resolved);
        if (kind != AddressKind::kPublic && kind != requestKind) {
          res.error = NetError::kRedirectRefused;
          res.detail = "redirection to an address of the machine or the local network";
          break;
        }
      }
      // As browsers do: the form goes only with a 307 or 308.
      if (method == Method::kPost && res.status != 307 && res.status != 308) {
        // The change lasts for the rest of the chain, so a later 307 does not bring the form back.
        method = Method::kGet;
        body.clear();
      }
      url = target;
      res.body.clear();
      // The size limit starts afresh with each hop.
      res.received = 0;
      continue;
    }
    break;
  }
  if (res.error != NetError::kOk && res.error != NetError::kCancelled && res.detail.empty()) {
    res.detail = std::string(NetErrorText(res.error));
  }
  return res;
}

HttpResponse DownloadToFile(const HttpRequest& request, const std::string& path, bool replace) {
  HttpResponse res;
  res.url = request.url;
  // Spares a transfer that could not be kept. A file that appears during the transfer is caught by
  // Commit below.
  if (!replace && ::access(path.c_str(), F_OK) == 0) {
    res.error = NetError::kFileExists;
    return res;
  }
  // Through the file layer: a new private file beside the target, renamed
  // over it only when the whole answer is in and flushed.
  zt::files::NewFile file;
  if (!file.Create(path, 0600)) {
    res.error = NetError::kFile;
    res.detail = zt::files::ErrorText(file.Error());
    return res;
  }
  // A copy, because the sink replaces any onData the caller had set.
  HttpRequest req = request;
  int writeErrno = 0;
  req.onData = [&](std::string_view block) {
    if (!file.Write(block)) {
      // Kept apart because Perform knows only that the sink failed. Its detail text is replaced
      // below with the file's own error.
      writeErrno = file.Error();
      return false;
    }
    return true;
  };
  res = Perform(req);
  // FTP has no HTTP status: a transfer without error is the whole file.
  const bool ftp = UrlScheme(request.url) == "ftp";
  // An HTTP answer is kept only below 300, so an error page or a redirection that was not followed
  // never becomes the file. Such an answer is turned into kHttpStatus, with its status still in
  // the response.
  const bool keep = res.Ok() && (ftp || (res.status > 0 && res.status < 300));
  if (res.Ok() && !keep) res.error = NetError::kHttpStatus;
  if (writeErrno != 0) res.detail = zt::files::ErrorText(writeErrno);
  if (!keep) return res;  // the new file goes with the object
  if (!file.Commit(false, replace)) {
    // EEXIST means that something took the name since the first look, which is reported just as if
    // it had been there from the start.
    res.error = file.Error() == EEXIST ? NetError::kFileExists : NetError::kFile;
    res.detail = zt::files::ErrorText(file.Error());
  }
  return res;
}

}  // namespace zt::net
