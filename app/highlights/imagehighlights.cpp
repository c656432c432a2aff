// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/imagehighlights.h"

#include <algorithm>

#include "app/docwindow/data/annotationtables.h"

namespace Highlight {

// Edits an image page's highlight table and turns its records into shapes to draw. Slots count
// from 1, and a stroke goes through Range before any record is compared with it. Adding either
// widens a record of the same colour or opens a slot with NewHighlight. Removing and
// stale-dropping set a record's Length to zero or less, and CleanupHighlightRemoval then closes
// the gaps, so indices hold still until that last step. The blank-text test counts every byte up
// to 32 as blank, and so empty text too.
bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// The last virtual word, v + n - 1, is converted on its own and one is added, so end is exclusive.
// If the words convert to 8 through 10, the range is [8, 11). Callers that add test end - first,
// because an empty stroke can give zero or less.
void ImageHighlights::Range(int32_t v, int32_t n, int32_t& first, int32_t& end) const {
  first = std::max(words_.ToWordNumber(v), 1);
  end = words_.ToWordNumber(v + n - 1) + 1;
}

// The opened slot still holds a copy of the record that moved up, or old contents when index is
// count + 1. The caller must therefore set all four fields afterwards.
void ImageHighlights::NewHighlight(int32_t index) {
  app::AnnotationTables& t = tables_;
  const int32_t count = t.GetNumHighlights();
  if (count >= t.GetUboundHighlights()) t.RedimHighlights(count + 1);
  // Runs from the top down so that no record is overwritten before it has been copied one slot up.
  for (int32_t i = count; i >= index; --i) {
    t.SetHighlightStart(i + 1, t.GetHighlightStart(i));
    t.SetHighlightLength(i + 1, t.GetHighlightLength(i));
    t.SetHighlightColor(i + 1, t.GetHighlightColor(i));
    t.SetHighlightEllipse(i + 1, t.GetHighlightEllipse(i));
  }
  t.SetNumHighlights(count + 1);
}

// Compacts in place: kept never runs ahead of i, so a write can't destroy a record that is still
// to be read.
void ImageHighlights::CleanupHighlightRemoval() {
  app::AnnotationTables& t = tables_;
  const int32_t count = t.GetNumHighlights();
  int32_t kept = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (t.GetHighlightLength(i) <= 0) continue;
    ++kept;
    if (kept != i) {
      t.SetHighlightStart(kept, t.GetHighlightStart(i));
      t.SetHighlightLength(kept, t.GetHighlightLength(i));
      t.SetHighlightColor(kept, t.GetHighlightColor(i));
      t.SetHighlightEllipse(kept, t.GetHighlightEllipse(i));
    }
  }
  if (kept != count) t.SetNumHighlights(kept);
}

// Works in two passes: the first only counts the records it would touch, so a refusal leaves the
// table as it was; the second trims and splits.
bool ImageHighlights::RemoveImageHighlights(int32_t v, int32_t n, bool includeCircles,
                                            const Confirm& confirm) {
  app::AnnotationTables& t = tables_;
  int32_t first = 0, end = 0;
  Range(v, n, first, end);
  auto skipped = [&](int32_t i) {
    return (t.GetHighlightEllipse(i) && !includeCircles) || t.GetHighlightStart(i) >= end;
  };
  int32_t affected = 0;
  for (int32_t i = 1; i <= t.GetNumHighlights(); ++i) {
    if (skipped(i)) continue;
    const int32_t recordEnd = t.GetHighlightStart(i) + t.GetHighlightLength(i);
    if (recordEnd > end) {
      ++affected;
      break;
    }
    if (recordEnd > first) ++affected;
  }
  // One affected record changes without a question. With two or more, an empty confirm counts as a
  // no.
  if (affected > 1 && !(confirm && confirm(kChangeManyImage))) return false;
  const int32_t count = t.GetNumHighlights();
  int32_t inserted = 0;
  for (int32_t k = 1; k <= count; ++k) {
    // Each split puts a tail in the table that must not be visited. After a split at slot 2, k = 3
    // reads slot 4, and the tail in slot 3 is passed over.
    const int32_t i = k + inserted;
    if (skipped(i)) continue;
    const int32_t start = t.GetHighlightStart(i);
    const int32_t recordEnd = start + t.GetHighlightLength(i);
    // With the range [5, 8), a record [6, 10) becomes [8, 10), a record [2, 10) becomes [2, 5) and
    // [8, 10), and a record [2, 6) becomes [2, 5).
    if (recordEnd > end && start >= first) {
      t.SetHighlightStart(i, end);
      t.SetHighlightLength(i, recordEnd - end);
    } else if (recordEnd > end) {
      t.SetHighlightLength(i, first - start);
      NewHighlight(i + 1);
      t.SetHighlightStart(i + 1, end);
      t.SetHighlightLength(i + 1, recordEnd - end);
      t.SetHighlightColor(i + 1, t.GetHighlightColor(i));
      t.SetHighlightEllipse(i + 1, t.GetHighlightEllipse(i));
      ++inserted;
    } else if (recordEnd > first) {
      // A record wholly inside the range gets a Length of zero or less here, which marks it for
      // the cleanup below.
      t.SetHighlightLength(i, first - start);
    }
  }
  CleanupHighlightRemoval();
  return true;
}

