// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_TESTS_FAKESERVICE_H
#define CONTROLS_ONLINEBOOKS_TESTS_FAKESERVICE_H

// A transport that answers from fixture pages the tests write: HTTP
// answers by address, FTP files by host and path.  It records every request
// and keeps the transport's rules (https redirects to https only, no
// credentials over http), so the sites are tested on their pages without a
// socket.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "controls/onlinebooks/booktransport.h"

namespace bibliant::testing {

struct FakeReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Breaks off after this many body bytes (-1: never).
  long breakAfter = -1;
  // Goes on sending until the transfer is stopped (at most 64 MB).
  bool endless = false;
  // A redirect answer: the address to follow.
  std::string location;
};

struct RecordedRequest {
  std::string jar;
  TransferRequest request;
};

class FakeService : public IBookTransport {
 public:
  using Handler = std::function<FakeReply(const TransferRequest&)>;

  // Exact address (query included).
  void Serve(const std::string& url, std::string body, int status = 200,
             std::vector<std::pair<std::string, std::string>> headers = {});
  void Serve(const std::string& url, FakeReply reply);
  void Handle(const std::string& url, Handler handler);
  // An FTP file ("host/dir/name") or folder ("host/dir/").
  void FtpFile(const std::string& hostPath, std::string content);
  void FtpFolder(const std::string& hostPath);
  void FtpDown(bool down) { ftpDown_ = down; }
  // The file goes on arriving until the transfer is stopped.
  void FtpEndless(const std::string& hostPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    ftpEndless_.push_back(hostPath);
  }

  std::vector<RecordedRequest> Requests() const;
  std::vector<std::string> Urls() const;
  int CountOf(const std::string& url) const;
  std::vector<std::string> Cookies() const;
  std::vector<std::string> FtpLog() const;

  TransferResult Perform(const std::string& jar, const TransferRequest& request, TransferSink& sink,
                         const std::atomic<bool>* cancel) override;
  void SetCookie(const std::string& jar, const std::string& host, const std::string& name,
                 const std::string& value) override;
  std::unique_ptr<IFtpSession> OpenFtp(const std::string& host, const std::atomic<bool>* cancel) override;

  // Sends one reply to the sink as the transport would.
  static TransferResult Deliver(const FakeReply& reply, TransferSink& sink, const std::atomic<bool>* cancel);

 private:
  friend class FakeFtpSession;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, std::string> ftpFiles_;
  std::vector<std::string> ftpFolders_;
  std::vector<std::string> ftpEndless_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::string> cookies_;
  std::vector<std::string> ftpLog_;
  bool ftpDown_ = false;
};

}  // namespace bibliant::testing

#endif  // CONTROLS_ONLINEBOOKS_TESTS_FAKESERVICE_H
