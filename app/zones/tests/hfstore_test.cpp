// Zandrel Tessaly - GPL-3.0-or-later
// Header and footer marks: the page and document tags they live in, the
// groups applied across pages, and the containment test reading uses.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/zones/hfstore.h"
#include "app/zones/tests/nullports.h"
#include "platform/core/errors.h"

namespace HFEditor {
namespace {

// A document of pages held as tag values.
class FakeDocument final : public testing::NullHFDocument {
 public:
  explicit FakeDocument(int pages) : pages_(static_cast<size_t>(pages)) {}
  // The tag stays the same, so after a store's first read only GroupsStale or a changed "HFGroup"
  // value makes it read the groups again.
  int16_t DocTag() override { return 1; }
  int32_t CurrentPage() override { return current; }
  int32_t PageCount() override { return static_cast<int32_t>(pages_.size()); }
  // Pages count from 1, and at() throws for a page outside the document. The map's [] gives "" for
  // a tag that was not set.
  std::string PageValue(int32_t page, const std::string& key) override { return pages_.at(page - 1)[key]; }
  void SetPageValue(int32_t page, const std::string& key, const std::string& value) override {
    pages_.at(page - 1)[key] = value;
  }
  std::string DocValue(const std::string& key) override { return doc_[key]; }
  void SetDocValue(const std::string& key, const std::string& value) override { doc_[key] = value; }
  int32_t PageWidth() override { return width; }
  int32_t PageHeight() override { return height; }

  // The page that GetHFs and PutHFs work on; a test sets it to turn the page.
  int32_t current = 1;
  // With 0 for the size GetHFs does not cut group marks, so a test sees them as written unless it
  // sets both.
  int32_t width = 0, height = 0;

 private:
  std::vector<std::map<std::string, std::string>> pages_;
  std::map<std::string, std::string> doc_;
};

// Collects the text of each report while it lives. The reporter holds this object's address, so
// the destructor has to take it out again, and only one such object should be alive at a time.
struct Reports {
  Reports() {
    zt::SetReporter([this](bool, std::string_view text) { lines.emplace_back(text); });
  }
  ~Reports() { zt::SetReporter(nullptr); }
  std::vector<std::string> lines;
};

TEST(HFStoreTest, PageMarksAndGroupsAreReadFromTheTags) {
  struct Case {
    const char* what;
    std::string hf, ids, groups;
    std::vector<HFRect> marks;
    size_t reports;
  };
  // In the first case the table has groups 1 and 2 but the page names only 2, so group 1 gives no
  // mark. In "1,9,1" the first id gives a mark, 9 is reported, and the last 1 is not reached.
  const std::vector<Case> cases = {
      {"own marks then the groups the page names", "10,20,300,60", "2", "1,0,0,5,5,2,0,3000,2550,3300",
       {{10, 20, 300, 60, 0}, {0, 3000, 2550, 3300, 2}}, 0},
      {"a negative first number ends the own marks", "10,20,30,40,-1,2,3,4,50,60,70,80", "", "",
       {{10, 20, 30, 40, 0}}, 0},
      {"an id of 0 ends the id list", "", "0,1", "1,1,2,3,4", {}, 0},
      {"an unknown id is reported and ends the list", "", "1,9,1", "1,1,2,3,4",
       {{1, 2, 3, 4, 1}}, 1},
      {"without groups the ids are not read", "", "5", "", {}, 0},
      {"a damaged tail reads -1", "1,2,3", "", "", {{1, 2, 3, -1, 0}}, 0},
  };
  for (const Case& k : cases) {
    // A new document and store for each case, so no group table is carried over from the case
    // before.
    FakeDocument doc(1);
    doc.SetPageValue(1, "HF", k.hf);
    doc.SetPageValue(1, "HFGroupID", k.ids);
    doc.SetDocValue("HFGroup", k.groups);
    HFStore store;
    Reports reports;
    store.GetHFs(doc);
    EXPECT_EQ(store.PageList, k.marks) << k.what;
    EXPECT_EQ(reports.lines.size(), k.reports) << k.what;
  }
}

TEST(HFStoreTest, APageOfHalfAMillionMarksIsReadWhole) {
  // A crafted page's tag: the marks are read once, each field in its turn.
  const int marks = 500000;
  std::string hf, ids, groups = "1,0,0,5,5";
  // One mark's text is 11 characters, so 12 a mark is room enough to append without moving the
  // string.
  hf.reserve(static_cast<size_t>(marks) * 12);
  for (int i = 0; i < marks; ++i) hf += "1,2,300,40,";
  for (int i = 0; i < marks; ++i) ids += "1,";
  FakeDocument doc(1);
  doc.SetPageValue(1, "HF", hf);
  doc.SetPageValue(1, "HFGroupID", ids);
  doc.SetDocValue("HFGroup", groups);
  HFStore store;
  store.GetHFs(doc);
  // Half a million own marks and as many ids of group 1. Both tags end in a comma, and the exact
  // size shows that it does not start another mark.
  ASSERT_EQ(store.PageList.size(), static_cast<size_t>(2 * marks));
  EXPECT_EQ(store.PageList.front(), (HFRect{1, 2, 300, 40, 0}));
  EXPECT_EQ(store.PageList.back(), (HFRect{0, 0, 5, 5, 1}));
}

TEST(HFStoreTest, WritingKeepsOwnMarksAndGroupIdsAndDropsNullMarks) {
  FakeDocument doc(1);
  HFStore store;
  // The second mark is null although its left and top are 5, because only right and bottom count.
  // The third has a right edge of 100 and is kept. The fourth belongs to group 3 and leaves only
  // its id.
  store.PageList = {{10, 20, 300, 60, 0}, {5, 5, 0, 0, 0}, {0, 0, 100, 0, 0}, {0, 3000, 2550, 3300, 3}};
  Reports reports;
  store.PutHFs(doc);
  EXPECT_EQ(doc.PageValue(1, "HF"), "10,20,300,60,0,0,100,0");
  EXPECT_EQ(doc.PageValue(1, "HFGroupID"), "3");
  // Checked before PutHFGroup runs, which adds a report of its own for the null group 2.
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"PutHFs: discarding null Header/Footer."}));

  store.Groups = {{1, 2, 3, 4, 1}, {7, 7, 0, 0, 2}, {-5, 6, 7, 8, 3}};
  store.PutHFGroup(doc);
  EXPECT_EQ(doc.DocValue("HFGroup"), "1,1,2,3,4,3,-5,6,7,8");
  EXPECT_TRUE(store.GroupsStale);
}

