// Zandrel Tessaly - GPL-3.0-or-later
// The Bookshare sites: catalogue from the index archives, log-in and
// download, the service's searches and periodicals, and the new books.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "controls/onlinebooks/sites/booksharenewbookssite.h"
#include "controls/onlinebooks/sites/booksharesite.h"
#include "controls/onlinebooks/tests/sitefixture.h"
#include "controls/onlinebooks/textutilities.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/roots.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::FakeReply;
using V = std::vector<std::string>;

// Runs the two Bookshare sites against a fake web and FTP service, from building the catalogue
// through log-in and download to the searches. Each test first registers the replies for the
// addresses the site will ask for, then starts a build, fetch or search and compares the error
// code, the recorded events and the requests that were sent. Replies are either fixed or computed
// by a handler, which lets a page change after a log-in or a choice. The flag loggedIn in the
// fixture links the log-in handler with the home page.
const std::string kHome = "https://bookshare.test/";
const std::string kLogin = "https://bookshare.test/web/MembersLogin.html";

// Returns the bytes of a zip archive with one member. The inner scope closes the archive before
// the file is read back.
std::string Zip(const std::string& member, const std::string& text) {
  const std::string dir = zt::testing::MakeTempDir("zip");
  zt::testing::WriteFile(dir + "/m", text);
  {
    zt::zipkit::ZipArchive zip(dir + "/a.zip", zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    zip.AddFile(dir + "/m", member);
    zip.Commit();
  }
  return zt::testing::ReadFile(dir + "/a.zip");
}

// An archive whose one member declares length bytes, whatever it holds.
std::string DeclaringZip(const std::string& member, const std::string& text, uint32_t length) {
  // A zip archive states a member's unpacked length twice: 22 bytes into the local header, which
  // starts the file, and 24 bytes into the central directory entry, which starts with "PK\1\2".
  // Both are overwritten, low byte first, so that they agree with each other but not with the
  // data.
  std::string bytes = Zip(member, text);
  for (std::size_t at : {std::size_t{22}, bytes.find("PK\1\2") + 24})
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((length >> (8 * k)) & 0xFF);
  return bytes;
}

class BookshareTest : public ControlFixture {
 protected:
  // The site starts out not indexable and would then build an empty catalogue, so it is switched
  // on here.
  std::shared_ptr<CBookshareSite> Site() {
    auto s = Make<CBookshareSite>();
    s->PutIndexable(1);
    return s;
  }
  // The service's pages for a member who logs in with the recorder's
  // password.
  void ServeLogIn() {
    // The home page offers a sign-off link to a member and a log-in link to a visitor. The flag is
    // read at each request, so a log-in during a test changes the next reply.
    service->Handle(kHome, [this](const TransferRequest&) {
      FakeReply r;
      r.body = loggedIn ? "<a href=\"MembersLogin.html?signoff=1\">Sign off</a>" : "<a href=\"MembersLogin.html\">Log in</a>";
      return r;
    });
    service->Handle(kLogin, [this](const TransferRequest& r) {
      loginRequest = r;
      FakeReply reply;
      // The body must hold the password in percent-encoded form, with & as %26 and = as %3D. Sent
      // raw, these characters would end the value and start another field. A wrong password also
      // clears loggedIn.
      loggedIn = Contains(r.body, "password=s3cret%26pw%3D1");
      reply.body = loggedIn ? "Welcome" : "<b>Log in Error</b>";
      return reply;
    });
  }
  bool loggedIn = false;
  TransferRequest loginRequest;
};

// --- Catalogue -----------------------------------------------------------------

TEST_F(BookshareTest, NotIndexableMeansNoBooksAndNoConnection) {
  // Made without the helper above, so the site is still switched off. The build then succeeds
  // without opening an FTP session.
  auto site = Make<CBookshareSite>();
  EXPECT_EQ(site->Indexable(), 0);
  EXPECT_EQ(site->IsIndexableWritable(), 1);
  EXPECT_EQ(site->Membership(), 1);
  EXPECT_EQ(Build(site), 0);
  EXPECT_EQ(site->BookInfos()->Count(), 0);
  EXPECT_TRUE(service->FtpLog().empty());
}

TEST_F(BookshareTest, ArchivesKeptInStepByName) {
  // A record is a line of title, author, address and language, parted by tabs. What follows the
  // language is ignored.
  service->FtpFile("ftp.maker.test/pub/Bibliant/BookshareIndexA.zip",
                   Zip("BookshareIndex.txt", "Emma\tAusten, Jane\thttps://bookshare.test/b/1\ten-us\textra\r\n"
                                             "Lost\tNobody\thttps://bookshare.test/b/2\txx\t\r\n"));
  service->FtpFile("ftp.maker.test/pub/Bibliant/BookshareIndexB.zip", "server copy, never fetched");
  // This archive has no member of the expected name. It adds no books and does not make the build
  // fail.
  service->FtpFile("ftp.maker.test/pub/Bibliant/BookshareIndexD.zip", Zip("Other.txt", "no index member"));
  const std::string folder = CacheDir();
  std::filesystem::create_directories(folder);
  // The cached name differs from the server's in case alone and still counts as the same archive.
  // The server's copy is no archive, so Quixote can come from the cached file alone.
  zt::testing::WriteFile(folder + "BOOKSHAREINDEXB.ZIP",
                         Zip("BookshareIndex.txt", "Quixote\tCervantes\thttps://bookshare.test/b/3\tes\t\r\n"));
  // The server has no archive C, so the build must delete this file.
  zt::testing::WriteFile(folder + "BookshareIndexC.zip", "stale");
  auto site = Site();
  ASSERT_EQ(Build(site), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "BookshareIndexC.zip"));
  EXPECT_TRUE(std::filesystem::exists(folder + "BookshareIndexA.zip"));
  const V log = service->FtpLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "RETR pub/Bibliant/BookshareIndexB.zip"), 0);  // not fetched
  EXPECT_EQ(std::count(log.begin(), log.end(), "RETR pub/Bibliant/BookshareIndexA.zip"), 1);
  BookInfosPtr books = site->BookInfos();
  // Two books come from archive A and one from the cached B.
  ASSERT_EQ(books->Count(), 3);
  EXPECT_EQ(books->At(0)->Title(), "Emma");
  EXPECT_EQ(books->At(0)->Author(), "Austen, Jane");
  EXPECT_EQ(books->At(0)->Property("language"), "09");
  // An unknown language code such as "xx" gives 0 and the book is kept, while "es" gives 10.
  EXPECT_EQ(books->At(1)->LanguageId(), 0);
  EXPECT_EQ(books->At(2)->Title(), "Quixote");
  EXPECT_EQ(books->At(2)->LanguageId(), 10);
  EXPECT_EQ(books->At(0)->GetType(), "Book");
  EXPECT_EQ(books->At(0)->Property("Date"), "");

  // From the cache: two progress reports and no connection at all.
  events.events.clear();
  // The FTP log is compared by length, since it still holds the entries of the first build.
  const std::size_t before = service->FtpLog().size();
  auto again = Site();
  ASSERT_EQ(Build(again), 0);
  EXPECT_EQ(service->FtpLog().size(), before);
  EXPECT_EQ(events.events.size(), 3u);
  EXPECT_EQ(again->BookInfos()->Count(), 3);
}

