// Zandrel Tessaly - GPL-3.0-or-later
// The sites' transport over the platform's network layer (platform/net).
//
// The layer hands a body block by block but tells the status and the
// headers only when the transfer has ended, while the sites decide from
// the status and headers what to do with a body.  So the body is spooled
// (in memory, beyond 4 MB in a private temporary file) and handed to the
// site's sink after the answer is complete; the live byte count goes to
// the sink as the blocks arrive, so progress is seen during the transfer,
// and the cancel flag stops the transfer itself.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/localfile.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/net/cookiejar.h"
#include "platform/net/httpclient.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

using zt::net::NetError;

constexpr std::size_t kMemorySpool = 4u << 20;
constexpr int64_t kMaxBytes = 2ll << 30;
constexpr std::size_t kReplay = 64 * 1024;

std::string Base64(std::string_view in) {
  static constexpr char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += kTable[(v >> 18) & 63];
    out += kTable[(v >> 12) & 63];
    out += i + 1 < in.size() ? kTable[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kTable[v & 63] : '=';
  }
  return out;
}

// The body of one answer, kept until the answer is complete.
class Spool {
 public:
  bool Add(std::string_view block) {
    if (!file_.IsOpen() && memory_.size() + block.size() <= kMemorySpool) {
      memory_.append(block);
      return true;
    }
    if (!file_.IsOpen()) {
      if (!file_.CreateUnique(".spool-")) return false;
      if (!file_.Write(memory_.data(), memory_.size())) return false;
      memory_.clear();
      memory_.shrink_to_fit();
    }
    return file_.Write(block.data(), block.size());
  }

  // Hands the body to the sink; false when the sink stopped it.
  bool Replay(TransferSink& sink, bool& readFailed) {
    if (!file_.IsOpen()) {
      for (std::size_t at = 0; at < memory_.size(); at += kReplay) {
        if (!sink.OnData(memory_.data() + at, std::min(kReplay, memory_.size() - at))) return false;
      }
      return true;
    }
    const int fd = ::open(file_.Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      readFailed = true;
      return true;
    }
    std::string buffer(kReplay, '\0');
    bool ok = true;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0) {
        readFailed = true;
        break;
      }
      if (n == 0) break;
      if (!sink.OnData(buffer.data(), static_cast<std::size_t>(n))) {
        ok = false;
        break;
      }
    }
    ::close(fd);
    return ok;
  }

 private:
  std::string memory_;
  LocalFile file_;  // removed with the spool
};

TransferResponse ToResponse(const zt::net::HttpResponse& r, bool ftp) {
  TransferResponse out;
  out.status = ftp ? 0 : r.status;
  for (const zt::net::Header& h : r.headers) out.headers.emplace_back(h.name, h.value);
  return out;
}

// One transfer through the layer, delivered to the sink.
TransferResult Run(zt::net::HttpRequest request, TransferSink& sink, bool ftp) {
  Spool spool;
  bool spoolFailed = false;
  request.maxBytes = kMaxBytes;
  request.onData = [&](std::string_view block) {
    if (!spool.Add(block)) {
      spoolFailed = true;
      return false;
    }
    return true;
  };
  request.progress = [&sink](int64_t received, int64_t total) {
    sink.OnProgress(static_cast<uint64_t>(received), total > 0 ? static_cast<uint64_t>(total) : 0);
  };
  const zt::net::HttpResponse response = zt::net::Perform(request);
  switch (response.error) {
    case NetError::kOk:
      break;
    case NetError::kCancelled:
      return TransferResult::kStopped;
    case NetError::kReceive:
    case NetError::kTooLarge:
    case NetError::kTimeout:
    case NetError::kFile:
      // An answer that began and broke off.
      if (response.status > 0 && !spoolFailed) {
        if (!sink.OnResponse(ToResponse(response, ftp))) return TransferResult::kStopped;
        return TransferResult::kReadFailed;
      }
      return TransferResult::kNoAnswer;
    default:
      return TransferResult::kNoAnswer;
  }
  if (!sink.OnResponse(ToResponse(response, ftp))) return TransferResult::kStopped;
  bool readFailed = false;
  if (!spool.Replay(sink, readFailed)) return TransferResult::kStopped;
  return readFailed ? TransferResult::kReadFailed : TransferResult::kDone;
}

class NetFtpSession : public IFtpSession {
 public:
  explicit NetFtpSession(std::string host) : host_(std::move(host)) {}

  // The folder is entered with the next listing or download: a missing
  // folder shows there.
  bool ChangeDir(const std::string& dir) override {
    for (std::size_t i = 0; i <= dir.size();) {
      std::size_t j = dir.find('/', i);
      if (j == std::string::npos) j = dir.size();
      const std::string part = dir.substr(i, j - i);
      if (part == "..") return false;
      if (!part.empty() && part != ".") dir_ += part + "/";
      i = j + 1;
    }
    return true;
  }