TEST(HFStoreTest, AGroupAppliedToAllPagesMarksEveryPageAndLeavesAsAWhole) {
  FakeDocument doc(3);
  doc.SetPageValue(2, "HFGroupID", "4");
  HFStore store;
  // Filled by hand, without a read, so GroupsDoc is still -1 and the first GetHFs below loads the
  // table from the tag.
  store.Groups = {{0, 0, 2550, 150, 4}};
  EXPECT_EQ(store.NewHFGroupID(), 5);
  store.Groups.push_back({0, 3100, 2550, 3300, 5});
  // The groups must be in the tag before the loop: GetHFs replaces Groups with what it reads
  // there, and group 5 would be lost.
  store.PutHFGroup(doc);
  store.AddGroupToPages(doc, 5);
  EXPECT_EQ(doc.PageValue(1, "HFGroupID"), "5");
  EXPECT_EQ(doc.PageValue(2, "HFGroupID"), "4,5");
  for (int32_t p = 1; p <= 3; ++p) {
    doc.current = p;
    store.GetHFs(doc);
    ASSERT_FALSE(store.PageList.empty()) << p;
    // New ids are appended, so group 5 comes last on page 2 too, where the list is "4,5".
    EXPECT_EQ(store.PageList.back(), (HFRect{0, 3100, 2550, 3300, 5})) << p;
  }
  // Only the pages' id lists change here; both groups stay in the table.
  store.RemoveGroupFromPages(doc, 4);
  EXPECT_EQ(doc.PageValue(2, "HFGroupID"), "5");
  store.RemoveGroupFromPages(doc, 5);
  EXPECT_EQ(doc.PageValue(2, "HFGroupID"), "");
}

