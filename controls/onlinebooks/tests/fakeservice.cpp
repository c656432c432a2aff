// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/tests/fakeservice.h"

#include <algorithm>

#include "controls/onlinebooks/urls.h"

namespace bibliant::testing {

// Plays the network for the tests. Serve and Handle store HTTP answers by exact address, and
// FtpFile and FtpFolder fill a pretend FTP tree. Perform, or a session from OpenFtp, looks the
// answer up, logs the request and lets Deliver feed it to the caller's sink in pieces. One mutex
// guards the tables and logs, and it is released before a handler or sink runs, so these may call
// the service themselves. Both forms of Serve end in Handle, where a later answer for an address
// replaces the earlier one.
void FakeService::Serve(const std::string& url, std::string body, int status,
                        std::vector<std::pair<std::string, std::string>> headers) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  Serve(url, std::move(r));
}

void FakeService::Serve(const std::string& url, FakeReply reply) {
  // The handler holds its own copy of the reply, so each request to the address gets the same
  // answer.
  Handle(url, [reply](const TransferRequest&) { return reply; });
}

void FakeService::Handle(const std::string& url, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[url] = std::move(handler);
}

void FakeService::FtpFile(const std::string& hostPath, std::string content) {
  std::lock_guard<std::mutex> lock(mutex_);
  ftpFiles_[hostPath] = std::move(content);
}

void FakeService::FtpFolder(const std::string& hostPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The path has to end in a slash, as ChangeDir compares it whole with a prefix like "host/dir/".
  ftpFolders_.push_back(hostPath);
}

std::vector<RecordedRequest> FakeService::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeService::Urls() const {
  std::vector<std::string> out;
  // Requests returns a copy made under the lock, so this loop needs no lock of its own.
  for (const RecordedRequest& r : Requests()) out.push_back(r.request.url);
  return out;
}

// The target of a followed redirect is recorded as a request too, so it counts here like an
// address asked for directly.
int FakeService::CountOf(const std::string& url) const {
  const std::vector<std::string> urls = Urls();
  return static_cast<int>(std::count(urls.begin(), urls.end(), url));
}

std::vector<std::string> FakeService::Cookies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cookies_;
}

std::vector<std::string> FakeService::FtpLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ftpLog_;
}

TransferResult FakeService::Deliver(const FakeReply& reply, TransferSink& sink,
                                    const std::atomic<bool>* cancel) {
  TransferResponse response;
  response.status = reply.status;
  response.headers = reply.headers;
  bool hasLength = false;
  for (const auto& h : response.headers) hasLength = hasLength || h.first == "Content-Length";
  // The length is that of the whole body even if breakAfter cuts it short, so a sink can see that
  // bytes are missing. An endless reply has no length to announce.
  if (!hasLength && !reply.endless) response.headers.emplace_back("Content-Length", std::to_string(reply.body.size()));
  if (!sink.OnResponse(response)) return TransferResult::kStopped;
  // Chunks of 3000 bytes, so that the readers' 2048-byte steps are seen.
  constexpr std::size_t kPiece = 3000;
  std::size_t sent = 0;
  const std::size_t limit = reply.breakAfter >= 0 ? static_cast<std::size_t>(reply.breakAfter) : reply.body.size();
  while (sent < std::min(limit, reply.body.size())) {
    if (cancel && *cancel) return TransferResult::kStopped;
    // With breakAfter at 4000 and a body of 10000 bytes, the pieces are 3000 and 1000 bytes, and
    // then the transfer breaks.
    const std::size_t n = std::min(kPiece, std::min(limit, reply.body.size()) - sent);
    if (!sink.OnData(reply.body.data() + sent, n)) return TransferResult::kStopped;
    sent += n;
  }
  // A set breakAfter ends in kReadFailed even if it lies beyond the body, since the loop above
  // stops at the body's end.
  if (reply.breakAfter >= 0) return TransferResult::kReadFailed;
  if (reply.endless) {
    const std::string filler(kPiece, 'z');
    // The cap lets a test that fails to stop the transfer come to an end: after 64 MB the result
    // is kDone.
    for (std::size_t total = 0; total < (64u << 20); total += kPiece) {
      if (cancel && *cancel) return TransferResult::kStopped;
      if (!sink.OnData(filler.data(), filler.size())) return TransferResult::kStopped;
    }
  }
  return TransferResult::kDone;
}