TEST_F(BookshareTest, AnIndexLongerThanItDeclaresGivesNoBooks) {
  // The archive declares the length of this one line but holds more than a megabyte of copies of
  // it.
  const std::string line = "Emma\tAusten, Jane\thttps://bookshare.test/b/1\ten-us\t\r\n";
  std::string flood;
  while (flood.size() < (1u << 20)) flood += line;
  service->FtpFile("ftp.maker.test/pub/Bibliant/BookshareIndexA.zip",
                   DeclaringZip("BookshareIndex.txt", flood, static_cast<uint32_t>(line.size())));
  service->FtpFile("ftp.maker.test/pub/Bibliant/BookshareIndexB.zip",
                   Zip("BookshareIndex.txt", "Quixote\tCervantes\thttps://bookshare.test/b/3\tes\t\r\n"));
  auto site = Site();
  // The bad archive is left out as a whole, even the first line that would fit the declared
  // length, and the build goes on to archive B.
  ASSERT_EQ(Build(site), 0);
  BookInfosPtr books = site->BookInfos();
  ASSERT_EQ(books->Count(), 1);
  EXPECT_EQ(books->At(0)->Title(), "Quixote");
}

TEST_F(BookshareTest, AStoppedOrFailedDownloadKeepsNothing) {
  service->FtpFile("ftp.maker.test/pub/Bibliant/BookshareIndex1.zip", "start");
  service->FtpEndless("ftp.maker.test/pub/Bibliant/BookshareIndex1.zip");
  auto site = Site();
  // Stops the build from within a progress event, at the first one whose count is not 0. By then
  // part of the archive has arrived, and the endless reply ensures that it cannot finish first.
  events.onEvent = [&](const std::string& e) {
    if (e.find("LookForBooksProgress") != std::string::npos && e.find(" 0/") == std::string::npos) {
      site->TerminateLookForBooks();
    }
  };
  EXPECT_EQ(Build(site), kTerminatedByUser);
  events.onEvent = nullptr;
  EXPECT_EQ(site->BookInfos()->Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(CacheDir() + "Bookshare.org"));
  // The partly received archive must not stay in the cache, where a later build would take it by
  // its name as already fetched.
  for (const auto& e : std::filesystem::directory_iterator(CacheDir())) {
    EXPECT_EQ(e.path().filename().string().find("BookshareIndex"), std::string::npos) << e.path();
  }
  service->FtpDown(true);
  EXPECT_EQ(Build(site), kCannotCreateFtpSession);
}

