// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_WINDOWASIDE_H
#define APP_FRAMEFACE_WINDOWASIDE_H

// A window that stands above the others (word prediction's), out of the way
// of a modal window (Lock Features): hidden while that shows and shown on
// top again after.  Word prediction's face implements it.  UI thread only.

namespace app {

class WindowAside {
 public:
  virtual ~WindowAside() = default;
  // Hidden when it is on; whether it was.
  virtual bool HideWindowWhileOn() = 0;
  virtual void ShowWindowWhileOn() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_WINDOWASIDE_H
