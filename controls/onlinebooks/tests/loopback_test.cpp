// Zandrel Tessaly - GPL-3.0-or-later
// The sites over the platform's network layer against loopback servers
// the tests start: searches, catalogues, log-ins and downloads, and a
// table of good and hostile answers.
#include <bzlib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/onlinebooks/sites/booksharesite.h"
#include "controls/onlinebooks/sites/galianosite.h"
#include "controls/onlinebooks/sites/gutenbergsite.h"
#include "controls/onlinebooks/sites/ibrcsite.h"
#include "controls/onlinebooks/sites/webbraillesite.h"
#include "controls/onlinebooks/tests/sitefixture.h"
#include "platform/core/roots.h"
#include "platform/net/testserver/testserver.h"

namespace bibliant {
namespace {

using zt::net::testing::Reply;
using zt::net::testing::ServedRequest;
using zt::net::testing::TestServer;
using V = std::vector<std::string>;

class LoopbackTest : public testing::ControlFixture {
 protected:
  LoopbackTest() {
    // The fixture's fake gives way to the real network layer, which
    // trusts the test's own server.
    control.reset();
    transport = MakeNetTransport(https.AuthorityFile());
    control = std::make_unique<CBibliantCtrl>(Table(), transport, &loop);
    control->SetUserMode(true);
    control->Advise(&events);
  }
  SiteTable Table() override {
    SiteTable t = testing::TestTable();
    t.galiano = https.BaseUrl();
    t.gutenberg = http.BaseUrl();
    t.gutenbergFiles = http.BaseUrl();
    t.bookshare = https.BaseUrl();
    t.ibrc = https.BaseUrl();
    t.webBraille = https.BaseUrl();
    return t;
  }
  std::vector<std::string> Paths(const TestServer& server) {
    std::vector<std::string> out;
    for (const ServedRequest& r : server.Requests()) out.push_back(r.method + " " + r.target);
    return out;
  }

  TestServer http{TestServer::kHttp};
  TestServer https{TestServer::kHttps};
};

std::string GalianoList() {
  std::string line = "Manzoni";
  line.resize(22, ' ');
  std::string title = "I promessi sposi";
  title.resize(38, ' ');
  return "Testi in lingua italiana:\n" + line + title + "SPOSI.ZIP\n";
}

TEST_F(LoopbackTest, ACatalogueAndABookOverHttps) {
  https.Serve("/libri/elencop.txt", Reply::Html(GalianoList()));
  https.Serve("/libri/SPOSI.ZIP", Reply::Html(std::string(10000, 'z')));
  auto site = Make<CGalianoSite>();
  ASSERT_EQ(Build(site), 0);
  ASSERT_EQ(site->BookInfos()->Count(), 1);
  EXPECT_EQ(site->BookInfos()->At(0)->Title().rfind("I promessi sposi", 0), 0u);
  EXPECT_EQ(site->BookInfos()->At(0)->LanguageId(), 16);
  events.events.clear();
  ASSERT_EQ(FetchBook(site->BookInfos()->At(0)), 0);
  // Progress while the bytes come, then one completion.
  ASSERT_GE(events.events.size(), 2u);
  EXPECT_EQ(events.events.front().rfind("FetchProgress ", 0), 0u);
  EXPECT_EQ(events.events.back(), "FetchDone 1 0");
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), std::string(10000, 'z'));
  // The catalogue now comes from the cache: no request.
  const std::size_t before = https.RequestCount();
  auto again = Make<CGalianoSite>();
  ASSERT_EQ(Build(again), 0);
  EXPECT_EQ(https.RequestCount(), before);
}

