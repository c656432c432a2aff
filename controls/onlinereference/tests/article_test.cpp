// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/article.h"

#include <gtest/gtest.h>

#include "controls/common/html/parsedhtml.h"

namespace lexiqua {
namespace {

using ctlcommon::CParsedHTML;

std::string Absolute(const std::string& page, const std::string& base) {
  CParsedHTML doc(page);
  CArticle::MakeLinksAbsolute(doc.First, base);
  // Every Offset still follows the text it belongs to.
  int32_t offset = 0;
  for (auto* p = doc.First; p; p = p->Next) {
    EXPECT_EQ(p->Offset, offset) << p->GetText();
    offset += static_cast<int32_t>(p->GetText().size());
  }
  return doc.GetHTML(false);
}

TEST(Article, RelativeAddressesBecomeAbsolute) {
  struct Case {
    const char* page;
    const char* base;
    const char* expected;
  };
  const Case cases[] = {
      {"<a href=\"x.html\">x</a>", "http://h/dir/", "<a href=\"http://h/dir/x.html\">x</a>"},
      {"<a href=\"/x.html\">x</a>", "http://h/dir/", "<a href=\"http://h/x.html\">x</a>"},
      {"<a href=\"#top\">x</a><a href=\"ftp://o/x\">y</a>", "http://h/dir/",
       "<a href=\"#top\">x</a><a href=\"ftp://o/x\">y</a>"},
      // A page's address: appended right after its name.
      {"<a href=\"x\">x</a>", "http://h/page.html", "<a href=\"http://h/page.htmlx\">x</a>"},
      // No "/" after the host: the whole base is the root.
      {"<a href=\"/x\">x</a>", "http://h", "<a href=\"http://h/x\">x</a>"},
      // Mail and script links count as relative.
      {"<a href=\"mailto:a@b\">m</a>", "http://h/", "<a href=\"http://h/mailto:a@b\">m</a>"},
      // Both attributes of one tag; the offsets after it grow by both.
      {"<img src=\"i.png\" href=\"j\"> <b>t</b>", "http://h/",
       "<img src=\"http://h/i.png\" href=\"http://h/j\"/> <b>t</b>"},
      // Capitals are read, the absolute value is set under the lower-case name.
      {"<a HREF=\"x\">x</a>", "http://h/", "<a HREF=\"x\" href=\"http://h/x\">x</a>"},
      // The page's base tag wins for everything after the head.
      {"<head><base href=\"http://b/d/\"></head><a href=\"x\">x</a>", "http://h/",
       "<head><base href=\"http://b/d/\"></head><a href=\"http://b/d/x\">x</a>"},
      // A base tag without href: relative links stay relative.
      {"<head><base target=\"_top\"></head><a href=\"x\">x</a>", "http://h/",
       "<head><base target=\"_top\"></head><a href=\"x\">x</a>"},
      // A head without its end tag is handled up to the body.
      {"<head><base href=\"http://b/\"><body><a href=\"x\">x</a>", "http://h/",
       "<head><base href=\"http://b/\"><body><a href=\"http://b/x\">x</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Absolute(c.page, c.base), c.expected) << c.page;
}

TEST(Article, ContentAndDocumentComeFromEachOther) {
  CArticle empty(nullptr);
  EXPECT_EQ(empty.Content(), "");
  EXPECT_EQ(empty.GetDocument(), nullptr);

  CArticle html(" \r\n\t<p>text</p>", nullptr);
  ASSERT_NE(html.GetDocument(), nullptr);
  EXPECT_EQ(html.GetDocument(), html.GetDocument());

  CArticle plain("just text", nullptr);
  EXPECT_EQ(plain.GetDocument(), nullptr);

  CArticle built(nullptr);
  built.SetDocument(std::make_unique<CParsedHTML>("<p>a</p>"));
  EXPECT_EQ(built.Content(), "<p>a</p>");
  EXPECT_EQ(built.ArticleLinks(), built.ArticleLinks());
  EXPECT_EQ(built.ArticleLinks()->Count(), 0);
}

TEST(Article, LinksGoIntoTheirListsWithTheirFields) {
  CArticle a(nullptr);
  a.AddArticleLink(1, 2, "in", 7);
  a.AddReferenceLink(3, 4, "ref", "http://r");
  a.AddInternetLink(5, 6, "net", "http://n");
  ASSERT_EQ(a.ArticleLinks()->Count(), 1);
  const auto in = a.ArticleLinks()->At(1);
  EXPECT_EQ(in->Position(), 1);
  EXPECT_EQ(in->Length(), 2);
  EXPECT_EQ(in->DestinationPosition(), 7);
  EXPECT_EQ(in->url(), "");
  const auto ref = a.ReferenceLinks()->At(1);
  EXPECT_EQ(ref->DestinationPosition(), -1);
  EXPECT_EQ(ref->url(), "http://r");
  EXPECT_EQ(a.InternetLinks()->At(1)->Description(), "net");
  std::shared_ptr<CHyperlink> out;
  EXPECT_EQ(a.InternetLinks()->Item(2, out), ctlcommon::kFail);
}

TEST(Article, ConvertToRtfMakesANewArticleAndAnRtfArticleIsItsOwn) {
  auto a = std::make_shared<CArticle>("<p>Hello</p>", nullptr);
  auto r1 = a->ConvertToRTF();
  auto r2 = a->ConvertToRTF();
  ASSERT_TRUE(r1 && r2);
  EXPECT_NE(r1, r2);
  EXPECT_EQ(r1->Content(), r2->Content());
  EXPECT_EQ(r1->ConvertToRTF(), r1);
  EXPECT_NE(r1->ConvertToRTF2(false), r1);
  EXPECT_EQ(r1->GetDocument(), nullptr);  // RTF is no HTML
}

}  // namespace
}  // namespace lexiqua
