// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/columbiasite.h"

#include <gtest/gtest.h>

#include "controls/onlinereference/tests/sitetesting.h"

namespace lexiqua {
namespace {

using testing::Event;
using testing::Reply;
using testing::ServedRequest;
using testing::SiteHarness;

// One-based places in the control's site list. The two sites search by different paths and cut
// their pages by different rules.
constexpr int kEncyclopedia = 1;
constexpr int kQuotations = 6;

// Of the top-level tables the first, with a table inside it, goes whole; the two "pass" tables are
// kept as text and the ones after them go. The mixed case of SCRIPT, META and RIGHT checks that
// tags and values are matched in either case.
const char kEntryPage[] = R"(<html><head><META name="x" content="y"><SCRIPT>evil()</script></head><body>
<table><tr><td><table><tr><td>inner removed</td></tr></table></td></tr></table>
<table><tr><td>pass A</td></tr></table>
<table><tr><td>pass B <a href="/65/b/babbage.html">Babbage</a> and <a href="/65/1/x.html">digit</a>
 <a href="http://o/">other</a></td><td align="RIGHT">right cell</td><td>&nbsp;</td><td> </td></tr></table>
<table><tr><td>following one</td></tr></table>
<table><tr><td>following two</td></tr></table>
<img src="a.gif"><form>a form</form><map>a map</map>
<p>closing words</p>
</body></html>)";

// In the second table the first two rows go and the row with the quote stays. Its three links are
// an entry of the site, a foreign address and one with no href.
const char kQuotationsPage[] = R"(<html><body>
<table><tr><td><table><tr><td>inner removed</td></tr></table></td></tr></table>
<table><tr><td>Row one removed</td></tr><tr><td>Row two removed</td></tr>
<tr><td>Quote <a href="/63/1.html">Author</a> <a href="http://ext/x">ext</a> <a>no href</a></td></tr></table>
<table><tr><td>following removed</td></tr></table>
</body></html>)";

// The address is absolute, on the test server's own host, and the newline keeps neighbouring hits
// apart.
std::string Hit(SiteHarness& h, const std::string& path, const std::string& title) {
  return "<a href=\"" + h.Web().Url(path) + "\">" + title + "</a>\n";
}

TEST(Columbia, ASearchCollectsHitsOverNextPagesIntoAHitList) {
  SiteHarness h;
  // Only the two Ada links are hits here: ".htm" has the wrong ending and "/66/" the wrong path.
  // Of the two NEXT links just the first lies under the search path.
  const std::string page1 = "<html><body>" + Hit(h, "/65/a/ada.html", "Ada") + Hit(h, "/65/a/ada.htm", "not a hit") +
                            Hit(h, "/66/x.html", "other book") + Hit(h, "/65/a/ada.html", "Ada again") +
                            "<a href=\"/cgi-bin/texis/webinator/sitesearch/+page2\">NEXT</a>"
                            "<a href=\"/elsewhere/+page9\">NEXT</a></body></html>";
  const std::string page2 = "<html><body>" + Hit(h, "/65/b/babbage.html", "Babbage") + "</body></html>";
  h.Web().Serve("/cgi-bin/texis/webinator/65search", Reply::Html(page1));
  h.Web().Serve("/cgi-bin/texis/webinator/sitesearch/+page2", Reply::Html(page2));
  h.Site(kEncyclopedia)->SearchForEntry("ada & 100%");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  ServedRequest search = h.Web().Requests().front();
  // Here a blank is sent as "%20", not "+". The "%" of the text must become "%25", or the server
  // would take it for the start of an escape.
  EXPECT_EQ(search.target, "/cgi-bin/texis/webinator/65search?search_type=enty&query=ada%20%26%20100%25&submit=Go");
  CArticle& list = *done.article;
  EXPECT_EQ(list.Content(), "");
  ASSERT_EQ(list.ReferenceLinks()->Count(), 3);  // the same entry twice counts twice
  EXPECT_EQ(list.ReferenceLinks()->At(1)->Description(), "Ada");
  EXPECT_EQ(list.ReferenceLinks()->At(2)->url(), h.Web().Url("/65/a/ada.html"));
  EXPECT_EQ(list.ReferenceLinks()->At(3)->Description(), "Babbage");
  // A hit list has no text for a link to lie in, so the position is 0.
  EXPECT_EQ(list.ReferenceLinks()->At(3)->Position(), 0);
  // One request for the search and one for its second page.
  EXPECT_EQ(h.Web().RequestCount(), 2u);  // the NEXT of another path is not followed
}

