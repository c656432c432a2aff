// Zandrel Tessaly - GPL-3.0-or-later
// The gutter of a two-page scan found from its zones.
#include "app/scanocr/pagedivide.h"

#include <gtest/gtest.h>

namespace OCR {
namespace {

// Runs FindPageDivide on hand-made zones over a width of 2550, then ZoneSpansOverlap on bare
// spans. The answer is the centre of the gap nearest the middle, in steps of eight, or 0 for no
// cut. With three columns the centres are 750 and 1560, and 1560 lies nearer to 1275.
TEST(PageDivide, TheGapBetweenTwoColumnsNearestTheMiddleIsTheCut) {
  struct Case {
    const char* what;
    std::vector<ZoneBox> zones;
    int32_t column;
  };
  const Case cases[] = {
      {"two columns and a heading across both",
       {{0, 100, 50, 2300, 120}, {0, 100, 200, 1100, 3000}, {0, 1300, 200, 2300, 3000}},
       1200},
      {"a gap centre of 1203 goes up to 1208",
       {{0, 100, 200, 1106, 3000}, {0, 1300, 200, 2300, 3000}},
       1208},
      {"one text zone and a picture: nothing to part",
       {{0, 100, 200, 1100, 3000}, {33, 1300, 200, 2300, 3000}},
       0},
      {"columns overlapping by more than an eighth are one",
       {{0, 100, 200, 1100, 3000}, {0, 900, 200, 1900, 3000}},
       0},
      {"three columns: the gap by the middle",
       {{0, 0, 0, 700, 3000}, {0, 800, 0, 1500, 3000}, {0, 1620, 0, 2400, 3000}},
       1560},
  };
  for (const Case& c : cases) {
    // FindPageDivide removes zones from the vector it is given, so each case hands it a copy.
    std::vector<ZoneBox> zones = c.zones;
    EXPECT_EQ(FindPageDivide(zones, 2550), c.column) << c.what;
  }
}

TEST(PageDivide, PictureZonesLeaveTheTemplate) {
  std::vector<ZoneBox> zones = {{0, 100, 200, 1100, 3000}, {40, 0, 0, 10, 10}, {0, 1300, 200, 2300, 3000}};
  FindPageDivide(zones, 2550);
  EXPECT_EQ(zones.size(), 2u);
}

TEST(PageDivide, SpansOverlapByMoreThanAnEighthOfTheNarrower) {
  EXPECT_FALSE(ZoneSpansOverlap(0, 800, 700, 1500));  // 100 = one eighth
  // The overlap is 101 and the narrower span 800 wide, so it just passes the limit of 100.
  EXPECT_TRUE(ZoneSpansOverlap(0, 801, 700, 1500));
  EXPECT_FALSE(ZoneSpansOverlap(0, 100, 100, 200));
}

}  // namespace
}  // namespace OCR
