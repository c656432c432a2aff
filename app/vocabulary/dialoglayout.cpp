// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/dialoglayout.h"

#include <algorithm>  // std::max

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace Vocabulary {

// Run after the last Add: an item added later keeps a base of zeros, and Apply would move it from
// there.
void DialogLayout::Capture(const zt::forms::Form& form) {
  width_ = form.Width();
  height_ = form.Height();
  for (Item& i : items_) {
    i.left = i.control->Left();
    i.top = i.control->Top();
    i.width = i.control->Width();
    i.height = i.control->Height();
  }
}

void DialogLayout::Apply(const zt::forms::Form& form) {
  // A dialog smaller than the base in either direction leaves the controls where they are, even if
  // the other grew.
  if (width_ <= 0 || form.Width() < width_ || form.Height() < height_) return;
  const int32_t dw = form.Width() - width_, dh = form.Height() - height_;
  for (const Item& i : items_) {
    int32_t left = i.left, top = i.top, width = i.width, height = i.height;
    if (i.rules & kMoveRight) left += dw;
    if (i.rules & kMoveRightHalf) left += dw / 2;
    // Replaces the moves above. With a base width of 6000 grown to 9000, 1000 becomes 1500; the
    // product is taken in 64 bits so it cannot overflow.
    if (i.rules & kMoveProportional) left = static_cast<int32_t>(int64_t{i.left} * form.Width() / width_);
    if (i.rules & kGrowWidth) width += dw;
    if (i.rules & kGrowWidthHalf) width += dw / 2;
    if (i.rules & kMoveDown) top += dh;
    if (i.rules & kGrowHeight) height += dh;
    i.control->Move(left, top, width, height);
  }
}

bool DialogLayout::Enlarged(const zt::forms::Form& form) const {
  // Both comparisons are strict: from 6000, a width of 7200 is not enough, 7201 is.
  return width_ > 0 && form.Width() * 10 > width_ * 12 && form.Height() * 10 > height_ * 12;
}

void PlaceStatusBar(zt::forms::Control& bar, const zt::forms::Form& form) {
  constexpr int32_t kHeight = 315;
  bar.Move(0, std::max(0, form.Height() - kHeight), form.Width(), kHeight);
}

}  // namespace Vocabulary