  std::optional<std::vector<FtpEntry>> List(const std::string& pattern) override {
    const std::optional<std::string> text = Listing(nullptr);
    if (!text) return std::nullopt;
    std::vector<FtpEntry> out;
    for (FtpEntry& e : ParseFtpListing(*text)) {
      if (MatchesPattern(e.name, pattern, true)) out.push_back(std::move(e));
    }
    return out;
  }

  TransferResult Retrieve(const std::string& name, TransferSink& sink, const std::atomic<bool>* cancel) override {
    if (name.empty() || name.find('/') != std::string::npos) return TransferResult::kNoAnswer;
    zt::net::HttpRequest request;
    request.url = "ftp://" + host_ + "/" + dir_ + name;
    request.allowFtp = true;
    request.cancel = cancel;
    return Run(std::move(request), sink, true);
  }

  // The folder's listing text; nothing when it cannot be had.
  std::optional<std::string> Listing(const std::atomic<bool>* cancel, NetError* error = nullptr) const {
    zt::net::HttpRequest request;
    request.url = "ftp://" + host_ + "/" + dir_;
    request.allowFtp = true;
    request.cancel = cancel;
    request.maxBytes = 16 << 20;
    const zt::net::HttpResponse r = zt::net::Perform(request);
    if (error) *error = r.error;
    if (!r.Ok()) return std::nullopt;
    return r.body;
  }

 private:
  std::string host_;
  std::string dir_;
};

class NetTransport : public IBookTransport {
 public:
  explicit NetTransport(std::string caFile) : caFile_(std::move(caFile)) {}

  TransferResult Perform(const std::string& jar, const TransferRequest& request, TransferSink& sink,
                         const std::atomic<bool>* cancel) override {
    const std::optional<UrlParts> parts = SplitUrl(request.url);
    if (!parts || !parts->IsHttp()) return TransferResult::kNoAnswer;
    zt::net::HttpRequest r;
    r.method = request.method == "POST" ? zt::net::Method::kPost : zt::net::Method::kGet;
    r.url = request.url;
    r.body = request.body;
    r.userAgent = request.userAgent;
    r.cookies = Jar(jar);
    r.cancel = cancel;
    r.caFile = caFile_;
    for (const std::string& h : request.headers) {
      const std::size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      std::string name = h.substr(0, colon);
      std::string value = zt::text::LTrim(std::string_view(h).substr(colon + 1));
      // The layer sends the content type of a form by itself.
      if (LowerAnsi(name) == "content-type") {
        r.contentType = value;
        continue;
      }
      r.headers.push_back({std::move(name), std::move(value)});
    }
    if (!request.userName.empty() || !request.password.empty()) {
      // Credentials go over https only, and never on to another address.
      if (!parts->IsSecure()) return TransferResult::kNoAnswer;
      r.headers.push_back({"Authorization", "Basic " + Base64(request.userName + ":" + request.password)});
      r.followRedirects = false;
    }
    if (std::string cookie = ExtraCookies(jar, parts->host); !cookie.empty()) {
      r.headers.push_back({"Cookie", cookie});
    }
    return Run(std::move(r), sink, false);
  }

  void SetCookie(const std::string& jar, const std::string& host, const std::string& name,
                 const std::string& value) override {
    std::lock_guard<std::mutex> lock(mutex_);
    extraCookies_[jar + "\n" + LowerAnsi(host)][name] = value;
  }

  std::unique_ptr<IFtpSession> OpenFtp(const std::string& host, const std::atomic<bool>* cancel) override {
    if (host.empty() || host.find('/') != std::string::npos) return nullptr;
    auto session = std::make_unique<NetFtpSession>(host);
    // Only a server that cannot be reached at all is no session; what the
    // server does not offer shows at the step that needs it.
    NetError error = NetError::kOk;
    session->Listing(cancel, &error);
    if (error == NetError::kResolve || error == NetError::kConnect || error == NetError::kBadUrl) return nullptr;
    return session;
  }

 private:
  std::shared_ptr<zt::net::CookieJar> Jar(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<zt::net::CookieJar>& jar = jars_[name];
    if (!jar) jar = std::make_shared<zt::net::CookieJar>();
    return jar;
  }

  // The cookies a site set for itself (the layer's jar takes only what
  // servers set).
  std::string ExtraCookies(const std::string& jar, const std::string& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = extraCookies_.find(jar + "\n" + LowerAnsi(host));
    if (it == extraCookies_.end()) return std::string();
    std::string out;
    for (const auto& [name, value] : it->second) out += (out.empty() ? "" : "; ") + name + "=" + value;
    return out;
  }

  const std::string caFile_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<zt::net::CookieJar>> jars_;
  std::map<std::string, std::map<std::string, std::string>> extraCookies_;
};

}  // namespace

std::shared_ptr<IBookTransport> MakeNetTransport(std::string caFile) {
  return std::make_shared<NetTransport>(std::move(caFile));
}

}  // namespace bibliant
