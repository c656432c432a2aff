// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_BUSYPOINTERS_H
#define APP_FRAMEFACE_BUSYPOINTERS_H

// The windows' mouse pointers, busy while a part finds its work (reading
// finding what to read, scanning starting its scanner): the text windows
// answer it.

namespace app {

class BusyPointers {
 public:
  virtual ~BusyPointers() = default;
  // The hourglass over every window while on, the normal pointer after.
  virtual void ShowHourglass(bool on) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_BUSYPOINTERS_H
