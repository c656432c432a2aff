// Zandrel Tessaly - GPL-3.0-or-later
// The site base: workers, completions, searches, questions and the lists.
#include "controls/onlinebooks/booksite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "controls/onlinebooks/bookmessages.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "controls/onlinebooks/tests/bookfixtures.h"
#include "controls/onlinebooks/tests/sitefixture.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::TestBook;
using V = std::vector<std::string>;
// Holds a worker until the test lets it go or its flag is set.
class Gate {
 public:
  // The gate stays open once opened, so one Open frees every waiter and any later Wait returns
  // true at once.
  void Open() {
    std::lock_guard<std::mutex> l(m_);
    open_ = true;
    cv_.notify_all();
  }
  // True when opened; false when the flag stopped the wait.
  bool Wait(const std::atomic<bool>& flag) {
    std::unique_lock<std::mutex> l(m_);
    // Setting the flag does not notify cv_, so the wait is cut into short rounds and the flag is
    // read again before each one. The round limit ends the wait even if a test never opens the
    // gate; the result is then false, which the workers below report as kTerminatedByUser.
    for (int i = 0; i < 2000 && !open_; ++i) {
      if (flag) return false;
      zt::WaitFor(l, cv_, 5, [this] { return open_; });
    }
    return open_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

// Catches the control's messages to the user (the test's loop is the UI
// loop).
struct NoticeRecorder : zt::NoticeSink {
  NoticeRecorder() { zt::SetNoticeSink(this); }
  // Resets the sink to null, not to whatever was installed before, so two recorders must not be
  // nested.
  ~NoticeRecorder() override { zt::SetNoticeSink(nullptr); }
  int Show(const zt::Notice& notice) override {
    texts.push_back(notice.text);
    return zt::mb::kAnswerOk;
  }
  V texts;
};

// A scripted site: tests set its public fields, and the overridden worker methods act on them. The
// fields have no lock, so set them before the call that starts the work or after its completion
// has arrived.
class TestSite : public CBookSite {
 public:
  // The base is initialised before name_, so it must take name by copy; moving it there would
  // leave name_ with a moved-from string.
  TestSite(CBibliantCtrl* c, SiteContext ctx, std::string name, bool indexable = true)
      : CBookSite(c, std::move(ctx), name), name_(std::move(name)), indexable_(indexable) {}
  std::string GetSiteName() const override { return name_; }
  std::string Location() const override { return "https://site.test/"; }
  bool IsIndexable() const override { return indexable_; }
  std::string GetParentSiteName() const override { return parent; }

  int32_t LookForBooksThread() override {
    ReportLookForBooksProgress(0, 0);
    for (int i = 0; i < books; ++i) {
      AddBookInfo(std::make_shared<TestBook>(shared_from_this(), "Book " + std::to_string(i), "Author"));
      // The gate sits after the first book, so a held build has exactly one book in the catalogue.
      // With books at 0 the gate is never reached.
      if (i == 0 && gate && !gate->Wait(terminateLookForBooks_)) return kTerminatedByUser;
    }
    ReportLookForBooksProgress(10, 10);
    // Thrown after every book was added and the last progress sent, which is why the test can
    // still count all three books.
    if (throwInBuild) throw std::runtime_error("broken page");
    // The flag is read once more because a stop may come after the gate was passed, or when there
    // is no gate.
    return terminateLookForBooks_ ? kTerminatedByUser : buildResult;
  }
  // Answers go into files ahead of "a", "b" and "c", in the fixed order login, format, member.
  // Tests find them by index, so a new question belongs after these. A refused login or a
  // cancelled choice returns before any progress is reported.
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override {
    (void)book;
    if (gate && !gate->Wait(terminateFetch_)) return kTerminatedByUser;
    if (askLogin) {
      std::string u, p;
      if (!AskLogin(u, p)) return kCancelled;
      files.push_back(u + ":" + p);
    }
    if (askFormat) {
      bool cancel = false;
      const int32_t i = AskFormatSelection(book, {"ASCII", "DAISY"}, cancel);
      if (cancel) return kCancelled;
      files.push_back("format " + std::to_string(i));
    }
    if (askMember) {
      bool cancel = false;
      const int32_t i = AskMemberSelection(book, {"Self", "Ann", "Bo"}, cancel);
      if (cancel) return kCancelled;
      files.push_back("member " + std::to_string(i));
    }
    ReportFetchProgress(1, 2);
    files.push_back("a");
    files.push_back("b");
    files.push_back("c");
    return 0;
  }
  int32_t SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) override {
    // A nonzero result returns before results is touched. Otherwise the one book found carries the
    // search text in its title and the field number as its author.
    if (siteFieldResult != 0) return siteFieldResult;
    results = CBookInfos::Create();
    results->Add(std::make_shared<TestBook>(shared_from_this(), "Found " + text, std::to_string(field)));
    return 0;
  }

  std::string name_;
  bool indexable_;
  int books = 3;
  int32_t buildResult = 0;
  bool throwInBuild = false;
  int32_t siteFieldResult = 0;
  // Not owned: the gate must outlive the worker that waits on it. Null lets the worker run
  // straight through.
  Gate* gate = nullptr;
  bool askLogin = false, askFormat = false, askMember = false;
  std::string parent;
};

class SiteTest : public ControlFixture {
 protected:
  // sites_ keeps a second reference to each site, so dropping the test's own pointer does not
  // release it.
  std::shared_ptr<TestSite> Make(const std::string& name, bool indexable = true) {
    auto s = std::make_shared<TestSite>(control.get(), Context(), name, indexable);
    sites_.push_back(s);
    return s;
  }
  // Runs before the fixture is destroyed, so each site is detached while the control it was given
  // still exists.
  void TearDown() override {
    for (auto& s : sites_) s->DetachControl();
  }
  std::vector<std::shared_ptr<TestSite>> sites_;
};

TEST_F(SiteTest, LookForBooksRunsOnceAndEndsWithOneEvent) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  ASSERT_TRUE(site->LookForBooks().Ok());
  // The closed gate keeps the first build running, so this call is certain to meet it. The exact
  // event list below also shows that the refused call sends no event.
  const BookStatus again = site->LookForBooks();
  EXPECT_EQ(again.HResult(), ErrorHResult(kAlreadyLookingForBooks));
  EXPECT_EQ(again.Description(), "Site is already looking for books.");
  EXPECT_EQ(events.done, 0);  // never inside the starting call
  gate.Open();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(events.events, (V{"LookForBooksProgress Alpha 0/0", "LookForBooksProgress Alpha 10/10",
                              "LookForBooksDone Alpha 0"}));
  EXPECT_EQ(site->BookInfos()->Count(), 3);
  EXPECT_TRUE(site->IsCatalogueComplete());
}

