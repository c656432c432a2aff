// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/shapes.h"

#include <algorithm>
#include <cmath>

namespace Highlight {

// Lays a run of words over the page's lines, giving one box when both end words share a line, else
// a box per line from the first word's line to the last's. An empty count, a page without words or
// lines, or a start past the last word gives no boxes; an end past the page is cut to the last
// word. Heights come from the lines, not the words.
std::vector<Box> RangeBoxes(const PageBoxes& page, int32_t first, int32_t count, int32_t widening) {
  std::vector<Box> boxes;
  const auto words = static_cast<int32_t>(page.words.size());
  const auto lines = static_cast<int32_t>(page.lines.size());
  if (count <= 0 || words == 0 || lines == 0 || first > words) return boxes;
  first = std::max(first, 1);
  const int32_t last = std::clamp(first + count - 1, first, words);
  const WordBox& fw = page.words[static_cast<std::size_t>(first - 1)];
  const WordBox& lw = page.words[static_cast<std::size_t>(last - 1)];
  auto lineBox = [&](int32_t line) -> const Box& {
    return page.lines[static_cast<std::size_t>(std::clamp(line, 1, lines) - 1)];
  };
  auto pad = [&](const Box& l) {
    return static_cast<int32_t>(std::nearbyint((l.bottom - l.top) / 5.0)) + widening;
  };
  const Box& fl = lineBox(fw.line);
  const Box& ll = lineBox(lw.line);
  if (fw.line == lw.line) {
    const int32_t h = pad(fl);
    boxes.push_back({fw.box.left - h, fl.top, lw.box.right + h, fl.bottom});
    return boxes;
  }
  boxes.push_back({fw.box.left - pad(fl), fl.top, fl.right + pad(fl), fl.bottom});
  for (int32_t line = fw.line + 1; line < lw.line; ++line) {
    // lineBox clamps its argument, so without this skip a stray line number would draw the first
    // or last line again.
    if (line < 1 || line > lines) continue;
    const Box& l = lineBox(line);
    boxes.push_back({l.left - pad(l), l.top, l.right + pad(l), l.bottom});
  }
  boxes.push_back({ll.left - pad(ll), ll.top, lw.box.right + pad(ll), ll.bottom});
  return boxes;
}

}  // namespace Highlight
