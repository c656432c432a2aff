// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_READINGSTOP_H
#define APP_FRAMEFACE_READINGSTOP_H

// Reading aloud as a modal window (Lock Features) meets it: stopped before
// the window stands over the document.  Reading's face implements it.  UI
// thread only.

namespace app {

class ReadingStop {
 public:
  virtual ~ReadingStop() = default;
  // Reading runs (active, not paused, no pending wait).
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_READINGSTOP_H
