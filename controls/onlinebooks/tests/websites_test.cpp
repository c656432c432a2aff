// Zandrel Tessaly - GPL-3.0-or-later
// The web book sites that scrape pages: the Italian e-text library, the
// free e-book library, the Galiano list and the braille research centre.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/onlinebooks/sites/baenfreesite.h"
#include "controls/onlinebooks/sites/galianosite.h"
#include "controls/onlinebooks/sites/ibrcsite.h"
#include "controls/onlinebooks/sites/manuziosite.h"
#include "controls/onlinebooks/tests/sitefixture.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::FakeReply;
using V = std::vector<std::string>;

// Runs each site's catalogue and downloads against a fake service instead of the network. A
// typical test serves the pages, builds the catalogue on the test's loop, compares titles and
// authors, then fetches books and reads the local files. Build and FetchBook give 0 or the error
// of the completion event, with -1 if the start was refused and -2 if no event came in time. A
// page must be served before the step that reads it, and serving the same address again replaces
// the reply for later steps.
std::vector<std::string> TitlesAuthors(const BookInfosPtr& list) {
  std::vector<std::string> out;
  for (const BookInfoPtr& b : list->Items()) out.push_back(b->Title() + " / " + b->Author());
  return out;
}

class WebSiteTest : public ControlFixture {};

// --- Progetto Manuzio --------------------------------------------------------

TEST_F(WebSiteTest, ManuzioReadsTheLetterAndAuthorPages) {
  const std::string base = "https://manuzio.test/biblioteca/";
  // Every letter gets an empty page first, so that a missing letter page cannot cause the error
  // expected below. Pages c and d are then served again with content.
  for (char c = 'a'; c <= 'z'; ++c) service->Serve(base + c + "/", "<html>nothing</html>");
  // The page mixes cases: a menu link ahead of the list, a name broken over two lines, an author
  // filed under another letter, and a link that does not lead to an index page.
  service->Serve(base + "d/",
                 "<p>menu <a href=\"x/index.htm\">Skip</a></p> principale "
                 "<a href=\"dante/index.htm\">  Dante\n  Alighieri </a>"
                 "<a href=\"../c/carducci/index.htm\">Carducci &amp; Co</a><a href=\"dante.html\">no</a>");
  service->Serve(base + "c/", "principale <a href=\"carducci2/index.htm\">Carducci &amp; Co</a>"
                              "<a href=\"../n/nievo/index.htm\">Ippolito Nievo</a>");
  // The picture marks the zipped text, not the file name: of the three links in the first row only
  // the one around txtzip.gif counts, and odi.zip below is taken for the same reason. The last
  // work has no such link after it and gives no book.
  service->Serve(base + "d/dante/index.htm",
                 "<b>Gli e-book</b><table><tr><td><a name=\"titolo\"></a>La <i>Divina</i>\n Commedia</td>"
                 "<td><a href=\"commedia.htm\">html</a><a href=\"commedia_pdf.zip\"><img src=\"pdfzip.gif\"></a>"
                 "<a href=\"commedia_txt.zip\"><img src=\"txtzip.gif\"></a></td></tr>"
                 "<tr><td><a name=\"titolo\"></a>Rime</td><td><a href=\"rime.pdf\">pdf</a></td></tr>"
                 "<tr><td><a name=\"titolo\"></a>Vita nuova</td><td><a href=\"vita_txt.zip\"><img src=\"txtzip.gif\"></a></td></tr>"
                 "<tr><td><a name=\"titolo\"></a>Senza testo</td></tr></table>");
  // Carducci is listed twice: the address met last (on page d) counts.
  service->Serve(base + "c/carducci/index.htm",
                 "Gli e-book <a name=\"titolo\"></a>Odi barbare<td><a href=\"odi.zip\"><img src=\"txtzip.gif\"></a></td>");
  service->Serve(base + "n/nievo/index.htm", "404 page", 404);

  auto site = Make<CManuzioSite>();
  EXPECT_EQ(site->SiteName(), "Progetto Manuzio");
  // The last author page answers 404: reported, the books stay.
  EXPECT_EQ(Build(site), kCannotOpenUrl);
  // The books come in author order and then by title, with blanks joined and entities decoded.
  // Vita nuova is missing because its link went to Rime.
  EXPECT_EQ(TitlesAuthors(site->BookInfos()),
            (V{"Odi barbare / Carducci & Co", "La Divina Commedia / Dante Alighieri", "Rime / Dante Alighieri"}));
  auto* rime = dynamic_cast<CManuzioBookInfo*>(site->BookInfos()->At(2).get());
  ASSERT_NE(rime, nullptr);
  // A work without a zipped text of its own takes the next work's link,
  // and the walk goes on after it, as the library's pages are laid out.
  EXPECT_EQ(rime->FileAddress(), base + "d/dante/vita_txt.zip");
  // The property is hexadecimal: 10 is 16, the primary language number of Italian.
  EXPECT_EQ(site->BookInfos()->At(0)->Property("language"), "10");
  // The address that lost to the later one must not even be requested.
  EXPECT_EQ(service->CountOf(base + "c/carducci2/index.htm"), 0);

  // Fetch: the zip file into the temporary folder; a missing one is 622.
  service->Serve(base + "d/dante/commedia_txt.zip", "PK zipped text");
  ASSERT_EQ(FetchBook(site->BookInfos()->At(1)), 0);
  ASSERT_EQ(events.lastFiles.size(), 1u);
  EXPECT_EQ(std::filesystem::path(events.lastFiles[0]).filename(), "commedia_txt.zip");
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles[0]), "PK zipped text");
  // No reply was served for odi.zip, so this download fails.
  EXPECT_EQ(FetchBook(site->BookInfos()->At(0)), kCannotOpenUrl);
  // A failed fetch must not leave the files of the one before it in the event.
  EXPECT_TRUE(events.lastFiles.empty());
}

