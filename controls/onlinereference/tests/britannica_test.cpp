// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/britannicasite.h"

#include <gtest/gtest.h>

#include "controls/onlinereference/britannicaarticle.h"
#include "controls/onlinereference/referencesettings.h"
#include "controls/onlinereference/tests/sitetesting.h"
#include "platform/core/secrets.h"
#include "platform/testing/runloop.h"

namespace lexiqua {
namespace {

using testing::Event;
using testing::LoginAnswer;
using testing::Reply;
using testing::ServedRequest;
using testing::SiteHarness;

// One-based places in the control's site list, as h.Site and ReferenceSites()->At take them.
// Editions 4 and 5 need a member, 3 does not, so going from one to another drives the log-in state
// that all editions share.
constexpr int kConcise = 3;
constexpr int kFull = 4;
constexpr int kStudent = 5;

// Most pieces come in pairs that differ in one detail: headerTop goes but HeaderTop stays, because
// the id is compared with its case; a plain "#TOP" link goes but one of class copybold stays;
// rule.GIF goes but portrait.jpg stays. Of the three table cells only the middle one survives,
// without its table tags.
const char kArticlePage[] = R"(<html><head><script>x()</script><style>.s{}</style></head><body>
<div id="headerTop">Top banner</div><div id="HeaderTop">kept header</div>
<a href="/memberlogin">Log in</a>
<table><tr><td>left cell</td><td>
<p class="caption">A caption</p>
<p>Ada Lovelace was a mathematician. See <a href="/eb/article-9001">Charles Babbage</a>
and <a href="/eb/article-9002">Article</a> and <a href="#TOP">top</a> and <a class="copybold" href="#TOP">bold top</a>
and <a href="/other">other page</a>.</p>
<img src="rule.GIF"><img src="portrait.jpg">
</td><td>right cell</td></tr></table>
<p>After the table</p>
<table><tr><td>Footer &copy; 2005 Encyclopaedia Britannica, Inc.</td></tr></table>
</body></html>)";

// The service: a log-in form on the secure host, the member's cookie,
// a home page that shows whether a member is in, search and log-out.
void ServeBritannica(SiteHarness& h, const std::string& password) {
  // The password is captured by copy because the handler runs long after this function has
  // returned. A wrong pair sets no cookie, so the home page goes on offering the log-in link.
  h.Secure().Serve("/login", [password](const ServedRequest& r) {
    if (r.FormValue("username") == "member" && r.FormValue("password") == password) {
      return Reply::Html("<p>welcome</p>").WithHeader("Set-Cookie", "member=yes; Path=/");
    }
    return Reply::Html("<p>wrong</p>");
  });
  h.Web().Serve("/", [](const ServedRequest& r) {
    return Reply::Html(r.Cookie("member") == "yes" ? "<a href=\"/logout?redirect=/\">Log out</a>"
                                                   : "<a href=\"/memberlogin\">Log in</a>");
  });
  // Max-Age=0 makes the client drop the cookie. Path=/ must match the log-in reply, since a cookie
  // is replaced only by one of the same name, domain and path.
  h.Web().Serve("/logout", Reply::Html("<p>bye</p>").WithHeader("Set-Cookie", "member=; Max-Age=0; Path=/"));
  h.Web().Serve("/search", [](const ServedRequest& r) {
    if (r.Cookie("member") == "yes") {
      // Two hits for each member edition: a site must pick its own two out of four, and two are
      // needed to get a list, because a single hit would be fetched at once.
      return Reply::Html("<a href=\"/eb/article-1\">Ada</a><a href=\"/eb/article-2\">Babbage</a>"
                         "<a href=\"/ebi/article-3\">Student Ada</a><a href=\"/ebi/article-4\">Student B</a>");
    }
    // Without the cookie there are only /ebc/ links, so a member search that skipped the log-in
    // would find nothing of its own.
    return Reply::Html("<a href=\"/ebc/article-1\">Ada</a><a href=\"/ebc/article-2\">Babbage</a>");
  });
}

// Lists the posted pairs in the order sent, as "user/password"; an empty pair gives "/". Page
// requests that are not posts are left out.
std::vector<std::string> Posts(SiteHarness& h) {
  std::vector<std::string> out;
  for (const ServedRequest& r : h.Secure().Requests()) {
    if (r.method == "POST") out.push_back(r.FormValue("username") + "/" + r.FormValue("password"));
  }
  return out;
}

TEST(Britannica, ConciseHitsAreCollectedFromTheResultPage) {
  SiteHarness h;
  h.Web().Serve("/search", Reply::Html(
      "<a href=\"/ebc/article-1\">Ada Lovelace</a>\n"
      "<a href=\"/ebc/article-1\">Ada Lovelace again</a>\n"       // the same address adds nothing
      "<a href=\"/eb/article-2\">Full edition</a>\n"              // another edition's
      "<a href=\"  /ebc/article-3\">Blanks</a>\n"                 // blanks dropped
      "<a href=\"/ebc/article-4\">Ignored</a> <i>from</i> Britannica Concise <a href=\"/x\">x</a>\n"
      "<a href=\"/ebc/article-5\">Kept</a> <i>From</i> capitals\n"
      "<a href=\"/ebc/page\">not an article</a>"));
  h.Site(kConcise)->SearchForEntry("Ada & Co");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  // A blank is sent as "+" and "&" as "%26"; a bare "&" would end the query value after "Ada ".
  EXPECT_EQ(h.Web().Requests().back().target, "/search?query=Ada+%26+Co");
  EXPECT_EQ(h.Web().Requests().back().QueryValue("query"), "Ada & Co");
  CArticle& list = *done.article;
  // A hit list is an article without text: its hits are in ReferenceLinks alone.
  EXPECT_EQ(list.Content(), "");
  std::vector<std::string> titles;
  for (int32_t i = 1; i <= list.ReferenceLinks()->Count(); ++i) titles.push_back(list.ReferenceLinks()->At(i)->Description());
  // Seven links give four hits. Article 1 keeps its first title, article 3 loses the blanks in its
  // address, and article 4 is named by the text after "<i>from</i>". Article 5 keeps its own title
  // because "From" with a capital does not count.
  EXPECT_EQ(titles, (std::vector<std::string>{"Ada Lovelace", "Blanks", " Britannica Concise ", "Kept"}));
  EXPECT_EQ(list.ReferenceLinks()->At(2)->url(), h.Web().Url("/ebc/article-3"));
  EXPECT_TRUE(h.Secure().Requests().empty());  // Concise needs no log-in
}

// The four searches build on each other: each starts from the cookie, the saved pair and the
// log-in state that the one before left behind, so their order matters.
TEST(Britannica, MemberEditionsAskForALogInAndCountTheQuestions) {
  SiteHarness h;
  ServeBritannica(h, "right");
  // The sink gives these answers in turn, one for each question, so the first try fails and the
  // second gets in.
  h.Sink().answers = {{"member", "wrong", false}, {"member", "right", false}};
  h.Site(kFull)->SearchForEntry("ada");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  EXPECT_EQ(h.Sink().LoginCounts(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Posts(h), (std::vector<std::string>{"member/wrong", "member/right"}));
  // The state is static, shared by the sites and not kept in one of them, which is why the Student
  // edition below finds the member already logged in.
  EXPECT_EQ(CBritannicaReferenceSite::LoginState(), CBritannicaReferenceSite::kMemberLoggedIn);
  EXPECT_EQ(h.Web().Requests().back().QueryValue("ct"), "eb");
  ASSERT_EQ(done.article->ReferenceLinks()->Count(), 2);  // the Full edition's hits only
  // The password the user typed is a secret of the program from then on.
  EXPECT_EQ(zt::secrets::Redact("password right"), "password ****");

  // The other member edition needs no second log-in.
  h.Site(kStudent)->SearchForEntry("ada");
  EXPECT_EQ(h.Complete().err, 0);
  EXPECT_EQ(h.Sink().LoginCounts().size(), 2u);
  EXPECT_EQ(h.Web().Requests().back().QueryValue("ct"), "ebi");

  // Concise logs out first, then searches without the content key.
  h.Site(kConcise)->SearchForEntry("ada");
  EXPECT_EQ(h.Complete().err, 0);
  EXPECT_EQ(CBritannicaReferenceSite::LoginState(), CBritannicaReferenceSite::kNoMember);
  // Comparing the whole target shows that no "ct" is sent; QueryValue alone could not tell a
  // missing key from an empty one.
  EXPECT_EQ(h.Web().Requests().back().target, "/search?query=ada");

  // The next member search logs in again with the saved pair, silently.
  h.Site(kFull)->SearchForEntry("ada");
  EXPECT_EQ(h.Complete().err, 0);
  // Still the two questions of the first search: the saved pair was posted without asking the
  // user.
  EXPECT_EQ(h.Sink().LoginCounts().size(), 2u);
  EXPECT_EQ(Posts(h).back(), "member/right");
}

TEST(Britannica, ACancelledLogInEndsTheSearchAsCanceled) {
  SiteHarness h;
  ServeBritannica(h, "right");
  // The third field set to true marks the second answer as a cancel.
  h.Sink().answers = {{"member", "wrong", false}, {"", "", true}};
  h.Site(kFull)->SearchForEntry("ada");
  const Event& done = h.Complete();
  EXPECT_EQ(done.err, 106);
  EXPECT_EQ(done.errMsg, "Canceled.");
  EXPECT_EQ(h.Sink().LoginCounts(), (std::vector<int32_t>{1, 2}));
  // The cancelling answer is posted once, empty, and then the search ends.
  EXPECT_EQ(Posts(h), (std::vector<std::string>{"member/wrong", "/"}));
}

TEST(Britannica, SavedCredentialsThatNoLongerWorkFallBackToAsking) {
  SiteHarness h;
  ServeBritannica(h, "right");
  h.Sink().answers = {{"member", "right", false}};
  h.Site(kFull)->SearchForEntry("ada");
  ASSERT_EQ(h.Complete().err, 0);
  // Without this log-out the member cookie would still hold and the next member search would post
  // nothing.
  h.Site(kConcise)->SearchForEntry("ada");  // logs out
  ASSERT_EQ(h.Complete().err, 0);
  // Serving the same paths again replaces the handlers: from here the saved "right" is refused and
  // only "changed" gets in.
  ServeBritannica(h, "changed");
  h.Sink().answers = {{"member", "changed", false}};
  h.Site(kFull)->SearchForEntry("ada");
  EXPECT_EQ(h.Complete().err, 0);
  // The count starts again at 1 with each search, and the silent try with the saved pair is not
  // counted as a question.
  EXPECT_EQ(h.Sink().LoginCounts(), (std::vector<int32_t>{1, 1}));
  // In order: the typed pair, the saved pair that is now refused, then the newly typed one.
  EXPECT_EQ(Posts(h), (std::vector<std::string>{"member/right", "member/right", "member/changed"}));
}

TEST(Britannica, CredentialsNeverTravelInTheClear) {
  SiteHarness h;
  ServeBritannica(h, "right");
  ReferenceSettings s = h.Settings();
  s.britannicaLoginUrl = h.Web().BaseUrl();  // plain http
  // A control keeps the settings it was made with, so the changed log-in address needs a control
  // and a sink of its own.
  auto ctrl = CLexiquaCtrl::Create(&h.Loop(), {s, {}});
  auto sink = std::make_shared<testing::RecordingSink>();
  ctrl->Advise(sink);
  // A good answer stands ready, so a missing post cannot be put down to a missing answer.
  sink->answers = {{"member", "right", false}};
  ctrl->ReferenceSites()->At(kFull)->SearchForEntry("ada");
  ASSERT_TRUE(zt::testing::RunLoopUntil(h.Loop(), [&] { return sink->Completions() == 1; }));
  EXPECT_EQ(sink->Done().err, 106);
  // The search ends before the user is asked, so no password is typed for an address that may not
  // receive it.
  EXPECT_TRUE(sink->LoginCounts().empty());
  for (const ServedRequest& r : h.Web().Requests()) EXPECT_NE(r.method, "POST");
  EXPECT_TRUE(h.Secure().Requests().empty());
}

TEST(Britannica, AnArticlePageIsCutToTheArticleAndClosedWithItsNotice) {
  SiteHarness h;
  h.Web().Serve("/eb/article-9000", Reply::Html(kArticlePage));
  h.Site(kFull)->GetArticle(h.Web().Url("/eb/article-9000"));  // no log-in on the article path
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  CArticle& a = *done.article;
  const std::string content = a.Content();
  // The angle brackets in ">top<" and ">Article<" tie the match to a whole link text; a bare "top"
  // would also be found in the kept "bold top".
  for (const char* gone : {"x()", ".s{}", "Top banner", "left cell", "right cell", "A caption", "rule.GIF",
                           "After the table", ">Article<", ">top<", "<table", "<td"}) {
    EXPECT_EQ(content.find(gone), std::string::npos) << gone;
  }
  for (const char* kept : {"kept header", "Ada Lovelace", "bold top", "other page", "portrait.jpg", "Log in"}) {
    EXPECT_NE(content.find(kept), std::string::npos) << kept;
  }
  // The notice is cut out of the footer table, from "&copy;" to "Inc.", and set as a paragraph of
  // its own; the word "Footer" before it is lost with the table.
  const std::size_t notice = content.find("<p>&copy; 2005 Encyclopaedia Britannica, Inc.</p>");
  ASSERT_NE(notice, std::string::npos) << content;
  EXPECT_LT(notice, content.find("</body>"));
  EXPECT_GT(notice, content.find("other page"));
  // "other page" stays in the text but its address is no article, so it makes no link.
  ASSERT_EQ(a.ReferenceLinks()->Count(), 1);
  const auto link = a.ReferenceLinks()->At(1);
  EXPECT_EQ(link->Description(), "Charles Babbage");
  EXPECT_EQ(link->url(), h.Web().Url("/eb/article-9001"));
  // Position and Length cover the whole element, tags included, in the final text. They must
  // therefore allow for the cuts before it and for the longer absolute address.
  EXPECT_EQ(content.substr(static_cast<std::size_t>(link->Position()), static_cast<std::size_t>(link->Length())),
            "<a href=\"" + h.Web().Url("/eb/article-9001") + "\">Charles Babbage</a>");
  EXPECT_TRUE(h.Secure().Requests().empty());
}

TEST(Britannica, APageOfAnotherLayoutIsKeptWithOneWarningOnTheControlsThread) {
  // Declared before the harness, whose callback refers to them: locals are destroyed in reverse
  // order, so these outlive it.
  std::vector<std::pair<std::string, std::string>> warnings;
  std::thread::id warnedOn;
  SiteHarness h([&](const std::string& text, const std::string& caption) {
    warnings.emplace_back(text, caption);
    warnedOn = std::this_thread::get_id();
  });
  const char page[] = "<html><body><p>A redesigned page</p></body></html>";
  h.Web().Serve("/eb/article-1", Reply::Html(page));
  h.Site(kFull)->GetArticle(h.Web().Url("/eb/article-1"));
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  EXPECT_EQ(done.article->Content(), page);
  EXPECT_EQ(done.article->ReferenceLinks()->Count(), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].first, CBritannicaArticle::kLayoutChanged);
  EXPECT_EQ(warnings[0].second, "Zandrel Educational Systems");
  // The harness's loop runs on the test's thread, so equal ids mean the warning was not given on
  // the worker.
  EXPECT_EQ(warnedOn, std::this_thread::get_id());
}

TEST(Britannica, OneHitIsFetchedAtOnce) {
  SiteHarness h;
  h.Web().Serve("/search", Reply::Html("<a href=\"/ebc/article-9000\">Ada Lovelace</a>"));
  h.Web().Serve("/ebc/article-9000", Reply::Html(kArticlePage));
  h.Site(kConcise)->SearchForEntry("Ada Lovelace");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  EXPECT_NE(done.article->Content().find("Ada Lovelace was a mathematician."), std::string::npos);
  // Replaces the one-hit page, so the same site now gets the service's "nothing found" sentence
  // and answers 104.
  h.Web().Serve("/search", Reply::Html("<p> Sorry, we were unable to find results for your search.</p>"));
  h.Site(kConcise)->SearchForEntry("qqq");
  EXPECT_EQ(h.Complete().err, 104);
}

}  // namespace
}  // namespace lexiqua
