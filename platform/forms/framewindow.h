// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_FRAMEWINDOW_H
#define PLATFORM_FORMS_FRAMEWINDOW_H

// What a program's main window needs beyond a plain form: its window
// state, its resize and first-paint events, the size of the frame the
// window manager draws around it, and controls docked to the edges of an
// MDI parent's client area (the bar area on top, the status bar below,
// a holder on the right) so that the document area is what remains.

#include <cstdint>
#include <functional>

namespace zt::forms {

class Control;
class Form;
class MdiForm;

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

WindowState GetWindowState(const Form& form);
void SetWindowState(Form& form, WindowState state);
// Shows a minimised window again as it was before (maximised stays
// maximised); a window that is not minimised keeps its state.
void Unminimize(Form& form);
// Brings the window above its siblings (an MDI child above the others).
void BringToFront(Form& form);
// Whether the form's window is on the screen to be painted: shown, and
// neither it nor the top-level window it is in minimised.
bool OnScreen(const Form& form);

// The frame around a top-level window, in pixels: the sizing border on
// either side and the caption above.  Measured from the shown window
// where the window system reports real positions (X11, XWayland);
// elsewhere (offscreen, Wayland) fixed, typical values.  menu is the
// height of the window's menu bar below the caption (0 without a shown
// one), wherever the window is.
struct FrameMetrics {
  int borderX = 4;
  int borderY = 4;
  int caption = 23;
  int menu = 0;
  bool measured = false;
};
FrameMetrics MeasureFrame(const Form& form);

// The form's outside size in twips (client plus frame).
int32_t OuterWidth(const Form& form);
int32_t OuterHeight(const Form& form);
// Sets the outside size; the client gets what the frame leaves.
void SetOuterSize(Form& form, int32_t width, int32_t height);

// Called after every change of size or window state (minimize, maximize,
// restore), and once after the window's first paint.  One watcher per
// form; a later call replaces it.
void WatchFrame(Form& form, std::function<void()> resized, std::function<void()> firstPaint);

enum class Dock { Top, Bottom, Right };
// Moves the control into the MDI parent's layout at that edge, after the
// ones docked there before (outermost first).  extent is its height (top,
// bottom) or width (right) in twips.
void DockControl(MdiForm& frame, Control& control, Dock side, int32_t extent);
// Changes a docked control's height or width.
void SetDockedExtent(Control& control, Dock side, int32_t extent);
// The document area, what the docked controls and the menu bar leave,
// on the screen in twips; false while the frame is not shown.
bool DocumentAreaOnScreen(const MdiForm& frame, int32_t& left, int32_t& top, int32_t& right,
                          int32_t& bottom);
// The frame the document area draws around its child windows, in
// pixels, as MeasureFrame gives it for a top-level window: taken from a
// child window in the normal state; the typical values while there is none.
FrameMetrics MeasureChildFrame(const MdiForm& frame);
// The document area does not scroll: a child window in the normal state
// whose bottom edge lies below the area (the bars above grew, or it was
// placed too tall) is made shorter, or moved up once it is as short as it
// can be, so that all of it stays in view.
void KeepChildrenInDocumentArea(MdiForm& frame);
// The same for one child of an MDI parent, after it was placed.
void KeepInDocumentArea(Form& child);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_FRAMEWINDOW_H