// --- Baen Free Library -------------------------------------------------------

class BaenTest : public ControlFixture {
 protected:
  // Drake has one book with a Rich Text choice and one with HTML only, which covers both outcomes
  // of the filter. Flint's book lies at the subscription address, so fetching it leads to the
  // log-in. A cell without a link gives no author.
  void ServeLibrary() {
    service->Serve("https://baen.test/library/authors.htm",
                   "<table><tr><td><a href=\"drake.htm\">David <b>Drake</b></a></td>"
                   "<td>no link</td><td><a href=\"flint.htm\">Eric Flint</a></td></tr></table>");
    service->Serve("https://baen.test/library/drake.htm",
                   "<table><tr><td><a href=\"b1.htm\">Hammer</a></td><td><select>"
                   "<option value=\"https://baen.test/d/hammer.html\">HTML</option>"
                   "<option value=\"https://baen.test/d/hammer.zip\">Rich Text (RTF)</option></select></td></tr>"
                   "<tr><td><a href=\"b2.htm\">Only HTML</a><option value=\"x\">HTML</option></td></tr></table>");
    service->Serve("https://baen.test/library/flint.htm",
                   "<tr><td><a>1632</a><option value=\"https://subscribe.test/p/1632/a.zip\">Rich Text</option></td></tr>");
  }
};

TEST_F(BaenTest, CatalogueKeepsTheRichTextBooks) {
  ServeLibrary();
  auto site = Make<CBaenFreeSite>();
  ASSERT_EQ(Build(site), 0);
  // The author is the link's content with its inner tags, which the parser writes in upper case.
  EXPECT_EQ(TitlesAuthors(site->BookInfos()), (V{"Hammer / David <B>Drake</B>", "1632 / Eric Flint"}));
}

TEST_F(BaenTest, AZipDownloadsWithoutALogIn) {
  ServeLibrary();
  // A zip file begins with the letters PK; a reply that starts like this is taken as the book at
  // once.
  service->Serve("https://baen.test/d/hammer.zip", "PK\x03\x04 book");
  auto site = Make<CBaenFreeSite>();
  ASSERT_EQ(Build(site), 0);
  ASSERT_EQ(FetchBook(site->BookInfos()->At(0)), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "PK\x03\x04 book");
  EXPECT_EQ(events.logins, 0);
}

