// Zandrel Tessaly - GPL-3.0-or-later
// The braille library's gateway and magazines, the talking newspapers and
// the two magazine archives.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/onlinebooks/sites/brailleforumsite.h"
#include "controls/onlinebooks/sites/braillemonitorsite.h"
#include "controls/onlinebooks/sites/tnauksite.h"
#include "controls/onlinebooks/sites/webbraillesite.h"
#include "controls/onlinebooks/tests/sitefixture.h"
#include "controls/onlinebooks/textutilities.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/roots.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::FakeReply;
using V = std::vector<std::string>;

std::vector<std::string> MagazineTitles(const BookInfosPtr& list) {
  std::vector<std::string> out;
  if (list) {
    for (const BookInfoPtr& b : list->Items()) out.push_back(b->Title());
  }
  return out;
}

class MagazineTest : public ControlFixture {
 protected:
  // A log-in answered 200 for the right password, 401 otherwise.
  void ServeCredentials(const std::string& address) {
    service->Handle(address, [](const TransferRequest& r) {
      FakeReply reply;
      reply.status = r.password == "s3cret&pw=1" ? 200 : 401;
      return reply;
    });
  }
};

// --- Web-Braille -----------------------------------------------------------------

const std::string kGateway =
    "https://nls.test/cgi-bin/zgate?ACTION=INIT&FORM_HOST_PORT=/prod/www/data/z3950/nlsiuc.html,z3950.nls.test,7490";

std::string Record(const std::string& authorLine, const std::string& title, const std::string& links) {
  return "<PRE>" + authorLine + "Title:         " + title + "\n" + links + "</PRE>";
}

TEST_F(MagazineTest, WebBrailleBookSearchThroughTheGateway) {
  service->Serve(kGateway, "<form><INPUT NAME=\"SESSION_ID\" VALUE=\"S1234\"></form>");
  std::vector<std::string> bodies;
  service->Handle(kGateway, [&](const TransferRequest& r) {
    FakeReply reply;
    if (r.method != "POST") {
      reply.body = "<form><INPUT NAME=\"SESSION_ID\" VALUE=\"S1234\"></form>";
      return reply;
    }
    bodies.push_back(r.body);
    reply.body = "<form method=post>" +
                 Record("Author:        Wells, H. G., 1866-1946.\n", "The time machine /",
                        "<a href=\"/nls/tm1.brf\">1</a><a href=\"/nls/tm2.brf\">2</a><a href=\"x.txt\">x</a>") +
                 Record("Author:        Verne, Jules.\n", "Around the world\n                 in eighty days", "no links") +
                 "Show More Records</form>";
    return reply;
  });
  service->Handle("https://nls.test/cgi-bin/zgate", [&](const TransferRequest& r) {
    bodies.push_back(r.body);
    FakeReply reply;
    reply.body = Record("Author:        Austen, Jane\n", "Emma / Jane Austen.", "<a href=\"/nls/emma.brf\">e</a>");
    return reply;
  });
  auto site = Make<CWebbrailleSite>();
  EXPECT_EQ(site->Audience()->BrailleOnly(), 1);
  ASSERT_EQ(SearchSite(site, "title contains 'time & space'"), 0);
  EXPECT_EQ(MagazineTitles(events.lastResults), (V{"The time machine ", "Emma "}));
  EXPECT_EQ(events.lastResults->At(0)->Author(), "Wells, H. G.");
  EXPECT_EQ(events.lastResults->At(1)->Author(), "");  // one comma, no full stop
  EXPECT_EQ(site->GatewayServer(), "nls.test");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[0].find("&TERM_1=time%20%26%20space&USE_1=4&"), std::string::npos);
  EXPECT_NE(bodies[0].find("REINIT=%2Fcgi-bin%2Fzgate%3FACTION%3DINIT%26FORM_HOST_PORT%3D%2Fprod%2Fwww"), std::string::npos);
  EXPECT_NE(bodies[0].find("&SESSION_ID=S1234"), std::string::npos);
  EXPECT_NE(bodies[1].find("action=PRESENT"), std::string::npos);
  EXPECT_NE(bodies[1].find("&start=21"), std::string::npos);

  EXPECT_EQ(SearchSite(site, "type contains 'x'"), kFieldNotUsable);
  service->Handle(kGateway, [](const TransferRequest&) { return FakeReply(); });
  EXPECT_EQ(SearchSite(site, "author contains 'x'"), kCannotFindFile);
  EXPECT_EQ(events.lastResults->Count(), 0);
}

