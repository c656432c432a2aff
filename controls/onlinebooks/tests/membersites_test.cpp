// Zandrel Tessaly - GPL-3.0-or-later
// The members' library with its form log-in, and the magazine archive.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/onlinebooks/sites/accessiblesite.h"
#include "controls/onlinebooks/sites/accessworldsite.h"
#include "controls/onlinebooks/tests/sitefixture.h"
#include "controls/onlinebooks/textutilities.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::FakeReply;
using V = std::vector<std::string>;

class AccessibleTest : public ControlFixture {
 protected:
  void ServeSite() {
    service->Handle("https://abc.test/LoginValidation/login.asp", [this](const TransferRequest& r) {
      loginBody = r.body;
      FakeReply reply;
      reply.body = Contains(r.body, "Password=s3cret%26pw%3D1") ? "<p>Welcome, reader</p>" : "<p>Sorry</p>";
      return reply;
    });
    service->Serve("https://abc.test/BookLists/TableList.asp?strSort=author",
                   "<h1>Download Books</h1><a href=\"index.htm\">Home</a>"
                   "<a href=\"DescriptionList.asp#Time Machine, The\">Time Machine</a>"
                   "<p><font>Wells, <i>H. G.</i></font></p><a href=\"../dl/time.exe\">Download</a>"
                   "<a href=\"DescriptionList.asp#Man, An\">x</a><p><font>Nobody</font></p>"
                   "<a href=\"../dl/man.exe\">d</a>"
                   "<a href=\"DescriptionList.asp\">NoFragment</a><p><font>Anon</font></p><a href=\"../dl/nf.exe\">d</a>"
                   "<a href=\"DescriptionList.asp#Last\">Last</a><p><font>Z</font></p>");
  }
  std::string loginBody;
};

TEST_F(AccessibleTest, LogsInEveryBuildAndReadsTheList) {
  ServeSite();
  auto site = Make<CAccessibleSite>();
  EXPECT_EQ(Build(site), kCancelled);
  events.answerLogin = true;
  ASSERT_EQ(Build(site), 0);
  EXPECT_EQ(loginBody, "UserID=reader&Password=s3cret%26pw%3D1&Login=Login");
  BookInfosPtr books = site->BookInfos();
  ASSERT_EQ(books->Count(), 3);
  EXPECT_EQ(books->At(0)->Title(), "Time Machine");
  EXPECT_EQ(books->At(0)->Author(), "Wells, <I>H. G.</I>");
  EXPECT_EQ(books->At(1)->Title(), "Man, An");
  EXPECT_EQ(books->At(2)->Title(), "DescriptionList.asp");
  auto* first = dynamic_cast<CAccessibleBookInfo*>(books->At(0).get());
  EXPECT_EQ(first->DownloadAddress(), "https://abc.test/dl/time.exe");
  EXPECT_EQ(events.logins, 2);

  // The download is saved, not started: no execute bit.
  service->Serve("https://abc.test/dl/time.exe", "MZ self-extracting book");
  ASSERT_EQ(FetchBook(books->At(0)), 0);
  const auto perms = std::filesystem::status(events.lastFiles.at(0)).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
  EXPECT_EQ(service->Requests().back().request.userAgent, "Zandrel Product");

  events.password = "wrong";
  EXPECT_EQ(Build(site), kWrongLogin);
  service->Serve("https://abc.test/LoginValidation/login.asp", "moved", 302);
  EXPECT_EQ(Build(site), kCannotLogIn);
}

TEST_F(AccessibleTest, BrokenListsEndTheBuild) {
  events.answerLogin = true;
  service->Serve("https://abc.test/LoginValidation/login.asp", "Welcome");
  auto site = Make<CAccessibleSite>();
  service->Serve("https://abc.test/BookLists/TableList.asp?strSort=author", "no books here");
  EXPECT_EQ(Build(site), 0);
  service->Serve("https://abc.test/BookLists/TableList.asp?strSort=author", "Download Books but no links");
  EXPECT_EQ(Build(site), kUnknownException);
  service->Serve("https://abc.test/BookLists/TableList.asp?strSort=author", "gone", 404);
  EXPECT_EQ(Build(site), kCannotOpenUrl);
}

TEST(AccessibleInsecure, NeverAsksForAPasswordToSendInClear) {
  SiteTable t = testing::TestTable();
  t.accessible = "http://abc.test";
  zt::EventLoop loop;
  auto service = std::make_shared<testing::FakeService>();
  CBibliantCtrl control(t, service, &loop);
  testing::EventRecorder events;
  events.answerLogin = true;
  control.Advise(&events);
  auto site = std::make_shared<CAccessibleSite>(&control, SiteContext{service, std::make_shared<const SiteTable>(t), &loop});
  site->LookForBooks();
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return events.done == 1; }));
  EXPECT_EQ(events.lastError, kInsecureLogin);
  EXPECT_EQ(events.logins, 0);
  EXPECT_TRUE(service->Requests().empty());
  site->DetachControl();
}

TEST_F(ControlFixture, AccessWorldListsTheIssuesOfItsArchive) {
  service->Serve("https://afb.test/afbpress/pub.asp?SectionID=1",
                 "<a href=\"pub.asp?DocID=old\">Before the marker</a> Year 2003 "
                 "<a href=\"afbpress/pub.asp?DocID=aw040302\">March 2004</a>"
                 "<a href=\"afbpress/pub.asp?DocID=aw0499\">Spring 2004</a><a href=\"other.asp\">x</a>");
  service->Serve("https://afb.test/afbpress/pub.asp?DocID=aw040302&ALL", "<html>the issue</html>");
  auto site = Make<CAccessWorldSite>();
  EXPECT_EQ(site->Audience()->BrailleOnly(), 1);
  EXPECT_EQ(site->Indexable(), 0);
  ASSERT_EQ(SearchSite(site, "title contains 'Access'", true), 0);
  ASSERT_TRUE(events.lastResults);
  ASSERT_EQ(events.lastResults->Count(), 2);
  BookInfoPtr march = events.lastResults->At(0);
  EXPECT_EQ(march->Title(), "Access World March 2004 issue.");
  EXPECT_EQ(march->Property("date"), "20040301");
  EXPECT_EQ(march->GetType(), "Magazine");
  EXPECT_EQ(march->Audience()->BrailleOnly(), 0);
  EXPECT_EQ(events.lastResults->At(1)->Property("Date"), "20040101");  // not a month name
  ASSERT_EQ(FetchBook(march), 0);
  EXPECT_EQ(std::filesystem::path(events.lastFiles.at(0)).filename(), "aw040302.htm");

  EXPECT_EQ(SearchSite(site, "title contains 'newspaper'", true), 0);
  EXPECT_EQ(events.lastResults->Count(), 0);
  EXPECT_EQ(SearchSite(site, "author contains 'x'", true), kFieldNotUsable);
  // An ordinary search finds nothing: the site has no catalogue.
  EXPECT_EQ(SearchSite(site, "title contains 'access'"), 0);
  EXPECT_EQ(events.lastResults->Count(), 0);
}

}  // namespace
}  // namespace bibliant
