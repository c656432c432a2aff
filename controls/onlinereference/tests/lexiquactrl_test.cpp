// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/lexiquactrl.h"

#include <gtest/gtest.h>

#include <set>

#include "controls/onlinereference/referencesettings.h"
#include "controls/onlinereference/requestthreads.h"
#include "controls/onlinereference/resultcodes.h"
#include "controls/onlinereference/tests/sitetesting.h"
#include "platform/core/thread.h"
#include "platform/registry/registry.h"
#include "platform/testing/runloop.h"

namespace lexiqua {
namespace {

using testing::Event;
using testing::LoginAnswer;
using testing::RecordingSink;
using testing::Reply;
using testing::SiteHarness;

// The order is part of the interface: sites are picked by number, so a site put in the middle
// would shift the ones after it and break callers that hold a number.
TEST(ReferenceSites, FourteenSitesInTheirOrderWithNamesTypesAndLanguages) {
  SiteHarness h;
  struct Row {
    const char* name;
    int32_t type;
    int16_t entry;
    int16_t article;
  };
  // Row i describes site i + 1. The French name is split into two literals because a hex escape
  // takes in as many hex digits as follow, so the "a" of "ais" would become part of it.
  const Row rows[] = {
      {"Columbia Encyclopedia", 1, 9, 9},
      {"Wikipedia (English)", 1, 9, 9},
      {"Encyclopaedia Britannica Concise", 1, 9, 9},
      {"Encyclopaedia Britannica ($)", 1, 9, 9},
      {"Encyclopaedia Britannica Student ($)", 1, 9, 9},
      {"Bartlett's, Columbia, Simpson's, and Respectfully Quoted Quotations", 2, 9, 9},
      {"Wikipedia (Deutsch)", 1, 7, 7},
      {"Wikipedia (Espa\xC3\xB1ol)", 1, 10, 10},
      {"Wikipedia (Fran\xC3\xA7" "ais)", 1, 12, 12},
      {"Wikipedia (Italiano)", 1, 16, 16},
      {"Wikipedia (Nederlands)", 1, 19, 19},
      {"Word Reference (Ingl\xC3\xA9s al Espa\xC3\xB1ol)", 3, 10, 9},
      {"Word Reference (Spanish to English)", 3, 9, 10},
      {"Merriam-Webster Medical Dictionary", 3, 9, 9},
  };
  auto sites = h.Control()->ReferenceSites();
  ASSERT_EQ(sites->Count(), 14);
  EXPECT_EQ(sites, h.Control()->ReferenceSites());
  // The enumerator is moved along in step with At, so both must give the same objects in the same
  // order.
  auto e = sites->NewEnum();
  std::vector<std::shared_ptr<CReferenceSite>> one;
  for (int i = 0; i < 14; ++i) {
    const auto site = sites->At(i + 1);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->Name(), rows[i].name);
    EXPECT_EQ(site->Type(), rows[i].type) << rows[i].name;
    EXPECT_EQ(site->EntryLangID(), rows[i].entry) << rows[i].name;
    EXPECT_EQ(site->ArticleLangID(), rows[i].article) << rows[i].name;
    // Asking again gives the same object, so a host can compare sites by pointer, as it may do
    // with the site in an event.
    EXPECT_EQ(site, sites->At(i + 1));
    ASSERT_EQ(e->Next(1, one), ctlcommon::kOk);
    EXPECT_EQ(one[0], site);
  }
  EXPECT_EQ(e->Next(1, one), ctlcommon::kFalse);
  // The vector still held the fourteenth site before this call, so a Next past the end must also
  // clear it.
  EXPECT_TRUE(one.empty());
  std::shared_ptr<CReferenceSite> out;
  // Places run from 1 to 14, so 0 is out of range just as 15 is.
  for (int bad : {0, 15, -1}) EXPECT_EQ(sites->Item(bad, out), ctlcommon::kFail) << bad;
}

// A control made without settings takes the machine's when it makes its
// site list; one handed settings keeps to them.
TEST(ReferenceSettings, MachineSettingsReplaceTheDefaults) {
  auto& reg = zt::registry::RegistryControl::Instance();
  auto key = reg.CreateKey(reg.MachineRoot(), kSettingsKey);
  key.SetValue("WikipediaDomain", "wiki.example");
  key.SetValue("BritannicaURL", "https://eb.example/");
  const ReferenceSettings s = MachineReferenceSettings();
  EXPECT_EQ(s.wikipediaDomain, "wiki.example");
  EXPECT_EQ(s.britannicaUrl, "https://eb.example");  // without the final "/"
  // A value not in the registry keeps its default.
  EXPECT_EQ(s.etextUrl, ReferenceSettings().etextUrl);
  // rfind from place 0 is a test for the beginning: the default log-in address must be https.
  EXPECT_EQ(s.britannicaLoginUrl.rfind("https://", 0), 0u);
  zt::EventLoop loop;
  auto own = CLexiquaCtrl::Create(&loop);
  ReferenceSettings handed;
  handed.wikipediaDomain = "handed.example";
  auto given = CLexiquaCtrl::Create(&loop, {handed, {}});
  // The control reads the machine's settings when it makes its list, so this first call has to
  // come before the key is deleted below.
  EXPECT_EQ(own->ReferenceSites()->At(2)->Settings().wikipediaDomain, "wiki.example");
  EXPECT_EQ(given->ReferenceSites()->At(2)->Settings().wikipediaDomain, "handed.example");
  // Takes the values away again so that later tests start from the defaults; the next line also
  // shows that the settings are read anew on each call.
  reg.DeleteKey(reg.MachineRoot(), kSettingsKey);
  EXPECT_EQ(MachineReferenceSettings().wikipediaDomain, "wikipedia.org");
}

TEST(ResultCodes, OneTableOfTexts) {
  EXPECT_EQ(ResultText(0), "");
  EXPECT_EQ(ResultText(101), "The search string was illegal.");
  EXPECT_EQ(ResultText(102), "Can't open URL.");
  EXPECT_EQ(ResultText(103), "Can't download web page.");
  EXPECT_EQ(ResultText(104), "No article found.");
  EXPECT_EQ(ResultText(105), "A search is already in progress.");
  EXPECT_EQ(ResultText(106), "Canceled.");
  // An unknown code gives the same empty text as success, so callers must judge by the code and
  // not by the text.
  EXPECT_EQ(ResultText(107), "");
}

TEST(LexiquaCtrl, ASearchReportsRisingProgressThenOneCompletion) {
  SiteHarness h;
  std::string big = "<html><body><p>Ada Lovelace</p>";
  while (big.size() < 10000) big += "<p>More about the analytical engine.</p>";
  big += "</body></html>";
  h.Web().Serve("/wiki/Special:Search", Reply::Html(big));
  auto site = h.Site(2);
  site->SearchForEntry("Ada Lovelace");
  const Event& done = h.Complete();
  EXPECT_EQ(done.kind, Event::kSearchDone);
  EXPECT_EQ(done.site, site);
  EXPECT_EQ(done.err, 0);
  EXPECT_EQ(done.errMsg, "");
  ASSERT_TRUE(done.article);
  EXPECT_NE(done.article->Content().find("Ada Lovelace"), std::string::npos);

  // Progress: 0 first, then one per 2048-byte block, the total last
  // (twice), all before the completion.
  std::vector<int32_t> expected{0};
  // The page is 31 + 250 * 40 + 14 = 10045 bytes, which gives 0, 2048, 4096, 6144, 8192, then
  // 10045 for the partial block and 10045 once more as the total.
  for (int32_t b = 2048; b <= static_cast<int32_t>(big.size()); b += 2048) expected.push_back(b);
  // When the size is a whole number of blocks the loop has already added the last one, so no
  // partial block follows.
  if (big.size() % 2048) expected.push_back(static_cast<int32_t>(big.size()));
  expected.push_back(static_cast<int32_t>(big.size()));
  EXPECT_EQ(h.Sink().Progress(), expected);
  EXPECT_EQ(h.Sink().events.back().kind, Event::kSearchDone);
  EXPECT_EQ(h.Sink().Completions(), 1u);
}

TEST(LexiquaCtrl, AFailureCarriesItsCodeAndTextAndNoArticle) {
  SiteHarness h;
  // The download itself succeeds; the failure is read from the sentence on the page.
  h.Web().Serve("/wiki/Special:Search", Reply::Html("<p>No page with that title exists.</p>"));
  h.Site(2)->SearchForEntry("Nothing");
  const Event& done = h.Complete();
  EXPECT_EQ(done.err, 104);
  EXPECT_EQ(done.errMsg, "No article found.");
  EXPECT_FALSE(done.article);
}

TEST(LexiquaCtrl, RequestLoginIsAskedOnTheControlsThreadWhileTheWorkerWaits) {
  zt::EventLoop loop;
  auto ctrl = CLexiquaCtrl::Create(&loop);
  std::string user = "old";
  std::string password = "kept";
  // No sink: cancelled, the texts untouched.
  EXPECT_TRUE(ctrl->FireRequestLogin(nullptr, 1, user, password));
  EXPECT_EQ(user, "old");

  auto sink = std::make_shared<RecordingSink>();
  ctrl->Advise(sink);
  // The first answer is for the question from the worker, the second for the direct call at the
  // end.
  sink->answers.push_back({"member", "s3cret!", false});
  sink->answers.push_back({"", "", false});
  bool cancelled = true;
  std::thread::id askedOn;
  // The call blocks the worker until the sink has answered on the loop's thread. It writes to this
  // test's variables, which may be read only after the join.
  zt::Thread worker([&] { cancelled = ctrl->FireRequestLogin(nullptr, 2, user, password); });
  // The loop has to run before the join: the worker waits for an answer that only this thread can
  // give, so joining first would hang both.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return !sink->events.empty(); }));
  worker.Join();
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(user, "member");
  EXPECT_EQ(password, "s3cret!");
  EXPECT_EQ(sink->LoginCounts(), std::vector<int32_t>{2});
  // An answer with empty texts is still an answer, and empties them.
  EXPECT_FALSE(ctrl->FireRequestLogin(nullptr, 3, user, password));
  // The empty texts replace "member" and its password, unlike a cancel without a sink, which
  // leaves them as they were.
  EXPECT_EQ(user, "");
  EXPECT_EQ(password, "");
}

TEST(LexiquaCtrl, ClosingTheWindowDuringARequestIsSafe) {
  SiteHarness h;
  Reply slow = Reply::Html("<p>slow article</p>");
  // The server stops partway through the reply until it is released, which keeps the request open
  // while the control is dropped.
  slow.stallAfter = 5;
  h.Web().Serve("/wiki/Special:Search", slow);
  // Weak pointers, so that the test itself does not keep alive what it watches.
  std::weak_ptr<CLexiquaCtrl> control = h.Control();
  std::weak_ptr<CReferenceSite> site = h.Site(2);
  h.Site(2)->SearchForEntry("Ada");
  // Waits until the request has reached the server; dropping the control earlier might come before
  // the request is under way.
  ASSERT_TRUE(h.Web().WaitForStalls(1));
  h.DropControl();                // the host lets go of everything
  EXPECT_FALSE(control.expired());  // the request holds it
  h.Web().ReleaseStalls();
  const Event& done = h.Complete();
  EXPECT_EQ(done.err, 0);
  // The loop must go on running here, because the control is let go only as the request winds up.
  ASSERT_TRUE(zt::testing::RunLoopUntil(h.Loop(), [&] { return WaitForRequestThreads(0) && control.expired(); }));
  EXPECT_TRUE(site.expired() || done.site);  // the event still holds its site
}

TEST(LexiquaCtrl, ACancelledRequestEndsWithExactlyOneCanceledEventOnEverySite) {
  SiteHarness h;
  Reply slow = Reply::Html("<html><body><p>never</p></body></html>");
  // No part of the page is sent, so the request cannot finish on its own and can end only through
  // the cancel.
  slow.stallAfter = 0;
  h.Web().Serve("/slow", slow);
  for (int32_t i = 1; i <= 14; ++i) {
    auto site = h.Site(i);
    site->GetArticle(h.Web().Url("/slow"));
    site->Cancel();  // at once: before or after the worker's first look
    const Event& done = h.Complete();
    EXPECT_EQ(done.kind, Event::kGotArticle) << site->Name();
    EXPECT_EQ(done.err, 106) << site->Name();
    EXPECT_EQ(done.errMsg, "Canceled.");
    EXPECT_FALSE(done.article);
  }
  ASSERT_TRUE(zt::testing::RunLoopUntil(h.Loop(), [] { return WaitForRequestThreads(0); }));
  // Delivers whatever is still queued after the threads have ended, so a second event for one
  // request would show in the count: 14 sites, 14 completions.
  h.Loop().RunPending();
  EXPECT_EQ(h.Sink().Completions(), 14u);
}

TEST(LexiquaCtrl, CancelBeforeTheStartHasNoEffect) {
  SiteHarness h;
  h.Web().Serve("/wiki/Special:Search", Reply::Html("<p>Found</p>"));
  auto site = h.Site(2);
  // A cancel with no request running must leave nothing behind that would end the next search with
  // 106.
  site->Cancel();
  site->SearchForEntry("Found");
  EXPECT_EQ(h.Complete().err, 0);
}

TEST(LexiquaCtrl, TwoSearchesOnOneSiteGiveTwoCompletions) {
  SiteHarness h;
  // The page echoes its search text, so each article shows which search it belongs to.
  h.Web().Serve("/wiki/Special:Search", [](const testing::ServedRequest& r) {
    return Reply::Html("<p>" + r.QueryValue("search") + "</p>");
  });
  auto site = h.Site(2);
  site->SearchForEntry("one");
  site->SearchForEntry("two");
  ASSERT_TRUE(h.WaitForCompletions(2));
  // A set, because the two searches may finish in either order. Both must bring an article; the
  // second is not turned away as already in progress.
  std::set<std::string> texts;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(h.Sink().Done(i).article);
    texts.insert(h.Sink().Done(i).article->Content());
  }
  EXPECT_EQ(texts, (std::set<std::string>{"<p>one</p>", "<p>two</p>"}));
}

TEST(LexiquaCtrl, AnArticleNoSinkKeptGoesAfterTheEvent) {
  SiteHarness h;
  h.Web().Serve("/wiki/Special:Search", Reply::Html("<p>Found</p>"));
  h.Site(2)->SearchForEntry("Found");
  // Held weakly, so that the recorded event is the only thing the test keeps the article by.
  std::weak_ptr<CArticle> article = h.Complete().article;
  EXPECT_FALSE(article.expired());  // the recording sink keeps it
  // Dropping the events releases the last reference, which shows that neither the control nor the
  // site holds on to an article it has delivered.
  h.Sink().events.clear();
  EXPECT_TRUE(article.expired());
}

}  // namespace
}  // namespace lexiqua