// --- Log-in and download ------------------------------------------------------

TEST_F(BookshareTest, OneFormatDownloadsWithoutAQuestion) {
  // A member is already logged in and the page has a single format, so the recorder sees a
  // completion and no question.
  ServeLogIn();
  loggedIn = true;
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "Austen", "Emma", "https://bookshare.test/b/1", 9);
  // The page lies under /b/, yet its relative download link is asked for under /web/.
  service->Serve("https://bookshare.test/b/1", "<a href=\"Download.html?publishtitleid=1&f=d\">DAISY &amp; more</a>");
  FakeReply download;
  download.body = "BKS encrypted book v001 ...";
  // The saved file takes its name from the last part of this address.
  download.headers = {{"Content-Location", "https://bookshare.test/out/EMMA.BKS"}};
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=1&f=d", download);
  ASSERT_EQ(FetchBook(book), 0);
  ASSERT_EQ(events.lastFiles.size(), 1u);
  EXPECT_EQ(std::filesystem::path(events.lastFiles[0]).filename(), "EMMA.BKS");
  bool encrypted = false;
  ASSERT_TRUE(control->IsEncryptedBookshare(events.lastFiles[0], encrypted).Ok());
  EXPECT_TRUE(encrypted);
  // The last request is the download itself. It names the book's page as its referrer and uses the
  // cookie jar of the service.
  const testing::RecordedRequest r = service->Requests().back();
  EXPECT_EQ(r.request.userAgent, "Zandrel Product");
  EXPECT_EQ(r.request.headers, (V{"Accept: */*", "Accept-Language: en-us", "Referer: https://bookshare.test/b/1"}));
  EXPECT_EQ(r.jar, "Bookshare");
  EXPECT_EQ(events.Completions(), (V{"FetchDone 1 0"}));
}

TEST_F(BookshareTest, FormatsAreOfferedInPreferenceOrder) {
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", "https://bookshare.test/b/2", 9);
  // The links stand in a different order from the one offered, so the expected list shows sorting
  // by preference: ASCII, DAISY, BRF, other names, and the zip format last.
  service->Serve("https://bookshare.test/b/2",
                 "<a href=\"Download.html?publishtitleid=2&f=z\">Zip Other</a>"
                 "<a href=\"Download.html?publishtitleid=2&f=b\">BRF Braille</a>"
                 "<a href=\"Download.html?publishtitleid=2&f=d1\">DAISY Text</a>"
                 "<a href=\"Download.html?publishtitleid=2&f=d2\">DAISY Audio</a>"
                 "<a href=\"Download.html?publishtitleid=2&f=a\">ASCII</a>"
                 "<a href=\"Download.html?publishtitleid=2&f=c\">Another</a>");
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=2&f=d2", "daisy audio");
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=2&f=a", "ascii");
  // The answer counts from 0, so 1 picks "DAISY Text" from the list that is offered.
  events.formatIndex = 1;
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(events.formatNames, (V{"ASCII", "DAISY Text", "BRF Braille", "Another", "Zip Other"}));
  // The two DAISY names are one entry, under the first name, with the
  // later link.
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "daisy audio");
  events.formatIndex = -2;  // unanswered: the first entry
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "ascii");
  // Unlike -2, which falls back to the first entry, -3 ends the fetch as cancelled.
  events.formatIndex = -3;
  EXPECT_EQ(FetchBook(book), kCancelled);
}