TEST_F(BaenTest, TheSubscriptionServiceLogsInOncePerFetch) {
  ServeLibrary();
  // A web page in place of a zip file from the subscription address is what brings up the log-in.
  service->Serve("https://subscribe.test/p/1632/a.zip", "<html>please log in</html>");
  std::string body;
  // The handler keeps the posted form for the check below. With the right password the book itself
  // is the reply to the form, so no second request for the file is needed.
  service->Handle("https://subscribe.test/_mem_bin/verifpwd.asp", [&](const TransferRequest& r) {
    body = r.body;
    FakeReply reply;
    reply.body = r.body.find("Password=right") != std::string::npos ? "PKzip of 1632" : "<html>wrong</html>";
    return reply;
  });
  auto site = Make<CBaenFreeSite>();
  ASSERT_EQ(Build(site), 0);
  BookInfoPtr book = site->BookInfos()->At(1);
  // Cancelling the log-in.
  EXPECT_EQ(FetchBook(book), kCancelled);
  // A wrong password.
  events.answerLogin = true;
  // The blank and the ampersand test the form encoding: a bare ampersand would end the user name
  // early.
  events.user = "a b&c";
  events.password = "wrong";
  EXPECT_EQ(FetchBook(book), kWrongLogin);
  EXPECT_TRUE(events.lastFiles.empty());
  // The form names the wanted file by its path alone, without scheme and host, and with its
  // slashes encoded.
  EXPECT_EQ(body, "Username=a+b%26c&Password=wrong&URL=%2Fp%2F1632%2Fa.zip");
  events.password = "right";
  EXPECT_EQ(FetchBook(book), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "PKzip of 1632");
  // One log-in for each of the three fetches, the cancelled one included: nothing entered is
  // carried over to the next fetch.
  EXPECT_EQ(events.logins, 3);
}

TEST_F(BaenTest, ADownloadThatIsNoZipElsewhereIsAnError) {
  service->Serve("https://baen.test/library/authors.htm", "<td><a href=\"a.htm\">A</a></td>");
  service->Serve("https://baen.test/library/a.htm", "<tr><a>T</a><option value=\"https://other.test/t.zip\">Rich Text</option></tr>");
  service->Serve("https://other.test/t.zip", "not a zip");
  auto site = Make<CBaenFreeSite>();
  ASSERT_EQ(Build(site), 0);
  // Only the subscription address leads to a log-in. From another host, a reply that is no zip
  // file ends the fetch with an error.
  EXPECT_EQ(FetchBook(site->BookInfos()->At(0)), kUnknownException);
}

TEST(BaenTable, ALogInOverPlainHttpIsRefused) {
  // Checked before the user is asked: no password is ever sent in clear.
  SiteTable t = testing::TestTable();
  // Only the scheme differs from the usual table, so the refusal can have no other cause.
  t.baenSubscription = "http://subscribe.test";
  zt::EventLoop loop;
  auto service = std::make_shared<testing::FakeService>();
  service->Serve("http://subscribe.test/x.zip", "<html>log in</html>");
  // The control and the site must work from the same table and loop, or the book's address would
  // not match the subscription service.
  SiteContext c{service, std::make_shared<const SiteTable>(t), &loop};
  CBibliantCtrl control(t, service, &loop);
  testing::EventRecorder events;
  events.answerLogin = true;
  control.Advise(&events);
  auto site = std::make_shared<CBaenFreeSite>(&control, c);
  // The book is made by hand, so no catalogue has to be built first.
  auto book = std::make_shared<CBaenFreeBookInfo>(site, "A", "T", "http://subscribe.test/x.zip");
  book->Fetch();
  // The refusal is read from the completion event, so the loop has to run before the error can be
  // checked.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return events.done == 1; }));
  EXPECT_EQ(events.lastError, kInsecureLogin);
  EXPECT_EQ(events.logins, 0);
  // The site holds a plain pointer to the control and must let go of it before the control is
  // destroyed.
  site->DetachControl();
}

// --- Fondazione Ezio Galiano -------------------------------------------------

std::string GalianoLine(const std::string& author, const std::string& title, const std::string& file) {
  // The author takes 22 columns and the title 38, so the file name starts at offset 60. Resizing
  // pads a short text and would cut a long one.
  std::string line = author;
  line.resize(22, ' ');
  std::string t = title;
  t.resize(38, ' ');
  line += t + file;
  return line;
}

