// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_IMAGEHIGHLIGHTS_H
#define APP_HIGHLIGHTS_IMAGEHIGHLIGHTS_H

// The highlight records of an image page: ranges of recognised words
// (Start, Length in word numbers) with a colour number and a circle flag,
// kept in the window's highlight table.  A stroke is given as a range of
// virtual words and turned into word numbers here.  Highlights of one
// colour merge where they touch or overlap; circles never merge and
// never trim.  Only the table changes: storing it into the page's marks
// and drawing it is the caller's step.  UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/highlights/highlightports.h"

namespace app {
class AnnotationTables;
}

namespace Highlight {

// Answers whether more than one highlight may be removed or changed.
using Confirm = std::function<bool(const std::string& question)>;

inline constexpr const char* kChangeManyImage =
    "You are removing or changing more than one existing highlight. Do you want to do this?";
inline constexpr const char* kChangeManyText =
    "You may be removing or changing more than one existing highlight. Do you want to do this?";
inline constexpr const char* kChangePrompt = "Hit enter to make the change";

class ImageHighlights {
 public:
  ImageHighlights(app::AnnotationTables& tables, WordNumbering& words)
      : tables_(tables), words_(words) {}

  // Merges a highlight of the colour over the virtual range.
  void AddImageHighlights(int32_t first, int32_t count, int32_t colour);
  // Inserts a circle unless the same circle is there already.
  void AddImageEllipse(int32_t first, int32_t count, int32_t colour);
  // Trims, splits and drops the records over the range (circles only
  // with includeCircles).  False, with nothing changed, when more than
  // one record is affected and confirm says no.
  bool RemoveImageHighlights(int32_t first, int32_t count, bool includeCircles,
                             const Confirm& confirm);
  // Records with Length <= 0 go; the rest keep their order.
  void CleanupHighlightRemoval();
  // Opens a slot at index (1-based), growing the table when it is full.
  void NewHighlight(int32_t index);

  // Records whose words the page no longer has (a Start past its last
  // word, or a Length <= 0) are dropped, a record running past the last
  // word is cut there.  Answers how many were dropped.
  int32_t DropStaleHighlights(int32_t wordCount);

 private:
  void FoldOverlaps(int32_t colour);
  // The word-number range [first, end) of a virtual range.
  void Range(int32_t v, int32_t n, int32_t& first, int32_t& end) const;

  app::AnnotationTables& tables_;
  WordNumbering& words_;
};

// A colour number as the table may hold it: the highlighter colours and
// the circle colours stand; anything else (a damaged or foreign value)
// reads as fallback, the highlighter's current colour.
int32_t RecordColour(int32_t stored, int32_t fallback);

// One shape to draw for a record: the virtual word range, the colour, the
// list kind (1 highlight, 12 circle) and the widening of a nested circle.
struct HighlightShape {
  int32_t first = 0;
  int32_t count = 0;
  int32_t colour = 0;
  int16_t kind = 1;
  int32_t widening = 0;
};
// The shapes of every record, in table order; nested circles widen by 6
// pixels per enclosing circle.
std::vector<HighlightShape> HighlightShapes(const app::AnnotationTables& tables, WordNumbering& words,
                                            int32_t currentColour);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_IMAGEHIGHLIGHTS_H