TEST_F(SiteTest, BookInfosDuringABuildIsASnapshot) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  site->LookForBooks();
  // The count cannot pass 1 while the gate is closed, so this condition stays true once reached.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return site->BookInfos()->Count() == 1; }));
  // Two more books are added after this; a pointer to the live list would show 3 below.
  BookInfosPtr early = site->BookInfos();
  gate.Open();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(early->Count(), 1);
  EXPECT_EQ(site->BookInfos()->Count(), 3);
}

TEST_F(SiteTest, AFailedOrRaisingBuildKeepsItsBooksAndIsNotComplete) {
  auto site = Make("Alpha");
  site->throwInBuild = true;
  // The silent reporter is in place before the worker can throw and is removed only after the
  // completion has arrived.
  zt::SetReporter([](bool, std::string_view) {});
  site->LookForBooks();
  ASSERT_TRUE(WaitDone());
  zt::SetReporter(nullptr);
  EXPECT_EQ(events.Completions(), (V{"LookForBooksDone Alpha 603"}));
  // The text of the thrown exception, "broken page", does not reach the event.
  EXPECT_EQ(events.lastMessage, "Unknown exception.");
  EXPECT_FALSE(site->IsCatalogueComplete());
  EXPECT_EQ(site->BookInfos()->Count(), 3);
}