// Reading keeps a store of its own beside the editor's: a group the
// editor applies, changes or removes after reading took the table is
// seen by reading's store on its next page.
TEST(HFStoreTest, AStoreThatReadTheGroupsSeesTheGroupsAnotherStoreWrites) {
  FakeDocument doc(2);
  HFStore reading, editor;
  // This read leaves reading with an empty table for document 1, not marked stale, so from here on
  // only the compared "HFGroup" value can make it load again.
  reading.GetHFs(doc);
  EXPECT_TRUE(reading.PageList.empty());
  editor.GetHFs(doc);
  // The editor's table is empty, so the new id is 1, the one given to AddGroupToPages below.
  editor.Groups.push_back({0, 0, 2550, 150, editor.NewHFGroupID()});
  editor.PutHFGroup(doc);
  editor.AddGroupToPages(doc, 1);
  doc.current = 2;
  reading.GetHFs(doc);
  EXPECT_EQ(reading.PageList, (std::vector<HFRect>{{0, 0, 2550, 150, 1}}));
  // The pages name the group by id, so moving its edge needs a new "HFGroup" value and no change
  // to any page.
  editor.Groups[0].Bottom = 200;
  editor.PutHFGroup(doc);
  reading.GetHFs(doc);
  EXPECT_EQ(reading.PageList, (std::vector<HFRect>{{0, 0, 2550, 200, 1}}));
  editor.HFClearAll(doc);
  reading.GetHFs(doc);
  EXPECT_TRUE(reading.PageList.empty());
}

TEST(HFStoreTest, AGroupOnASmallerPageIsCutToThatPage) {
  FakeDocument doc(2);
  // Group 1 starts inside the page's width but below its height of 2200; group 2 lies beyond both
  // edges and shrinks to the corner point 1700,2200.
  doc.SetDocValue("HFGroup", "1,100,3100,2550,3300,2,3000,3400,3500,3500");
  doc.SetPageValue(2, "HFGroupID", "1,2");
  doc.current = 2;
  doc.width = 1700;
  doc.height = 2200;
  HFStore store;
  store.GetHFs(doc);
  ASSERT_EQ(store.PageList.size(), 2u);
  for (const HFRect& m : store.PageList) {
    EXPECT_TRUE(m.Left >= 0 && m.Right <= 1700 && m.Top >= 0 && m.Bottom <= 2200);
  }
  // Top 3100 and bottom 3300 both become 2200 and right 2550 becomes 1700, while left 100 already
  // fits.
  EXPECT_EQ(store.PageList[0], (HFRect{100, 2200, 1700, 2200, 1}));
  // Written back, the page still names both groups and no rectangle.
  store.PutHFs(doc);
  EXPECT_EQ(doc.PageValue(2, "HFGroupID"), "1,2");
  EXPECT_EQ(doc.PageValue(2, "HF"), "");
}

TEST(HFStoreTest, ClearAllAndTheEmptyDocument) {
  FakeDocument doc(2);
  doc.SetPageValue(2, "HFGroupID", "3");
  HFStore store;
  EXPECT_TRUE(store.DocHasNoHFs(doc));  // ids alone do not count
  doc.SetPageValue(1, "HF", "1,2,3,4");
  EXPECT_FALSE(store.DocHasNoHFs(doc));
  doc.SetDocValue("HFGroup", "3,1,2,3,4");
  // The current page is 1, so this fills PageList with the page's own mark and Groups with group
  // 3. Without it the last two checks would hold before anything was cleared.
  store.GetHFs(doc);
  store.HFClearAll(doc);
  EXPECT_TRUE(store.DocHasNoHFs(doc));
  // Page 2 was never the current page, so this shows that clearing reaches the other pages.
  EXPECT_EQ(doc.PageValue(2, "HFGroupID"), "");
  EXPECT_EQ(store.HFCount(), 0);
  EXPECT_TRUE(store.Groups.empty());
}

TEST(HFStoreTest, AWordIsInsideWhenItLiesWhollyWithinAMark) {
  HFStore store;
  EXPECT_FALSE(store.RectInHeaderFooter(0, 0, 1, 1, false));
  // Each case that is one pixel out breaks one of the four comparisons and meets the other three.
  store.PageList = {{100, 50, 2400, 150, 0}};
  struct Case {
    const char* what;
    int32_t l, t, r, b;
    bool half, inside;
  };
  const std::vector<Case> cases = {
      {"on the edges", 100, 50, 2400, 150, false, true},
      {"one pixel out at the left", 99, 60, 200, 100, false, false},
      {"one pixel out at the top", 200, 49, 300, 100, false, false},
      {"one pixel out at the right", 200, 60, 2401, 100, false, false},
      {"one pixel out at the bottom", 200, 60, 300, 151, false, false},
      {"halved for the colour view", 200, 100, 4800, 300, true, true},
      {"not halved it is outside", 200, 100, 4800, 300, false, false},
  };
  // Halving turns 200,100,4800,300 into 100,50,2400,150, which is the mark itself, so that case
  // also tests the edges.
  for (const Case& k : cases) EXPECT_EQ(store.RectInHeaderFooter(k.l, k.t, k.r, k.b, k.half), k.inside) << k.what;
}

}  // namespace
}  // namespace HFEditor
