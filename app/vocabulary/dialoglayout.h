// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_DIALOGLAYOUT_H
#define APP_VOCABULARY_DIALOGLAYOUT_H

// How the controls of a sizable dialog follow its size: each keeps its
// place and size as taken at Capture, moved or grown by the growth beyond
// that size (or half of it, or in proportion to the width).  Below the
// captured size nothing moves.

#include <cstdint>
#include <vector>

namespace zt::forms {
class Control;
class Form;
}  // namespace zt::forms

namespace Vocabulary {

enum LayoutRule : unsigned {
  kMoveRight = 1,         // left + growth in width
  kMoveRightHalf = 2,     // left + half of it
  kMoveProportional = 4,  // left * width / captured width
  kGrowWidth = 8,
  kGrowWidthHalf = 16,
  kMoveDown = 32,
  kGrowHeight = 64,
};

class DialogLayout {
 public:
  void Add(zt::forms::Control& control, unsigned rules) { items_.push_back({&control, rules}); }
  // The dialog's size and every control's place now are the base.
  void Capture(const zt::forms::Form& form);
  void Apply(const zt::forms::Form& form);
  bool Captured() const { return width_ > 0; }
  // The width and height beyond the base are both above 20 per cent.
  bool Enlarged(const zt::forms::Form& form) const;

 private:
  struct Item {
    zt::forms::Control* control;
    unsigned rules;
    int32_t left = 0, top = 0, width = 0, height = 0;
  };
  std::vector<Item> items_;
  int32_t width_ = 0, height_ = 0;
};

// A dialog's status bar along its bottom edge, as wide as the dialog, at
// every size (also below the captured one): the bar places itself nowhere.
void PlaceStatusBar(zt::forms::Control& bar, const zt::forms::Form& form);

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_DIALOGLAYOUT_H