TEST_F(BookshareTest, AVisitorLogsInAndThePageIsReadAgain) {
  ServeLogIn();
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", "https://bookshare.test/b/3", 9);
  // A page without download links is what tells the site that a log-in is needed. The handler adds
  // the link once the flag is set.
  service->Handle("https://bookshare.test/b/3", [this](const TransferRequest&) {
    FakeReply r;
    r.body = loggedIn ? "<a href=\"Download.html?publishtitleid=3\">ASCII</a>" : "<p>Log in to download</p>";
    return r;
  });
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=3", "the book");
  // Nobody answers the log-in question yet, which counts as cancelling.
  EXPECT_EQ(FetchBook(book), kCancelled);
  events.answerLogin = true;
  events.password = "wrong";
  EXPECT_EQ(FetchBook(book), kWrongLogin);
  events.password = "s3cret&pw=1";
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "the book");
  EXPECT_EQ(loginRequest.url, kLogin);
  EXPECT_EQ(loginRequest.body, "email=reader&password=s3cret%26pw%3D1&operation=submit");
  EXPECT_EQ(loginRequest.headers.back(), "Referer: " + kLogin);
  // The page is read once in the cancelled fetch, once in the one with the wrong password, and
  // twice in the last, before and after the log-in: 1 + 1 + 2 = 4.
  EXPECT_EQ(service->CountOf("https://bookshare.test/b/3"), 4);
}

TEST_F(BookshareTest, AStillEmptyPageAfterTheLogInIsAWrongLogIn) {
  ServeLogIn();
  events.answerLogin = true;
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", "https://bookshare.test/b/4", 9);
  // The log-in itself succeeds here, but the page shows no download link afterwards either. The
  // site then reports a wrong log-in instead of asking again.
  service->Serve("https://bookshare.test/b/4", "<p>nothing</p>");
  EXPECT_EQ(FetchBook(book), kWrongLogin);
}

TEST_F(BookshareTest, TheRosterOffersItsMembersOnce) {
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", "https://bookshare.test/b/5", 9);
  bool chosen = false;
  // Until a member is picked the page shows a roster link and a link for the reader's own
  // download. Asking for the address of a member sets chosen, and the next reading of the page has
  // the format link.
  service->Handle("https://bookshare.test/b/5", [&](const TransferRequest&) {
    FakeReply r;
    r.body = chosen ? "<a href=\"Download.html?publishtitleid=5\">ASCII</a>"
                    : "<a href=\"org_select_download_student.html?t=5\">Roster</a>"
                      "<a href=\"Download.html?x=1&self_download=1\">Myself</a>";
    return r;
  });
  // Unlike the download link, the roster link is resolved against the folder of the book's page,
  // so it stays under /b/.
  service->Serve("https://bookshare.test/b/org_select_download_student.html?t=5",
                 "<a href=\"pick.html?t=5&member_id=11\">Ann</a><a href=\"pick.html?t=5&member_id=12\">Bo</a>");
  service->Handle("https://bookshare.test/b/pick.html?t=5&member_id=12", [&](const TransferRequest&) {
    chosen = true;
    return FakeReply();
  });
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=5", "for Bo");
  EXPECT_EQ(FetchBook(book), kCancelled);  // an unanswered member question cancels
  EXPECT_EQ(events.memberNames, (V{"Self", "Ann", "Bo"}));
  // The entry "Self" comes first at index 0, so 2 is Bo, the second member of the roster.
  events.memberIndex = 2;
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "for Bo");
  int questions = 0;
  // The comparison gives 1 for an event that starts with this name and 0 for others, so the sum
  // counts the questions of both fetches.
  for (const std::string& e : events.events) questions += e.rfind("RequestMemberSelection", 0) == 0;
  EXPECT_EQ(questions, 2);  // once per fetch
}

TEST_F(BookshareTest, TheMonthlyLimitStopsTheScan) {
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", "https://bookshare.test/b/6", 9);
  // The limit link stands before the format link, so the scan ends before it finds a format and
  // the fetch fails with a message.
  service->Serve("https://bookshare.test/b/6",
                 "<a href=\"mailto:help@bookshare.test?subject=Download limit extension request\">limit</a>"
                 "<a href=\"Download.html?publishtitleid=6\">ASCII</a>");
  EXPECT_EQ(FetchBook(book), kDownloadLimitReached);
  EXPECT_EQ(events.lastMessage, "You have reached your limit for downloading books this month.");
  // With the order reversed the format has been found before the limit link is reached, and the
  // download goes ahead.
  service->Serve("https://bookshare.test/b/6",
                 "<a href=\"Download.html?publishtitleid=6\">ASCII</a>"
                 "<a href=\"mailto:help@bookshare.test?subject=Download limit extension request\">limit</a>");
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=6", "ok");
  EXPECT_EQ(FetchBook(book), 0);
}