// Looks for records of the same colour that the stroke touches or overlaps and widens them in
// place. Only when there is none does the stroke get a record of its own, at the slot where the
// walk stopped.
void ImageHighlights::AddImageHighlights(int32_t v, int32_t n, int32_t colour) {
  app::AnnotationTables& t = tables_;
  int32_t first = 0, end = 0;
  Range(v, n, first, end);
  const int32_t length = end - first;
  if (length <= 0) return;
  bool needNew = true;
  int32_t i = 1;
  for (; i <= t.GetNumHighlights(); ++i) {
    if (t.GetHighlightEllipse(i)) continue;
    const int32_t start = t.GetHighlightStart(i);
    if (start > end) break;
    if (start == end && t.GetHighlightColor(i) != colour) break;
    if (t.GetHighlightColor(i) != colour) continue;
    const int32_t recordEnd = start + t.GetHighlightLength(i);
    // The record reaches at least as far as the stroke, so only its start can move. A stroke [5,
    // 8) before a record [8, 10) gives [5, 10).
    if (end <= recordEnd) {
      if (first < start) {
        t.SetHighlightStart(i, first);
        t.SetHighlightLength(i, recordEnd - first);
      }
      needNew = false;
      break;
    }
    if (first <= recordEnd) {
      if (first < start) t.SetHighlightStart(i, first);
      t.SetHighlightLength(i, end - t.GetHighlightStart(i));
      // The stroke takes over the widened start, so a later record that it also reaches is
      // stretched back to the same start. FoldOverlaps then sees the two overlapping and not
      // merely touching.
      first = t.GetHighlightStart(i);
      needNew = false;
    }
  }
  if (!needNew) {
    FoldOverlaps(colour);
    return;
  }
  // Nothing was merged, so first is unchanged and still fits the length computed at the top.
  NewHighlight(i);
  t.SetHighlightStart(i, first);
  t.SetHighlightLength(i, length);
  t.SetHighlightColor(i, colour);
  t.SetHighlightEllipse(i, false);
}

// A stroke that filled the gap between two records of its colour leaves
// them overlapping: they become one record.
void ImageHighlights::FoldOverlaps(int32_t colour) {
  app::AnnotationTables& t = tables_;
  int32_t prev = 0;
  for (int32_t i = 1; i <= t.GetNumHighlights(); ++i) {
    if (t.GetHighlightEllipse(i) || t.GetHighlightColor(i) != colour || t.GetHighlightLength(i) <= 0)
      continue;
    if (prev > 0) {
      const int32_t prevEnd = t.GetHighlightStart(prev) + t.GetHighlightLength(prev);
      if (t.GetHighlightStart(i) < prevEnd) {
        // The larger end is taken because the later record can lie inside the earlier one: [3, 10)
        // and [4, 6) stay [3, 10).
        const int32_t end = std::max(prevEnd, t.GetHighlightStart(i) + t.GetHighlightLength(i));
        t.SetHighlightLength(prev, end - t.GetHighlightStart(prev));
        t.SetHighlightLength(i, 0);
        continue;
      }
    }
    prev = i;
  }
  CleanupHighlightRemoval();
}

