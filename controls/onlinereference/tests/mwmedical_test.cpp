// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/mwmedicalsite.h"

#include <gtest/gtest.h>

#include "controls/onlinereference/tests/sitetesting.h"

namespace lexiqua {
namespace {

using testing::Reply;
using testing::ServedRequest;
using testing::SiteHarness;

// Drives the site at index 14 of the control's collection against pages served by the harness's
// web server. Each test serves a page, starts a search or an article request, and lets Complete()
// run the loop until that request's event arrives. The event's error code, article text and filed
// links are then checked. Requests are taken in the order they were made, so each one is completed
// before the next starts.
constexpr int kMedical = 14;

// The raw string keeps the backslashes and character references as the site would send them. The
// options have no end tags and the third has blanks around it, which must be gone from the link's
// description.
const char kMedicalEntry[] = R"(<html><head><title>t</title></head><body><h3>Heading</h3>
<form><select><option>aspirin<option>aspirin poisoning<option> acetylsalicylic acid </select></form>
<table><tr><td>Search the dictionary <form>search form</form>
<p>aspirin</p><table><tr><td>inner kept</td></tr></table>
</td></tr></table>
<p>Pronunciation: \as-p(&#601;-)r&#601;n\ <br>Function: noun</p>
<p>Say /<tt>as</tt>/ slowly.</p>
<p>see <a href="mwmednlm?book=Medical&va=salicylate">salicylate</a> and <a href="other.html">other</a></p>
<table><tr><td>second table</td></tr></table>
<p><a href="/copyright">&copy; 2005 Merriam-Webster</a></p>
</body></html>)";

TEST(MedicalDictionary, SearchTextsAreEscapedAndNotFoundIsReported) {
  SiteHarness h;
  // The reply is an ordinary page in both cases, so error 104 below has to come from the page's
  // wording and not from a failed download.
  h.Web().Serve("/cgi-bin/mwmednlm", [](const ServedRequest& r) {
    return Reply::Html(r.QueryValue("va") == "zzz" ? "<p>No entries found that match zzz</p>" : "<p>entry</p>");
  });
  h.Site(kMedical)->SearchForEntry("a b%&c");
  EXPECT_EQ(h.Complete().err, 0);
  // The blank becomes %20, the percent sign %25 and the ampersand %26; a bare ampersand would end
  // the va value after "a b%".
  EXPECT_EQ(h.Web().Requests().back().target, "/cgi-bin/mwmednlm?book=Medical&va=a%20b%25%26c");
  h.Site(kMedical)->SearchForEntry("zzz");
  EXPECT_EQ(h.Complete().err, 104);
  h.Site(kMedical)->GetArticle(h.Web().Url("/cgi-bin/mwmednlm?book=Medical&va=zzz"));
  EXPECT_EQ(h.Complete().err, 104);  // article requests look for it too
}

TEST(MedicalDictionary, AnEntryKeepsItsTextAndFilesItsAlternativesAndCrossReferences) {
  SiteHarness h;
  h.Web().Serve("/cgi-bin/mwmednlm", Reply::Html(kMedicalEntry));
  h.Site(kMedical)->SearchForEntry("aspirin");
  const auto& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  CArticle& a = *done.article;
  const std::string content = a.Content();
  for (const char* gone : {"Heading", "Search the dictionary", "search form", "second table", "Pronunciation:",
                           "as-p", "Say /", "/ slowly", "<tt>", "href=\"/copyright\""}) {
    EXPECT_EQ(content.find(gone), std::string::npos) << gone;
  }
  for (const char* kept : {"aspirin", "inner kept", "Function: noun", "Say", "slowly.", "&copy; 2005"}) {
    EXPECT_NE(content.find(kept), std::string::npos) << kept;
  }

  const std::string search = h.Web().Url("/cgi-bin/mwmednlm?book=Medical&va=");
  ASSERT_EQ(a.ReferenceLinks()->Count(), 4);
  const char* words[] = {"aspirin", "aspirin poisoning", "acetylsalicylic acid"};
  for (int i = 0; i < 3; ++i) {
    const auto link = a.ReferenceLinks()->At(i + 1);
    EXPECT_EQ(link->Description(), words[i]);
    // An option has no place in the article's text, so its link has position and length 0, unlike
    // the cross-reference below.
    EXPECT_EQ(link->Position(), 0);
    EXPECT_EQ(link->Length(), 0);
  }
  EXPECT_EQ(a.ReferenceLinks()->At(2)->url(), search + "aspirin%20poisoning");
  const auto cross = a.ReferenceLinks()->At(4);
  EXPECT_EQ(cross->Description(), "salicylate");
  EXPECT_EQ(cross->url(), h.Web().Url("/cgi-bin/mwmednlm?book=Medical&va=salicylate"));
  // Position and length span the whole element in Content(), tags included, after the unwanted
  // parts were taken out.
  EXPECT_EQ(content.substr(static_cast<std::size_t>(cross->Position()), static_cast<std::size_t>(cross->Length())),
            "<a href=\"mwmednlm?book=Medical&va=salicylate\">salicylate</a>");
}

TEST(MedicalDictionary, OptionsClosedByEndTagsAndLinksOfOtherAddresses) {
  SiteHarness h;
  h.Web().Serve("/entry.html", Reply::Html("<body><option>one</option><option>two</option><p>"
                                           "<a href=\"mwmednlm?va=x\">x</a></p></body>"));
  h.Site(kMedical)->GetArticle(h.Web().Url("/entry.html"));
  const auto& done = h.Complete();
  ASSERT_EQ(done.err, 0);
  std::vector<std::string> descriptions;
  for (int32_t i = 1; i <= done.article->ReferenceLinks()->Count(); ++i) {
    descriptions.push_back(done.article->ReferenceLinks()->At(i)->Description());
  }
  // Each option end tag files an entry with an empty description, so two closed options take
  // places 1 to 4 and the link x is the fifth.
  EXPECT_EQ(descriptions, (std::vector<std::string>{"one", "", "two", "", "x"}));
  // An address without the script's name: the bare href.
  EXPECT_EQ(done.article->ReferenceLinks()->At(5)->url(), "mwmednlm?va=x");
}

}  // namespace
}  // namespace lexiqua
