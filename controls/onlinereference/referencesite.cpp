// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/referencesite.h"

#include <utility>

#include "controls/onlinereference/article.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/pagetext.h"
#include "controls/onlinereference/requestthreads.h"
#include "controls/onlinereference/resultcodes.h"
#include "platform/core/errors.h"
#include "platform/net/cookiejar.h"
#include "platform/net/httpclient.h"

namespace lexiqua {

using zt::net::NetError;

namespace {

// Runs a site's request on a worker thread, hands the outcome to the control, and gives the
// request procedures their downloads. Start keeps the site and the control alive, calls
// DoSearchForEntry or DoGetArticle, and reports through FireSearchDone or FireGotArticle. The
// procedures read pages through ReadPage and PostForm, which both end in Transfer, where the
// cookies, limits and cancel flag are attached. The flag is shared between threads: Cancel sets
// it, Start clears it, and the procedures look at it between steps.
constexpr int64_t kProgressBlock = 2048;

}  // namespace

// Sites given the same jar share its cookies; a site given none gets a jar of its own, so cookies_
// is never null.
CReferenceSite::CReferenceSite(std::weak_ptr<CLexiquaCtrl> control, ReferenceSettings settings,
                               std::shared_ptr<zt::net::CookieJar> cookies)
    : control_(std::move(control)),
      settings_(std::move(settings)),
      cookies_(cookies ? std::move(cookies) : std::make_shared<zt::net::CookieJar>()) {}

CReferenceSite::~CReferenceSite() = default;

void CReferenceSite::SearchForEntry(const std::string& text) {
  zt::Guard("CReferenceSite::SearchForEntry", [&] { Start(true, text); });
}

void CReferenceSite::GetArticle(const std::string& url) {
  zt::Guard("CReferenceSite::GetArticle", [&] { Start(false, url); });
}

void CReferenceSite::Cancel() { cancel_ = true; }

// The site must already be owned by a shared_ptr, since shared_from_this has nothing to share
// before that.
void CReferenceSite::Start(bool search, std::string argument) {
  cancel_ = false;
  std::shared_ptr<CReferenceSite> self = shared_from_this();
  std::shared_ptr<CLexiquaCtrl> control = control_.lock();
  // The captures are moved into locals, hence mutable, so that the body decides where each
  // reference is given up. The control is copied in rather than moved, because the failure path
  // after the lambda still needs it.
  auto body = [self, control, search, argument = std::move(argument)]() mutable {
    std::shared_ptr<CReferenceSite> site = std::move(self);
    std::shared_ptr<CLexiquaCtrl> ctrl = std::move(control);
    Outcome out;
    try {
      out = search ? site->DoSearchForEntry(argument) : site->DoGetArticle(argument);
    } catch (...) {
      // A failure inside a procedure ends the request, reported, as a
      // page that could not be had.
      zt::CaptureCurrentException();
      zt::Report(false, search ? "CReferenceSite::DoSearchForEntry" : "CReferenceSite::DoGetArticle");
      zt::ClearPendingError();
      out = {kCantDownload, nullptr};
    }
    // A procedure may stop early with code 0 and no article; that becomes 106 after a cancel and
    // 103 otherwise. The next step drops an article that came with a failure code, so the event
    // carries one or the other.
    if (out.code == kResultOk && !out.article) out.code = site->CancelRequested() ? kCanceled : kCantDownload;
    if (out.code != kResultOk) out.article.reset();
    // The control was already gone when the request started, so there is nobody to tell.
    if (!ctrl) return;
    if (search) ctrl->FireSearchDone(site, out.code, out.article);
    else ctrl->FireGotArticle(site, out.code, out.article);
    out.article.reset();
    // The plain pointer is taken first because ctrl itself is moved away in the last call. The
    // site goes before it, while ctrl still keeps the control alive.
    CLexiquaCtrl* raw = ctrl.get();
    raw->ReleaseOnControlThread(std::move(site));
    raw->ReleaseOnControlThread(std::move(ctrl));
  };
  // When no thread starts, the body never runs, so its completion event is queued here instead.
  if (!StartRequestThread(std::move(body)) && control) {
    control->QueueDone(search, shared_from_this(), kCantDownload);
  }
}

void CReferenceSite::FireProgress(int64_t bytes) {
  if (auto ctrl = control_.lock()) ctrl->FireProgress(shared_from_this(), static_cast<uint32_t>(bytes));
}

bool CReferenceSite::AskForLogin(int32_t requestCount, std::string& userName, std::string& password) {
  auto ctrl = control_.lock();
  // With the control gone nobody can answer, so this counts as a cancelled log-in and the
  // procedure can stop.
  if (!ctrl) return true;
  return ctrl->FireRequestLogin(shared_from_this(), requestCount, userName, password);
}

void CReferenceSite::Warn(const std::string& text, const std::string& caption) {
  if (auto ctrl = control_.lock()) ctrl->PostWarning(text, caption);
}

CReferenceSite::Outcome CReferenceSite::FetchOnePage(
    const std::string& url, std::string_view notFound,
    const std::function<std::shared_ptr<CArticle>(const std::string& page)>& build) {
  const Page page = ReadPage(url, 0);
  int32_t code = page.code;
  // The search runs on the converted text, so notFound must be UTF-8 too. An empty phrase skips
  // the test, since find would match it in every page.
  if (code == kResultOk && !notFound.empty() && page.text.find(notFound) != std::string::npos) {
    code = kNoArticle;
  }
  // A cancelled download keeps code 0, so it falls through to a null article with code 0, which
  // Start reports as 106.
  if (code == kResultOk && !page.text.empty() && !CancelRequested()) return {kResultOk, build(page.text)};
  return {code, nullptr};
}

// After a cancel the result is empty although code may still be 0, so a caller must not take code
// 0 alone as a page received.
std::string CReferenceSite::FetchArticlePage(const std::string& url, int64_t alreadyReported, int32_t& code) {
  code = kResultOk;
  if (CancelRequested()) return {};
  Page page = ReadPage(url, alreadyReported);
  code = page.code;
  if (code != kResultOk || CancelRequested()) return {};
  return std::move(page.text);
}

CReferenceSite::Page CReferenceSite::ReadPage(const std::string& url, int64_t alreadyReported) {
  return Transfer(url, false, {}, {}, alreadyReported);
}

CReferenceSite::Page CReferenceSite::PostForm(const std::string& url, const std::string& body,
                                              const std::vector<zt::net::Header>& headers,
                                              int64_t alreadyReported) {
  return Transfer(url, true, body, headers, alreadyReported);
}

CReferenceSite::Page CReferenceSite::Transfer(const std::string& url, bool post, const std::string& body,
                                              const std::vector<zt::net::Header>& headers,
                                              int64_t alreadyReported) {
  Page page;
  zt::net::HttpRequest req;
  req.method = post ? zt::net::Method::kPost : zt::net::Method::kGet;
  req.url = url;
  req.body = body;
  req.headers = headers;
  req.userAgent = kReferenceAgent;
  req.cookies = cookies_;
  // The transfer watches the site's own atomic, so Cancel on another thread reaches a download
  // that is under way.
  req.cancel = &cancel_;
  req.maxBytes = settings_.maxPageBytes;
  req.connectTimeoutMs = settings_.connectTimeoutMs;
  req.timeoutMs = settings_.timeoutMs;
  req.caFile = settings_.caFile;
  req.loopbackHosts = settings_.loopbackHosts;
  // One Progress per 2048-byte block, as the page grows, however the
  // bytes happen to arrive.
  int64_t nextReport = kProgressBlock;
  int64_t reported = 0;
  // One arrival can cross several blocks: 5000 bytes at once report 2048 and 4096 and leave
  // nextReport at 6144.
  req.progress = [&](int64_t received, int64_t) {
    for (; nextReport <= received; nextReport += kProgressBlock) {
      reported = nextReport;
      FireProgress(alreadyReported + reported);
    }
  };
  const zt::net::HttpResponse res = zt::net::Perform(req);
  page.status = res.status;
  page.bytes = res.received;
  switch (res.error) {
    case NetError::kOk:
      if (res.status >= 300) page.code = kCantDownload;
      else page.text = PageToUtf8(res.body, res.Charset());
      break;
    case NetError::kCancelled:
      // The page as far as it came; the procedure looks at the flag.
      page.text = PageToUtf8(res.body, res.Charset());
      break;
    case NetError::kBadUrl:
    case NetError::kSchemeRefused:
    case NetError::kRedirectRefused:
    case NetError::kTooManyRedirects:
    case NetError::kResolve:
    case NetError::kConnect:
    case NetError::kTls:
    case NetError::kSend:
      page.code = kCantOpenUrl;
      break;
    case NetError::kTimeout:
      // A timeout before any status counts as a page not opened (102), one after it as a failed
      // read (103).
      page.code = res.status == 0 ? kCantOpenUrl : kCantDownload;
      break;
    default:
      page.code = kCantDownload;
      break;
  }
  if (page.code == kCantOpenUrl) return page;
  // The last short block, then the read that finds the end: the total
  // comes last, twice.
  if (reported != res.received) FireProgress(alreadyReported + res.received);
  // For 5000 bytes from offset 0 the reports run 2048, 4096, 5000, 5000; for exactly 4096 they run
  // 2048, 4096, 4096.
  FireProgress(alreadyReported + res.received);
  return page;
}

}  // namespace lexiqua