TEST(Columbia, NoHitAndNoMatchAnswerNoArticle) {
  SiteHarness h;
  h.Web().Serve("/cgi-bin/texis/webinator/65search", [](const ServedRequest& r) {
    return Reply::Html(r.QueryValue("query") == "none" ? "<p>No documents match the query.</p>"
                                                       : "<p><a href=\"/x.html\">no hit</a></p>");
  });
  // Two ways to find nothing: the service says so, or the page has links but none of them is a
  // hit. Both must give the same code.
  for (const char* text : {"none", "nohit"}) {
    h.Site(kEncyclopedia)->SearchForEntry(text);
    const Event& done = h.Complete();
    EXPECT_EQ(done.err, 104) << text;
    EXPECT_FALSE(done.article);
  }
}

TEST(Columbia, AtMostFiveHundredHits) {
  SiteHarness h;
  std::string page = "<html><body>";
  // The addresses all differ, so the count below is cut by the limit and not by repeats.
  for (int i = 0; i < 600; ++i) page += Hit(h, "/100/q" + std::to_string(i) + ".html", "Q" + std::to_string(i));
  // A next page is on offer to show that reaching the limit also ends the paging: 500 of the 600
  // hits are kept and only one request is made.
  page += "<a href=\"/cgi-bin/texis/webinator/sitesearch/+more\">NEXT</a></body></html>";
  h.Web().Serve("/cgi-bin/texis/webinator/sitesearch", Reply::Html(page));
  h.Site(kQuotations)->SearchForEntry("love");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  EXPECT_EQ(done.article->ReferenceLinks()->Count(), 500);
  EXPECT_EQ(h.Web().Requests().front().QueryValue("FILTER"), "colQuotations");
  EXPECT_EQ(h.Web().RequestCount(), 1u);
}

TEST(Columbia, OneHitIsFetchedAndExtractedAsAnEntry) {
  SiteHarness h;
  // With a single hit the site goes on to the entry itself, so the completion brings the article
  // and not a list.
  const std::string results = "<html><body>" + Hit(h, "/65/b/babbage.html", "Babbage") + "</body></html>";
  h.Web().Serve("/cgi-bin/texis/webinator/65search", Reply::Html(results));
  h.Web().Serve("/65/b/babbage.html", Reply::Html(kEntryPage));
  h.Site(kEncyclopedia)->SearchForEntry("babbage");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  CArticle& a = *done.article;
  const std::string content = a.Content();
  for (const char* gone : {"evil", "META", "inner removed", "following", "right cell", "a form", "a map", "<img",
                           "<table", "<td", "<tr"}) {
    EXPECT_EQ(content.find(gone), std::string::npos) << gone;
  }
  // "digit" and "other" stay as text although they are no reference links: the first has a digit
  // where an entry's path has its letter, the second leads to another host.
  for (const char* kept : {"pass A", "pass B", "digit", "other", "closing words", "<p>pass A</p>"}) {
    EXPECT_NE(content.find(kept), std::string::npos) << kept << "\n" << content;
  }
  ASSERT_EQ(a.ReferenceLinks()->Count(), 1);
  const auto link = a.ReferenceLinks()->At(1);
  EXPECT_EQ(link->Description(), "Babbage");
  EXPECT_EQ(link->url(), h.Web().Url("/65/b/babbage.html"));
  // The text keeps the relative address as it was written, while url() gives the absolute one. The
  // span covers the whole element.
  EXPECT_EQ(content.substr(static_cast<std::size_t>(link->Position()), static_cast<std::size_t>(link->Length())),
            "<a href=\"/65/b/babbage.html\">Babbage</a>");
  // The hit's download goes on counting from the result page.
  const auto progress = h.Sink().Progress();
  // sizeof counts the closing zero of the array, which is not sent, hence the 1 taken off.
  EXPECT_EQ(progress.back(), static_cast<int32_t>(results.size() + sizeof kEntryPage - 1));
}

TEST(Columbia, AQuotationsPageKeepsItsQuotesAndAllItsLinks) {
  SiteHarness h;
  h.Web().Serve("/63/page.html", Reply::Html(kQuotationsPage));
  // Fetched directly by address, without a search before it.
  h.Site(kQuotations)->GetArticle(h.Web().Url("/63/page.html"));
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  CArticle& a = *done.article;
  const std::string content = a.Content();
  for (const char* gone : {"inner removed", "Row one", "Row two", "following removed"}) {
    EXPECT_EQ(content.find(gone), std::string::npos) << gone;
  }
  EXPECT_NE(content.find("Quote"), std::string::npos);
  // On this site every link of the kept row goes into InternetLinks, even the one without an
  // address, which gets an empty url.
  ASSERT_EQ(a.InternetLinks()->Count(), 3);
  EXPECT_EQ(a.InternetLinks()->At(1)->url(), h.Web().Url("/63/1.html"));
  EXPECT_EQ(a.InternetLinks()->At(2)->url(), "http://ext/x");
  EXPECT_EQ(a.InternetLinks()->At(3)->url(), "");
  EXPECT_EQ(a.InternetLinks()->At(3)->Description(), "no href");
  EXPECT_EQ(a.ReferenceLinks()->Count(), 0);
}

}  // namespace
}  // namespace lexiqua