TEST_F(MagazineTest, WebBrailleMagazinesAndDownloads) {
  ServeCredentials("https://nls.test/nls/braille");
  service->Serve("https://nls.test/nls/braille/mags",
                 "<a href=\"/mags/nm04a.brf\">National Mag</a>"
                 "<a href=\"/mags/natmag.html\">National Monthly</a><a href=\"/mags/sports.html\">Sports</a>");
  service->Serve("https://nls.test/mags/natmag.html",
                 "<a href=\"/mags/nmc0503A.brf\">May\n issue</a><a href=\"/mags/nmc03A.brf\">March</a>"
                 "<a href=\"/mags/nmz0503A.brf\">Odd month</a><a href=\"older.html\">older</a>");
  service->Serve("https://nls.test/mags/older.html", "<a href=\"/mags/nmb0299A.brf\">Feb</a><a href=\"deeper.html\">d</a>");
  auto site = Make<CWebbrailleSite>();
  EXPECT_EQ(SearchSite(site, "title contains 'national'", true), kCancelled);
  events.answerLogin = true;
  ASSERT_EQ(SearchSite(site, "title contains 'NATIONAL'", true), 0);
  const BookInfosPtr issues = events.lastResults;
  ASSERT_EQ(issues->Count(), 5);
  EXPECT_EQ(issues->At(0)->Title(), "National Mag");
  EXPECT_EQ(issues->At(0)->Property("date"), "20040101");
  EXPECT_EQ(issues->At(0)->Property("part"), "a");
  EXPECT_EQ(issues->At(1)->Title(), "National Monthly May  issue");
  EXPECT_EQ(issues->At(1)->Property("date"), "20030305");
  EXPECT_EQ(issues->At(1)->Property("Part"), "A");
  EXPECT_EQ(issues->At(2)->Property("date"), "20030301");  // ten characters: the first
  EXPECT_EQ(issues->At(3)->Property("date"), "200305");     // no month letter
  EXPECT_EQ(issues->At(4)->Property("date"), "20990202");   // one page deeper, no further
  EXPECT_EQ(service->CountOf("https://nls.test/mags/deeper.html"), 0);
  EXPECT_EQ(issues->At(0)->GetType(), "Magazine");

  // A book's volumes; a missing one fails the download.
  auto book = std::make_shared<CWebbrailleBookInfo>(site, "Wells", "Time", V{"/nls/tm1.brf", "/nls/tm2.brf"});
  service->Serve("https://nls.test/cgi-bin/nls_okaction.cgi?doit=I+Accept&X=%2Ftm1.brf", "vol 1");
  ASSERT_EQ(FetchBook(book), kCannotOpenUrl);
  EXPECT_TRUE(events.lastFiles.empty());
  service->Serve("https://nls.test/cgi-bin/nls_okaction.cgi?doit=I+Accept&X=%2Ftm2.brf", "vol 2");
  ASSERT_EQ(FetchBook(book), 0);
  ASSERT_EQ(events.lastFiles.size(), 2u);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles[1]), "vol 2");
  EXPECT_EQ(service->Requests().back().request.password, "s3cret&pw=1");
  events.password = "wrong";
  EXPECT_EQ(FetchBook(book), kWrongLogin);
  // An issue needs no log-in.
  service->Serve("https://nls.test/cgi-bin/nls_okaction.cgi?doit=I+Accept&X=%2Fmags%2Fnm04a.brf", "issue");
  ASSERT_EQ(FetchBook(issues->At(0)), 0);
}

// --- Talking newspapers -------------------------------------------------------------

