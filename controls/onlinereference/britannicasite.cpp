// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/britannicasite.h"

#include <memory>
#include <mutex>
#include <vector>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/britannicaarticle.h"
#include "controls/onlinereference/htmlsteps.h"
#include "controls/onlinereference/htmltext.h"
#include "controls/onlinereference/resultcodes.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"
#include "platform/net/cookiejar.h"
#include "platform/net/httpclient.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

namespace {

// Serves searches and article fetches for the editions through one log-in shared by the process. A
// search first brings the log-in state to what its edition requires, then gathers the distinct
// hits from the result page; a single hit is fetched at once, several become a list to choose
// from. The requests lock is held for a whole operation and is taken before the state lock, which
// covers brief access to the fields and is not held while the user is asked or a page is read.
struct Module {
  std::mutex requests;  // one Britannica request at a time, process-wide
  std::mutex state;     // the fields below
  int32_t loginState = CBritannicaReferenceSite::kNoMember;
  std::string savedUser;
  std::string savedPassword;
  std::shared_ptr<zt::net::CookieJar> cookies = std::make_shared<zt::net::CookieJar>();
};

// Never destroyed: a request may still be ending at exit.
Module& TheModule() {
  static Module* m = new Module;
  return *m;
}

int32_t State() {
  // The mutex is not recursive, so State and SetState must not be called by code that already
  // holds it.
  std::lock_guard lock(TheModule().state);
  return TheModule().loginState;
}

void SetState(int32_t s) {
  std::lock_guard lock(TheModule().state);
  TheModule().loginState = s;
}

std::string TrimLeft(const std::string& s) { return std::string(zt::text::LTrimAny(s)); }

}  // namespace

CBritannicaReferenceSite::CBritannicaReferenceSite(std::weak_ptr<CLexiquaCtrl> control,
                                                   const ReferenceSettings& settings)
    : CReferenceSite(std::move(control), settings, TheModule().cookies) {}

int32_t CBritannicaReferenceSite::LoginState() { return State(); }

void CBritannicaReferenceSite::ResetLoginState() {
  Module& m = TheModule();
  // Waits for a running request to end, so the log-in is not reset in the middle of one.
  std::lock_guard requests(m.requests);
  std::lock_guard lock(m.state);
  m.loginState = kNoMember;
  m.savedUser.clear();
  m.savedPassword.clear();
  // Emptied in place, because the sites were given this same jar when they were constructed.
  m.cookies->Clear();
}

bool CBritannicaReferenceSite::LogIn() {
  // The log-in may have been made by another site object or another edition.
  if (State() == kMemberLoggedIn) return true;
  const std::string loginUrl = Settings().britannicaLoginUrl;
  if (zt::net::UrlScheme(loginUrl) != "https") {
    // Credentials never travel in the clear.
    zt::SetPendingError(zt::errnum::kInvalidCall, "The log-in address is not https: " + loginUrl);
    zt::Report(false, "CBritannicaReferenceSite::LogIn");
    // Cleared once reported, so the error is not left pending for later calls.
    zt::ClearPendingError();
    return false;
  }
  const std::vector<zt::net::Header> headers = {{"Accept", "text/html;*/*"},
                                                {"Accept-Language", "en-us,en;q=0.5"}};
  Module& m = TheModule();
  // Counts the times the user is asked, starting at 1; a silent try with the saved pair does not
  // raise it.
  int32_t requestCount = 1;
  bool cancelled = false;
  do {
    std::string user;
    std::string password;
    {
      std::lock_guard lock(m.state);
      if (!m.savedUser.empty()) {
        // The saved pair is tried once, silently; after that the user is asked.
        user = std::move(m.savedUser);
        password = std::move(m.savedPassword);
        // Cleared because a moved-from string has no specified value. It also means a pair that
        // fails is not tried again; a log-in that succeeds stores it anew.
        m.savedUser.clear();
        m.savedPassword.clear();
      }
    }
    if (user.empty()) {
      cancelled = AskForLogin(requestCount++, user, password);
      if (cancelled) {
        user.clear();
        password.clear();
      }
    }
    // Encoding keeps a '&' or '=' in a name or password from being read as form syntax.
    const Page answer = PostForm(loginUrl + "/login",
                                 "username=" + zt::net::EncodeQueryValue(user) +
                                     "&password=" + zt::net::EncodeQueryValue(password) + "&x=5&y=12",
                                 headers, 0);
    const Page home = ReadPage(Settings().britannicaUrl + "/", answer.bytes);
    // Success is judged by the log-out link on the home page, not by the answer to the form.
    if (home.code == kResultOk && home.text.find("href=\"/logout") != std::string::npos) {
      std::lock_guard lock(m.state);
      m.loginState = kMemberLoggedIn;
      m.savedUser = user;
      m.savedPassword = password;
    }
  } while (State() != kMemberLoggedIn && !cancelled && !CancelRequested());
  return State() == kMemberLoggedIn;
}

