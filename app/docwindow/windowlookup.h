// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WINDOWLOOKUP_H
#define APP_DOCWINDOW_WINDOWLOOKUP_H

// A document window by its tag, for the parts whose neighbours name their
// windows by tag: the composition root looks the tag up where it comes
// in, and the part works on the window.

#include <cstdint>

class frmChildDoc;

namespace docwindow {

class WindowLookup {
 public:
  virtual ~WindowLookup() = default;
  // Null when no window holds the tag (0 or below included).
  virtual frmChildDoc* WindowOfTag(int16_t doc) = 0;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WINDOWLOOKUP_H
