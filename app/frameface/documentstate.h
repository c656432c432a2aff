// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_DOCUMENTSTATE_H
#define APP_FRAMEFACE_DOCUMENTSTATE_H

// The command state for a document window: the bar's tools set for what
// the window shows, for the parts that open or show a window of their own
// (the word reference's dictionary and picture windows, its dialogs).  The
// modes implement it.  UI thread only.

#include <cstdint>

namespace app {

class DocumentCommandState {
 public:
  virtual ~DocumentCommandState() = default;
  // doc 0: no window; force sets the tools even where the window's state
  // is the one already set.
  virtual void SetStateForDocument(int16_t doc, bool force) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_DOCUMENTSTATE_H