void CBritannicaReferenceSite::LogOut() {
  if (State() == kNoMember) return;
  const Page page = ReadPage(Settings().britannicaUrl + "/logout?redirect=", 0);
  // If the page could not be read, the state stays logged in and Search then gives up. The saved
  // pair is kept, so a later member search can log in without asking.
  if (page.code == kResultOk) SetState(kNoMember);
}

CReferenceSite::Outcome CBritannicaReferenceSite::DoSearchForEntry(const std::string& text) {
  // Held through any log-in as well; LogIn and LogOut rely on it and must not lock it again.
  std::lock_guard lock(TheModule().requests);
  return Search(text);
}

CReferenceSite::Outcome CBritannicaReferenceSite::Search(const std::string& text) {
  if (RequiredLoginState() != State()) {
    if (RequiredLoginState() == kMemberLoggedIn) LogIn(); else LogOut();
  }
  // The state itself is compared again, so a log-in that was refused or given up ends as
  // kCanceled.
  if (RequiredLoginState() != State() || CancelRequested()) return {kCanceled, nullptr};
  FireProgress(0);

  const bool member = State() == kMemberLoggedIn;
  // A Full search asks for "ct=eb&query=..."; with no member logged in the address has just
  // "query=...".
  const std::string address = Settings().britannicaUrl + "/search?" +
                              (member ? ContentKey() + "&query=" : std::string("query=")) +
                              zt::net::EncodeQueryValue(text);
  if (CancelRequested()) return {kCanceled, nullptr};
  const Page page = ReadPage(address, 0);
  if (page.code != kResultOk) return {page.code, nullptr};
  if (page.text.find(kNoResults) != std::string::npos) return {kNoArticle, nullptr};
  // An empty page gives kResultOk with a null article, so a caller must test the article as well
  // as the code.
  if (page.text.empty() || CancelRequested()) return {kResultOk, nullptr};

  std::vector<std::string> titles;
  std::vector<std::string> addresses;
  {
    CParsedHTML doc(page.text);
    for (CHTMLNode* a = html::Find(doc.First, "a"); a; a = html::Find(html::After(a), "a")) {
      std::string href = a->GetAttribute("href");
      if (href.find("/article-") == std::string::npos) continue;
      std::string title = html::InnerText(a);
      href = TrimLeft(href);
      // The prefix keeps the editions apart: "/ebi/article-3" passes for Student but not for Full,
      // since "/eb/" needs a slash where this path has the 'i'.
      if (title.empty() || href.empty() || !IsEditionPath(href)) continue;
      const std::string hit = Settings().britannicaUrl + DecodeHtmlText(href);
      bool known = false;
      // The first title found for an address is kept; later links to the same address are dropped.
      for (const std::string& known1 : addresses) known = known || known1 == hit;
      if (known) continue;
      // "from <i>Book</i> Title": the title follows the italic source.
      CHTMLNode* nextA = html::Find(html::After(a), "a");
      // The italic element has to come before the next link, or it would belong to another hit.
      CHTMLNode* i = nextA ? a->FindTagBefore(nextA, "i") : a->FindTag("i");
      // The first node inside the italic element must be the word "from". The words and spaces
      // behind its end tag, up to the next node of another kind, then replace the link's text as
      // the title.
      if (i && i->IsStartTag() && i->Next && i->Next->Kind == ctlcommon::Word && i->Next->GetText() == "from") {
        std::string run;
        for (CHTMLNode* p = html::EndOf(i)->Next; p && (p->Kind == ctlcommon::Word || p->Kind == ctlcommon::Space);
             p = p->Next) {
          run += p->GetText();
        }
        title = DecodeHtmlText(run);
      }
      titles.push_back(title);
      addresses.push_back(hit);
    }
  }

  if (addresses.empty()) return {kNoArticle, nullptr};
  if (CancelRequested()) return {kCanceled, nullptr};
  if (addresses.size() == 1) {
    int32_t code;
    const std::string hitPage = FetchArticlePage(addresses[0], page.bytes, code);
    if (code != kResultOk || hitPage.empty()) return {code, nullptr};
    return {kResultOk, std::make_shared<CBritannicaArticle>(hitPage, addresses[0], Self())};
  }
  return {kResultOk, std::make_shared<CBritannicaArticle>(titles, addresses, Self())};
}

CReferenceSite::Outcome CBritannicaReferenceSite::DoGetArticle(const std::string& url) {
  // Fired before the lock, so progress shows while another request is still running; cancelling is
  // tested after it, since the wait can be long.
  FireProgress(0);
  std::lock_guard lock(TheModule().requests);
  if (CancelRequested()) return {kCanceled, nullptr};
  int32_t code;
  const std::string page = FetchArticlePage(url, 0, code);
  if (code != kResultOk || page.empty()) return {code, nullptr};
  return {kResultOk, std::make_shared<CBritannicaArticle>(page, url, Self())};
}

}  // namespace lexiqua