// Only a circle with the same start, length and colour counts as a duplicate. A new circle goes
// behind records with the same start, which matters to HighlightShapes, where a circle is widened
// only for circles earlier in the table.
void ImageHighlights::AddImageEllipse(int32_t v, int32_t n, int32_t colour) {
  app::AnnotationTables& t = tables_;
  int32_t first = 0, end = 0;
  Range(v, n, first, end);
  const int32_t length = end - first;
  if (length <= 0) return;
  const int32_t count = t.GetNumHighlights();
  for (int32_t i = 1; i <= count; ++i) {
    if (t.GetHighlightEllipse(i) && t.GetHighlightStart(i) == first &&
        t.GetHighlightLength(i) == length && t.GetHighlightColor(i) == colour)
      return;
  }
  int32_t at = count + 1;
  for (int32_t i = 1; i <= count; ++i) {
    if (t.GetHighlightStart(i) > first) {
      at = i;
      break;
    }
  }
  NewHighlight(at);
  t.SetHighlightStart(at, first);
  t.SetHighlightLength(at, length);
  t.SetHighlightColor(at, colour);
  t.SetHighlightEllipse(at, true);
}

int32_t ImageHighlights::DropStaleHighlights(int32_t wordCount) {
  app::AnnotationTables& t = tables_;
  int32_t dropped = 0;
  for (int32_t i = 1; i <= t.GetNumHighlights(); ++i) {
    const int32_t start = t.GetHighlightStart(i);
    const int32_t length = t.GetHighlightLength(i);
    if (start < 1 || length <= 0 || start > wordCount) {
      if (length > 0) t.SetHighlightLength(i, 0);
      ++dropped;
    } else if (start + length - 1 > wordCount) {
      // Keeps the words up to the last one: start 8 and length 5 on a page of 10 words leaves
      // length 3.
      t.SetHighlightLength(i, wordCount - start + 1);
    }
  }
  if (dropped > 0) CleanupHighlightRemoval();
  return dropped;
}

int32_t RecordColour(int32_t stored, int32_t fallback) {
  switch (stored) {
    case colour::kBlue:
    case colour::kGreen:
    case colour::kCyan:
    case colour::kRed:
    case colour::kMagenta:
    case colour::kYellow:
    case colour::kOrange:
    case colour::kGray:
      return stored;
    default:
      return fallback;
  }
}

std::vector<HighlightShape> HighlightShapes(const app::AnnotationTables& t, WordNumbering& words,
                                            int32_t currentColour) {
  std::vector<HighlightShape> shapes;
  const int32_t count = t.GetNumHighlights();
  // A negative count would turn into a huge size in the cast, hence the floor at zero.
  shapes.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t start = t.GetHighlightStart(i);
    const int32_t length = t.GetHighlightLength(i);
    if (length <= 0 || start < 1) continue;
    HighlightShape s;
    const bool circle = t.GetHighlightEllipse(i);
    s.kind = circle ? 12 : 1;
    if (circle) {
      // Only the circle's first word is tested against the circles before it. For circles over
      // words 1-10, 3-5 and 4-4 the widenings are 0, 6 and 12.
      for (int32_t j = 1; j < i; ++j) {
        const int32_t js = t.GetHighlightStart(j);
        if (t.GetHighlightEllipse(j) && js <= start && start <= js + t.GetHighlightLength(j) - 1)
          s.widening += 6;
      }
    }
    s.first = words.ToVirIndex(start);
    // The count comes from both converted ends and not from length, since virtual indices and word
    // numbers are separate numberings.
    s.count = words.ToVirIndex(start + length - 1) - s.first + 1;
    s.colour = RecordColour(t.GetHighlightColor(i), currentColour);
    shapes.push_back(s);
  }
  return shapes;
}

}  // namespace Highlight
