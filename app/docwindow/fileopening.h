// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_FILEOPENING_H
#define APP_DOCWINDOW_FILEOPENING_H

// Opening a file into a new document window, as the frame's file
// procedures and the online downloads ask it.  Implemented by
// DocumentWindows.  UI thread only.

#include <cstdint>
#include <string>

namespace docwindow {

class FileOpening {
 public:
  virtual ~FileOpening() = default;
  // Opens a file into a new window and shows it; an empty path asks with
  // the file dialog.  > 0 the kind opened, -1 already open, 0 nothing.
  virtual int16_t OpenFile(const std::string& path, const std::string& caption = {}) = 0;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_FILEOPENING_H