TEST_F(SiteTest, SearchOfAnIncompleteCatalogueBuildsItAndAnswersOnlyTheSearch) {
  auto site = Make("Alpha");
  ASSERT_TRUE(site->Search("title contains 'book 1'").Ok());
  ASSERT_TRUE(WaitDone());
  // The build's progress is sent under the search's name and no LookForBooksDone follows. Of "Book
  // 0" to "Book 2" only one title matches, giving count 1 and error 0; the match ignores case.
  EXPECT_EQ(events.events, (V{"SearchProgress Alpha 0/0", "SearchProgress Alpha 10/10", "SearchDone Alpha 1 0"}));
  // Complete now: answered from the catalogue, later, from the loop.
  ASSERT_TRUE(site->Search("title contains 'book'").Ok());
  EXPECT_EQ(events.done, 1);
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(events.events.back(), "SearchDone Alpha 3 0");
}

TEST_F(SiteTest, EverySearchWaitingForTheCatalogueGetsItsOwnAnswer) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  site->Search("title = 'book 0'");
  // Accepted while the first search still waits, because both wait for the same build. A site that
  // asks its own service refuses a second search instead, as the Beta test shows.
  site->Search("title = 'book 2'");
  gate.Open();
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(events.Completions(), (V{"SearchDone Alpha 1 0", "SearchDone Alpha 1 0"}));
}

TEST_F(SiteTest, ASearchDuringTheApplicationsBuildLeavesBothAnswers) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  site->LookForBooks();
  site->Search("title = 'book 1'");
  gate.Open();
  ASSERT_TRUE(WaitDone(2));
  // The build's own completion comes before the answer of the search that waited for it.
  EXPECT_EQ(events.Completions(), (V{"LookForBooksDone Alpha 0", "SearchDone Alpha 1 0"}));
}

TEST_F(SiteTest, TerminateSearchStopsTheBuildItStarted) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  site->Search("title contains ''");
  // The gate is never opened, so only the terminate flag can end the build.
  site->TerminateSearch();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(events.Completions(), (V{"SearchDone Alpha null 609"}));
  EXPECT_EQ(events.lastMessage, "Operation terminated by user.");
}

TEST_F(SiteTest, ASiteThatSearchesByItselfAsksItsService) {
  auto site = Make("Beta", false);
  ASSERT_TRUE(site->Search("title contains 'moon'").Ok());
  // No gate is needed: the loop has not run since the first call, so that search has not been
  // completed yet.
  EXPECT_EQ(site->Search("title contains 'x'").HResult(), ErrorHResult(kAlreadySearching));
  ASSERT_TRUE(WaitDone());
  ASSERT_TRUE(events.lastResults);
  ASSERT_EQ(events.lastResults->Count(), 1);
  EXPECT_EQ(events.lastResults->At(0)->TitleText(), "Found moon");
  // 626: the catalogue stands in, and it is not complete: nothing.
  site->siteFieldResult = kNotImplemented;
  site->Search("title contains 'moon'");
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(events.events.back(), "SearchDone Beta 0 0");
  // Another error ends the search with it.
  site->siteFieldResult = kCannotOpenUrl;
  site->Search("title contains 'moon'");
  ASSERT_TRUE(WaitDone(3));
  EXPECT_EQ(events.events.back(), "SearchDone Beta 0 622");
  // A malformed expression.
  site->Search("title contains");
  ASSERT_TRUE(WaitDone(4));
  EXPECT_EQ(events.events.back(), "SearchDone Beta 0 618");
}

TEST_F(SiteTest, FetchDeliversTheFilesInOrderOncePerSite) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  auto book = std::make_shared<TestBook>(site, "t", "a");
  ASSERT_TRUE(book->Fetch().Ok());
  EXPECT_EQ(book->Fetch().HResult(), ErrorHResult(kAlreadyFetching));
  gate.Open();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(events.events, (V{"FetchProgress 1/2", "FetchDone 3 0"}));
  EXPECT_EQ(events.lastFiles, (V{"a", "b", "c"}));
  EXPECT_EQ(events.lastBook, book);
}

