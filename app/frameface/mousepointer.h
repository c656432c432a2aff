// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MOUSEPOINTER_H
#define APP_FRAMEFACE_MOUSEPOINTER_H

// The mouse pointer over the main window and every document window, as the
// parts that work for a while set it (0 the default, 2 the cross-hair, 11
// the hourglass) and put back the one each window had before.  The text
// boxes' operations implement it (TextBoxModule::TextWindows).  UI thread
// only.

#include <cstdint>

namespace app {

inline constexpr int16_t kDefaultPointer = 0;
inline constexpr int16_t kHourglassPointer = 11;

class MousePointer {
 public:
  virtual ~MousePointer() = default;
  virtual void SetMousePointer(int16_t pointer) = 0;
  virtual void RestoreMousePointer() = 0;
  // The main window shows the hourglass: someone else's work is under way,
  // and its end puts the pointer back.
  virtual bool IsMouseHourglass() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_MOUSEPOINTER_H