TEST(TalkingNewspaper, IndexLines) {
  const auto codes = CTNAUKSite::ReadIndex(
      "AB  Daily Paper\n"
      "CD Skipped without a tab\n"
      "EF\tTabbed #*\n"
      "GH  Stars and hashes #* \n"
      "IJ  Plain *#\n"
      "   \n"
      "AB  Replaced\n" + std::string("KL  ") + std::string(120, 'n') + "\n",
      false);
  EXPECT_EQ(codes.at("AB"), "Replaced");
  EXPECT_EQ(codes.count("CD"), 0u);
  EXPECT_EQ(codes.at("EF"), "Tabbed ");  // trimmed before the marks go
  EXPECT_EQ(codes.at("GH"), "Stars and hashes ");
  EXPECT_EQ(codes.at("IJ"), "Plain *");
  EXPECT_EQ(codes.at("KL").size(), 95u);  // a long line arrives in pieces
  EXPECT_EQ(CTNAUKSite::ReadIndex("QQ\tcode\tQuarterly Review\n", true).at("QQ"), "Quarterly Review");
}

TEST_F(MagazineTest, TalkingNewspaperGroupsAndTheUnpackedIssue) {
  ServeCredentials("https://tnauk.test/bbs/");
  events.answerLogin = true;
  service->Serve("https://tnauk.test/bbs/Daily/00_Index.TXT", "GU  The Guardian\n");
  service->Serve("https://tnauk.test/bbs/Daily", "<a href=\"GU030512.ZIP\">x</a><a href=\"XX030512.ZIP\">y</a>");
  service->Serve("https://tnauk.test/bbs/Weekly/00_Index.TXT", "WK  Weekly Guardian\n");
  service->Serve("https://tnauk.test/bbs/Weekly", "<a href=\"WK9911.ZIP\">x</a><a href=\"WK031399.ZIP\">z</a>");
  service->Serve("https://tnauk.test/bbs/Monthly", "<p>none</p>");
  service->Serve("https://tnauk.test/bbs/Quarterly", "<p>none</p>");
  auto site = Make<CTNAUKSite>();
  ASSERT_EQ(SearchSite(site, "title contains 'Guardian'", true), 0);
  EXPECT_EQ(MagazineTitles(events.lastResults), (V{"The Guardian May 12 2003 issue", "Weekly Guardian November 01 1999 issue",
                                           "Weekly Guardian January 99 2003 issue"}));
  EXPECT_EQ(events.lastResults->At(1)->Property("date"), "19991101");
  EXPECT_EQ(events.lastResults->At(2)->Property("date"), "20031399");

  // The issue's text is taken out of its archive; the archive goes.
  const std::string dir = zt::testing::MakeTempDir("tn");
  zt::testing::WriteFile(dir + "/doc", "news text");
  zt::testing::WriteFile(dir + "/other", "ignored");
  {
    zt::zipkit::ZipArchive zip(dir + "/a.zip", zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    zip.AddFile(dir + "/doc", "GU030512.DOC");
    zip.AddFile(dir + "/other", "../evil.sh");
    zip.Commit();
  }
  service->Serve("https://tnauk.test/bbs/Daily/GU030512.ZIP", zt::testing::ReadFile(dir + "/a.zip"));
  ASSERT_EQ(FetchBook(events.lastResults->At(0)), 0);
  ASSERT_EQ(events.lastFiles.size(), 1u);
  EXPECT_EQ(std::filesystem::path(events.lastFiles[0]).filename(), "GU030512.DOC.txt");
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles[0]), "news text");
  EXPECT_FALSE(std::filesystem::exists(zt::roots::TempDir() + "/GU030512.ZIP"));
  EXPECT_FALSE(std::filesystem::exists(zt::roots::TempDir() + "/../evil.sh"));

  // A Daily group without index and listing ends the search.
  service->Serve("https://tnauk.test/bbs/Daily", "down", 500);
  service->Serve("https://tnauk.test/bbs/Daily/00_Index.TXT", "down", 500);
  EXPECT_EQ(SearchSite(site, "title contains 'guardian'", true), kCannotOpenUrl);
  EXPECT_EQ(service->CountOf("https://tnauk.test/bbs/Weekly"), 1);
}

// --- The magazine archives ------------------------------------------------------------

