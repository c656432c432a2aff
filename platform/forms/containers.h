// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_CONTAINERS_H
#define PLATFORM_FORMS_CONTAINERS_H

// Frames (which hold other controls), picture boxes and lines.  A picture
// box draws itself in its Paint event on a Canvas, in its own pixels;
// a stretched picture box is repainted whenever it changes size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/control.h"

namespace zt::forms {

class Frame : public Control {
 public:
  Frame(Form& form, std::string name, Control* container = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // 0 none, 1 fixed single.
  void SetBorderStyle(int style);
  // The mouse over the frame itself (not over a control in it): buttons 1
  // left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in
  // twips of the frame.  Moves come without a button held too; after a
  // press on the frame the moves go to it until the release, wherever the
  // pointer is.
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseDown;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseMove;
  // A mouse button released over the frame itself.
  std::function<void(int button)> MouseUp;
};

// A shape made of the union of rounded rectangles, ellipses and polygons
// (pixels): a balloon with its tail, a cloud with its scallops.
struct Outline {
  struct Part {
    enum Kind { kRoundRect, kEllipse, kPolygon } kind = kRoundRect;
    int x = 0, y = 0, w = 0, h = 0;  // kRoundRect, kEllipse
    int cornerW = 0, cornerH = 0;    // kRoundRect: the corner ellipse
    std::vector<std::pair<int, int>> points;  // kPolygon
  };
  std::vector<Part> parts;
  void AddRoundRect(int x, int y, int w, int h, int cornerW, int cornerH) {
    parts.push_back(Part{Part::kRoundRect, x, y, w, h, cornerW, cornerH, {}});
  }
  void AddEllipse(int x, int y, int w, int h) { parts.push_back(Part{Part::kEllipse, x, y, w, h, 0, 0, {}}); }
  void AddPolygon(std::vector<std::pair<int, int>> points) {
    parts.push_back(Part{Part::kPolygon, 0, 0, 0, 0, 0, 0, std::move(points)});
  }
};

// The drawing surface handed to a Paint event.  Coordinates in pixels of
// the picture; it lives only during the event.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Vertical blend from top to bottom colour over a rectangle.
  virtual void FillGradient(int x, int y, int w, int h, Colour top, Colour bottom) = 0;
  virtual void FillRect(int x, int y, int w, int h, Colour colour) = 0;
  virtual void FillEllipse(int x, int y, int w, int h, Colour colour) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness) = 0;
  // Text centred in the rectangle.
  virtual void DrawText(int x, int y, int w, int h, const std::string& text,
                        const Font& font, Colour colour) = 0;
  // The union of the outline's parts, filled and then framed with a line
  // one pixel wide (frame false: filled only).
  virtual void DrawOutline(const Outline& outline, Colour fill, bool frame, Colour frameColour) = 0;
};

class PictureBox : public Control {
 public:
  PictureBox(Form& form, std::string name, Control* container = nullptr);
  // Draws the picture again.
  void Refresh();
  std::function<void(Canvas&)> Paint;
  std::function<void()> Click;
  // The mouse over the picture: buttons 1 left, 2 right, 4 middle; shift
  // 1 Shift, 2 Ctrl, 4 Alt; x and y in twips of the picture.
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseDown;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseMove;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseUp;
  std::function<void(int button, int shift, int32_t x, int32_t y)> DblClick;
};

// A straight line, from (x1, y1) to (x2, y2) in twips of its container.
class Line : public Control {
 public:
  Line(Form& form, std::string name, Control* container = nullptr);
  void SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  Colour GetColour() const;
  void SetColour(Colour colour);
  void SetThickness(int pixels);
};

// A rectangle's outline over its place (Move gives it), solid or
// dotted; clicks go to what lies under it.
class Shape : public Control {
 public:
  Shape(Form& form, std::string name, Control* container = nullptr);
  void SetBorderColour(Colour colour);
  void SetDotted(bool dotted);
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_CONTAINERS_H