TEST_F(BookshareTest, DownloadHeadersAndTheLeadingScript) {
  auto site = Site();
  auto book = std::make_shared<CBookshareBookInfo>(site, "A", "T", "https://bookshare.test/b/7", 9);
  service->Serve("https://bookshare.test/b/7", "<a href=\"Download.html?publishtitleid=7\">ASCII</a>");
  FakeReply zip;
  // A download whose stated name ends in ".zip" is refused here, although the transfer itself
  // succeeds, and no file is handed over.
  zip.headers = {{"Content-Location", "https://bookshare.test/out/book.zip"}};
  zip.body = "zip";
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=7", zip);
  EXPECT_EQ(FetchBook(book), kCannotOpenUrl);
  EXPECT_TRUE(events.lastFiles.empty());

  FakeReply scripted;
  // A script block at the very start is removed from the saved book. The declared length of 8 is
  // that of "THE BOOK" alone, so it must not be used to cut the body while the script is still
  // there.
  scripted.body = "<script>alert(1)</script>\nTHE BOOK";
  scripted.headers = {{"Content-Length", "8"}};
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=7", scripted);
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "THE BOOK");
  // Without a Content-Location the file gets a made-up name that begins with "BKS".
  EXPECT_EQ(std::filesystem::path(events.lastFiles[0]).filename().string().rfind("BKS", 0), 0u);
  // The opening tag is misspelt, so this is not a script block and the body is saved unchanged.
  // The header still says 8, yet the longer body is kept whole.
  scripted.body = "<scrip>t</script>\nTHE BOOK";
  service->Serve("https://bookshare.test/web/Download.html?publishtitleid=7", scripted);
  ASSERT_EQ(FetchBook(book), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), scripted.body);
}

TEST_F(BookshareTest, APeriodicalIssueDownloadsStraightAway) {
  auto site = Site();
  // An issue already holds the address of its file. One request is therefore enough, with no page
  // to scan for formats and no log-in question.
  auto issue = std::make_shared<CBookshareBookInfo>(site, "Times Jan 01 1970 issue BRF Format",
                                                    "https://bookshare.test/web/DownloadPeriodical.html?id=1", "19700101", 0, true);
  service->Serve("https://bookshare.test/web/DownloadPeriodical.html?id=1", "issue");
  ASSERT_EQ(FetchBook(issue), 0);
  EXPECT_EQ(service->Urls(), (V{"https://bookshare.test/web/DownloadPeriodical.html?id=1"}));
  EXPECT_EQ(issue->GetType(), "Magazine");
  EXPECT_EQ(issue->Audience()->BrailleOnly(), 1);
  EXPECT_EQ(events.logins, 0);
}

// --- The service's searches ---------------------------------------------------

