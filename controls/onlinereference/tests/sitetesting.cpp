// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/tests/sitetesting.h"

#include <gtest/gtest.h>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/britannicasite.h"
#include "controls/onlinereference/referencesettings.h"
#include "controls/onlinereference/requestthreads.h"
#include "platform/net/httpclient.h"
#include "platform/testing/runloop.h"

namespace lexiqua::testing {

namespace {
// Runs a control whose sites all talk to two loopback servers, and records what it reports. A test
// starts a request on a site; request threads fetch the page, and the events reach RecordingSink
// while the loop runs. Complete() hands out the completions one by one in the order recorded, with
// consumed_ marking how far the test has read. The destructor must end the request threads before
// the control and the loop go away.
const char* const kEditions[] = {"en", "de", "es", "fr", "it", "nl"};
}

void RecordingSink::SearchDone(const std::shared_ptr<CReferenceSite>& site, const std::shared_ptr<CArticle>& article,
                               int32_t err, const std::string& errMsg) {
  events.push_back({Event::kSearchDone, site, article, err, errMsg, 0});
}

void RecordingSink::GotArticle(const std::shared_ptr<CReferenceSite>& site, const std::shared_ptr<CArticle>& article,
                               int32_t err, const std::string& errMsg) {
  events.push_back({Event::kGotArticle, site, article, err, errMsg, 0});
}

void RecordingSink::Progress(const std::shared_ptr<CReferenceSite>& site, int32_t downloaded) {
  events.push_back({Event::kProgress, site, nullptr, 0, {}, downloaded});
}

void RecordingSink::RequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount,
                                 std::string& userName, std::string& password, bool& cancel) {
  // The request is recorded before an answer is looked for, so LoginCounts() includes requests
  // that found no answer.
  events.push_back({Event::kRequestLogin, site, nullptr, 0, {}, requestCount});
  if (answers.empty()) return;
  const LoginAnswer a = answers.front();
  answers.pop_front();
  userName = a.user;
  password = a.password;
  cancel = a.cancel;
}

std::size_t RecordingSink::Completions() const {
  std::size_t n = 0;
  for (const Event& e : events) n += e.kind == Event::kSearchDone || e.kind == Event::kGotArticle;
  return n;
}

const Event& RecordingSink::Done(std::size_t i) const {
  for (const Event& e : events) {
    if (e.kind == Event::kSearchDone || e.kind == Event::kGotArticle) {
      // i counts down over completions alone: with progress, search done and got article recorded,
      // Done(1) passes the search and returns the article event.
      if (i-- == 0) return e;
    }
  }
  // Static, so the returned reference stays valid; its error of -1 and empty article mark the
  // missing completion.
  static const Event none{Event::kProgress, nullptr, nullptr, -1, "no completion", 0};
  return none;
}

std::vector<int32_t> RecordingSink::Progress() const {
  std::vector<int32_t> out;
  for (const Event& e : events) {
    if (e.kind == Event::kProgress) out.push_back(e.value);
  }
  return out;
}

std::vector<int32_t> RecordingSink::LoginCounts() const {
  std::vector<int32_t> out;
  for (const Event& e : events) {
    if (e.kind == Event::kRequestLogin) out.push_back(e.value);
  }
  return out;
}

SiteHarness::SiteHarness(WarningHandler warnings)
    : secure_(TestServer::kHttps), sink_(std::make_shared<RecordingSink>()) {
  ReferenceSettings& s = settings_;
  s.britannicaUrl = web_.BaseUrl();
  s.britannicaLoginUrl = secure_.BaseUrl();
  s.etextUrl = web_.BaseUrl();
  s.wordReferenceUrl = web_.BaseUrl();
  s.medicalUrl = web_.BaseUrl();
  s.wikipediaScheme = "http";
  // The port is part of the domain, so that the addresses built for each edition lead to the web
  // server and match WikiBase().
  s.wikipediaDomain = "wikipedia.test:" + std::to_string(web_.Port());
  s.maxPageBytes = 1 << 20;
  s.timeoutMs = 20000;
  s.caFile = secure_.AuthorityFile();
  for (const char* code : kEditions)
    s.loopbackHosts.Add(std::string(code) + ".wikipedia.test", web_.Port());
  // The log-in state belongs to the class and not to a control, so it would otherwise carry over
  // from an earlier harness.
  CBritannicaReferenceSite::ResetLoginState();
  control_ = CLexiquaCtrl::Create(&loop_, {s, std::move(warnings)});
  control_->Advise(sink_);
}

SiteHarness::~SiteHarness() {
  // Stalled replies let go first, so every worker can end.
  web_.ReleaseStalls();
  secure_.ReleaseStalls();
  // The loop keeps running while the request threads finish, so that events they post are still
  // handled.
  EXPECT_TRUE(zt::testing::RunLoopUntil(loop_, [] { return WaitForRequestThreads(0); }, 20000));
  loop_.RunPending();
  control_.reset();
  // Handles what dropping the control has queued, while the loop still exists.
  loop_.RunPending();
}

std::shared_ptr<CReferenceSite> SiteHarness::Site(int32_t index) {
  return control_ ? control_->ReferenceSites()->At(index) : nullptr;
}

std::string SiteHarness::WikiBase(const std::string& code) const {
  return "http://" + code + ".wikipedia.test:" + std::to_string(web_.Port());
}

bool SiteHarness::WaitForCompletions(std::size_t count, int timeoutMs) {
  return zt::testing::RunLoopUntil(loop_, [&] { return sink_->Completions() >= count; }, timeoutMs);
}

const Event& SiteHarness::Complete() {
  // A time-out fails the test but does not stop it; the placeholder from Done() is returned and
  // the place still counts as taken. Clearing the sink's events does not reset consumed_.
  EXPECT_TRUE(WaitForCompletions(consumed_ + 1)) << "no completion event";
  // The reference points into the sink's vector, so use it before further events are recorded.
  return sink_->Done(consumed_++);
}

}  // namespace lexiqua::testing
