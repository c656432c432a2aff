// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WINDOWSTATE_H
#define APP_DOCWINDOW_WINDOWSTATE_H

// Program-wide state that the document windows share with the page view,
// the zoom commands and the editors: the zoom variables, the change-marking
// suspension, the current document, the page tools' interaction state and
// the rubber-band rectangle, the press points.  Plain values on the UI
// thread.  The program makes one and hands it to the windows (through
// their DocWindowPorts), the page view (through its site) and the editors;
// a test makes its own.

#include <cstdint>

namespace docwindow {

// The program's one zoom state: the active window's zoom, which the zoom
// commands of the frame, the page view and the windows all read and write.
struct ZoomState {
  double factor = 1.0;  // 1.0 = 100 %
  int16_t percent = 100;
  int16_t previousPercent = 100;
  // Set by the rotations, cleared when a queued page's recognition ends:
  // pages shown meanwhile keep the zoom.
  bool keepCurrentZoom = false;
};

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

// The edges of the rubber band that follow the pointer.
struct Edges {
  bool left = false, top = false, right = false, bottom = false;
  bool operator==(const Edges&) const = default;
};

// What a press on the rubber band grabbed, as the pointer shown.
inline constexpr int16_t kGrabNothing = 1;
inline constexpr int16_t kGrabInside = 5;
inline constexpr int16_t kGrabNeSw = 6;
inline constexpr int16_t kGrabNS = 7;
inline constexpr int16_t kGrabNwSe = 8;
inline constexpr int16_t kGrabWE = 9;

// ImageInteractionState.
inline constexpr int16_t kInteractionIdle = 0;
inline constexpr int16_t kInteractionStartRect = 1;   // a rectangle tool is armed
inline constexpr int16_t kInteractionDragRect = 2;    // a rectangle is being dragged
inline constexpr int16_t kInteractionRectDrawn = 3;   // drawn; may be adjusted

struct WindowState {
  ZoomState zoom;
  // While set, marking a document changed does nothing (window tiling).
  bool markDirtySuspended = false;
  // The program's current document (CurrentDocumentTag).
  int16_t currentDocumentTag = 0;
  bool colorPickMode = false;

  int16_t imageInteractionState = kInteractionIdle;
  bool imageDragSelecting = false;
  bool annotationDragActive = false;
  Point lastLeftPress, lastRightPress;

  // The rubber band while it is drawn or adjusted (page pixels).
  Rect rubberBandCorners;  // x1, y1, x2, y2 as left, top, right, bottom
  Edges rubberBandEdges;
  int16_t rubberBandGrab = kGrabNothing;
  Point rubberBandLastPoint;

  // The note separator drag (twips).
  bool separatorDragging = false;
  int32_t separatorDragY = 0;
  // The window backgrounds' press points (twips).
  Point backgroundLeftPress, backgroundRightPress;

  // Typing feedback.
  int lastTypedKey = 0;
  bool typedKeyPending = false;

  // The caret of the page image: visible, blinking.
  bool caretVisible = false;
  bool caretBlinking = false;

  // A note box on a page image holds the keyboard focus.
  bool noteHasFocus = false;

  // The help documents' zoom (setting HelpZoom).
  int16_t helpZoom = 100;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WINDOWSTATE_H
