// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_READINGEVENTS_H
#define APP_FRAMEFACE_READINGEVENTS_H

// What reading aloud tells the others that read through the same voice: a
// stop the frame asks of reading (Stop, a look-up, a dialog opening) ends
// theirs too.  UI thread only.

namespace app {

class ReadingEvents {
 public:
  virtual ~ReadingEvents() = default;
  virtual void ReadingStopped() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_READINGEVENTS_H
