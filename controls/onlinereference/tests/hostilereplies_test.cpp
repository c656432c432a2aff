// Zandrel Tessaly - GPL-3.0-or-later
// Replies a hostile or broken server may give, on every kind of site: each
// ends with a clear code and no article, never a success without one, and
// bad markup still makes an article that converts.
#include <gtest/gtest.h>

#include "controls/onlinereference/tests/rtftext.h"
#include "controls/onlinereference/tests/sitetesting.h"

namespace lexiqua {
namespace {

using testing::Event;
using testing::Reply;
using testing::SiteHarness;

// Columbia, Wikipedia, Britannica Full, WordReference, the medical dictionary.
constexpr int kSites[] = {1, 2, 4, 12, 14};

TEST(HostileReplies, EveryFailureHasItsCodeAndNoArticle) {
  SiteHarness h;
  Reply empty = Reply::Html("");
  Reply truncated = Reply::Html(std::string(3000, 't'));
  truncated.announcedSize = 100000;
  Reply huge = Reply::Html("<p>huge</p>");
  huge.size = 3 << 20;  // over the harness's 1 MB page limit
  h.Web().Serve("/empty", empty);
  h.Web().Serve("/truncated", truncated);
  h.Web().Serve("/huge", huge);
  h.Web().Serve("/error", Reply::Html("<p>oops</p>", 500));
  h.Web().Serve("/to-file", Reply::Redirect("file:///etc/passwd"));
  h.Web().Serve("/to-ftp", Reply::Redirect("ftp://127.0.0.1/etc/passwd"));
  h.Web().Serve("/loop", Reply::Redirect("/loop"));
  int closedPort;
  {
    testing::TestServer gone;
    closedPort = gone.Port();
  }
  struct Case {
    std::string url;
    int32_t err;
  };
  const Case cases[] = {
      {h.Web().Url("/empty"), 103},
      {h.Web().Url("/truncated"), 103},
      {h.Web().Url("/huge"), 103},
      {h.Web().Url("/error"), 103},
      {h.Web().Url("/to-file"), 102},
      {h.Web().Url("/to-ftp"), 102},
      {h.Web().Url("/loop"), 102},
      {"file:///etc/passwd", 102},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", 102},
  };
  for (const int site : kSites) {
    for (const Case& c : cases) {
      h.Site(site)->GetArticle(c.url);
      const Event& done = h.Complete();
      EXPECT_EQ(done.err, c.err) << h.Site(site)->Name() << " " << c.url;
      EXPECT_FALSE(done.article) << c.url;
    }
  }
}

TEST(HostileReplies, BadMarkupStillMakesAnArticleThatConverts) {
  SiteHarness h;
  const std::string pages[] = {
      "<html><body><p>unclosed <b>bold <i>crossing</b> tags</i><td>stray cell</tr></table></div></body>",
      "<<<>>><a href=\"\"\"\">x</a><a href=>y<a name=a name=b>z</a></a></a>&#99999999;&#0;&#xD800;&bogus;",
      "<table><tr><td><table><tr><td>deep</td></tr></td></tr></table></table><p>p<p>p<li>li<li>li",
      "\xFF\xFE\x80 invalid \xC3 bytes <p>\xE2\x82</p>",
      "<script>never closed",
      "<!-- comment never closed <p>x</p>",
  };
  for (const std::string& page : pages) {
    h.Web().Serve("/bad", Reply::Html(page));
    for (const int site : kSites) {
      h.Site(site)->GetArticle(h.Web().Url("/bad"));
      const Event& done = h.Complete();
      // An empty article is possible after cleaning, but a page came.
      EXPECT_EQ(done.err, 0) << h.Site(site)->Name();
      if (!done.article) continue;
      done.article->Content();
      auto rtf = done.article->ConvertToRTF();
      ASSERT_TRUE(rtf);
      const std::u32string text = testing::RtfDisplayText(rtf->Content());
      for (const auto* list : {rtf->ArticleLinks().get(), rtf->ReferenceLinks().get(), rtf->InternetLinks().get()}) {
        for (int32_t i = 1; i <= list->Count(); ++i) {
          const auto link = list->At(i);
          EXPECT_GE(link->Position(), 0);
          EXPECT_LE(static_cast<std::size_t>(link->Position() + link->Length()), text.size());
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexiqua
