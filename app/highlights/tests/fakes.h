// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_TESTS_FAKES_H
#define APP_HIGHLIGHTS_TESTS_FAKES_H

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/highlighter.h"
#include "app/highlights/tests/nullports.h"
#include "outside/richtext/textdocument.h"

namespace Highlight::testing {

// A record as the tests write it: first word, last word, colour, circle.
struct Rec {
  // last is inclusive, whereas the table stores a length: {1, 2} is two words and {3, 3} is one.
  int32_t first, last, colour;
  bool circle = false;
  bool operator==(const Rec&) const = default;
};

// Reads the table back in its own order, rows counted from 1. Start 4 with length 3 becomes last
// word 4 + 3 - 1 = 6.
inline std::vector<Rec> Records(const app::AnnotationTables& t) {
  std::vector<Rec> out;
  for (int32_t i = 1; i <= t.GetNumHighlights(); ++i)
    out.push_back({t.GetHighlightStart(i), t.GetHighlightStart(i) + t.GetHighlightLength(i) - 1,
                   t.GetHighlightColor(i), t.GetHighlightEllipse(i)});
  return out;
}

// The reverse of Records: sizes the table and sets its count first, then fills the rows. The
// vector counts from 0 and the table from 1, hence k + 1. An empty list leaves a count of 0.
inline void SetRecords(app::AnnotationTables& t, const std::vector<Rec>& recs) {
  t.RedimHighlights(static_cast<int32_t>(recs.size()));
  t.SetNumHighlights(static_cast<int32_t>(recs.size()));
  for (std::size_t k = 0; k < recs.size(); ++k) {
    const int32_t i = static_cast<int32_t>(k) + 1;
    t.SetHighlightStart(i, recs[k].first);
    t.SetHighlightLength(i, recs[k].last - recs[k].first + 1);
    t.SetHighlightColor(i, recs[k].colour);
    t.SetHighlightEllipse(i, recs[k].circle);
  }
}

// The colour numbers the tests use, as RGB.
inline uint32_t TestRgb(int16_t n) {
  // Numbers without a case come out white, the same as 15, so a test cannot tell them apart by
  // colour.
  switch (n) {
    case 0: return 0x000000;
    case 9: return 0xFF0000;
    case 10: return 0x00FF00;
    case 11: return 0xFFFF00;
    case 12: return 0x0000FF;
    case 13: return 0xFF00FF;
    case 14: return 0x00FFFF;
    case 15: return 0xFFFFFF;
    case 17: return 0x65A0FA;
    case 19: return 0xD0D0D0;
    default: return 0xFFFFFF;
  }
}

// A window over its own tables and text box; numbering as on a page
// without notes.
class FakeWindow : public HighlightWindow {
 public:
  // Changes just the answer of IsDisplayingText; the tables and the text box are handed out in
  // both modes.
  bool text = false;
  app::AnnotationTables tables;
  NullWordNumbering words;
  ATX45Lib::TextDocument box;
  int32_t selStart = 1, selLength = 0;
  int dirty = 0, cached = 0, redraws = 0;
  // Names the pointer set last, not how often it was set.
  std::string pointers = "normal";

  bool IsDisplayingText() override { return text; }
  app::AnnotationTables* Tables() override { return &tables; }
  WordNumbering& Words() override { return words; }
  ATX45Lib::TextDocument* TextBox() override { return &box; }
  int32_t SelectStartWord() override { return selStart; }
  int32_t SelectLength() override { return selLength; }
  void RemoveImageSelection() override {}
  // Drops the length and keeps the start, unlike RemoveImageSelection above, which leaves both as
  // they are.
  void CollapseImageSelection() override { selLength = 0; }
  void CacheHSN() override { ++cached; }
  void RedrawHighlights() override { ++redraws; }
  void MarkDirty() override { ++dirty; }
  void SetContainsComplexText() override {}
  void HighlightPointers(bool circle) override { pointers = circle ? "circle" : "highlighter"; }
  void NormalPointers() override { pointers = "normal"; }
};

// Both lists hold what is switched on at the moment, in the order it was last switched on.
class FakeBar : public HighlighterBar {
 public:
  std::vector<int16_t> pressed;
  std::vector<app::CommandId> checked;
  void CheckToolbarButton(int16_t button, bool on) override {
    // Erasing first keeps a button pressed twice from being listed twice, and is all that
    // switching off needs.
    std::erase(pressed, button);
    if (on) pressed.push_back(button);
  }
  void CheckTool(app::CommandId id, bool on) override {
    std::erase(checked, id);
    if (on) checked.push_back(id);
  }
};

}  // namespace Highlight::testing

#endif  // APP_HIGHLIGHTS_TESTS_FAKES_H
