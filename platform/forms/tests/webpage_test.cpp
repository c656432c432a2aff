// Zandrel Tessaly - GPL-3.0-or-later
// The web page view: local pages and their links are shown, anything
// else is refused and reported.
#include "platform/forms/webpage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/testing/testroots.h"

namespace zt::forms {
namespace {

// Walks one WebPage through two small local pages, then through targets it has to turn down. The
// steps build on each other: the good link leaves the view on two.html, and the later checks rely
// on that page still being shown. Refusals are seen through NavigateError, which gathers the
// reported addresses in errors.
TEST(WebPageTest, LocalLinksAreFollowedAndTheRestRefused) {
  const std::string dir = zt::testing::MakeTempDir("web");
  zt::testing::WriteFile(dir + "/index.html",
                         "<html><body><p>Contents</p><a href=\"two.html\">Two</a></body></html>");
  zt::testing::WriteFile(dir + "/two.html", "<html><body><p>Second page</p></body></html>");
  Form f("frmTest");
  auto& page = f.Add<WebPage>("Browser2");
  std::vector<std::string> errors;
  page.NavigateError = [&errors](const std::string& url) { errors.push_back(url); };

  ASSERT_TRUE(page.Navigate(dir + "/index.html"));
  EXPECT_NE(page.Text().find("Contents"), std::string::npos);
  page.FollowLink("two.html");
  EXPECT_EQ(page.Location(), dir + "/two.html");
  EXPECT_NE(page.Text().find("Second page"), std::string::npos);
  EXPECT_TRUE(errors.empty());

  struct Case {
    const char* what;
    std::string href;
    std::string reported;
  };
  // A relative link is reported with the folder put before it, so gone.html comes back as dir +
  // "/gone.html"; the web address comes back as it was given.
  const Case cases[] = {
      {"a web address", "https://example.org/page.html", "https://example.org/page.html"},
      {"a missing file", "gone.html", dir + "/gone.html"},
  };
  // Emptying errors first makes the count of one belong to this link alone.
  for (const Case& c : cases) {
    errors.clear();
    page.FollowLink(c.href);
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(errors[0], c.reported) << c.what;
    EXPECT_EQ(page.Location(), dir + "/two.html") << c.what;
    EXPECT_NE(page.Text().find("Second page"), std::string::npos) << c.what;
  }
  errors.clear();
  EXPECT_FALSE(page.Navigate(dir + "/none.html"));
  EXPECT_EQ(errors, std::vector<std::string>{dir + "/none.html"});
}

}  // namespace
}  // namespace zt::forms