TEST_F(LoopbackTest, HostileAnswersToADownload) {
  https.Serve("/libri/elencop.txt", Reply::Html(GalianoList()));
  auto site = Make<CGalianoSite>();
  ASSERT_EQ(Build(site), 0);
  const BookInfoPtr book = site->BookInfos()->At(0);
  auto tempFiles = [] {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(zt::roots::TempDir())) n += e.is_regular_file();
    return n;
  };
  Reply truncated = Reply::Html("short");
  truncated.announcedSize = 5000;
  struct Case {
    const char* what;
    Reply reply;
    int32_t error;
  } cases[] = {
      {"missing", Reply::Html("gone", 404), kCannotOpenUrl},
      {"server error", Reply::Html("oops", 500), kCannotOpenUrl},
      {"broken off", truncated, kCannotReadInternetFile},
      {"redirect to http", Reply::Redirect(http.Url("/x.zip")), kCannotOpenUrl},
      {"redirect to ftp", Reply::Redirect("ftp://127.0.0.1/x.zip"), kCannotOpenUrl},
      {"redirect to a file", Reply::Redirect("file:///etc/passwd"), kCannotOpenUrl},
      {"good", Reply::Html("book"), 0},
  };
  std::string first;
  for (const Case& c : cases) {
    https.Serve("/libri/SPOSI.ZIP", c.reply);
    const std::size_t before = tempFiles();
    EXPECT_EQ(FetchBook(book), c.error) << c.what;
    if (c.error != 0) {
      EXPECT_TRUE(events.lastFiles.empty()) << c.what;
      EXPECT_EQ(tempFiles(), before) << c.what;  // nothing half-written is left
    } else {
      first = events.lastFiles.at(0);
    }
  }
  // A second good download never replaces the first file.
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_NE(events.lastFiles.at(0), first);
  EXPECT_EQ(zt::testing::ReadFile(first), "book");
}

TEST_F(LoopbackTest, TerminatingAStalledDownload) {
  https.Serve("/libri/elencop.txt", Reply::Html(GalianoList()));
  Reply stalled = Reply::Html(std::string(100000, 's'));
  stalled.stallAfter = 3000;
  https.Serve("/libri/SPOSI.ZIP", stalled);
  auto site = Make<CGalianoSite>();
  ASSERT_EQ(Build(site), 0);
  const BookInfoPtr book = site->BookInfos()->At(0);
  ASSERT_TRUE(book->Fetch().Ok());
  ASSERT_TRUE(https.WaitForStalls(1));
  book->TerminateFetch();
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(events.lastError, kTerminatedByUser);
  EXPECT_TRUE(events.lastFiles.empty());
  https.ReleaseStalls();
}

std::string Bzip2Bytes(const std::string& text) {
  std::string out(text.size() + 1000, '\0');
  unsigned int length = static_cast<unsigned int>(out.size());
  BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.data()),
                           static_cast<unsigned int>(text.size()), 9, 0, 0);
  out.resize(length);
  return out;
}

TEST_F(LoopbackTest, GutenbergOverHttp) {
  http.Serve("/feeds/catalog.rdf.bz2",
             Reply::Html(Bzip2Bytes("<pgterms:etext rdf:ID=\"etext5\"><dc:title>Five</dc:title><dc:creator>Author</dc:creator>"
                               "</pgterms:etext>\n<pgterms:file rdf:about=\"&f;5/5.txt\"><dc:format>text/plain</dc:format>"
                               "<dcterms:isFormatOf rdf:resource=\"#etext5\"/></pgterms:file>\n")));
  http.Serve("/dirs/5/5.txt", Reply::Html("five"));
  auto site = Make<CGutenbergSite>();
  ASSERT_EQ(Build(site), 0);
  ASSERT_EQ(site->BookInfos()->Count(), 1);
  ASSERT_EQ(SearchSite(site, "title = 'five'"), 0);
  ASSERT_EQ(events.lastResults->Count(), 1);
  ASSERT_EQ(FetchBook(events.lastResults->At(0)), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "five");
  EXPECT_EQ(Paths(http), (V{"GET /feeds/catalog.rdf.bz2", "GET /dirs/5/5.txt"}));
}

