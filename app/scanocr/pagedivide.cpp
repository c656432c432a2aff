// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/pagedivide.h"

#include <algorithm>

namespace OCR {
namespace {

// Finds where to cut a two-page scan from the positions of its text zones. FindPageDivide drops
// the non-text zones, gathers the narrower ones into horizontal spans and merges spans that
// overlap by enough, first as zones arrive and again once the spans are sorted. It then picks the
// gap nearest the middle of those spans and rounds its centre up to a multiple of 8.
// ZoneSpansOverlap decides each merge and expects the span that starts first as its first pair, so
// callers order their arguments or sort beforehand.
struct Span {
  int32_t start, end;
};

bool Overlap(const Span& a, const Span& b) { return ZoneSpansOverlap(a.start, a.end, b.start, b.end); }

}  // namespace

bool ZoneSpansOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  // Widened to 64 bits so that the subtraction cannot overflow. Spans that only touch give 0 and
  // do not overlap.
  const int64_t ov = int64_t{a2} - b1;
  if (ov <= 0) return false;
  const int64_t wa = int64_t{a2} - a1, wb = int64_t{b2} - b1;
  // Spans 0-800 and 750-1550 share 50, not above 800 / 8 = 100, so they stay apart; 0-800 and
  // 650-1450 share 150 and overlap.
  const int64_t m = (wa < wb ? wa : wb) / 8;
  return ov > m;
}

int32_t FindPageDivide(std::vector<ZoneBox>& zones, int32_t pageWidth) {
  // Only text zones count; the others leave the template.
  zones.erase(std::remove_if(zones.begin(), zones.end(), [](const ZoneBox& z) { return z.kind >= 32; }),
              zones.end());
  if (zones.size() <= 1) return 0;
  int32_t minLeft = pageWidth, maxRight = 0;
  for (const ZoneBox& z : zones) {
    minLeft = std::min(minLeft, z.left);
    maxRight = std::max(maxRight, z.right);
  }
  // Three quarters of the text's width: the limit for a column zone here, and later the distance
  // within which a gap must lie from the middle. Text from 100 to 1700 gives T = 1200 and mid =
  // 900.
  const int32_t T = ((maxRight - minLeft) / 4) * 3;
  int32_t mid = (maxRight - minLeft) / 2 + minLeft;
  std::vector<Span> spans;
  for (const ZoneBox& z : zones) {
    const int32_t w = z.right - z.left;
    // A zone across the middle counts only if it is tall for its width, which keeps headings from
    // bridging both columns. At 600 wide it must be more than 100 high.
    const bool candidate = w < T && (z.left > mid || z.right < mid || w / 6 < z.bottom - z.top);
    if (!candidate) continue;
    bool merged = false;
    for (Span& s : spans) {
      const bool overlap = z.left < s.start ? ZoneSpansOverlap(z.left, z.right, s.start, s.end)
                                            : ZoneSpansOverlap(s.start, s.end, z.left, z.right);
      if (overlap) {
        s.start = std::min(s.start, z.left);
        s.end = std::max(s.end, z.right);
        merged = true;
        // The zone joins the first span it overlaps; a span grown this way may now reach another,
        // which the pass after the sort settles.
        break;
      }
    }
    if (!merged) spans.push_back({z.left, z.right});
  }
  if (spans.size() < 2) return 0;
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  for (std::size_t i = 0; i + 1 < spans.size();) {
    if (Overlap(spans[i], spans[i + 1])) {
      // The index stays put after a merge, so the grown span is tested against its new neighbour
      // too.
      spans[i].end = std::max(spans[i].end, spans[i + 1].end);
      spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
  // The middle is taken again from the spans alone, since zones too wide to be columns no longer
  // count.
  mid = (spans.back().end - spans.front().start) / 2 + spans.front().start;
  int32_t best = T;
  int bestIndex = -1;
  for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
    if (spans[i].end < mid && mid < spans[i + 1].start) {
      bestIndex = static_cast<int>(i);
      break;
    }
    // The middle lies left of this span's end, so this gap is to its right and later ones are
    // farther off; the search ends here either way.
    if (mid < spans[i].end) {
      const int32_t d = spans[i].end - mid;
      if (d < best) bestIndex = static_cast<int>(i);
      break;
    }
    const int32_t d = mid - spans[i + 1].start;
    if (d < best) {
      best = d;
      bestIndex = static_cast<int>(i);
    }
  }
  if (bestIndex < 0) return 0;
  const Span& a = spans[static_cast<std::size_t>(bestIndex)];
  const Span& b = spans[static_cast<std::size_t>(bestIndex) + 1];
  // Spans 100-700 and 800-1700 give 750, rounded up to 752. Where the two overlap slightly the
  // difference is negative and the cut falls inside the overlap.
  int32_t column = (b.start - a.end) / 2 + a.end;
  const int32_t r = column % 8;
  if (r != 0) column += 8 - r;
  return column;
}

}  // namespace OCR
