// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_NAVIGATORPANE_H
#define APP_FRAME_NAVIGATORPANE_H

// The navigator pane on the frame's right edge: the shrunken page of the
// active image window (imgShrink) with the red rectangle of the part the
// window shows (shpRectMove), and four buttons that scroll the page by one
// view.  Dragging the rectangle and letting it go scrolls the page to the
// rectangle's place.  The page view fills the picture and places the
// rectangle; the pane owns the controls and their mouse.

#include <cstdint>
#include <memory>
#include <utility>

namespace zt::forms {
class Control;
class Form;
}  // namespace zt::forms
namespace zt::gdi {
class Bitmap;
}

namespace mainframe {

struct FramePorts;

// The picture's and the rectangle's place and size, twips of the holder.
struct NavigatorGeometry {
  int32_t picLeft = 120, picTop = 720, picWidth = 1800, picHeight = 1800;
  int32_t rectLeft = 120, rectTop = 720, rectWidth = 855, rectHeight = 735;
  bool operator==(const NavigatorGeometry&) const = default;
};

struct NavigatorDrag {
  bool active = false;
  int32_t startLeft = 0, startTop = 0;  // the rectangle's at the press
  int32_t pressX = 0, pressY = 0;       // the press, picture twips
};

// A press at (x, y) of the picture (twips): a left press inside the
// rectangle starts a drag; any other clears it.  button 1 left, 2 right.
void NavigatorPress(NavigatorDrag& drag, const NavigatorGeometry& g, int button, double x, double y);
// The rectangle follows the pointer on an axis once it has moved more than
// 18 twips from the press on that axis, held inside the picture.
void NavigatorMove(const NavigatorDrag& drag, NavigatorGeometry& g, double x, double y);
// The view's scroll position for the rectangle's place over a zoomed page
// of that size (zoomed pixels).
std::pair<int32_t, int32_t> NavigatorScroll(const NavigatorGeometry& g, int32_t zoomedWidth,
                                            int32_t zoomedHeight);

class NavigatorPane {
 public:
  NavigatorPane(zt::forms::Form& form, zt::forms::Control& holder, FramePorts& neighbours);
  ~NavigatorPane();
  NavigatorPane(const NavigatorPane&) = delete;
  NavigatorPane& operator=(const NavigatorPane&) = delete;

  const NavigatorGeometry& Geometry() const;
  // The page view's calls.
  void SetPicture(const zt::gdi::Bitmap& picture, int32_t width, int32_t height);
  void MoveViewRect(int32_t left, int32_t top, int32_t width, int32_t height);
  // The rectangle shown and the buttons enabled, or neither.
  void Enable(bool on);
  bool Enabled() const;
  bool HasPicture() const;

  // The picture's mouse, in its twips; the buttons (0 up, 1 down, 2 left,
  // 3 right).
  void Press(int button, int32_t x, int32_t y);
  void Drag(int32_t x, int32_t y);
  void Release();
  void Arrow(int direction);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_NAVIGATORPANE_H