TransferResult FakeService::Perform(const std::string& jar, const TransferRequest& request,
                                    TransferSink& sink, const std::atomic<bool>* cancel) {
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the checks below, so refused and unknown addresses show up in the log as
    // well.
    requests_.push_back({jar, request});
    const auto it = handlers_.find(request.url);
    // The handler is copied out so that it can run after the lock is gone; the mutex is not
    // recursive, and a handler that called Serve would otherwise hang.
    if (it != handlers_.end()) handler = it->second;
  }
  const auto parts = SplitUrl(request.url);
  if (!parts || !parts->IsHttp()) return TransferResult::kNoAnswer;
  // Credentials never go over plain http.
  if ((!request.userName.empty() || !request.password.empty()) && !parts->IsSecure()) {
    return TransferResult::kNoAnswer;
  }
  if (!handler) {
    // An unknown address is answered with a 404 page, so the sink sees a response and the transfer
    // itself succeeds.
    FakeReply missing;
    missing.status = 404;
    missing.body = "<html>Not found</html>";
    return Deliver(missing, sink, cancel);
  }
  FakeReply reply = handler(request);
  if (!reply.location.empty()) {
    const auto target = SplitUrl(reply.location);
    // From https only an https target is followed, while plain http may lead to either.
    if (!target || (parts->IsSecure() && !target->IsSecure())) return TransferResult::kNoAnswer;
    // The copy keeps the credentials, and the nested call checks them again, so a redirect that
    // carries them to plain http ends in kNoAnswer.
    TransferRequest next = request;
    next.url = reply.location;
    return Perform(jar, next, sink, cancel);
  }
  return Deliver(reply, sink, cancel);
}

void FakeService::SetCookie(const std::string& jar, const std::string& host, const std::string& name,
                            const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  cookies_.push_back(jar + " " + host + " " + name + "=" + value);
}

// Walks the service's FTP tables for one host. It keeps a reference to the service, which must
// outlive it. The current folder is empty at the root and otherwise ends in a slash, so host,
// slash, folder and name joined together give the key of a file.
class FakeFtpSession : public IFtpSession {
 public:
  FakeFtpSession(FakeService& service, std::string host) : service_(service), host_(std::move(host)) {}

  bool ChangeDir(const std::string& dir) override {
    std::string next = dir_;
    for (std::size_t i = 0; i <= dir.size();) {
      std::size_t j = dir.find('/', i);
      if (j == std::string::npos) j = dir.size();
      const std::string part = dir.substr(i, j - i);
      // Empty parts are skipped, so a leading slash does not lead back to the root: from "a/",
      // both "b/c" and "/b//c/" give "a/b/c/".
      if (!part.empty()) next += part + "/";
      i = j + 1;
    }
    std::lock_guard<std::mutex> lock(service_.mutex_);
    service_.ftpLog_.push_back("CWD " + dir);
    const std::string prefix = host_ + "/" + next;
    // The root always exists. Another folder exists if a file lies below it or if FtpFolder named
    // it.
    bool exists = next.empty();
    for (const auto& [path, content] : service_.ftpFiles_) exists = exists || path.rfind(prefix, 0) == 0;
    for (const std::string& f : service_.ftpFolders_) exists = exists || f == prefix;
    // After a failed change the session stays in the folder it was in.
    if (exists) dir_ = next;
    return exists;
  }

  std::optional<std::vector<FtpEntry>> List(const std::string& pattern) override {
    std::lock_guard<std::mutex> lock(service_.mutex_);
    service_.ftpLog_.push_back("LIST " + dir_ + pattern);
    std::vector<FtpEntry> out;
    const std::string prefix = host_ + "/" + dir_;
    for (const auto& [path, content] : service_.ftpFiles_) {
      if (path.rfind(prefix, 0) != 0) continue;
      const std::string name = path.substr(prefix.size());
      // A slash in the rest means a deeper folder: seen from "a/", the file "a/b.txt" is listed
      // and "a/c/d.txt" is not.
      if (name.find('/') != std::string::npos) continue;
      if (MatchesPattern(name, pattern, true)) out.push_back({name, content.size()});
    }
    return out;
  }

  TransferResult Retrieve(const std::string& name, TransferSink& sink, const std::atomic<bool>* cancel) override {
    FakeReply reply;
    {
      std::lock_guard<std::mutex> lock(service_.mutex_);
      service_.ftpLog_.push_back("RETR " + dir_ + name);
      const auto it = service_.ftpFiles_.find(host_ + "/" + dir_ + name);
      if (it == service_.ftpFiles_.end()) return TransferResult::kNoAnswer;
      // The content is copied under the lock, so the sink can be fed without holding it.
      reply.body = it->second;
      const auto& endless = service_.ftpEndless_;
      reply.endless = std::find(endless.begin(), endless.end(), host_ + "/" + dir_ + name) != endless.end();
    }
    // Replaces the 200 that a FakeReply starts with, as FTP has no HTTP status.
    reply.status = 0;
    return FakeService::Deliver(reply, sink, cancel);
  }

 private:
  FakeService& service_;
  std::string host_;
  std::string dir_;
};

std::unique_ptr<IFtpSession> FakeService::OpenFtp(const std::string& host, const std::atomic<bool>*) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Logged before the check for a server that is down, so failed attempts are seen too.
  ftpLog_.push_back("OPEN " + host);
  if (ftpDown_) return nullptr;
  return std::make_unique<FakeFtpSession>(*this, host);
}

}  // namespace bibliant::testing
