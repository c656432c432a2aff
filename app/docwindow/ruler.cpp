// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/ruler.h"

#include <algorithm>
#include <cstdlib>

namespace docwindow {

namespace {
constexpr int32_t kMoveStep = 20;    // twips the pointer must move to move a line
constexpr int32_t kMinApart = 1000;  // twips between the margins at least
bool OnLine(int32_t lineX, int32_t x, int32_t y, int32_t tol) {
  return x >= lineX - tol && x <= lineX + RulerModel::kLineBorder + tol && y >= RulerModel::kLineTop &&
         y <= RulerModel::kLineBottom;
}
bool InLineRange(int32_t lineX, int32_t x, int32_t tol) {
  return x >= lineX - tol && x <= lineX + RulerModel::kLineBorder + tol;
}
}  // namespace

// Stores both values as given; the minimum distance and the window edges are applied while
// dragging, in MouseMove.
void RulerModel::SetMargins(int32_t left, int32_t right) {
  left_ = left;
  right_ = right;
}

void RulerModel::MouseDown(int button, int32_t x, int32_t y, int32_t twipsPerPixel) {
  if (button == 2) return;
  // The pair 0, 0 means that no click is waiting. A press near a margin line leaves it so, and a
  // double click there sets no tab.
  clickX_ = clickY_ = 0;
  // With 15 twips per pixel this is 75, so a line at 500 is caught from 425 to 580.
  const int32_t tol = 5 * twipsPerPixel;
  if (InLineRange(left_, x, tol)) {
    // A press beside the line's height does nothing.
    if (OnLine(left_, x, y, tol)) {
      leftDrag_ = true;
      leftLastX_ = x;
    }
    return;
  }
  if (InLineRange(right_, x, tol)) {
    if (OnLine(right_, x, y, tol)) {
      rightDrag_ = true;
      rightLastX_ = x;
    }
    return;
  }
  // Limiting before the 16-bit cast keeps far values on their side: 40000 becomes 32767, where the
  // cast alone would give -25536.
  clickX_ = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
  clickY_ = static_cast<int16_t>(std::clamp<int32_t>(y, -32768, 32767));
}

void RulerModel::MouseMove(int32_t x, int32_t windowWidth) {
  if (leftDrag_) {
    // Measured from the last accepted position, so slow moves add up: after a press at 500, 520 is
    // ignored and 521 moves the line.
    if (std::abs(x - leftLastX_) <= kMoveStep) return;
    // With the right margin at 10000, a pointer at 9500 puts the left one at 9000.
    if (x > right_ - kMinApart) {
      left_ = right_ - kMinApart;
    } else if (x >= 50) {
      left_ = x;
      leftLastX_ = x;
    } else {
      left_ = 50;
    }
  } else if (rightDrag_) {
    if (std::abs(x - rightLastX_) <= kMoveStep) return;
    if (x < left_ + kMinApart) {
      right_ = left_ + kMinApart;
    } else if (x <= windowWidth - 300) {
      right_ = x;
      rightLastX_ = x;
    } else {
      right_ = windowWidth - 425;
    }
  }
}

RulerModel::Margin RulerModel::MouseUp() {
  // The press alone starts the drag, so a release without movement still names the margin.
  if (leftDrag_) {
    leftDrag_ = false;
    leftLastX_ = 0;
    return Margin::kLeft;
  }
  if (rightDrag_) {
    rightDrag_ = false;
    rightLastX_ = 0;
    return Margin::kRight;
  }
  return Margin::kNone;
}

std::optional<RulerModel::TabChange> RulerModel::DoubleClick(bool lowerBoxInUse, int32_t twipsPerPixel) {
  if (lowerBoxInUse || (clickX_ == 0 && clickY_ == 0)) return std::nullopt;
  const int32_t tol = 16 * twipsPerPixel;
  const float position = clickX_ - kMarkSide / 2.0f;
  TabChange change;
  change.position = position;
  for (TabMark& mark : tabs_) {
    // At 15 twips per pixel, a mark at 925 is hit by clicks between 685 and 1315, ends excluded.
    // Hidden marks are passed over, and the first match in the list wins.
    if (mark.visible && mark.left - tol < clickX_ && clickX_ < mark.left + kMarkSide + tol) {
      // Removed marks stay in the list, hidden.
      mark.visible = false;
      clickX_ = clickY_ = 0;
      change.add = false;
      return change;
    }
  }
  tabs_.push_back({static_cast<int32_t>(position), true});
  // The click is used up, so another double click needs a new MouseDown first.
  clickX_ = clickY_ = 0;
  change.add = true;
  return change;
}

}  // namespace docwindow
