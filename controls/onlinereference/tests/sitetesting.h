// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_TESTS_SITETESTING_H
#define CONTROLS_ONLINEREFERENCE_TESTS_SITETESTING_H

// Tests only: a control whose every site points at loopback servers that
// serve the pages a test writes, and a sink that records every event.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "controls/onlinereference/article.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/referencesite.h"
#include "controls/onlinereference/referencesites.h"
#include "platform/core/eventloop.h"
#include "platform/net/testserver/testserver.h"

namespace lexiqua::testing {

using zt::net::testing::Reply;
using zt::net::testing::ServedRequest;
using zt::net::testing::TestServer;

struct Event {
  enum Kind { kProgress, kSearchDone, kGotArticle, kRequestLogin } kind;
  std::shared_ptr<CReferenceSite> site;
  std::shared_ptr<CArticle> article;
  int32_t err = 0;
  std::string errMsg;
  int32_t value = 0;  // bytes, or the log-in's request count
};

struct LoginAnswer {
  std::string user;
  std::string password;
  bool cancel = false;
};

class RecordingSink : public LexiquaCtrlEvents {
 public:
  void SearchDone(const std::shared_ptr<CReferenceSite>& site, const std::shared_ptr<CArticle>& article,
                  int32_t err, const std::string& errMsg) override;
  void GotArticle(const std::shared_ptr<CReferenceSite>& site, const std::shared_ptr<CArticle>& article,
                  int32_t err, const std::string& errMsg) override;
  void Progress(const std::shared_ptr<CReferenceSite>& site, int32_t downloaded) override;
  void RequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount, std::string& userName,
                    std::string& password, bool& cancel) override;

  std::vector<Event> events;
  std::deque<LoginAnswer> answers;  // taken in order; none left: cancel

  std::size_t Completions() const;
  // The i-th completion event.
  const Event& Done(std::size_t i = 0) const;
  std::vector<int32_t> Progress() const;
  std::vector<int32_t> LoginCounts() const;
};

// The test servers and a control whose sites all live on them; its
// warnings go to the handler given (none: the reporter).
class SiteHarness {
 public:
  explicit SiteHarness(WarningHandler warnings = {});
  ~SiteHarness();
  SiteHarness(const SiteHarness&) = delete;
  SiteHarness& operator=(const SiteHarness&) = delete;

  TestServer& Web() { return web_; }
  TestServer& Secure() { return secure_; }
  zt::EventLoop& Loop() { return loop_; }
  RecordingSink& Sink() { return *sink_; }
  // The settings the control was made with: every site on the servers.
  const ReferenceSettings& Settings() const { return settings_; }
  const std::shared_ptr<CLexiquaCtrl>& Control() { return control_; }
  void DropControl() { control_.reset(); }
  std::shared_ptr<CReferenceSite> Site(int32_t index);

  // The address of a Wikipedia edition on the web server ("http://en.wikipedia.test:<port>").
  std::string WikiBase(const std::string& code) const;

  // Runs the loop until this many completions in all; false on time-out.
  bool WaitForCompletions(std::size_t count = 1, int timeoutMs = 20000);
  // The next completion not yet taken, waited for.
  const Event& Complete();

 private:
  TestServer web_;
  TestServer secure_;
  zt::EventLoop loop_;
  ReferenceSettings settings_;
  std::shared_ptr<RecordingSink> sink_;
  std::shared_ptr<CLexiquaCtrl> control_;
  std::size_t consumed_ = 0;
};

}  // namespace lexiqua::testing

#endif  // CONTROLS_ONLINEREFERENCE_TESTS_SITETESTING_H