TEST_F(LoopbackTest, BookshareLogInKeepsItsCookieInTheSitesJar) {
  https.Serve("/", [](const ServedRequest& r) {
    return Reply::Html(r.Cookie("member") == "yes" ? "<a href=\"MembersLogin.html?signoff=1\">x</a>" : "log in");
  });
  https.Serve("/web/MembersLogin.html", [](const ServedRequest& r) {
    if (r.FormValue("password") != "s3cret&pw=1") return Reply::Html("<b>Log in Error</b>");
    return Reply::Html("Welcome").WithHeader("Set-Cookie", "member=yes; Secure; Path=/");
  });
  https.Serve("/b/1", [](const ServedRequest& r) {
    return Reply::Html(r.Cookie("member") == "yes" ? "<a href=\"Download.html?publishtitleid=1\">ASCII</a>" : "visitor");
  });
  https.Serve("/web/Download.html", [](const ServedRequest& r) {
    if (r.Cookie("member") != "yes") return Reply::Html("no", 403);
    return Reply::Html("BKS book").WithHeader("Content-Location", "/out/Emma.bks");
  });
  auto site = Make<CBookshareSite>();
  auto book = std::make_shared<CBookshareBookInfo>(site, "Austen", "Emma", https.Url("/b/1"), 9);
  events.answerLogin = true;
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(std::filesystem::path(events.lastFiles.at(0)).filename(), "Emma.bks");
  EXPECT_EQ(events.logins, 1);
  // The log-in serves the next fetch.
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(events.logins, 1);
  const std::vector<ServedRequest> served = https.Requests();
  for (const ServedRequest& r : served) {
    if (r.path == "/web/MembersLogin.html") {
      EXPECT_TRUE(r.secure);
    }
  }
}

TEST_F(LoopbackTest, ALogInRedirectedToHttpIsRefused) {
  https.Serve("/", Reply::Html("log in"));
  https.Serve("/web/MembersLogin.html", Reply::Redirect(http.Url("/web/MembersLogin.html"), 307));
  http.Serve("/web/MembersLogin.html", Reply::Html("Welcome"));
  https.Serve("/b/1", Reply::Html("visitor"));
  auto site = Make<CBookshareSite>();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", https.Url("/b/1"), 9);
  events.answerLogin = true;
  EXPECT_EQ(FetchBook(book), kCannotLogIn);
  EXPECT_EQ(http.RequestCount(), 0u);  // the password never went in clear
}

TEST_F(LoopbackTest, MemberCredentialsGoOverHttpsOnly) {
  std::string authorization;
  https.Serve("/nls/braille", [&](const ServedRequest& r) {
    authorization = r.HeaderValue("Authorization");
    return Reply::Html("", authorization.empty() ? 401 : 200);
  });
  https.Serve("/cgi-bin/nls_okaction.cgi", Reply::Html("volume"));
  auto site = Make<CWebbrailleSite>();
  auto book = std::make_shared<CWebbrailleBookInfo>(site, "A", "T", V{"/x/t1.brf"});
  events.answerLogin = true;
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(authorization, "Basic cmVhZGVyOnMzY3JldCZwdz0x");  // reader:s3cret&pw=1
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "volume");
  https.Serve("/nls/braille", Reply::Html("", 401));
  EXPECT_EQ(FetchBook(book), kWrongLogin);
}

TEST_F(LoopbackTest, AnFtpDownloadFromTheBookPage) {
  TestServer ftp(TestServer::kFtp);
  ftp.Serve("/pub/braille/whole.zip", Reply::Html("braille book"));
  https.Serve("/braille_books/by_author.html", Reply::Html("<a href=\"alice.html\">Alice</a><dd>Carroll</dd>"));
  https.Serve("/braille_books/alice.html",
              Reply::Html("<a href=\"" + ftp.Url("/pub/braille/whole.zip") + "\">Entire book</a>"));
  auto site = Make<CIBRCSite>();
  ASSERT_EQ(Build(site), 0);
  ASSERT_EQ(site->BookInfos()->Count(), 1);
  ASSERT_EQ(FetchBook(site->BookInfos()->At(0)), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "braille book");
  ftp.Serve("/pub/braille/whole.zip", [](const ServedRequest&) { return Reply::Html("", 550); });
  https.Serve("/braille_books/alice.html",
              Reply::Html("<a href=\"" + ftp.Url("/pub/braille/missing.zip") + "\">Entire book</a>"));
  EXPECT_EQ(FetchBook(site->BookInfos()->At(0)), kCannotOpenFtpFile);
}

}  // namespace
}  // namespace bibliant
