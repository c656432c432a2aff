// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bookinfos.h"

#include <gtest/gtest.h>

#include "controls/onlinebooks/tests/bookfixtures.h"

namespace bibliant {
namespace {

using testing::ListOf;
using testing::OwnerSite;
using testing::TestBook;
using testing::Titles;
using V = std::vector<std::string>;

// Checks single book properties and then the list of books: positions, growth, enumeration,
// sorting and searching. The books are made by hand and no service is involved. Titles with
// accented letters are stored as single bytes, which shows where text is converted and how it
// sorts.
TEST(BookInfo, Properties) {
  BookSitePtr site = OwnerSite();
  auto book = std::make_shared<TestBook>(site, "Caf\xE9", "Writer", 9, "News",
                                         std::map<std::string, std::string>{{"date", "20030105"}});
  EXPECT_EQ(book->Property("LANGUAGE"), "09");
  // The stored byte E9 comes out as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(book->Property("Title"), "Caf\xC3\xA9");
  EXPECT_EQ(book->Property("title"), "Caf\xC3\xA9");
  EXPECT_EQ(book->Title(), "Caf\xC3\xA9");
  EXPECT_EQ(book->Property("Type"), "News");
  EXPECT_EQ(book->Property("Date"), "20030105");
  EXPECT_EQ(book->Property("nothing"), "");
  // Languages are written in hexadecimal with at least two digits: 9 gives "09", and 1040, which
  // is 0x410, gives "410".
  auto italian = std::make_shared<TestBook>(site, "t", "a", 1040);
  EXPECT_EQ(italian->GetProperty("language"), "410");
  EXPECT_EQ(book->Audience()->BrailleOnly(), 0);
  // Each call makes a new audience object, so callers cannot compare them by pointer.
  EXPECT_NE(book->Audience(), book->Audience());
  EXPECT_EQ(book->BookSite(), site);
}

TEST(BookInfos, ItemEnumeratorAndCapacity) {
  BookSitePtr site = OwnerSite();
  BookInfosPtr list = CBookInfos::Create();
  EXPECT_EQ(list->Capacity(), 1u);
  for (int i = 0; i < 5; ++i) list->Add(std::make_shared<TestBook>(site, "t" + std::to_string(i), "a"));
  // Five items in a capacity of eight fits a list that starts at one and doubles: 1, 2, 4, 8.
  EXPECT_EQ(list->Capacity(), 8u);
  BookInfoPtr b;
  EXPECT_EQ(list->Item(0, b).HResult(), kE_FAIL);
  EXPECT_EQ(list->Item(6, b).HResult(), kE_FAIL);
  ASSERT_TRUE(list->Item(5, b).Ok());
  EXPECT_EQ(b->TitleText(), "t4");
  auto e = list->NewEnum();
  list.reset();  // the enumerator keeps the list
  std::vector<BookInfoPtr> out;
  EXPECT_EQ(e->Next(2, out), 0);
  EXPECT_EQ(out[1]->TitleText(), "t1");
  // The clone starts at the position of the original, after t0 and t1, and then moves by itself.
  // Skipping the original past the end leaves the clone its three books, t2 to t4. Asked for five,
  // it delivers these three and returns 1 for a short batch.
  auto clone = e->Clone();
  EXPECT_EQ(e->Skip(10), 1);
  EXPECT_EQ(e->Next(1, out), 1);
  EXPECT_TRUE(out.empty());
  std::size_t got = 0;
  EXPECT_EQ(clone->Next(5, out, &got), 1);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(clone->Reset(), 0);
}

TEST(BookInfos, SortByAuthorTitleAndFields) {
  BookSitePtr site = OwnerSite();
  auto mk = [&](const char* t, const char* a, const char* type = "Book", const char* date = "") {
    return std::make_shared<TestBook>(site, t, a, 9, type, std::map<std::string, std::string>{{"date", date}});
  };
  BookInfosPtr list = ListOf({mk("Zeta", "Bell"), mk("alpha", "bell"), mk("Beta", "Adams"), mk("\xC9t\xE9", "Adams")});
  list->Sort("author", 1);
  // Case is ignored, so "Bell" and "bell" are one author, and books of one author follow by title.
  // The accented title sorts as if it began with E; by byte value it would come after "Zeta".
  EXPECT_EQ(Titles(list), (V{"Beta", "\xC9t\xE9", "alpha", "Zeta"}));
  list->Sort("AUTHOR", 0);
  EXPECT_EQ(Titles(list), (V{"Zeta", "alpha", "\xC9t\xE9", "Beta"}));
  list->Sort("title", 0x10000);  // only the low 16 bits count: descending
  EXPECT_EQ(Titles(list), (V{"Zeta", "\xC9t\xE9", "Beta", "alpha"}));

  BookInfosPtr news = ListOf({mk("n2", "", "News", "20030301"), mk("p1", "", "Patch", ""),
                              mk("n1", "", "News", "20020101")});
  // Several fields are separated by spaces and apply from left to right: News comes before Patch,
  // and the date orders the two news items.
  news->Sort("Type Date", 1);
  EXPECT_EQ(Titles(news), (V{"n1", "n2", "p1"}));
}

TEST(BookInfos, SearchOfAnEmptyListNeverParses) {
  BookInfosPtr out;
  // With no books to test, even a broken expression succeeds and gives an empty list.
  EXPECT_TRUE(CBookInfos::Create()->Search("(((", out).Ok());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Count(), 0);
  BookInfosPtr one = ListOf({std::make_shared<TestBook>(OwnerSite(), "t", "a")});
  // With one book the expression is evaluated. An empty one leaves no value, and the failure also
  // resets out, which held a list until then.
  const BookStatus st = one->Search("", out);
  EXPECT_EQ(st.HResult(), ErrorHResult(kNotOneValue));
  EXPECT_EQ(st.Description(), "The expression did not leave one, and only one, value on the stack.");
  EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace bibliant