TEST_F(WebSiteTest, GalianoReadsTheColumnsBySection) {
  // A heading sets the language for the lines below it. The line before the first heading and the
  // last line, which has no newline, both give no book, so four remain.
  const std::string list =
      GalianoLine("Before", "Ignored", "IGNORED.ZIP") + "\n" +
      "Testi in lingua inglese:\r\n" +
      GalianoLine("Dickens (1812-1870)", "Oliver Twist. Vol 1", "TWIST.ZIP   ") + "\n" +
      GalianoLine("Short", "Tiny", "AB.zip") + "\n" +
      "Testi in lingua TEDESCA\n" + GalianoLine("Goethe", "Faust", "FAUST.ZIP") + "\n" +
      "Testi in lingua klingon\n" + GalianoLine("Worf", "Honor", "HONOR.ZIP") + "\n" +
      "   blank and header lines give nothing\n" + GalianoLine("Last", "No newline", "LAST.ZIP");
  service->Serve("https://galiano.test/libri/elencop.txt", list);
  service->Serve("https://galiano.test/libri/FAUST.ZIP", "faust");
  auto site = Make<CGalianoSite>();
  ASSERT_EQ(Build(site), 0);
  BookInfosPtr books = site->BookInfos();
  ASSERT_EQ(books->Count(), 4);
  // The name is cut at the bracket with the years, which leaves the blank before it. The title is
  // cut at its full stop, which drops the volume.
  EXPECT_EQ(books->At(0)->Author(), "Dickens ");
  EXPECT_EQ(books->At(0)->Title(), "Oliver Twist");
  EXPECT_EQ(books->At(0)->LanguageId(), 9);
  // A title shorter than 38 characters takes two of the file column.
  EXPECT_EQ(books->At(1)->Title(), std::string("Tiny") + std::string(34, ' ') + "AB");
  // The language name in a heading is matched without regard to case; an unknown one gives 0 but
  // keeps its books.
  EXPECT_EQ(books->At(2)->LanguageId(), 7);
  EXPECT_EQ(books->At(3)->LanguageId(), 0);
  ASSERT_EQ(FetchBook(books->At(2)), 0);
  EXPECT_EQ(std::filesystem::path(events.lastFiles.at(0)).filename(), "FAUST.ZIP");

  // The second build comes from the cache, with two progress reports.
  events.events.clear();
  // A new site object has no books in memory, so its list can only come from the service or from
  // the cache on disk.
  auto again = Make<CGalianoSite>();
  const int requests = static_cast<int>(service->Requests().size());
  ASSERT_EQ(Build(again), 0);
  // The same number of requests as before shows that the service was not asked again.
  EXPECT_EQ(static_cast<int>(service->Requests().size()), requests);
  // Progress counts bytes, so the total is the length of the served list.
  const std::string n = std::to_string(list.size());
  EXPECT_EQ(events.events, (V{"LookForBooksProgress Fondazione Ezio Galiano 0/" + n,
                              "LookForBooksProgress Fondazione Ezio Galiano " + n + "/" + n,
                              "LookForBooksDone Fondazione Ezio Galiano 0"}));
  EXPECT_EQ(again->BookInfos()->Count(), 4);
}

TEST_F(WebSiteTest, GalianoNeverCachesAStoppedOrFailedList) {
  FakeReply endless;
  // This reply never ends by itself, so the build can finish only by being stopped.
  endless.endless = true;
  service->Serve("https://galiano.test/libri/elencop.txt", endless);
  auto site = Make<CGalianoSite>();
  // The stop is asked for from within a progress event, while the transfer is still running.
  events.onEvent = [&](const std::string& e) {
    if (e.find("Progress") != std::string::npos) site->TerminateLookForBooks();
  };
  EXPECT_EQ(Build(site), kTerminatedByUser);
  // Left in place, the handler would stop the next builds too and hide their own errors.
  events.onEvent = nullptr;
  EXPECT_FALSE(std::filesystem::exists(CacheDir() + "Fondazione Ezio Galiano"));
  FakeReply broken;
  broken.body = "Testi in lingua inglese\n" + GalianoLine("A", "B", "C.ZIP") + "\n";
  // The heading takes 24 bytes, so a break after 30 falls inside the book line.
  broken.breakAfter = 30;
  service->Serve("https://galiano.test/libri/elencop.txt", broken);
  EXPECT_EQ(Build(site), kCannotReadInternetFile);
  // A partial list in the cache would be read as the whole one by the next build.
  EXPECT_FALSE(std::filesystem::exists(CacheDir() + "Fondazione Ezio Galiano"));
  service->Serve("https://galiano.test/libri/elencop.txt", "gone", 404);
  EXPECT_EQ(Build(site), kCannotOpenUrl);
  // A book line shorter than its columns.
  service->Serve("https://galiano.test/libri/elencop.txt",
                 "Testi in lingua inglese\n" + GalianoLine("A", "B", "C.ZIP") + "\nshort.zip\n");
  EXPECT_EQ(Build(site), kUnknownException);
  // The book read before the short line stays in the catalogue although the build reports an
  // error.
  EXPECT_EQ(site->BookInfos()->Count(), 1);
}

