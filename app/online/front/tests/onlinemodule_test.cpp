// Zandrel Tessaly - GPL-3.0-or-later
// The online module's formatter, tables and remembered site choices.
#include "app/online/front/onlinemodule.h"

#include <gtest/gtest.h>

namespace Online {
namespace {

// Each call fills one placeholder. "%%%" with "x" gives "x%", because the first two signs are
// replaced and the third stays.
TEST(InsertMessageParamTest, FillsTheLeftmostPlaceholder) {
  struct Case {
    const char* message;
    const char* value;
    const char* expected;
  } cases[] = {
      {"%% has been downloaded.", "Book", "Book has been downloaded."},
      {"no placeholder", "x", "no placeholder"},
      {"%%%", "x", "x%"},
      {"a %% b", "", "a  b"},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertMessageParam(c.message, c.value), c.expected) << c.message;
  EXPECT_EQ(InsertMessageParams2("Search of %% is %% percent complete.", "Site", "40"),
            "Search of Site is 40 percent complete.");
  // A value holding "%%" is filled by the next call.
  EXPECT_EQ(InsertMessageParams2("%% and %%", "v%%", "w"), "vw and %%");
}

TEST(FetchStatusTextTest, PercentOrBytesBeyondTheOverflowOfAPlainProduct) {
  CurrentFetchState f;
  EXPECT_EQ(FetchStatusText(f), "");
  f.Fetching = true;
  f.FetchTitle = "Emma";
  f.FetchTransferred = 3000000;
  f.DownloadSize = 30000000;
  EXPECT_EQ(FetchStatusText(f), "10 percent of Emma has been downloaded.");
  // 2000000000 still fits a signed 32-bit integer, but 100 times that does not. The expected 95 is
  // 2000000000 / 2100000000, about 95.24 percent, rounded down.
  f.FetchTransferred = 2000000000;
  f.DownloadSize = 2100000000;
  EXPECT_EQ(FetchStatusText(f), "95 percent of Emma has been downloaded.");
  // With a download size of zero there is nothing to divide by, so the text gives the count
  // transferred.
  f.DownloadSize = 0;
  f.FetchTransferred = 25000000;
  EXPECT_EQ(FetchStatusText(f), "25000000 characters of Emma have been downloaded.");
}

TEST(SiteInfoTest, ReadsCompleteRecordsAndWritesNoPassword) {
  SiteInfoList list;
  // A record is four comma-separated fields closed by a semicolon. "Cut" ends after its third
  // field, so it is dropped and two entries remain.
  ParseSiteInfo("Gutenberg,1,ann,secret;Baen,0,,;Cut,1,bob", list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "Gutenberg");
  EXPECT_TRUE(list[0].Checked);
  EXPECT_EQ(list[0].UserName, "ann");
  EXPECT_EQ(list[0].Password, "secret");
  EXPECT_FALSE(list[1].Checked);
  // A ticked site without a log-in is left out, an unticked one kept, no
  // password is ever written.
  list.push_back(SiteInfoEntry{"Plain", true, "", ""});
  // The first entry still holds "secret" in memory, yet its last field is written empty. The comma
  // before it stays, which keeps the record at four fields for the parser.
  EXPECT_EQ(FormatSiteInfo(list), "Gutenberg,1,ann,;Baen,0,,;");
  // A user name with the separators survives the round trip and breaks no
  // record after it.
  SiteInfoList odd{{"A", true, "x,y;z%", ""}, {"B", false, "", ""}};
  SiteInfoList back;
  // Only the parsed result is compared, so the escaped form may change as long as writer and
  // parser change together.
  ParseSiteInfo(FormatSiteInfo(odd), back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].UserName, "x,y;z%");
  EXPECT_EQ(back[1].Name, "B");
}

TEST(SiteInfoTest, LogInsAreFoundWithoutRegardToCaseAndForgotten) {
  SiteInfoList list;
  std::string user, password;
  EXPECT_FALSE(GetSiteLogin("Bookshare", user, password, list));
  SetSiteLogin("Bookshare", "ann", "pw", list);
  EXPECT_TRUE(GetSiteLogin("BOOKSHARE", user, password, list));
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(password, "pw");
  ForgetSiteLogin("bookshare", list);
  EXPECT_FALSE(GetSiteLogin("Bookshare", user, password, list));
  // Index 0 after forgetting shows that the entry itself stays in the list and only its log-in is
  // gone.
  EXPECT_EQ(LastSiteInfoIndex(list), 0);
  EXPECT_EQ(LastSiteInfoIndex({}), -1);
}

TEST(SearchTextTest, ErrorTextsReadAsSentences) {
  // One full stop is dropped from the end of the finished text; the one inside the longer message
  // below is kept.
  EXPECT_EQ(BookErrorText(630, "Cancelled."), "Cancelled");
  EXPECT_EQ(BookErrorText(622, "Unable to open URL."),
            "Unable to open URL. The site could not be reached. This computer may not be connected to the internet");
}

TEST(SearchTextTest, SuffixAndDateRange) {
  EXPECT_EQ(StripSubscriptionSuffix("Baen (subscription service)"), "Baen");
  // The start month gets day 01 and the end month day 31, whatever its length: 20051131 still
  // sorts after 20051130 and before 20051201.
  EXPECT_EQ(ConvertDateRange("title contains \"time\" & Date From \"03 2004\" & Date To \"11 2005\""),
            "title contains \"time\" & Date >=\"20040301\" & Date <=\"20051131\"");
  EXPECT_EQ(ConvertDateRange("title contains \"x\""), "title contains \"x\"");
}

}  // namespace
}  // namespace Online
