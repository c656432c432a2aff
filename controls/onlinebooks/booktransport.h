// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKTRANSPORT_H
#define CONTROLS_ONLINEBOOKS_BOOKTRANSPORT_H

// The road by which the book sites reach the services: HTTP(S) requests
// and anonymous FTP, answered as a stream of chunks to a sink.  The
// program's transport runs over the platform's network client; the tests
// answer from fixture pages.  A transport is used by several worker threads
// at once.
//
// Rules every transport keeps:
// - a request made over https follows redirects only to https addresses;
// - credentials (user name and password) go only over https;
// - cookies are kept per jar: the sites of one service share a jar, and a
//   log-in made by one of their requests serves the others;
// - a transfer stops soon after the cancel flag is set, also while it waits
//   for the server.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bibliant {

struct TransferRequest {
  std::string method = "GET";        // "GET" or "POST"
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // POST only
  std::string userAgent;             // empty: the transport's own
  std::string userName;              // HTTP basic credentials (https only)
  std::string password;
};

struct TransferResponse {
  int status = 0;  // HTTP status; 0 for FTP
  std::vector<std::pair<std::string, std::string>> headers;
  // The value of a header (name in any case); nothing when absent.
  std::optional<std::string> Header(std::string_view name) const;
  // Content-Length as a number; 0 when absent or not a number.
  uint64_t ContentLength() const;
};

// Receives one answer as it arrives.  Returning false stops the transfer.
class TransferSink {
 public:
  virtual ~TransferSink() = default;
  // The status and headers are known (after any redirects).
  virtual bool OnResponse(const TransferResponse& response) = 0;
  virtual bool OnData(const char* data, std::size_t size) = 0;
  // A transport that hands the body only once the answer is complete tells
  // the bytes received so far (and the announced size, 0 when unknown)
  // while they arrive.
  virtual void OnProgress(uint64_t received, uint64_t total) { (void)received, (void)total; }
};

enum class TransferResult {
  kDone,        // the whole answer went to the sink
  kStopped,     // the sink or the cancel flag stopped it
  kNoAnswer,    // no answer: no connection, refused redirect, bad address
  kReadFailed,  // the answer broke off after it began
};

struct FtpEntry {
  std::string name;
  uint64_t size = 0;
};

// One anonymous FTP connection, positioned in a directory.
class IFtpSession {
 public:
  virtual ~IFtpSession() = default;
  // Changes to the directory (relative to the current one; "/" between
  // folders); false when it does not exist or cannot be entered.
  virtual bool ChangeDir(const std::string& dir) = 0;
  // The files of the current directory whose names match the pattern ("*"
  // any run of characters, "?" one; letter case does not matter), with
  // their sizes; nothing when the listing fails.
  virtual std::optional<std::vector<FtpEntry>> List(const std::string& pattern) = 0;
  // Sends the file of the current directory to the sink (OnResponse first,
  // status 0).  kNoAnswer when the file cannot be opened.
  virtual TransferResult Retrieve(const std::string& name, TransferSink& sink,
                                  const std::atomic<bool>* cancel) = 0;
};

class IBookTransport {
 public:
  virtual ~IBookTransport() = default;
  virtual TransferResult Perform(const std::string& jar, const TransferRequest& request,
                                 TransferSink& sink, const std::atomic<bool>* cancel) = 0;
  // Sets a cookie of the jar for the host (and its paths).
  virtual void SetCookie(const std::string& jar, const std::string& host, const std::string& name,
                         const std::string& value) = 0;
  // Connects anonymously to host (or "host:port"); null when it cannot.
  virtual std::unique_ptr<IFtpSession> OpenFtp(const std::string& host,
                                               const std::atomic<bool>* cancel) = 0;
};

// The files of an FTP listing in the usual forms ("-rw-r--r-- 1 ftp ftp
// 1234 Jan 01 12:00 name" and "01-01-03 12:00PM 1234 name"); folders and
// lines of other forms are left out.
std::vector<FtpEntry> ParseFtpListing(std::string_view text);

// "*" and "?" matching of FTP listings, byte-wise.
bool MatchesPattern(std::string_view name, std::string_view pattern, bool ignoreCase);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKTRANSPORT_H