TEST_F(BookshareTest, TitleSearchReadsPagesUntilOneGivesNothingNew) {
  ServeLogIn();
  loggedIn = true;
  // The service's search works on a site that is not indexable, since it does not use the local
  // catalogue.
  auto site = Make<CBookshareSite>();
  // The search text is percent-encoded: spaces become %20 and the & becomes %26, which keeps it
  // from starting a new query field.
  const std::string base = "https://bookshare.test/web/BooksByTitle.html?titlestring=war%20%26%20peace";
  // Links count as books when their id is "local_link", so "Elsewhere" is left out. The second
  // link to title 1 is dropped because that title has been seen, and the first name is kept.
  service->Serve(base + "&start=0",
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=1\">War and Peace</a>"
                 "<a href=\"x?author_id=1\">Tolstoy, Leo</a> <a href=\"x?author_id=2\">Maude, Louise</a>"
                 "<table><tr><td><strong>Language:</strong></td><td>English  </td></tr></table>"
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=1\">War and Peace again</a>"
                 "<a id=\"other\" href=\"SingleTitle.html?submittitleid=2\">Elsewhere</a>");
  service->Serve(base + "&start=2",
                 "<a id=\"local_link\" href=\"/web/SingleTitle.html?submittitleid=3\">Peace</a>"
                 "<strong>Language:</strong><td>Spanish</td>");
  // A page without a book link ends the search successfully.
  service->Serve(base + "&start=3", "<p>no more</p>");
  ASSERT_EQ(SearchSite(site, "title contains 'war & peace'"), 0);
  ASSERT_TRUE(events.lastResults);
  ASSERT_EQ(events.lastResults->Count(), 2);
  BookInfoPtr war = events.lastResults->At(0);
  EXPECT_EQ(war->Title(), "War and Peace");
  // Both author links that follow the title go into one author text, joined by a comma.
  EXPECT_EQ(war->Author(), "Tolstoy, Leo, Maude, Louise");
  EXPECT_EQ(war->LanguageId(), 9);
  // Titles are compared and fetched by full address. The relative link of the first page and the
  // rooted link of the second both resolve under /web/.
  EXPECT_EQ(dynamic_cast<CBookshareBookInfo*>(war.get())->PageAddress(),
            "https://bookshare.test/web/SingleTitle.html?submittitleid=1");
  EXPECT_EQ(events.lastResults->At(1)->LanguageId(), 10);
  EXPECT_EQ(service->Cookies(), (V{"Bookshare bookshare.test cookieResultCount=50"}));
  // A field the service cannot search is refused. The results are then an empty list, not null and
  // not those of the search before.
  EXPECT_EQ(SearchSite(site, "description contains 'x'"), kFieldNotUsable);
  EXPECT_EQ(events.lastResults->Count(), 0);
}

TEST_F(BookshareTest, AuthorAndLanguageSearches) {
  ServeLogIn();
  auto site = Make<CBookshareSite>();  // a visitor: nobody answers the log-in
  // An author search has two stages: this page lists the matching authors, and the titles of each
  // one are then read page by page.
  service->Serve("https://bookshare.test/web/BooksByAuthor.html?authorstring=wells",
                 "<a href=\"BooksByAuthor.html?author_id=7\">Wells, H. G.</a>"
                 "<a href=\"BooksByAuthor.html?author_id=8\">Wells, Martha</a>");
  service->Serve("https://bookshare.test/web/BooksByAuthor.html?author_id=7&start=0",
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=9\">Time Machine</a>");
  service->Serve("https://bookshare.test/web/BooksByAuthor.html?author_id=7&start=1", "<p>end</p>");
  service->Serve("https://bookshare.test/web/BooksByAuthor.html?author_id=8&start=1", "<p>end</p>");
  service->Serve("https://bookshare.test/web/BooksByAuthor.html?author_id=8&start=0",
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=9\">Time Machine</a>"
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=10\">Murderbot</a>");
  ASSERT_EQ(SearchSite(site, "author contains 'wells'"), 0);
  // Seen titles are remembered across the authors, so title 9, listed under both, gives one book
  // beside title 10.
  ASSERT_EQ(events.lastResults->Count(), 2);  // the shared title is taken once
  // The log-in question is asked once, and leaving it unanswered does not stop a book search.
  EXPECT_EQ(events.logins, 1);

  // The language is stored as a hexadecimal number but sent as a code: "09" becomes "en".
  service->Serve("https://bookshare.test/web/BooksByAdvancedSearch.html?titlestring=&authorstring=&sort=5&language=en&start=0",
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=11\">English book</a>");
  service->Serve("https://bookshare.test/web/BooksByAdvancedSearch.html?titlestring=&authorstring=&sort=5&language=en&start=1",
                 "<p>end</p>");
  EXPECT_EQ(SearchSite(site, "language contains '09'"), 0);
  EXPECT_EQ(events.lastResults->Count(), 1);
  // A result page that cannot be read ends the search with its error.
  service->Serve("https://bookshare.test/web/BooksByAdvancedSearch.html?titlestring=&authorstring=&sort=5&language=en&start=1",
                 "down", 500);
  EXPECT_EQ(SearchSite(site, "language contains '09'"), kCannotOpenUrl);
}

