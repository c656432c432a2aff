// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_STATUSLINE_H
#define APP_FRAMEFACE_STATUSLINE_H

// The status bar's "status" panel as the parts below the frame write it
// (a progress line, a word count, "" to empty it).  The frame implements
// it as part of its face and is handed to each part that writes there.
// UI thread only.

#include <string>

namespace app {

class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual std::string StatusText() = 0;
};

// The same panel as a long run keeps its count there (the words
// highlighted so far): while it holds the panel, the texts of the other
// parts stay out, its own too; it lets go to write its next count.  The
// page view's frame side implements it (pageview::FrameView).
class HeldStatusLine {
 public:
  virtual ~HeldStatusLine() = default;
  // Nothing while the panel is held.
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
  virtual void LockStatusText(bool locked) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_STATUSLINE_H
