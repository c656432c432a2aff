// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_RULER_H
#define APP_DOCWINDOW_RULER_H

// The ruler above a text document: the left and right margin lines of the
// current paragraph, dragged with the mouse, and the tab-stop marks a
// double click sets or removes.  Plain C++ in twips of the ruler; the
// window draws it and applies what it answers to its rich-text box.

#include <cstdint>
#include <optional>
#include <vector>

namespace docwindow {

class RulerModel {
 public:
  static constexpr int32_t kLineBorder = 5, kLineTop = 0, kLineBottom = 420, kMarkSide = 150;

  struct TabMark {
    int32_t left = 0;
    bool visible = true;
  };
  // What a margin drag's release asks of the text box.
  enum class Margin { kNone, kLeft, kRight };
  // What a double click asks: a tab stop at that place added or removed.
  struct TabChange {
    bool add = false;
    float position = 0;  // twips, the mark's centre
  };

  int32_t LeftMargin() const { return left_; }
  int32_t RightMargin() const { return right_; }
  void SetMargins(int32_t left, int32_t right);
  const std::vector<TabMark>& Tabs() const { return tabs_; }
  bool LeftDragging() const { return leftDrag_; }
  bool RightDragging() const { return rightDrag_; }

  // button 1 left, 2 right; twipsPerPixel of the screen.
  void MouseDown(int button, int32_t x, int32_t y, int32_t twipsPerPixel);
  void MouseMove(int32_t x, int32_t windowWidth);
  // Ends a margin drag: which one.
  Margin MouseUp();
  // Nothing while the lower text box is in use or without a click before.
  std::optional<TabChange> DoubleClick(bool lowerBoxInUse, int32_t twipsPerPixel);

 private:
  int32_t left_ = 500, right_ = 10000;
  std::vector<TabMark> tabs_;
  int32_t clickX_ = 0, clickY_ = 0;
  bool leftDrag_ = false, rightDrag_ = false;
  int32_t leftLastX_ = 0, rightLastX_ = 0;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_RULER_H