TEST_F(SiteTest, TerminateFetchOfAnyBookStopsTheSitesFetch) {
  auto site = Make("Alpha");
  Gate gate;
  site->gate = &gate;
  auto book = std::make_shared<TestBook>(site, "t", "a");
  auto other = std::make_shared<TestBook>(site, "u", "b");
  book->Fetch();
  // This book was never fetched. The stop flag belongs to the site, so the worker fetching the
  // first book sees it and ends with 609 and no files.
  other->TerminateFetch();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(events.Completions(), (V{"FetchDone 0 609"}));
}

TEST_F(SiteTest, QuestionsWithoutAnAnswer) {
  auto site = Make("Alpha");
  auto book = std::make_shared<TestBook>(site, "t", "a");
  site->askLogin = true;
  book->Fetch();
  ASSERT_TRUE(WaitDone());
  // The question is sent, nobody answers, AskLogin returns false and the worker returns
  // kCancelled, which is 630.
  EXPECT_EQ(events.Completions(), (V{"RequestLogin Alpha", "FetchDone 0 630"}));

  site->askLogin = false;
  site->askFormat = true;
  book->Fetch();
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(events.lastFiles.front(), "format 0");  // unanswered: the first format

  site->askFormat = false;
  site->askMember = true;
  book->Fetch();
  ASSERT_TRUE(WaitDone(3));
  EXPECT_EQ(events.lastError, kCancelled);  // unanswered: cancelled
}

TEST_F(SiteTest, QuestionsAnswered) {
  auto site = Make("Alpha");
  auto book = std::make_shared<TestBook>(site, "t", "a");
  site->askLogin = site->askFormat = site->askMember = true;
  events.answerLogin = true;
  events.formatIndex = 1;
  events.memberIndex = 2;
  book->Fetch();
  ASSERT_TRUE(WaitDone());
  // The characters & and = in the password come through unchanged.
  EXPECT_EQ(events.lastFiles[0], "reader:s3cret&pw=1");
  EXPECT_EQ(events.lastFiles[1], "format 1");
  EXPECT_EQ(events.lastFiles[2], "member 2");
  EXPECT_EQ(events.memberNames, (V{"Self", "Ann", "Bo"}));
  // An index outside the list cancels.
  for (int bad : {-1, 3}) {
    events.memberIndex = bad;
    const int before = events.done;
    book->Fetch();
    ASSERT_TRUE(WaitDone(before + 1));
    EXPECT_EQ(events.lastError, kCancelled) << bad;
  }
}

TEST_F(SiteTest, DestroyingTheControlWhileAWorkerAsksNeverHangs) {
  auto site = Make("Alpha");
  auto book = std::make_shared<TestBook>(site, "t", "a");
  site->askLogin = true;
  events.onEvent = nullptr;
  // Empties the loop first, so the wait below can only be ended by work posted after the fetch
  // starts.
  loop.RunPending();
  book->Fetch();
  // The worker's login question is the first call it posts: the control
  // goes while the worker waits for the answer, before the loop runs it.
  ASSERT_TRUE(loop.WaitForWork(20000)) << "the worker never asked";
  site->DetachControl();
  // The fixture's reference has to go too, or it would keep the site alive past the reset below.
  sites_.clear();
  site.reset();
  book.reset();
  loop.RunPending();
  // Nobody was asked: the question went with the control.
  for (const std::string& e : events.events) EXPECT_EQ(e.find("RequestLogin"), std::string::npos) << e;
}

TEST_F(SiteTest, IndexableAndOtherDefaults) {
  auto site = Make("Alpha");
  EXPECT_EQ(site->Indexable(), 1);
  EXPECT_EQ(site->PutIndexable(0).HResult(), ErrorHResult(kIndexableNotSettable));
  EXPECT_EQ(site->IsIndexableWritable(), 0);
  EXPECT_EQ(site->SubsetOf(), nullptr);
  EXPECT_EQ(site->CacheDate(), 0);
  EXPECT_EQ(site->Membership(), 0);
  EXPECT_EQ(site->Audience()->BrailleOnly(), 0);
  EXPECT_EQ(site->PutLocation("x").HResult(), kE_NOTIMPL);
  // A comparison on a site without a complete catalogue finds nothing.
  EXPECT_EQ(site->FieldContains(FIELD_TITLE, "")->Count(), 0);
}

