// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/tests/fakes.h"

#include "app/pageview/imaging.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewstate.h"
#include "platform/core/errors.h"

namespace pageview::testing {

// Builds recognised pages with predictable word positions and prepares the shared test fixture.
// MakeRegion lays words out in an even grid, and MakePage puts such regions on a 2550 by 3300 page
// that has no control core behind it.
std::shared_ptr<zt::ocr::OcrPage> MakePage(const std::vector<zt::ocr::RegionData>& regions) {
  auto page = std::make_shared<zt::ocr::OcrPage>(std::weak_ptr<zt::ocr::detail::ControlCore>());
  zt::ocr::PageContent content;
  content.width = 2550;
  content.height = 3300;
  content.regions = regions;
  page->SetContent(content);
  return page;
}

zt::ocr::RegionData MakeRegion(int32_t left, int32_t top, int32_t lines, int32_t wordsPerLine,
                               int32_t lineHeight, int32_t lineGap, int32_t wordWidth,
                               int32_t wordGap) {
  zt::ocr::RegionData r;
  int32_t y = top;
  int32_t right = left;
  for (int32_t i = 0; i < lines; ++i) {
    zt::ocr::LineData line;
    int32_t x = left;
    for (int32_t k = 0; k < wordsPerLine; ++k) {
      line.words.push_back({"w", {x, y, x + wordWidth, y + lineHeight}});
      x += wordWidth + wordGap;
    }
    // x already stands one gap past the last word, so the gap is taken off: two words of 100 with
    // gaps of 20 from 100 leave x at 340 and the line ending at 320.
    line.rect = {left, y, x - wordGap, y + lineHeight};
    right = std::max(right, x - wordGap);
    r.lines.push_back(line);
    y += lineHeight + lineGap;
  }
  r.rect = {left, top, right, y - lineGap};
  return r;
}

// Mouse state is reset so that nothing carries over from an earlier test.
void PageViewTest::SetUp() {
  Selection::State(site) = {};
  zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
}

// The reporter holds a pointer to this fixture, so it must be removed before the fixture is
// destroyed.
void PageViewTest::TearDown() { zt::SetReporter(nullptr); }

}  // namespace pageview::testing
