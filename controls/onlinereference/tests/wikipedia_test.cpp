// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/wikipediasite.h"

#include <gtest/gtest.h>

#include "controls/onlinereference/tests/rtftext.h"
#include "controls/onlinereference/tests/sitetesting.h"

namespace lexiqua {
namespace {

using testing::Event;
using testing::Reply;
using testing::ServedRequest;
using testing::SiteHarness;

// Serves canned pages to the encyclopedia's editions and checks what they send and what becomes of
// the answer. Each test builds its own SiteHarness, registers replies by path, asks an edition for
// an entry or an address, and takes the outcome from Complete(). Replies have to be registered
// before the request that needs them, and Complete() has to follow a request before its event or
// the recorded requests are read.
constexpr int kEnglish = 2;
constexpr int kGerman = 7;

// Near misses stand beside what must go: class "portlet extra" and class "URLExpansion" survive
// because classes are compared whole and with their case. The anchor "notes" appears twice and
// "missing" not at all, and two links have no text, one to another article and one to an outside
// address.
const char kArticle[] = R"(<html><head><title>Ada</title><style>.x{}</style><script>var a=1;</script></head><body>
<div id="siteNotice">Donate now</div>
<div class="portlet">Tools</div>
<div class="portlet extra">Kept box</div>
<div class="content"><div class="column-one">Nested nav</div>
<p>Ada <a href="/wiki/Charles_Babbage" title="Charles Babbage">Babbage</a> worked on the
<a href="/wiki/Analytical_Engine"></a> engine. See <a href="#notes">notes</a> and <a href="#missing">nothing</a>.
Visit <a href="http://example.org/ada?a=1&amp;b=2">the society</a> or <a href="http://example.org/empty"></a>.
<span class="urlexpansion">(http://example.org/ada)</span><span class="URLExpansion">kept</span>
<a href="/wiki/Caf%C3%A9" title="Caf%C3%A9">cafe</a></p>
<h2><a name="notes">Notes</a></h2><p>Note text. <a name="notes">Second</a></p></div>
<div class="editsection">[edit]</div>
</body></html>)";

// Position and Length count bytes of Content(), from the opening "<a" through "</a>", so a plain
// substr cuts out the whole link.
std::string Element(CArticle& a, const std::shared_ptr<CHyperlink>& link) {
  return a.Content().substr(static_cast<std::size_t>(link->Position()), static_cast<std::size_t>(link->Length()));
}

TEST(Wikipedia, SearchTextsReachTheSiteAsTyped) {
  SiteHarness h;
  h.Web().Serve("/wiki/Special:Search", [](const ServedRequest& r) {
    return Reply::Html("<p>" + r.QueryValue("search") + "</p>");
  });
  const std::string texts[] = {"AT&T", "C# and F#", "two words", "line\nbreak", "\xC3\x89ire",
                               "\xE6\x97\xA5\xE6\x9C\xAC", "100% = 1", std::string(99, 'a')};
  std::string accents;
  for (int i = 0; i < 99; ++i) accents += "\xC3\xA9";  // 99 characters in 198 bytes
  std::vector<std::string> all(std::begin(texts), std::end(texts));
  all.push_back(accents);
  // QueryValue gives the text decoded, so equality proves that "&", "#", "%", "=", the line break
  // and multibyte characters survive the round trip. The two 99-character texts sit just under the
  // limit; the accented one shows that characters count, not bytes.
  for (const std::string& text : all) {
    h.Site(kEnglish)->SearchForEntry(text);
    EXPECT_EQ(h.Complete().err, 0) << text;
    const ServedRequest r = h.Web().Requests().back();
    EXPECT_EQ(r.QueryValue("search"), text);
    EXPECT_EQ(r.QueryValue("go"), "Go");
    EXPECT_EQ(r.HeaderValue("Host"), "en.wikipedia.test:" + std::to_string(h.Web().Port()));
    EXPECT_EQ(r.HeaderValue("User-Agent"), "Zandrel Educational Systems Product");
  }
  // The first text sent was "AT&T"; unescaped, its "&" would end the value at "AT".
  EXPECT_EQ(h.Web().Requests().front().target, "/wiki/Special:Search?go=Go&search=AT%26T");

  // 100 characters or more: refused at once, nothing sent, no progress.
  const std::size_t progressBefore = h.Sink().Progress().size();
  const std::size_t sent = h.Web().RequestCount();
  h.Site(kEnglish)->SearchForEntry(std::string(100, 'x'));
  const Event& refused = h.Complete();
  EXPECT_EQ(refused.err, 101);
  EXPECT_EQ(refused.errMsg, "The search string was illegal.");
  // DoSearchForEntry tests the length before FireProgress(0), so a refusal leaves both counters as
  // they were.
  EXPECT_EQ(h.Sink().Progress().size(), progressBefore);
  EXPECT_EQ(h.Web().RequestCount(), sent);
}

// Both paths serve the same page. The search hands the edition's not-found text to FetchOnePage
// and ends in 104, while the article request hands over an empty one and gets the page as its
// article.
TEST(Wikipedia, TheNotFoundTextAnswersASearchButNotAnArticleRequest) {
  SiteHarness h;
  const char page[] = "<p>Some text. Er bestaat geen pagina met deze titel. More.</p>";
  h.Web().Serve("/wiki/Special:Search", Reply::Html(page));
  h.Web().Serve("/wiki/Iets", Reply::Html(page));
  auto dutch = h.Site(11);
  dutch->SearchForEntry("Iets");
  EXPECT_EQ(h.Complete().err, 104);
  dutch->GetArticle(h.WikiBase("nl") + "/wiki/Iets");
  const Event& got = h.Complete();
  EXPECT_EQ(got.kind, Event::kGotArticle);
  EXPECT_EQ(got.err, 0);
  ASSERT_TRUE(got.article);
  EXPECT_EQ(h.Web().Requests().back().HeaderValue("Host"), "nl.wikipedia.test:" + std::to_string(h.Web().Port()));
}

TEST(Wikipedia, AnArticleLosesItsFurnitureAndSortsItsLinks) {
  SiteHarness h;
  h.Web().Serve("/wiki/Special:Search", Reply::Html(kArticle));
  h.Site(kEnglish)->SearchForEntry("Ada");
  const Event& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  CArticle& a = *done.article;
  const std::string content = a.Content();
  for (const char* gone : {"Donate", "Tools", "Nested nav", "[edit]", "var a", ".x{}", "(http://example.org/ada)"}) {
    EXPECT_EQ(content.find(gone), std::string::npos) << gone;
  }
  for (const char* kept : {"Kept box", "kept", "Ada", "Note text."}) {
    EXPECT_NE(content.find(kept), std::string::npos) << kept;
  }

  const std::string wiki = h.WikiBase("en") + "/wiki/";
  // At() counts from 1, in page order. These three qualify because their addresses, once made
  // absolute, contain the edition's domain followed by "/wiki/".
  ASSERT_EQ(a.ReferenceLinks()->Count(), 3);
  EXPECT_EQ(a.ReferenceLinks()->At(1)->Description(), "Charles Babbage");
  EXPECT_EQ(a.ReferenceLinks()->At(1)->url(), wiki + "Charles_Babbage");
  EXPECT_EQ(a.ReferenceLinks()->At(2)->Description(), "");  // no title, no text: still a reference
  EXPECT_EQ(a.ReferenceLinks()->At(3)->Description(), "Caf\xC3\xA9");
  EXPECT_EQ(Element(a, a.ReferenceLinks()->At(1)),
            "<a href=\"" + wiki + "Charles_Babbage\" title=\"Charles Babbage\">Babbage</a>");

  ASSERT_EQ(a.InternetLinks()->Count(), 1);  // the one without text yields nothing
  EXPECT_EQ(a.InternetLinks()->At(1)->Description(), "the society");
  EXPECT_EQ(a.InternetLinks()->At(1)->url(), "http://example.org/ada?a=1&b=2");

  ASSERT_EQ(a.ArticleLinks()->Count(), 1);  // "#missing" names no anchor
  const auto notes = a.ArticleLinks()->At(1);
  EXPECT_EQ(notes->Description(), "notes");
  // The later anchor of a repeated name wins, as its position overwrites the earlier one. The 23
  // bytes are the tag's 16, the 6 of "Second" and the next "<".
  EXPECT_EQ(content.substr(static_cast<std::size_t>(notes->DestinationPosition()), 23), "<a name=\"notes\">Second<");

  // And as RTF, every link covers its text.
  auto rtf = a.ConvertToRTF();
  const std::u32string text = testing::RtfDisplayText(rtf->Content());
  // Positions now count characters of the displayed text, no longer bytes of HTML.
  auto slice = [&](const std::shared_ptr<CHyperlink>& l) { return testing::Slice(text, l->Position(), l->Length()); };
  EXPECT_EQ(slice(rtf->ReferenceLinks()->At(1)), "Babbage");
  EXPECT_EQ(slice(rtf->ArticleLinks()->At(1)), "notes");
  EXPECT_EQ(slice(rtf->InternetLinks()->At(1)), "the society");
  EXPECT_EQ(testing::Slice(text, rtf->ArticleLinks()->At(1)->DestinationPosition(), 6), "Second");
}

TEST(Wikipedia, AReferenceLinkLoadsThroughTheSameSite) {
  SiteHarness h;
  h.Web().Serve("/wiki/Special:Search", Reply::Html(kArticle));
  h.Web().Serve("/wiki/Charles_Babbage", Reply::Html("<p>Charles Babbage was a polymath.</p>"));
  auto site = h.Site(kEnglish);
  site->SearchForEntry("Ada");
  const auto link = h.Complete().article->ReferenceLinks()->At(1);
  // The link already holds an absolute address, so it can be passed on as it stands.
  site->GetArticle(link->url());
  const Event& got = h.Complete();
  EXPECT_EQ(got.kind, Event::kGotArticle);
  ASSERT_EQ(got.err, 0);
  EXPECT_EQ(got.article->Content(), "<p>Charles Babbage was a polymath.</p>");
}

TEST(Wikipedia, EachEditionAsksItsOwnHost) {
  SiteHarness h;
  // The page is nothing but the Host header received, so the article's content reveals which
  // edition's host was asked.
  h.Web().Serve("/wiki/Special:Search", [](const ServedRequest& r) { return Reply::Html(r.HeaderValue("Host")); });
  h.Site(kGerman)->SearchForEntry("Haus");
  EXPECT_EQ(h.Complete().article->Content(), "de.wikipedia.test:" + std::to_string(h.Web().Port()));
}

}  // namespace
}  // namespace lexiqua
