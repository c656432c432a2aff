// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/rtfarticle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmltext.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/tests/rtftext.h"
#include "controls/onlinereference/tests/sitetesting.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"

namespace lexiqua {
namespace {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;
using testing::RtfDisplayText;
using testing::Slice;

// An article of the page whose every link element is filed as a site
// article files it: "#name" links into the page (with the anchor's
// position), the rest as internet links; positions are node offsets.  The
// article comes from site (none: no site).
std::shared_ptr<CArticle> ArticleOf(const std::string& page, std::shared_ptr<CReferenceSite> site = nullptr) {
  // Two passes over the nodes are needed: the first collects the anchors, so that the second can
  // resolve a link whose target comes later in the page.
  auto article = std::make_shared<CArticle>(std::move(site));
  auto doc = std::make_unique<CParsedHTML>(page);
  std::map<std::string, int32_t> anchors;
  for (CHTMLNode* a = doc->First; a; a = a->Next) {
    if (a->UpperName == "A" && a->IsStartTag() && !a->GetAttribute("name").empty()) {
      // If two anchors share a name, the later one's offset replaces the earlier one's.
      anchors[a->GetAttribute("name")] = a->Offset;
    }
  }
  for (CHTMLNode* a = doc->First; a; a = a->Next) {
    // Partner is dereferenced below, so a start tag that opens no level must be passed over. That
    // is why the table's page ending in an unclosed link expects no link at all.
    if (a->UpperName != "A" || !a->OpensLevel()) continue;
    const std::string href = a->GetAttribute("href");
    if (href.empty()) continue;
    // The length runs from the start of the opening tag to the end of the closing tag, so it
    // covers the markup and not just the shown words.
    const int32_t length = a->Partner->Offset + static_cast<int32_t>(a->Partner->GetText().size()) - a->Offset;
    const std::string text = DecodeHtmlText(a->GetInnerText());
    if (href[0] == '#') {
      const auto it = anchors.find(href.substr(1));
      // A target that no anchor in the page carries is filed as -1.
      article->AddArticleLink(a->Offset, length, text, it == anchors.end() ? -1 : it->second);
    } else {
      article->AddInternetLink(a->Offset, length, text, href);
    }
  }
  // The document is handed over last, because both loops walk its nodes through doc, which is
  // empty after the move.
  article->SetDocument(std::move(doc));
  return article;
}

// The fixed order of article, reference and internet links is what lets the table below compare
// link texts by index. The lists count from 1, the returned vector from 0.
std::vector<std::shared_ptr<CHyperlink>> AllLinks(CArticle& a) {
  std::vector<std::shared_ptr<CHyperlink>> out;
  for (const auto* list : {a.ArticleLinks().get(), a.ReferenceLinks().get(), a.InternetLinks().get()}) {
    for (int32_t i = 1; i <= list->Count(); ++i) out.push_back(list->At(i));
  }
  return out;
}

// Each page is converted, the RTF is read back by the separate reader in rtftext.cpp, and each
// link's position and length must cut exactly its own words out of that text.
TEST(RtfArticle, LinkPositionsMatchTheDisplayedTextOnATableOfPages) {
  struct Case {
    const char* name;
    std::string page;
    std::vector<std::string> linkTexts;  // article links first, then internet links
    std::string text;                    // the whole displayed text, when given
  };
  // The expected texts also fix the layout: CR LF stands between paragraphs and table rows but not
  // after the last one, a tab stands between cells, and a line break is "\v". An empty text means
  // that just the links are compared.
  const Case cases[] = {
      {"in a sentence", "<p>See <a href=\"http://x\">the link</a> here.</p>", {"the link"}, "See the link here."},
      {"paragraph starts and ends",
       "<p>First.</p>\n<p><a href=\"http://a\">Second</a></p><p>Third <a href=\"http://b\">end</a></p>",
       {"Second", "end"}, "First.\r\nSecond\r\nThird end"},
      {"headings and bold",
       "<h1>Title</h1><p><b>Bold</b> and <i><a href=\"http://i\">italic link</a></i>.</p>",
       {"italic link"}, "Title\r\nBold and italic link."},
      {"references keep their characters",
       "<p><a href=\"http://u\">caf&eacute; &#8212; &#1046;&#x416; &#x1F600; &amp; \xE2\x82\xAC</a></p>",
       {"caf\xC3\xA9 \xE2\x80\x94 \xD0\x96\xD0\x96 \xF0\x9F\x98\x80 & \xE2\x82\xAC"}, ""},
      {"pictures removed before a link", "<p><img src=\"a.png\">x <img src=\"b.gif\"><a href=\"http://l\">after</a></p>",
       {"after"}, "x after"},
      {"a link that starts at a picture", "<p>One <a href=\"http://l\"><img src=\"a.png\">pic text</a> two</p>",
       {"pic text"}, "One pic text two"},
      {"list items with bullets",
       "<ul><li><a href=\"http://1\">one</a></li><li>and <a href=\"http://2\">two</a></li></ul>",
       {"one", "two"}, "\xE2\x80\xA2 one\r\n\xE2\x80\xA2 and two"},
      {"numbered list", "<ol><li>a</li><li><a href=\"http://2\">b</a></li></ol>", {"b"}, "1. a\r\n2. b"},
      {"table cells", "<table><tr><td><a href=\"http://a\">a</a></td><td><a href=\"http://b\">b</a></td></tr>"
                      "<tr><td>c</td></tr></table>",
       {"a", "b"}, "a\tb\r\nc"},
      {"blanks collapse, pre keeps them",
       "<p>  many    blanks\n here </p><pre>keep  this\nline</pre><p><a href=\"http://z\">z</a></p>", {"z"},
       "many blanks here\r\nkeep  this\vline\r\nz"},
      {"line breaks", "<p>a<br>b <a href=\"http://c\">c<br>d</a></p>", {"c\vd"}, "a\vb c\vd"},
      {"RTF's own characters", "<p><a href=\"http://r\">{braces} and \\ back</a></p>", {"{braces} and \\ back"},
       "{braces} and \\ back"},
      {"non-breaking spaces", "<p>a&nbsp;b <a href=\"http://n\">c&nbsp;d</a></p>", {"c\xC2\xA0" "d"}, ""},
      {"hidden parts show nothing",
       "<html><head><title>T</title><style>p{}</style></head><body><script>x()</script><p><a href=\"http://v\">v</a></p>",
       {"v"}, "v"},
      {"a link that ends the page", "<p>last <a href=\"http://e\">end", {}, "last end"},
      {"a link into the page",
       "<p><a href=\"#s\">go</a></p><p>text</p><h2><a name=\"s\">Section</a></h2>", {"go"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = ArticleOf(c.page);
    auto rtf = source->ConvertToRTF();
    ASSERT_TRUE(rtf);
    const std::u32string text = RtfDisplayText(rtf->Content());
    if (!c.text.empty()) {
      EXPECT_EQ(zt::text::Encode(text), c.text);
    }
    const auto links = AllLinks(*rtf);
    // This has to stop the test on a mismatch, since the loop below indexes linkTexts by the
    // number of links found.
    ASSERT_EQ(links.size(), c.linkTexts.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
      // Positions count characters, not UTF-8 bytes. In "list items with bullets" the bullet takes
      // one position, so "one" starts at 2; CR LF takes two, so "two" starts at 13.
      EXPECT_EQ(Slice(text, links[i]->Position(), links[i]->Length()), c.linkTexts[i]);
    }
    if (std::string(c.name) == "a link into the page") {
      ASSERT_EQ(rtf->ArticleLinks()->Count(), 1);
      // The destination was filed as a node offset in the page's markup; after the conversion it
      // must be a position in the displayed text, where the seven characters of "Section" begin.
      EXPECT_EQ(Slice(text, rtf->ArticleLinks()->At(1)->DestinationPosition(), 7), "Section");
    }
  }
}

TEST(RtfArticle, EveryMarkIsReadOnAPageOfManyLinks) {
  std::string page = "<html><body>";
  for (int i = 0; i < 400; ++i) {
    // The numbers grow from one to three digits, so the distance between links changes along the
    // page. A picture follows each link whose number divides by 7, 58 in all, and must not shift
    // the links after it.
    page += "<p>Paragraph " + std::to_string(i) + " has <a href=\"http://x/" + std::to_string(i) + "\">link " +
            std::to_string(i) + "</a>" + (i % 7 == 0 ? "<img src=\"p.png\">" : "") + " in it.</p>\n";
  }
  auto source = ArticleOf(page + "</body></html>");
  ASSERT_EQ(source->InternetLinks()->Count(), 400);
  auto rtf = source->ConvertToRTF();
  const std::u32string text = RtfDisplayText(rtf->Content());
  ASSERT_EQ(rtf->InternetLinks()->Count(), 400);
  for (int32_t i = 1; i <= 400; ++i) {
    const auto link = rtf->InternetLinks()->At(i);
    // Link i of the list, counted from 1, is the one written in round i - 1 of the loop above.
    EXPECT_EQ(Slice(text, link->Position(), link->Length()), "link " + std::to_string(i - 1));
    EXPECT_EQ(link->url(), "http://x/" + std::to_string(i - 1));
  }
}

TEST(RtfArticle, TwoLinksAtOnePlaceAndLinksWithoutADocument) {
  auto source = std::make_shared<CArticle>(nullptr);
  // The text "<p>ab " is 6 characters long, so <b> starts at offset 6. The element takes 3 + 4 + 4
  // = 11 characters, and the node "word" inside it starts at 6 + 3 = 9.
  source->SetDocument(std::make_unique<CParsedHTML>("<p>ab <b>word</b> cd</p>"));
  source->AddArticleLink(9, 4, "word", -1);       // the Word node "word"
  source->AddReferenceLink(6, 11, "bold", "r");   // <b>word</b>
  source->AddInternetLink(6, 11, "same", "i");    // both start before one node
  auto rtf = source->ConvertToRTF();
  const std::u32string text = RtfDisplayText(rtf->Content());
  EXPECT_EQ(Slice(text, rtf->ArticleLinks()->At(1)->Position(), rtf->ArticleLinks()->At(1)->Length()), "word");
  // A link without a target keeps -1 through the conversion and is not given a position in the new
  // text.
  EXPECT_EQ(rtf->ArticleLinks()->At(1)->DestinationPosition(), -1);
  EXPECT_EQ(Slice(text, rtf->ReferenceLinks()->At(1)->Position(), rtf->ReferenceLinks()->At(1)->Length()), "word");
  EXPECT_EQ(Slice(text, rtf->InternetLinks()->At(1)->Position(), rtf->InternetLinks()->At(1)->Length()), "word");

  // A hit list has no text: its links keep their positions.
  auto hits = std::make_shared<CArticle>(nullptr);
  // No document is set on this article, and the conversion must still return an article that
  // carries the link over.
  hits->AddReferenceLink(0, 0, "Hit", "http://h");
  auto hitRtf = hits->ConvertToRTF();
  ASSERT_EQ(hitRtf->ReferenceLinks()->Count(), 1);
  EXPECT_EQ(hitRtf->ReferenceLinks()->At(1)->url(), "http://h");
  EXPECT_EQ(hitRtf->ReferenceLinks()->At(1)->Position(), 0);
}

TEST(RtfArticle, APageCannotPlantMarksOfItsOwn) {
  // Two xy elements with numbered ids stand before the one real link. They must neither show in
  // the text nor be taken for the place of a link: "a b " is 4 characters, so "link" has to be
  // found at position 4.
  auto source = ArticleOf("<p>a <xy id=\"zndlxy0\">b <xy id=\"zndlxy1\"><a href=\"http://l\">link</a> c</p>");
  auto rtf = source->ConvertToRTF();
  const std::u32string text = RtfDisplayText(rtf->Content());
  const auto link = rtf->InternetLinks()->At(1);
  EXPECT_EQ(Slice(text, link->Position(), link->Length()), "link");
  EXPECT_EQ(zt::text::Encode(text), "a b link c");
}

// Builds a PNG that ends after its header chunk: 8 bytes of signature, 8 of chunk length and type,
// 8 of width and height, 5 of further header fields and 4 of checksum, 33 in all. The lengths are
// passed explicitly because the literals contain zero bytes, at which a plain C string would end.
std::string TinyPng() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += std::string("\0\0\0\x0dIHDR", 8);
  png += std::string("\0\0\0\x02\0\0\0\x03", 8);  // 2 x 3 pixels
  png += std::string("\x08\x02\0\0\0", 5);
  png += std::string(4, '\0');  // checksum: not checked by the writer
  return png;
}

// Takes a snapshot of the names directly in the temporary directory, without going into
// subdirectories. Comparing two snapshots assumes that no other program adds or removes files
// there in between.
std::set<std::string> TempFiles() {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(zt::roots::TempDir())) out.insert(e.path().string());
  return out;
}

TEST(RtfArticle, PicturesAreFetchedOverHttpIntoNamesOfOurOwnAndRemovedAfterwards) {
  testing::TestServer server;
  testing::Reply png = testing::Reply::Html(TinyPng()).WithHeader("Content-Type", "image/png");
  server.Serve("/img/pic.png", png);
  server.Serve("/img/x", png);  // a name with tricks, served as a PNG
  // These are 10 bytes, which are counted in the download progress below although the picture is
  // not shown.
  server.Serve("/img/anim.gif", testing::Reply::Html("GIF89a...."));
  zt::EventLoop loop;
  auto ctrl = CLexiquaCtrl::Create(&loop);
  auto sink = std::make_shared<testing::RecordingSink>();
  ctrl->Advise(sink);
  const std::set<std::string> before = TempFiles();

  const std::string page =
      "<p>A <img src=\"" + server.Url("/img/pic.png") + "\"> picture, <img src=\"file:///etc/passwd\">"
      "<img src=\"" + server.Url("/img/x?name=../../../escape.png") + "\"><img src=\"" +
      server.Url("/img/anim.gif") + "\"><a href=\"http://l\">then a link</a>.</p>";
  // The article is tied to a site of ctrl, since the download progress is reported to the control
  // that owns the article's site.
  auto source = ArticleOf(page, ctrl->ReferenceSites()->At(2));
  auto rtf = source->ConvertToRTF2(true);
  ASSERT_TRUE(rtf);
  const std::string& content = rtf->Content();
  std::size_t picts = 0;
  // Stepping one past each match keeps the next search from finding the same one again.
  for (std::size_t at = 0; (at = content.find("\\pngblip", at)) != std::string::npos; ++at) ++picts;
  EXPECT_EQ(picts, 2u);  // the two PNGs; the GIF cannot be shown, file: is never read
  // The displayed size in the RTF comes from the PNG's header, which says 2 by 3 pixels.
  EXPECT_NE(content.find("\\picw2\\pich3"), std::string::npos);
  const std::u32string text = RtfDisplayText(content);
  const auto link = rtf->InternetLinks()->At(1);
  EXPECT_EQ(Slice(text, link->Position(), link->Length()), "then a link");
  // Each picture shown takes one position, U+FFFC, while the file: picture and the GIF take none.
  // The link therefore starts at position 14, right after the second picture.
  EXPECT_EQ(zt::text::Encode(text), "A \xEF\xBF\xBC picture, \xEF\xBF\xBCthen a link.");

  EXPECT_EQ(TempFiles(), before);  // nothing left behind, nothing outside
  // The query asks for a name that climbs out of the directory with "../"; going one level up from
  // the temporary directory must not lead to such a file.
  EXPECT_FALSE(std::filesystem::exists(zt::roots::TempDir() + "/../escape.png"));
  std::set<std::string> paths;
  for (const auto& r : server.Requests()) paths.insert(r.path);
  // The path is compared without its query, so the request for the second PNG counts as /img/x. A
  // set is enough here, as the order and number of requests do not matter.
  EXPECT_EQ(paths, (std::set<std::string>{"/img/pic.png", "/img/x", "/img/anim.gif"}));
  // Progress of the picture downloads reached the site's control at once, rising.
  const auto progress = sink->Progress();
  ASSERT_FALSE(progress.empty());
  // Progress is a running total over the pictures of one conversion, not a count that starts again
  // for each: 33 + 33 + 10 = 76 bytes.
  EXPECT_EQ(progress.back(), static_cast<int32_t>(2 * TinyPng().size() + 10));

  // Without pictures nothing is fetched.
  server.ClearRequests();
  auto plain = source->ConvertToRTF();
  EXPECT_EQ(plain->Content().find("\\pict"), std::string::npos);
  EXPECT_EQ(server.RequestCount(), 0u);
}

// Each control hears the picture downloads of its own sites' articles,
// whichever control was made last.
TEST(RtfArticle, PictureProgressGoesToTheControlOfTheArticlesSite) {
  testing::TestServer server;
  server.Serve("/img/pic.png", testing::Reply::Html(TinyPng()).WithHeader("Content-Type", "image/png"));
  const std::string page = "<p><img src=\"" + server.Url("/img/pic.png") + "\"></p>";
  zt::EventLoop loop;
  auto first = CLexiquaCtrl::Create(&loop);
  auto second = CLexiquaCtrl::Create(&loop);
  auto firstSink = std::make_shared<testing::RecordingSink>();
  auto secondSink = std::make_shared<testing::RecordingSink>();
  first->Advise(firstSink);
  second->Advise(secondSink);
  const auto size = static_cast<int32_t>(TinyPng().size());

  // The site passed to ArticleOf decides which sink hears the download. The first control is used
  // here although the second was created after it, so a "latest control" rule would fail.
  ASSERT_TRUE(ArticleOf(page, first->ReferenceSites()->At(2))->ConvertToRTF2(true));
  // The test does not run the loop itself, so the progress must have arrived by the time
  // ConvertToRTF2 returns. The check also guards the call of back(), which needs a non-empty
  // vector.
  ASSERT_FALSE(firstSink->Progress().empty());
  EXPECT_EQ(firstSink->Progress().back(), size);
  EXPECT_TRUE(secondSink->Progress().empty());

  // Without clearing, the events of the first conversion would make the emptiness check at the end
  // fail.
  firstSink->events.clear();
  ASSERT_TRUE(ArticleOf(page, second->ReferenceSites()->At(5))->ConvertToRTF2(true));
  ASSERT_FALSE(secondSink->Progress().empty());
  EXPECT_EQ(secondSink->Progress().back(), size);
  EXPECT_TRUE(firstSink->Progress().empty());
  // Sites are compared as pointers, so the event must carry the very object that the collection
  // returns for index 5.
  for (const auto& e : secondSink->events) EXPECT_EQ(e.site, second->ReferenceSites()->At(5));
}

}  // namespace
}  // namespace lexiqua