// --- International Braille Research Center ----------------------------------

TEST_F(WebSiteTest, IbrcListAndItsZipChoice) {
  // The first author's cell is never closed and ends at the line break instead. The last title has
  // no author cell and gives no book.
  service->Serve("https://ibrc.test/braille_books/by_author.html",
                 "<dl><dt><a href=\"alice.html\"> Alice <i>in</i> Wonderland </a></dt><dd> Carroll, Lewis <br>x"
                 "<dt><a href=\"two.html\">Two Files</a></dt><dd>Author Two</dd>"
                 "<dt><a href=\"last.html\">No author follows</a></dt></dl>");
  // Both zip links qualify by their ending, whatever its case, so the link's text has to decide.
  // The text file is no candidate.
  service->Serve("https://ibrc.test/braille_books/alice.html",
                 "<a href=\"ftp://ftp.ibrc.test/pub/alice\\multi.zip\">Multiple Files</a>"
                 "<a href=\"ftp://ftp.ibrc.test/pub/alice/whole.ZIP\">Entire <b>Book</b></a>"
                 "<a href=\"notes.txt\">Notes</a>");
  // The second part is listed first, so page order and key order give different answers.
  service->Serve("https://ibrc.test/braille_books/two.html",
                 "<a href=\"ftp://ftp.ibrc.test/pub/two/p2.zip\">Part 2</a><a href=\"ftp://ftp.ibrc.test/pub/two/p1.zip\">Part 1</a>");
  // Only the expected choice exists on the server for each book; picking the other zip file would
  // fail.
  service->FtpFile("ftp.ibrc.test/pub/alice/whole.ZIP", "braille");
  service->FtpFile("ftp.ibrc.test/pub/two/p1.zip", "part one");
  auto site = Make<CIBRCSite>();
  EXPECT_EQ(site->Audience()->BrailleOnly(), 1);
  ASSERT_EQ(Build(site), 0);
  // The title ends at the first end tag, here that of the italic word, so the rest of the link's
  // text is not part of it.
  EXPECT_EQ(TitlesAuthors(site->BookInfos()),
            (V{"Alice <I>in / Carroll, Lewis", "Two Files / Author Two"}));
  ASSERT_EQ(FetchBook(site->BookInfos()->At(0)), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "braille");  // "entire" wins
  ASSERT_EQ(FetchBook(site->BookInfos()->At(1)), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "part one");  // the first in key order

  // The book's page is read again at each fetch, so a new reply is enough to change the outcome
  // without another build.
  service->Serve("https://ibrc.test/braille_books/two.html", "<a href=\"x.txt\">nothing</a>");
  EXPECT_EQ(FetchBook(site->BookInfos()->At(1)), kCannotFindFile);
  service->Serve("https://ibrc.test/braille_books/two.html", "<a href=\"ftp://ftp.ibrc.test/nowhere/p.zip\">x</a>");
  // The link is found this time and the session opens, but the server has no such folder.
  EXPECT_EQ(FetchBook(site->BookInfos()->At(1)), kCannotChangeFtpDirectory);
  service->FtpDown(true);
  // The page still names the unknown folder, yet the session error is reported, because the
  // session comes before the change of folder.
  EXPECT_EQ(FetchBook(site->BookInfos()->At(1)), kCannotCreateFtpSession);
}

}  // namespace
}  // namespace bibliant
