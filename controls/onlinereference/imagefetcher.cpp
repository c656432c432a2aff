// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/imagefetcher.h"

#include <unistd.h>

#include "controls/common/utilities.h"
#include "controls/onlinereference/referencesite.h"
#include "platform/net/httpclient.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

// Downloads pictures to temp files and remembers the outcome per address, failures included. A
// finished file joins the list that the destructor deletes, so a path handed out is good only
// while the fetcher lives.
CImageFetcher::CImageFetcher(std::shared_ptr<CReferenceSite> site, ReferenceSettings settings)
    : site_(std::move(site)), settings_(std::move(settings)) {}

CImageFetcher::~CImageFetcher() {
  for (const std::string& f : files_) ::unlink(f.c_str());
}

std::string CImageFetcher::Fetch(const std::string& url) {
  auto known = byUrl_.find(url);
  if (known != byUrl_.end()) return known->second;
  // The empty entry is made first, so each early return below leaves "" on record and the address
  // is not tried again.
  std::string& result = byUrl_[url];
  const std::string scheme = zt::net::UrlScheme(url);
  if (scheme != "http" && scheme != "https") return result;

  const std::string path = ctlcommon::MakeUniqueTempFileName({}, "img");
  if (path.empty()) return result;
  zt::net::HttpRequest req;
  req.url = url;
  req.userAgent = kReferenceAgent;
  req.maxBytes = settings_.maxImageBytes;
  req.connectTimeoutMs = settings_.connectTimeoutMs;
  req.timeoutMs = settings_.timeoutMs;
  req.caFile = settings_.caFile;
  req.loopbackHosts = settings_.loopbackHosts;
  // Progress adds to the total of finished pictures: after 3000 bytes, 500 of the next report
  // 3500. A failed download adds nothing to that total.
  const int64_t before = bytes_;
  req.progress = [&](int64_t received, int64_t) {
    if (site_) site_->FireProgress(before + received);
  };
  // The name is ours and reserved empty: the download may replace it.
  const zt::net::HttpResponse res = zt::net::DownloadToFile(req, path, true);
  if (!res.Ok()) {
    ::unlink(path.c_str());
    return result;
  }
  bytes_ += res.received;
  if (site_) site_->FireProgress(bytes_);
  files_.push_back(path);
  result = path;
  return result;
}

}  // namespace lexiqua