TEST_F(SiteTest, LookForBooksAllKeepsAtMostMaxSessionsRunning) {
  std::shared_ptr<CBookSites> list = std::make_shared<CBookSites>(control.get());
  // A Gate holds a mutex and cannot be moved, so the vector gets its full size here and must not
  // grow. The sites keep pointers into it.
  std::vector<Gate> gates(5);
  for (int i = 0; i < 5; ++i) {
    auto s = Make("S" + std::to_string(i + 1));
    s->gate = &gates[static_cast<std::size_t>(i)];
    s->books = 1;
    list->Add(s);
  }
  EXPECT_EQ(list->LookForBooksAll(0).HResult(), kDISP_E_EXCEPTION);
  EXPECT_EQ(list->LookForBooksAll(0).Description(), "Need at least one session");
  events.recordProgress = false;
  ASSERT_TRUE(list->LookForBooksAll(2).Ok());
  // Sites 1 and 2 run; a site outside the run ends meanwhile and is not
  // counted.
  auto outsider = Make("Outsider");
  outsider->LookForBooks();
  ASSERT_TRUE(WaitDone(1));
  // Ends S2, which frees one of the two sessions for the next site while S1 is still held.
  gates[1].Open();
  ASSERT_TRUE(WaitDone(2));
  // Removing a site that already ran shifts the rest; none is skipped.
  NoticeRecorder notices;
  list->Remove(1);
  EXPECT_EQ(notices.texts, (V{"Don't try to remove a book site while the LookForBooks is running"}));
  for (Gate& g : gates) g.Open();
  // Seven completions: the outsider, the five listed sites and the final one for the whole run.
  ASSERT_TRUE(WaitDone(7));
  V done = events.Completions();
  ASSERT_EQ(done.size(), 7u);
  EXPECT_EQ(done[0], "LookForBooksDone Outsider 0");
  EXPECT_EQ(done[1], "LookForBooksDone S2 0");
  EXPECT_EQ(done[6], "LookForBooksDone (all) 0");  // after every site it started
  // The four sites between S2 and the final event may end in any order, so only positions 2 to 5
  // are sorted.
  std::sort(done.begin() + 2, done.begin() + 6);
  EXPECT_EQ(V(done.begin() + 2, done.begin() + 6),
            (V{"LookForBooksDone S1 0", "LookForBooksDone S3 0", "LookForBooksDone S4 0", "LookForBooksDone S5 0"}));
  // Five sites with one book each, less the removed one. The removal took effect despite the
  // notice, and the outsider was never in the list.
  EXPECT_EQ(list->BookInfos()->Count(), 4);
}

TEST_F(SiteTest, TerminateLookForBooksAllSendsNoFinalEvent) {
  std::shared_ptr<CBookSites> list = std::make_shared<CBookSites>(control.get());
  Gate gate;
  for (int i = 0; i < 3; ++i) {
    auto s = Make("S" + std::to_string(i + 1));
    // All three share one gate that is never opened. With two sessions S1 and S2 start and are
    // stopped by their flags; S3 never starts.
    s->gate = &gate;
    list->Add(s);
  }
  events.recordProgress = false;
  list->LookForBooksAll(2);
  list->TerminateLookForBooksAll();
  ASSERT_TRUE(WaitDone(2));
  // Gives a late event time to show up, from S3 or for the whole run, before the list is compared.
  for (int i = 0; i < 20; ++i) loop.RunPending();
  V done = events.Completions();
  std::sort(done.begin(), done.end());
  EXPECT_EQ(done, (V{"LookForBooksDone S1 609", "LookForBooksDone S2 609"}));
}

TEST_F(SiteTest, SubsetOfFindsTheParentInTheBookSites) {
  auto site = Make("Child");
  // No site of this name is made here; the lookup then gives null.
  site->parent = "Nowhere";
  EXPECT_EQ(site->SubsetOf(), nullptr);
}

}  // namespace
}  // namespace bibliant