TEST_F(BookshareTest, PeriodicalIssuesOfMatchingTitles) {
  ServeLogIn();
  loggedIn = true;
  auto site = Make<CBookshareSite>();
  // Links before the heading "National Newspapers" are skipped. Of the two after it, just "New
  // York Times" contains the search text, so no issue page is served for the other.
  service->Serve("https://bookshare.test/web/MembersPeriodicals.html?periodical_selection_id=all_nat_mag&submit=Show+Selection",
                 "<a href=\"https://bookshare.test/web/SinglePeriodical.html?submittitleid=1\">Skipped</a>"
                 "National Newspapers"
                 "<a href=\"https://bookshare.test/web/SinglePeriodical.html?submittitleid=2\">New York Times</a>"
                 "<a href=\"https://bookshare.test/web/SinglePeriodical.html?submittitleid=3\">Other Daily</a>");
  // On the issue page the links count after the word "download", so the first one, with date=99,
  // gives no issue.
  service->Serve("https://bookshare.test/web/SinglePeriodical.html?submittitleid=2",
                 "<a href=\"DownloadPeriodical.html?date=99&format=1\">before</a> download "
                 "<a href=\"DownloadPeriodical.html?id=2&date=0&format=2\">1 Jan</a>"
                 "<a href=\"DownloadPeriodical.html?id=2&date=1078444800&format=1\">5 Mar</a>");
  ASSERT_EQ(SearchSite(site, "title contains 'York'", true), 0);  // any case
  ASSERT_EQ(events.lastResults->Count(), 2);
  BookInfoPtr first = events.lastResults->At(0);
  // The date in the link is in seconds since the start of 1970: 0 gives Jan 01 1970 and 1078444800
  // gives Mar 05 2004. Format 2 is named BRF and format 1 DAISY.
  EXPECT_EQ(first->Title(), "New York Times Jan 01 1970 issue BRF Format");
  EXPECT_EQ(first->Property("date"), "19700101");
  EXPECT_EQ(first->GetType(), "Magazine");
  EXPECT_EQ(first->LanguageId(), 0);
  EXPECT_EQ(events.lastResults->At(1)->Property("date"), "20040305");
  EXPECT_EQ(events.lastResults->At(1)->Title(), "New York Times Mar 05 2004 issue DAISY Format");
  EXPECT_EQ(SearchSite(site, "author contains 'x'", true), kFieldNotUsable);
  loggedIn = false;
  // A magazine search needs a member. With the log-in unanswered it ends as cancelled, where a
  // book search would go on.
  EXPECT_EQ(SearchSite(site, "title contains 'times'", true), kCancelled);
}

// --- New books ------------------------------------------------------------------

TEST_F(BookshareTest, NewBooksAreTwoPagesAndASubsetOfTheSite) {
  ServeLogIn();
  loggedIn = true;
  // The new books are two fixed pages of the service and no FTP archives, so the tests serve page
  // 1 and page 2 and nothing after them.
  service->Serve("https://bookshare.test/web/SetResultCount.html?count=50&cat=0&page=1",
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=1\">One</a>"
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=2\">Two</a>");
  service->Serve("https://bookshare.test/web/SetResultCount.html?count=50&cat=0&page=2",
                 "<a id=\"local_link\" href=\"SingleTitle.html?submittitleid=2\">Two</a>");
  BookSitePtr site = BookSite("Bookshare.org New Books");
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->Indexable(), 1);
  // This site stays indexable and refuses to have that changed, unlike the main Bookshare site.
  EXPECT_EQ(site->PutIndexable(0).HResult(), ErrorHResult(kIndexableNotSettable));
  EXPECT_EQ(site->IsIndexableWritable(), 0);
  EXPECT_EQ(site->SubsetOf(), BookSite("Bookshare.org"));
  ASSERT_EQ(Build(site), 0);
  // Title 2 is on both pages and is taken twice: two books from the first page and one from the
  // second.
  EXPECT_EQ(site->BookInfos()->Count(), 3);  // each page its own seen titles
  // This search finds both copies of "Two" in any case. It needs no further page from the service.
  ASSERT_EQ(SearchSite(site, "title = 'two'"), 0);
  EXPECT_EQ(events.lastResults->Count(), 2);
  // A failing first page is reported, not hidden by the second.
  service->Serve("https://bookshare.test/web/SetResultCount.html?count=50&cat=0&page=1", "down", 503);
  EXPECT_EQ(Build(site), kCannotOpenUrl);
  // The second page is still read after the first has failed. Its one book stays in the catalogue
  // while the build returns the error of the first page.
  EXPECT_EQ(site->BookInfos()->Count(), 1);
}

}  // namespace
}  // namespace bibliant
