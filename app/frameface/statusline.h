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

}  // namespace app

#endif  // APP_FRAMEFACE_STATUSLINE_H