TEST_F(MagazineTest, BrailleForumYearPages) {
  service->Serve("https://acb.test/magazine/",
                 "<a href=\"x.html\">2001 Issues before</a> Choose the year of the issue "
                 "<a href=\"2003/index.html\">2003 Issues</a><a href=\"about.html\">About</a>");
  service->Serve("https://acb.test/magazine/2003/index.html",
                 "<a href=\"bf0307.zip\">Download the July-August issue</a>"
                 "<a href=\"bf03c.zip\">Download the 2003 convention\n issue</a>"
                 "<a href=\"bf03x.zip\">Download the Winter issue</a><a href=\"page.html\">x</a>");
  auto site = Make<CBrailleForumSite>();
  ASSERT_EQ(SearchSite(site, "title contains 'Forum'", true), 0);  // any case
  EXPECT_EQ(MagazineTitles(events.lastResults), (V{"Braille Forum 2003 July-August issue", "Braille Forum 2003 convention  issue",
                                           "Braille Forum 2003 Winter issue"}));
  EXPECT_EQ(events.lastResults->At(0)->Property("date"), "20030701");
  EXPECT_EQ(events.lastResults->At(2)->Property("date"), "20030101");
  auto* issue = dynamic_cast<CArchiveIssueInfo*>(events.lastResults->At(0).get());
  EXPECT_EQ(issue->FileAddress(), "https://acb.test/magazine/2003/bf0307.zip");
  EXPECT_EQ(SearchSite(site, "title contains 'monitor'", true), 0);
  EXPECT_EQ(events.lastResults->Count(), 0);
  EXPECT_EQ(SearchSite(site, "author contains 'x'", true), kFieldNotUsable);
}

TEST_F(MagazineTest, BrailleMonitorPublications) {
  service->Serve("https://nfb.test/bralmons.htm",
                 "<a href=\"bm/bm03/bm0304tc.htm\">early</a> Click on the underlined issues "
                 "<a href=\"BM/BM03/BM0305TC.HTM\">May</a><a href=\"bm/bm03/bm0306tc.htm\"> </a> 2000 "
                 "<a href=\"bm/bm99/bm9912tc.htm\">December</a>");
  service->Serve("https://nfb.test/voice.htm",
                 "Voice of the Diabetic</font><a href=\"vod/vod03n03tc.htm\">Fall 2003</a>"
                 "<a href=\"vod/vwin01tc.htm\">Winter 2001</a>");
  service->Serve("https://nfb.test/futref.htm",
                 "most current issue <a href=\"/fr/fr20/fr03sptc.htm\">Spring&nbsp;\n 2003</a>");
  auto site = Make<CBrailleMonitorSite>();
  ASSERT_EQ(SearchSite(site, "title contains 'nfb'", true), 0);
  EXPECT_EQ(MagazineTitles(events.lastResults), (V{"Braille Monitor 2003 May issue.", "Voice of the Diabetic 2003 Fall issue.",
                                           "Future Reflections Spring\xC2\xA0 2003 issue."}));
  const BookInfoPtr mayIssue = events.lastResults->At(0);
  auto* may = dynamic_cast<CArchiveIssueInfo*>(mayIssue.get());
  EXPECT_EQ(may->FileAddress(), "https://nfb.test/bm/bm03/bm0305.zip");
  EXPECT_EQ(may->Property("date"), "20030501");
  EXPECT_EQ(events.lastResults->At(1)->Property("date"), "20031201");  // n is December
  EXPECT_EQ(events.lastResults->At(2)->Property("date"), "20030301");
  ASSERT_EQ(SearchSite(site, "title contains 'Diabetic'", true), 0);
  EXPECT_EQ(events.lastResults->Count(), 1);
  service->Serve("https://nfb.test/bm/bm03/bm0305.zip", "monitor");
  ASSERT_EQ(FetchBook(mayIssue), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "monitor");
  // A page without its start marker ends the search there.
  service->Serve("https://nfb.test/bralmons.htm", "<p>moved</p>");
  ASSERT_EQ(SearchSite(site, "title contains 'nfb'", true), 0);
  EXPECT_EQ(events.lastResults->Count(), 0);
  EXPECT_EQ(service->CountOf("https://nfb.test/voice.htm"), 2);
}

}  // namespace
}  // namespace bibliant
