// Zandrel Tessaly - GPL-3.0-or-later
// A reference article window's link table and history.
#include "app/docwindow/onlinereflinks.h"

#include <gtest/gtest.h>

namespace docwindow {
namespace {

TEST(OnlineRefLinksTest, TheFirstLinkMeetingTheSelectionBothEndsCounted) {
  OnlineRefLinks links;
  EXPECT_EQ(links.SiteNum(), -1);
  EXPECT_EQ(links.GetOnlineLinkNum(0, 0), -1);
  links.SetOnlineRefSiteNum(3);
  links.AddOnlineRefLink("u1", "one", 10, 5, 0, false);
  links.AddOnlineRefLink("u2", "two", 12, 10, 0, true);
  struct Case {
    int32_t start, length, expected;
  } cases[] = {{9, 0, -1}, {10, 0, 1}, {15, 0, 1}, {16, 0, 2}, {22, 0, 2}, {23, 0, -1}, {5, 5, 1}, {13, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(links.GetOnlineLinkNum(c.start, c.length), c.expected) << c.start;
  ASSERT_NE(links.Link(2), nullptr);
  EXPECT_TRUE(links.Link(2)->IsExternal);
  EXPECT_EQ(links.Link(3), nullptr);
  links.ClearOnlineRefLinks();
  EXPECT_EQ(links.LinkCount(), 0);
  EXPECT_EQ(links.SiteNum(), -1);
}

TEST(OnlineRefLinksTest, HistoryMovesAMatchToTheFront) {
  OnlineRefLinks h;
  h.AddToOnlineRefHistory(1, "", "Moon");
  h.AddToOnlineRefHistory(2, "", "Moon");
  h.AddToOnlineRefHistory(1, "", "moon");  // same site and topic: moved, not added
  ASSERT_EQ(h.History().size(), 2u);
  EXPECT_EQ(h.GetOnlineRefHistorySite(1), 1);
  h.AddToOnlineRefHistory(1, "http://a/x", "Moon");  // an empty stored link differs from a new one
  EXPECT_EQ(h.History().size(), 3u);
  h.AddToOnlineRefHistory(1, "http://a/y", "Moon");
  EXPECT_EQ(h.History().size(), 4u);
  h.AddToOnlineRefHistory(2, "", "MOON");  // an empty new link matches any
  EXPECT_EQ(h.History().size(), 4u);
  EXPECT_EQ(h.GetOnlineRefHistorySite(1), 2);
  EXPECT_EQ(h.GetOnlineRefHistoryLink(2), "http://a/y");
  EXPECT_EQ(h.GetOnlineRefHistoryDesc(9), "");
  EXPECT_EQ(h.GetOnlineRefHistorySite(0), 0);
}

}  // namespace
}  // namespace docwindow
