// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_ACTIVEDOCUMENT_H
#define APP_FRAMEFACE_ACTIVEDOCUMENT_H

// The active document as the parts that only read it ask: its tag in the
// open-documents table (0: none).  The table answers it itself.  UI thread
// only.

#include <cstdint>

namespace app {

class ActiveDocument {
 public:
  virtual ~ActiveDocument() = default;
  virtual int16_t ActiveDocTag() const = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_ACTIVEDOCUMENT_H
