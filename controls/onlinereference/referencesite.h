// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_REFERENCESITE_H
#define CONTROLS_ONLINEREFERENCE_REFERENCESITE_H

// The base of every reference site.  SearchForEntry and GetArticle start
// the concrete site's request procedure on a worker thread of its own and
// return at once; the procedure answers with a result code and an article
// or none, and the base turns that into exactly one SearchDone or
// GotArticle, whatever happened (a cancel before the worker began, a
// failure, an exception).  A success never comes without an article: an
// empty answer becomes "Canceled." when the request was cancelled, else
// "Can't download web page.".
//
// For the procedures the base offers the download of a page (GET or form
// POST; Progress after every 2048 bytes, counted on from an offset so one
// request that reads several pages has one rising count), the log-in
// question, warnings, and the cancel flag.  The flag is the site's, one
// for all its running requests: every start clears it and Cancel sets it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/onlinereference/referencesettings.h"

namespace zt::net {
class CookieJar;
struct Header;
}  // namespace zt::net

namespace lexiqua {

class CArticle;
class CLexiquaCtrl;

class CReferenceSite : public std::enable_shared_from_this<CReferenceSite> {
 public:
  virtual ~CReferenceSite();
  CReferenceSite(const CReferenceSite&) = delete;
  CReferenceSite& operator=(const CReferenceSite&) = delete;

  virtual std::string Name() const = 0;
  // 1 an encyclopedia, 2 the quotations collection, 3 a dictionary.
  virtual int32_t Type() const = 0;
  // Primary language identifiers (7 German, 9 English, 10 Spanish, ...).
  virtual int16_t EntryLangID() const = 0;
  virtual int16_t ArticleLangID() const = 0;

  // On the control's thread; the answer comes as an event.
  void SearchForEntry(const std::string& text);
  void GetArticle(const std::string& url);
  void Cancel();

  bool CancelRequested() const { return cancel_.load(); }
  // Progress of this site's work (a request, the pictures of its article's
  // conversion) to its control's sinks, from any thread; nothing once the
  // control is gone.
  void FireProgress(int64_t bytes);
  // A warning for the user, shown on the control's thread (from any
  // thread; a worker never opens a box).
  void Warn(const std::string& text, const std::string& caption);
  const ReferenceSettings& Settings() const { return settings_; }

 protected:
  CReferenceSite(std::weak_ptr<CLexiquaCtrl> control, ReferenceSettings settings,
                 std::shared_ptr<zt::net::CookieJar> cookies = nullptr);

  struct Outcome {
    int32_t code = 0;
    std::shared_ptr<CArticle> article;
  };
  // On the worker thread.
  virtual Outcome DoSearchForEntry(const std::string& text) = 0;
  virtual Outcome DoGetArticle(const std::string& url) = 0;

  struct Page {
    int32_t code = 0;    // 0, 102 (not opened) or 103 (status 300 or more, failed read)
    int status = 0;
    std::string text;    // UTF-8; what arrived before a cancel; empty after a failure
    int64_t bytes = 0;   // bytes received
  };
  // Reads the page at url; Progress reports start from alreadyReported.
  Page ReadPage(const std::string& url, int64_t alreadyReported);
  // Posts a form body with the extra headers and reads the answer.
  Page PostForm(const std::string& url, const std::string& body,
                const std::vector<zt::net::Header>& headers, int64_t alreadyReported);

  // The request of the one-page sites: the page at url, 104 when it holds
  // notFound (unless empty), and build's article of a page that came
  // whole and uncancelled.
  Outcome FetchOnePage(const std::string& url, std::string_view notFound,
                       const std::function<std::shared_ptr<CArticle>(const std::string& page)>& build);

  // One article page: "" when the request was cancelled; code gets 0, or
  // 102 or 103 as ReadPage gives them.
  std::string FetchArticlePage(const std::string& url, int64_t alreadyReported, int32_t& code);

  // Asks the host for a log-in and waits; true when cancelled.
  bool AskForLogin(int32_t requestCount, std::string& userName, std::string& password);
  std::shared_ptr<CReferenceSite> Self() { return shared_from_this(); }

 private:
  void Start(bool search, std::string argument);
  Page Transfer(const std::string& url, bool post, const std::string& body,
                const std::vector<zt::net::Header>& headers, int64_t alreadyReported);

  std::weak_ptr<CLexiquaCtrl> control_;
  ReferenceSettings settings_;
  std::shared_ptr<zt::net::CookieJar> cookies_;
  std::atomic<bool> cancel_{false};
};

// The agent name every request of the reference sites carries.
inline constexpr const char* kReferenceAgent = "Zandrel Educational Systems Product";

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_REFERENCESITE_H
