// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MAGNIFIERSWITCH_H
#define APP_FRAMEFACE_MAGNIFIERSWITCH_H

// The spoken-word magnifier's switch: for the frame, and for a modal
// window (Lock Features, Options) that turns it off while it shows, so
// that it stands over nothing there, and on again after.  The magnifier
// window implements it.  UI thread only.

namespace app {

class MagnifierSwitch {
 public:
  virtual ~MagnifierSwitch() = default;
  // Whether the window is loaded (the magnifier is on).
  virtual bool MagnifySpokenWordOn() = 0;
  virtual void ToggleMagnifySpokenWord() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_MAGNIFIERSWITCH_H
