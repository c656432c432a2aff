// Zandrel Tessaly - GPL-3.0-or-later
// The zone table: loading from a recognised page and its tags, the
// reading order, renumbering and sorting, and writing back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zones/zonetable.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"

namespace ZoneEditor {
namespace {

using zt::ocr::OcrRect;
using zt::ocr::PageContent;
using zt::ocr::RegionData;
using zt::ocr::ZoneData;

// Collects the reports made while it lives.
struct Reports {
  // The reporter holds a pointer to this object, so the destructor has to unset it before lines
  // goes away. It sets null and does not restore an earlier reporter, so two of these must not
  // overlap. The text arrives as a view and is copied into a string to outlast the call.
  Reports() {
    zt::SetReporter([this](bool, std::string_view text) { lines.emplace_back(text); });
  }
  ~Reports() { zt::SetReporter(nullptr); }
  std::vector<std::string> lines;
};

// Builds a page with no recognition behind it: the control pointer is empty and the content is set
// by hand. Each region is paired with the number of the template rectangle it came from, counted
// from 1, or 0 when there is no template.
std::shared_ptr<zt::ocr::OcrPage> Page(std::vector<OcrRect> tpl, std::vector<std::pair<OcrRect, int>> regions) {
  auto page = std::make_shared<zt::ocr::OcrPage>(std::weak_ptr<zt::ocr::detail::ControlCore>{});
  PageContent c;
  c.width = 2550;
  c.height = 3300;
  for (const OcrRect& r : tpl) c.zones.push_back(ZoneData{zt::ocr::zonekind::kText, r});
  for (const auto& [r, from] : regions) c.regions.push_back(RegionData{r, from, {}});
  page->SetContent(c);
  return page;
}

ZoneRecord Z(int16_t type, int32_t l = 0, int32_t t = 0, int32_t r = 10, int32_t b = 10, std::string alt = {}) {
  return ZoneRecord{l, t, r, b, type, std::move(alt), false};
}

// Gives each zone a box of its own, so that zones of the same type can still be told apart after a
// move or a sort. Zone 2, for example, gets left 20, top 200, right 25 and bottom 250.
ZoneTable TableOf(std::initializer_list<int16_t> types) {
  ZoneTable t;
  int32_t n = 0;
  for (int16_t type : types) {
    ++n;
    t.Append(Z(type, n * 10, n * 100, n * 10 + 5, n * 100 + 50));
  }
  return t;
}

std::vector<int16_t> Types(const ZoneTable& t) {
  std::vector<int16_t> out;
  for (const ZoneRecord& z : t.Zones()) out.push_back(z.Type);
  return out;
}

// Types are 1 for primary and 3 for graphic. In the third case region number 7 has no match among
// two rectangles, so it is reported, and b, left without a region, turns graphic. The null
// rectangle of the fourth case is reported as well but still takes its place in the table as a
// graphic zone.
TEST(ZoneLoadTest, ZonesComeFromTheTemplateAndItsRegions) {
  struct Case {
    const char* what;
    std::vector<OcrRect> tpl;
    std::vector<std::pair<OcrRect, int>> regions;
    std::vector<int16_t> types;
    size_t reports;
  };
  const OcrRect a{10, 20, 300, 400}, b{10, 500, 300, 900}, c{400, 20, 800, 900};
  const std::vector<Case> cases = {
      {"no template: every region is primary, in region order", {}, {{a, 0}, {b, 0}}, {1, 1}, 0},
      {"the second rectangle gave no region: it stays graphic", {a, b, c}, {{a, 1}, {c, 3}}, {1, 3, 1}, 0},
      {"a region from no rectangle is reported and skipped", {a, b}, {{a, 1}, {c, 7}}, {1, 3}, 1},
      {"a null template rectangle is reported", {a, {0, 0, 0, 0}}, {{a, 1}}, {1, 3}, 1},
      {"nothing recognised", {}, {}, {}, 0},
  };
  for (const Case& k : cases) {
    // Made anew for each case, and before GetZones, so that the count covers the reports of that
    // one load.
    Reports reports;
    ZoneTable t;
    GetZones(t, *Page(k.tpl, k.regions), false);
    EXPECT_EQ(Types(t), k.types) << k.what;
    EXPECT_EQ(reports.lines.size(), k.reports) << k.what;
  }
}

// Halves round to the even neighbour: 301 / 2 = 150.5 gives 150, 603 / 2 = 301.5 gives 302, 5 / 2
// = 2.5 gives 2.
TEST(ZoneLoadTest, TheColourViewHalvesAndWritingDoublesBack) {
  ZoneTable t;
  auto page = Page({{0, 0, 301, 401}, {3, 5, 603, 805}}, {{{0, 0, 301, 401}, 1}, {{3, 5, 603, 805}, 2}});
  GetZones(t, *page, true);
  ASSERT_EQ(t.ZoneCount(), 2);
  EXPECT_EQ(t.Zone(1), Z(kPrimaryText, 0, 0, 150, 200));  // a half goes to the even neighbour
  EXPECT_EQ(t.Zone(2), Z(kPrimaryText, 2, 2, 302, 402));
  PutZones(t, page->Template(), true);
  ASSERT_EQ(page->Template().Count(), 2);
  // Doubling cannot bring back what rounding dropped: the right edge went from 301 to 150 and
  // returns as 300, the bottom from 401 to 200 and then 400. Odd edges therefore shift by a pixel
  // on a round trip.
  EXPECT_EQ(page->Template().Item(1)->Rect(), (OcrRect{0, 0, 300, 400}));
}

// The minor tag lists zone numbers that become secondary (type 2), while the graphic tag lists
// boxes in fours, each appended as a new zone. A number above the zone count is passed over, but a
// 0 ends the list, so in "0,2" zone 2 stays primary. A short last box is still appended, with -1
// for the number that is lacking.
TEST(ZoneLoadTest, TagsMakeSecondaryAndGraphicZones) {
  struct Case {
    const char* what;
    const char* minor;
    const char* graphic;
    std::vector<int16_t> types;
    std::vector<ZoneRecord> appended;
  };
  const std::vector<Case> cases = {
      {"3,5 on four zones: 5 is ignored", "3,5", "", {1, 1, 2, 1}, {}},
      {"0,2 stops at once", "0,2", "", {1, 1, 1, 1}, {}},
      {"two graphic zones", "", "100,200,900,640,120,700,880,1010", {1, 1, 1, 1, 3, 3},
       {Z(3, 100, 200, 900, 640), Z(3, 120, 700, 880, 1010)}},
      {"seven numbers: the missing one reads -1", "", "1,2,3,4,5,6,7", {1, 1, 1, 1, 3, 3},
       {Z(3, 1, 2, 3, 4), Z(3, 5, 6, 7, -1)}},
      {"a negative left ends the list", "", "-1,2,3,4,5,6,7,8", {1, 1, 1, 1}, {}},
  };
  for (const Case& k : cases) {
    ZoneTable t = TableOf({1, 1, 1, 1});
    ReadZoneTags(t, k.minor, k.graphic);
    EXPECT_EQ(Types(t), k.types) << k.what;
    // TableOf made four zones, so the first appended one is number 5.
    for (size_t i = 0; i < k.appended.size(); ++i) EXPECT_EQ(t.Zone(static_cast<int16_t>(5 + i)), k.appended[i]) << k.what;
  }
}

// Takes the text up to the first comma and drops it and the comma from the input. Empty input
// gives -1, text without a leading number gives 0, and a value too large is held at 2147483647.
// Halves go to the even neighbour: 2.5 reads as 2 but 3.5 as 4.
TEST(ZoneLoadTest, NextNumberTakesTheLeadingDecimal) {
  struct Case {
    std::string in;
    int32_t n;
    std::string rest;
  };
  const std::vector<Case> cases = {
      {"", -1, ""},       {"12,3", 12, "3"},    {" 7", 7, ""},   {"abc,4", 0, "4"},
      {"2.5,x", 2, "x"},  {"3.5", 4, ""},       {"-3,1", -3, "1"}, {"0x10,1", 0, "1"},
      {"99999999999", 2147483647, ""},
  };
  for (const Case& k : cases) {
    // NextNumber moves the start of this view forward; k.in itself stays whole for the failure
    // message.
    std::string_view s = k.in;
    EXPECT_EQ(NextNumber(s), k.n) << k.in;
    EXPECT_EQ(s, k.rest) << k.in;
  }
}

// Graphic zones have reading order 0. In the other direction, an order beyond the last text zone
// gives the index just after it: with three text zones, 5 gives 4, and with graphic zones only, 2
// gives 1.
TEST(ZoneOrderTest, ReadingOrderCountsEveryZoneButGraphicOnes) {
  ZoneTable t = TableOf({1, 1, 1, 3, 3});
  EXPECT_EQ(t.ZoneReadingOrder(3), 3);
  EXPECT_EQ(t.ZoneReadingOrder(4), 0);
  struct Case {
    int16_t n, index;
  };
  for (const Case& k : std::vector<Case>{{0, 0}, {1, 1}, {3, 3}, {5, 4}}) EXPECT_EQ(t.ZoneIndexOfReadingOrder(k.n), k.index) << k.n;
  // Moved behind the text zones, sorting brings it back before the graphics.
  const ZoneRecord first = t.Zone(1);
  // The target index is 4, so the first zone lands behind the first graphic one. The sort then
  // moves it ahead of both graphics but behind the two text zones that had moved up, which makes
  // it number 3.
  EXPECT_TRUE(t.MoveZone(1, t.ZoneIndexOfReadingOrder(5)));
  t.SortZones();
  EXPECT_EQ(t.Zone(3), first);
  EXPECT_EQ(Types(t), (std::vector<int16_t>{1, 1, 1, 3, 3}));
  EXPECT_EQ(TableOf({3, 3}).ZoneIndexOfReadingOrder(2), 1);
}

// A move shifts the zones between the two places, and returns false when it would change nothing
// or when the target lies outside the table, as 6 does with five zones.
TEST(ZoneOrderTest, MovingRenumbersAndSortingKeepsTheSelectionOnItsZone) {
  ZoneTable t = TableOf({1, 1, 1, 1, 1});
  const ZoneRecord second = t.Zone(2), third = t.Zone(3);
  EXPECT_TRUE(t.MoveZone(2, 3));
  EXPECT_EQ(t.Zone(3), second);
  EXPECT_EQ(t.Zone(2), third);
  EXPECT_FALSE(t.MoveZone(2, 2));
  EXPECT_FALSE(t.MoveZone(2, 6));

  ZoneTable u = TableOf({3, 2, 1, 4, 1});
  const ZoneRecord graphic = u.Zone(1), override = u.Zone(4);
  // Both numbers must follow their zones through the sort: the graphic zone goes from 1 to 4 and
  // the override zone from 4 to 5.
  u.SelectedZone = 1;
  u.ResumeZone = 4;
  u.SortZones();
  EXPECT_EQ(Types(u), (std::vector<int16_t>{1, 1, 2, 3, 4}));
  EXPECT_EQ(u.Zone(u.SelectedZone), graphic);
  EXPECT_EQ(u.Zone(u.ResumeZone), override);
}

// A change that has no effect returns false. The type last chosen is remembered in LastZoneType,
// with LastZoneTypeSet telling that there is one.
TEST(ZoneOrderTest, ChangesRaiseTheFlagOfTheZoneKind) {
  ZoneTable t = TableOf({1, 4});
  EXPECT_TRUE(t.ZoneTypeChange(1, kOverrideOCR));
  EXPECT_TRUE(t.ZonesChanged && t.OverrideZonesChanged);  // into the override type: both
  EXPECT_FALSE(t.ZoneTypeChange(1, kOverrideOCR));
  EXPECT_TRUE(t.LastZoneTypeSet);
  EXPECT_EQ(t.LastZoneType, kOverrideOCR);

  ZoneTable u = TableOf({1});
  ZoneRecord fresh = Z(kOverrideOCR);
  // Edits to a zone still marked new are kept apart in NewZonesChanged. FoldNewZoneChanges later
  // turns them into the flag of the zone's kind, here the override one, and leaves ZonesChanged
  // alone.
  fresh.IsNew = true;
  u.Append(fresh);
  EXPECT_TRUE(u.ZoneTextChange(2, "x"));
  EXPECT_FALSE(u.ZoneTextChange(2, "x"));
  EXPECT_TRUE(u.NewZonesChanged);
  EXPECT_FALSE(u.ZonesChanged || u.OverrideZonesChanged);
  u.FoldNewZoneChanges();
  EXPECT_TRUE(u.OverrideZonesChanged);
  EXPECT_FALSE(u.ZonesChanged);
}

// Where zones overlap, as at 160,160, the lower number wins. The margin works sideways only: x 210
// is ten past the right edge of 200 and hits, 211 misses, and 150,99 misses although it is a
// single pixel above the zone.
TEST(ZoneOrderTest, APointHitsAZoneOrOneWithinTenPixelsBeside) {
  ZoneTable t;
  t.Append(Z(1, 100, 100, 200, 200));
  t.Append(Z(1, 150, 150, 300, 300));
  struct Case {
    int32_t x, y;
    int16_t zone;
  };
  for (const Case& k : std::vector<Case>{{160, 160, 1}, {250, 250, 2}, {210, 120, 1}, {211, 120, 0}, {150, 99, 0}})
    EXPECT_EQ(t.ZoneAtPoint(k.x, k.y), k.zone) << k.x << "," << k.y;
}

TEST(ZoneStoreTest, TemplateAndTagsRoundTrip) {
  // Primary zones at 1 and 3 with a graphic one between: template numbers
  // 1 and 2 go to the primaries, the secondary one is third.
  ZoneTable t;
  t.Append(Z(1, 10, 10, 100, 100));
  t.Append(Z(3, 10, 200, 100, 300));
  t.Append(Z(1, 200, 10, 300, 100));
  t.Append(Z(2, 200, 200, 300, 300));
  // Override zones go neither to the template nor to the tags; this one comes back through
  // OverrideNotesOf and ReadOverrideNotes, with its text.
  t.Append(Z(4, 400, 400, 500, 450, "Fig. 1"));
  t.Append(Z(3, 0, 0, 0, 0));  // null: never stored
  auto page = Page({}, {});
  Reports reports;
  // Must run before MakeZoneTags: it sorts the table, and the minor tag counts zones in that
  // sorted order. The secondary zone moves from 4 to 3 here, which is the "3" expected below.
  PutZones(t, page->Template(), false);
  const ZoneTags tags = MakeZoneTags(t);
  EXPECT_EQ(tags.minorText, "3");
  EXPECT_EQ(tags.graphicZones, "10,200,100,300");
  ASSERT_EQ(page->Template().Count(), 3);
  EXPECT_EQ(page->Template().Item(2)->Rect(), (OcrRect{200, 10, 300, 100}));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"PutZoneTags: discarding null graphic zone."}));

  // Recognised again: each rectangle gave its region.
  auto again = Page({{10, 10, 100, 100}, {200, 10, 300, 100}, {200, 200, 300, 300}},
                    {{{10, 10, 100, 100}, 1}, {{200, 10, 300, 100}, 2}, {{200, 200, 300, 300}, 3}});
  ZoneTable back;
  // The minor tag refers to zones by number, so the table has to be filled from the page before
  // the tags are read.
  GetZones(back, *again, false);
  ReadZoneTags(back, tags.minorText, tags.graphicZones);
  ReadOverrideNotes(back, OverrideNotesOf(t));
  back.SortZones();
  // PutZones sorted the table: primaries, secondary, graphics, override.
  ZoneTable expected;
  // Number 5 is left out because the sort put the null graphic zone there, and that one was not
  // stored.
  for (int16_t k : {1, 2, 3, 4, 6}) expected.Append(t.Zone(k));
  EXPECT_EQ(back.Zones(), expected.Zones());
}

// Unlike a null graphic zone, an inverted one is kept: it still yields a template rectangle, along
// with one report for each pair of edges, the vertical pair first.
TEST(ZoneStoreTest, InvertedZonesAreReportedAndWritten) {
  ZoneTable t;
  t.Append(Z(1, 100, 100, 50, 50));
  auto page = Page({}, {});
  Reports reports;
  PutZones(t, page->Template(), false);
  EXPECT_EQ(page->Template().Count(), 1);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"PutZones: bottom <= top", "PutZones: right <= left"}));
}

// The second argument is the answer when the list is empty or begins with 0, and it is returned
// unchanged, negative or not.
TEST(ZoneStoreTest, FirstMinorRegionIsTheFirstSecondaryZone) {
  EXPECT_EQ(FirstMinorRegion("3,4", -2), 3);
  EXPECT_EQ(FirstMinorRegion("", 0), 0);
  EXPECT_EQ(FirstMinorRegion("", 17), 17);
  EXPECT_EQ(FirstMinorRegion("0", -1), -1);
}

}  // namespace
}  // namespace ZoneEditor
