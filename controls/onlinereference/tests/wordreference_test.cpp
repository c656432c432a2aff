// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/wordreferencesite.h"

#include <gtest/gtest.h>

#include "controls/onlinereference/tests/rtftext.h"
#include "controls/onlinereference/tests/sitetesting.h"
#include "platform/core/text.h"

namespace lexiqua {
namespace {

using testing::Reply;
using testing::ServedRequest;
using testing::SiteHarness;

// Checks both directions of the dictionary: the address each one asks for, how a page is cut down
// to its entry, and what a page without a translation turns into. Pages are served through a
// SiteHarness first, then a search is made and Complete() gives the event to inspect. The cutting
// is judged partly on the article's HTML and partly on its displayed text, which Shown obtains
// through the RTF conversion.
constexpr int kEnglishToSpanish = 12;
constexpr int kSpanishToEnglish = 13;

// The dictionary's layout: three rows of furniture, then the entry row
// with a leading table, the entry table, a trailing one and the forum note.
const char kEntry[] = R"(<html><body><table>
<tr><td>Header</td></tr><tr><td>Menu</td></tr><tr><td>Ads</td></tr>
<tr><td>
<table><tr><td>Search box</td></tr></table>
<table><tr><td>house</td><td>casa</td></tr><tr><td>home</td><td>hogar <a href="/x">link</a></td></tr></table>
<table><tr><td>Trailing</td></tr></table>
<b>Forum</b> discussions about house <br>
</td></tr>
<tr><td>Footer row</td></tr>
</table>
<div>Div box</div><ul><li>list</li></ul><script>s()</script>
<br> <br>  <br>Download: Download: end
</body></html>)";

// Goes through RTF because rows and cells survive only as "<br>" and blanks, whose effect shows in
// the displayed text. The result is encoded back to a byte string for find().
std::string Shown(CArticle& a) {
  auto rtf = a.ConvertToRTF();
  return zt::text::Encode(testing::RtfDisplayText(rtf->Content()));
}

TEST(WordReference, TheSearchAddressAndItsLanguages) {
  SiteHarness h;
  h.Web().Serve("/es/translation.asp", Reply::Html("<p>ok</p>"));
  h.Web().Serve("/es/en/translation.asp", Reply::Html("<p>ok</p>"));
  h.Site(kEnglishToSpanish)->SearchForEntry("big house & co");
  EXPECT_EQ(h.Complete().err, 0);
  ServedRequest r = h.Web().Requests().back();
  // Blanks become "+" and "&" becomes "%26", which keeps " co" inside the value; "&v=b" follows
  // it.
  EXPECT_EQ(r.target, "/es/translation.asp?tranword=big+house+%26+co&v=b");
  EXPECT_EQ(r.QueryValue("tranword"), "big house & co");
  h.Site(kSpanishToEnglish)->SearchForEntry("ni\xC3\xB1o");
  EXPECT_EQ(h.Complete().err, 0);
  EXPECT_EQ(h.Web().Requests().back().QueryValue("spen"), "ni\xC3\xB1o");
}

TEST(WordReference, TheEntryRowIsCutToItsTranslation) {
  SiteHarness h;
  h.Web().Serve("/es/translation.asp", Reply::Html(kEntry));
  h.Site(kEnglishToSpanish)->SearchForEntry("house");
  const auto& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  CArticle& a = *done.article;
  const std::string content = a.Content();
  for (const char* gone : {"Header", "Menu", "Ads", "Search box", "Trailing", "Forum", "discussions", "Footer",
                           "Div box", "list", "s()", "link"}) {
    EXPECT_EQ(content.find(gone), std::string::npos) << gone;
  }
  // Link elements are removed together with their text, which is why "link" is also among the gone
  // words.
  EXPECT_EQ(a.ArticleLinks()->Count() + a.ReferenceLinks()->Count() + a.InternetLinks()->Count(), 0);
  // Rows become lines, cells are separated by blanks, a run of breaks is
  // one, and only the later "Download:" goes.
  const std::string shown = Shown(a);
  EXPECT_NE(shown.find("house casa"), std::string::npos) << shown;
  EXPECT_NE(shown.find("home hogar"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\v\v"), std::string::npos) << shown;
  const std::size_t download = content.find("Download:");
  ASSERT_NE(download, std::string::npos);
  EXPECT_EQ(content.find("Download:", download + 1), std::string::npos);
  EXPECT_GT(content.find("end"), download);
}

TEST(WordReference, AWordNotFoundIsAnArticleOfThatReport) {
  SiteHarness h;
  h.Web().Serve("/es/translation.asp", [](const ServedRequest& r) {
    if (r.QueryValue("tranword") == "open")
      return Reply::Html("<html><body><div>menu</div>We found no translation for 'open'");
    // The report starts at "We found no" and ends with the first "</p>" after it, so "x" and
    // "rest" on either side are dropped; the article's constructor puts the opening "<p>" in
    // front.
    return Reply::Html("<html><body><div>menu</div><p>x</p>We found no translation for 'qwz'.</p><p>rest</p>");
  });
  h.Site(kEnglishToSpanish)->SearchForEntry("qwz");
  const auto& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  EXPECT_EQ(done.article->Content(), "<p>We found no translation for 'qwz'.</p>");
  // Without a closing tag the report runs to the page's end; it is never lost.
  h.Site(kEnglishToSpanish)->SearchForEntry("open");
  const auto& open = h.Complete();
  ASSERT_EQ(open.err, 0);
  // No "<" follows the report here either, so the constructor takes all that is left and adds the
  // closing "</p>" itself.
  EXPECT_EQ(open.article->Content(), "<p>We found no translation for 'open'</p>");
}

}  // namespace
}  // namespace lexiqua
