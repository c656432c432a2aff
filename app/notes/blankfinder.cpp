// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/blankfinder.h"

#include <algorithm>
#include <cstdlib>

namespace Notes {
namespace {

using Highlight::NoteRect;

struct Run {
  int32_t left, right;  // inclusive
};

// Collects the dark runs of one row, left to right, bridging small gaps. Dark pixels 10 to 50 and
// 53 to 90 make one run of 81 pixels, since only two light ones lie between; a third light pixel
// would have ended it at 50.
std::vector<Run> LongRuns(const PagePixels& page, int32_t y) {
  std::vector<Run> runs;
  int32_t x = 0;
  while (x < page.width) {
    if (!page.Dark(x, y)) {
      ++x;
      continue;
    }
    const int32_t start = x;
    int32_t last = x;
    int32_t gap = 0;
    for (++x; x < page.width; ++x) {
      if (page.Dark(x, y)) {
        last = x;
        gap = 0;
      } else if (++gap > kMaxGap) {
        break;
      }
    }
    // Measured to the last dark pixel, so light pixels after it do not count towards the width.
    if (last - start + 1 >= kMinFieldWidth) runs.push_back({start, last});
    x = last + 1;
  }
  return runs;
}

// True when the two share more than half of the shorter one. 0 to 100 against 40 to 200 shares 60,
// above 50, and joins; against 60 to 200 it shares 40 and does not.
bool Overlap(const Run& a, const NoteRect& r) {
  const int32_t shared = std::min(a.right, r.right) - std::max(a.left, r.left);
  return shared > (std::min(a.right - a.left, r.right - r.left)) / 2;
}

}  // namespace

std::vector<NoteRect> FindBlankFields(const PagePixels& page) {
  if (page.width <= 0 || page.height <= 0 ||
      page.dark.size() < static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height))
    return {};
  // Rules still growing downwards, and those that ended.
  std::vector<NoteRect> open, done;
  std::vector<bool> thick;
  std::vector<bool> openThick;
  for (int32_t y = 0; y < page.height; ++y) {
    const std::vector<Run> runs = LongRuns(page, y);
    std::vector<NoteRect> next;
    std::vector<bool> nextThick;
    std::vector<bool> used(open.size(), false);
    for (const Run& run : runs) {
      bool joined = false;
      for (std::size_t k = 0; k < open.size(); ++k) {
        // A rule takes at most one run per row. A second run over the same rule starts a rule of
        // its own.
        if (used[k] || !Overlap(run, open[k])) continue;
        NoteRect r = open[k];
        // Widening row by row lets a slightly slanted line stay one rule.
        r.left = std::min(r.left, run.left);
        r.right = std::max(r.right, run.right);
        r.bottom = y;
        used[k] = joined = true;
        next.push_back(r);
        // Once thick, a rule stays so. Top 100 and bottom 106 make 7 rows, one over the limit.
        nextThick.push_back(openThick[k] || r.bottom - r.top + 1 > kMaxRuleRows);
        break;
      }
      if (!joined) {
        next.push_back({run.left, y, run.right, y});
        nextThick.push_back(false);
      }
    }
    for (std::size_t k = 0; k < open.size(); ++k) {
      if (used[k]) continue;
      done.push_back(open[k]);
      thick.push_back(openThick[k]);
    }
    open = std::move(next);
    openThick = std::move(nextThick);
  }
  // Rules that reach the last row never met a row that ended them, so they are closed here.
  for (std::size_t k = 0; k < open.size(); ++k) {
    done.push_back(open[k]);
    thick.push_back(openThick[k]);
  }
  std::vector<NoteRect> fields;
  for (std::size_t k = 0; k < done.size(); ++k) {
    if (thick[k]) continue;
    NoteRect r = done[k];
    ++r.right;  // the field's right edge is exclusive, as a width counts
    fields.push_back(r);
  }
  // Rules were gathered in the order they ended, which need not be the order of their tops.
  std::sort(fields.begin(), fields.end(), [](const NoteRect& a, const NoteRect& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return fields;
}

}  // namespace Notes
