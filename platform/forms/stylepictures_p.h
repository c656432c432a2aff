// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_STYLEPICTURES_P_H
#define PLATFORM_FORMS_STYLEPICTURES_P_H

// Private to platform/forms: scroll bars and frames painted from pictures.
//
// Qt's raster engine cuts a fill or a line into parts for Qt's thread pool
// when it makes 96 spans or more (a span a row, and along a line a pixel)
// and waits for them.  A window's scroll bars and sunken edge have dozens
// of such parts: each costs a hand-over to another thread, on a busy
// machine a wait for a free processor, and a first paint waits for all of
// them.  Here a bar or an edge is drawn once for each look it takes (its
// size, state, range, position, palette) into a picture that Qt's pixmap
// cache keeps, and the picture is laid over the window, clipped to its
// place, whenever that look is asked for again: the next window of the
// same size, a repaint.  Only under Fusion, the program's style, whose bars
// and edges paint opaque or not at all and alike for every widget, so the
// pixels are those it paints directly; any other style draws directly.

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <functional>

namespace zt::forms {

// The application's style, its scroll bars painted from their pictures.
// Lives as long as the process.
QStyle* ScrollBarPictureStyle();

// Makes the application's style (one the style factory knows) keep the
// icons of a window's title bar once made: every window made in an MDI
// parent asks for all of them, and Fusion draws each from its XPM text
// every time, about a millisecond for each window.  Under Fusion it also
// lays a sub-window's title bar (all but the title's text) from a picture
// of its look, and fills its frame with the rectangles of one colour the
// style drew for that look.  Before any widget.
void KeepSubWindowLooks();

// Runs paint, a paint of sub (its frame and its client widget), with sub's
// own background left unfilled where the application's style paints
// every pixel of its frame (under Fusion: the title bar whole, and the
// edges with the background in what the style leaves of them) and its
// client widget, in the normal state, fills its own place with an opaque
// background; otherwise as sub always paints.  A new window's first
// paint then writes its frame once, not twice.  True when it was so.
bool PaintSubWindowWhole(QMdiSubWindow& sub, const std::function<void()>& paint);

// Paints a frame's edge (edge pixels wide, look as the frame's
// initStyleOption gives it) from its picture; draw paints the frame onto
// a painter as QFrame::drawFrame does, and is what a screen of another
// pixel ratio gets directly.
void PaintFrameEdge(QWidget& frame, const QStyleOptionFrame& look, int edge,
                    const std::function<void(QPainter&)>& draw);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_STYLEPICTURES_P_H
