// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/searchexpression.h"

#include <gtest/gtest.h>

#include "controls/onlinebooks/tests/bookfixtures.h"

namespace bibliant {
namespace {

using testing::ListOf;
using testing::OwnerSite;
using testing::TestBook;
using testing::Titles;
using V = std::vector<std::string>;

// Runs search expressions over a small list in memory and compares the titles found, or the error
// number. The fixture puts five books on one shared site, and Find and Error both go through the
// list's Search. The last two tests do without the fixture: one needs books that differ only in
// their download, the other evaluates a parsed expression directly against a site.
class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    // The defaults make a plain book in language 9, so a row names only what sets it apart. Member
    // initializers run before this body, so site_ is already set.
    auto mk = [&](const char* t, const char* a, uint16_t lang = 9, const char* type = "Book",
                  std::map<std::string, std::string> extra = {}, const char* addr = "") {
      return std::make_shared<TestBook>(site_, t, a, lang, type, std::move(extra), addr);
    };
    list_ = ListOf({
        mk("The End", "Wells"),
        mk("Middle", "Adams"),
        mk("mystery", "Zorn", 16),
        mk("Patch 6.01", "Zandrel, Inc.", 9, "Patch", {{"upgradableversions", "6.01, 6.02"}, {"productname", "Reader"}}),
        mk("News item", "Zandrel, Inc.", 9, "News", {{"date", "20030512"}, {"productname", "Reader"}}),
    });
  }
  V Find(const std::string& expression) {
    BookInfosPtr out;
    const BookStatus st = list_->Search(expression, out);
    // A fatal ASSERT cannot be used here, because it returns without a value.
    EXPECT_TRUE(st.Ok()) << expression << ": " << st.Description();
    return Titles(out);
  }
  int32_t Error(const std::string& expression) {
    BookInfosPtr out;
    return list_->Search(expression, out).Number();
  }

  BookSitePtr site_ = OwnerSite();
  BookInfosPtr list_;
};

// Operators are known in lower case only and need blanks around them, so title='x' is one unknown
// token. Equals wants its property on the left, while the ordering operators also take it on the
// right. In the last row the backslash escapes the closing quote, so the text never ends.
TEST_F(SearchTest, SyntaxErrors) {
  struct Case {
    const char* expression;
    int32_t error;
  } cases[] = {
      {"", kNotOneValue},
      {"( title = 'a'", kNotOneValue},
      {"(title = 'a') (author = 'b')", kNotOneValue},
      {"title CONTAINS 'x'", kUnrecognizedToken},
      {"title Contains 'x'", kUnrecognizedToken},
      {"title='x'", kUnrecognizedToken},
      {"'x' = title", kEqualsNeedsOperands},
      {"title = 'a' author = 'b'", kEqualsNeedsOperands},
      {"title contains author", kContainsNeedsOperands},
      {"title > author", kComparisonNeedsOperands},
      {"& title = 'a'", kMissingOperand},
      {"'abc'", kNotBoolean},
      {"title", kNotBoolean},
      {"title = 'abc", kUnmatchedQuote},
      {"title = \"a\\\"", kUnmatchedQuote},
  };
  for (const Case& c : cases) EXPECT_EQ(Error(c.expression), c.error) << c.expression;
}

TEST_F(SearchTest, ComparisonsAndCase) {
  EXPECT_EQ(Find("title = 'the end'"), (V{"The End"}));
  EXPECT_EQ(Find("title = \"the end\""), (V{"The End"}));
  EXPECT_EQ(Find("TITLE contains 'END'"), (V{"The End"}));
  EXPECT_EQ(Find("title > 'm'"), (V{"mystery"}));  // capital M orders before m
  EXPECT_EQ(Find("'m' > title"), Find("title < 'm'"));
  EXPECT_EQ(Find("'Middle' >= title"), Find("title <= 'Middle'"));
  EXPECT_EQ(Find("title contains ''").size(), 5u);
  // The language is compared as two hexadecimal digits: 16 is '10', and the default 9 is '09'.
  EXPECT_EQ(Find("language = '10'"), (V{"mystery"}));
  EXPECT_EQ(Find("language = '09'").size(), 4u);
  EXPECT_EQ(Find("type contains 'patch'"), (V{"Patch 6.01"}));
  EXPECT_EQ(Find("upgradableversions contains '6.0'"), (V{"Patch 6.01"}));
  // Year, month and day in that order make text order the same as date order; books without a date
  // are not found.
  EXPECT_EQ(Find("date > '20030101'"), (V{"News item"}));
  EXPECT_EQ(Find("title = 'it\\'s'"), V{});
  EXPECT_EQ(Find("title = 'x' )"), V{});  // a surplus closing parenthesis is accepted
}

// If & bound more tightly than |, the first expression would find Middle as well.
TEST_F(SearchTest, AndOrGroupFromTheLeftAndMergeWithoutDuplicates) {
  // a | b & c is (a | b) & c.
  EXPECT_EQ(Find("title = 'middle' | title = 'mystery' & author = 'zorn'"), (V{"mystery"}));
  // Both sides find "Middle": it is listed once, the left side first in
  // author order.
  EXPECT_EQ(Find("author = 'adams' | title contains 'd'"), (V{"Middle", "The End"}));
  EXPECT_EQ(Find("title = 'none' & author = 'adams'"), V{});
  // The letter e finds four titles and p adds the patch; the product name then leaves two.
  EXPECT_EQ(Find("(title contains 'e' | title contains 'p') & productname = 'reader'"),
            (V{"News item", "Patch 6.01"}));
}

// Both sides find both books, so four hits must merge into two.
TEST(SearchMerge, EqualAuthorAndTitleButAnotherDownloadIsKept) {
  BookSitePtr site = OwnerSite();
  BookInfosPtr list = ListOf({
      std::make_shared<TestBook>(site, "Twin", "Same", 9, "Book", std::map<std::string, std::string>{}, "a.zip"),
      std::make_shared<TestBook>(site, "Twin", "Same", 9, "Book", std::map<std::string, std::string>{}, "b.zip"),
  });
  BookInfosPtr out;
  ASSERT_TRUE(list->Search("title = 'twin' | author = 'same'", out).Ok());
  EXPECT_EQ(out->Count(), 2);
}

TEST(SearchOnAnIncompleteCatalogue, FindsNothing) {
  // A site whose catalogue is not complete answers empty lists.
  struct Incomplete : CVirtualBookSite {
    using CVirtualBookSite::CVirtualBookSite;
    bool IsCatalogueComplete() const override { return false; }
  };
  auto site = std::make_shared<Incomplete>(std::vector<BookInfoPtr>{
      std::make_shared<TestBook>(OwnerSite(), "t", "a")});
  // An empty text is contained in every title, so only the incomplete catalogue can make the
  // result empty.
  CSearchExpression e("title contains ''");
  EXPECT_EQ(e.Evaluate(*site)->Count(), 0);
}

}  // namespace
}  // namespace bibliant
