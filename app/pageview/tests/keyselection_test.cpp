// Zandrel Tessaly - GPL-3.0-or-later
// The keyboard's moves of the page's word selection, over a small page.

#include "app/pageview/keyselection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Selection {
namespace {

// Three lines, region left edge 0, words 100 wide with 20 between:
//   line 1 (y 0-40):    words 1..5   x 0..580
//   line 2 (y 50-90):   words 6..7   x 0..220   (a short line)
//   line 3 (y 100-140): words 8..12  x 0..580
struct Page {
  // Word numbers start at 1 and follow the order of the pushes, so word n is boxes[n - 1]. Adding
  // a line anywhere but at the end renumbers the words the cases below rely on.
  std::vector<KeyWordBox> boxes;
  Page() {
    auto line = [&](int words, int32_t top) {
      for (int k = 0; k < words; ++k) boxes.push_back({k * 120, k * 120 + 100, top, top + 40, 0});
    };
    line(5, 0), line(2, 50), line(5, 100);
  }
  int32_t Count() const { return static_cast<int32_t>(boxes.size()); }
  // The returned function holds a pointer to this page, so the page must outlive it. at() throws
  // for a number outside 1 to Count(), so a move that asks for word 0 or 13 fails the test instead
  // of reading outside the vector.
  KeyWords Words() const {
    return [this](int32_t n) { return boxes.at(static_cast<std::size_t>(n - 1)); };
  }
};

enum class Key { kRight, kLeft, kUp, kDown, kHome, kEnd };

// Cases fill this by position, shift before ctrl: {Key::kEnd, false, true} is ctrl+End without
// shift.
struct Step {
  Key key;
  bool shift = false, ctrl = false;
};

// Up and Down share one function, told apart by the first flag, true for up. Ctrl reaches Home and
// End alone; a step that sets it with an arrow key acts as if it were not set.
void Press(KeySelection& s, const Page& p, const Step& k) {
  switch (k.key) {
    case Key::kRight: KeyRight(s, p.Count(), k.shift); break;
    case Key::kLeft: KeyLeft(s, p.Count(), k.shift); break;
    case Key::kUp: KeyUpDown(s, p.Count(), p.Words(), true, false, k.shift); break;
    case Key::kDown: KeyUpDown(s, p.Count(), p.Words(), false, false, k.shift); break;
    // KeyHome and KeyEnd take ctrl before shift, the reverse of the order in Step. Both are bool,
    // so a swap would compile and show up just as wrong results.
    case Key::kHome: KeyHome(s, p.Count(), p.Words(), k.ctrl, k.shift); break;
    case Key::kEnd: KeyEnd(s, p.Count(), p.Words(), k.ctrl, k.shift); break;
  }
}

// A selection covers length words from start on, and length 0 is a caret before the start word.
// With twelve words, start 13 is the caret after the last one; start 10 with length 3 covers words
// 10 to 12.
TEST(KeySelectionTest, MovesFromAStartingSelection) {
  struct Case {
    const char* name;
    int32_t start, length;
    std::vector<Step> keys;
    int32_t wantStart, wantLength;
  };
  const Page page;
  const Step right{Key::kRight}, left{Key::kLeft}, up{Key::kUp}, down{Key::kDown};
  const Step sRight{Key::kRight, true}, sLeft{Key::kLeft, true};
  const Case cases[] = {
      {"right after the last word stays", 13, 0, {right}, 13, 0},
      {"right at the last word goes after it", 12, 0, {right}, 13, 0},
      {"right from a selection to the end stops on the last word", 10, 3, {right}, 12, 0},
      {"right from a selection goes past it", 3, 2, {right}, 5, 0},
      {"shift right at the page end keeps the selection", 12, 1, {sRight}, 12, 1},
      {"shift left at word 1 does nothing", 1, 0, {sLeft}, 1, 0},
      {"left from a selection goes to its start", 4, 3, {left}, 4, 0},
      {"left at word 1 stays", 1, 0, {left}, 1, 0},
      {"three shift rights then a shift left", 4, 0, {sRight, sRight, sRight, sLeft}, 4, 2},
      {"shift left then shift right shrinks from the start", 4, 0, {sLeft, sLeft, sRight}, 3, 1},
      {"up on the first line goes to word 1", 3, 0, {up}, 1, 0},
      {"down on the last line goes after the last word", 9, 0, {down}, 13, 0},
      {"down onto a short line ends on its last word", 4, 0, {down}, 7, 0},
      {"the next down aims at the first column again", 4, 0, {down, down}, 11, 0},
      {"down then up comes back", 3, 0, {down, down, up, up}, 3, 0},
      {"up from the short line to the column above", 7, 0, {up}, 2, 0},
      {"shift down selects to the same column", 2, 0, {{Key::kDown, true}}, 2, 5},
      {"home goes to the line's first word", 10, 0, {{Key::kHome}}, 8, 0},
      {"end on the last line goes after the last word", 9, 0, {{Key::kEnd}}, 13, 0},
      {"end on the short line", 6, 0, {{Key::kEnd}}, 7, 0},
      {"end on the first line", 2, 0, {{Key::kEnd}}, 5, 0},
      {"shift end takes the line's last word in", 2, 0, {{Key::kEnd, true}}, 2, 4},
      {"shift home takes the words before in", 4, 0, {{Key::kHome, true}}, 1, 3},
      {"ctrl end puts the caret on the last word", 2, 3, {{Key::kEnd, false, true}}, 12, 0},
      {"ctrl shift end selects to the end", 10, 0, {{Key::kEnd, true, true}}, 10, 3},
      {"ctrl home", 9, 2, {{Key::kHome, false, true}}, 1, 0},
      {"ctrl shift home selects every word before", 5, 2, {{Key::kHome, true, true}}, 1, 4},
  };
  for (const Case& c : cases) {
    // A fresh selection for each case keeps a remembered column from leaking into the next one.
    // Within a case the keys share it: from word 4, down lands on word 7 at x 120, and the next
    // down still aims at x 360 and reaches word 11, not word 9.
    KeySelection s{.start = c.start, .length = c.length};
    for (const Step& k : c.keys) Press(s, page, k);
    EXPECT_EQ(s.start, c.wantStart) << c.name;
    EXPECT_EQ(s.length, c.wantLength) << c.name;
  }
}

TEST(KeySelectionTest, ScrollModesAndTheColumn) {
  const Page page;
  // Word 12 is already selected, so shift+right has nothing to add; the scroll mode must be set
  // all the same.
  KeySelection s{.start = 12, .length = 1};
  KeyRight(s, page.Count(), true);
  EXPECT_EQ(s.scrollMode, 3) << "to the end, although nothing grew";
  // Assigning a whole new value also drops the scroll mode and column left by the step before.
  s = {.start = 4};
  KeyUpDown(s, page.Count(), page.Words(), false, false, false);
  // Word 4 is the fourth of its line, so its left edge is 3 * 120 = 360. The caret itself is now
  // on the short line, whose last word starts at 120.
  EXPECT_EQ(s.goalColumn, 360) << "taken from the start word";
  KeyRight(s, page.Count(), false);
  EXPECT_EQ(s.goalColumn, -1) << "a sideways move forgets it";
  s = {.start = 10, .length = 0};
  KeyEnd(s, page.Count(), page.Words(), true, true);
  EXPECT_EQ(s.scrollMode, 0);
  KeySelection empty;
  // The count of 0 makes the page empty here; Words() could still answer for twelve words.
  KeyUpDown(empty, 0, page.Words(), false, false, false);
  EXPECT_EQ(empty.start, 1) << "a page without words keeps the caret";
}

}  // namespace
}  // namespace Selection
