// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_DOCPAGEGUARD_H
#define APP_DOCUMENTS_MODEL_DOCPAGEGUARD_H

// What the documents ask of the student's highlights before the page shown
// is deleted; the highlights answer it themselves.

#include <cstdint>

namespace app {

class DocPageGuard {
 public:
  virtual ~DocPageGuard() = default;
  // True, after its message, when the page shown carries annotations or
  // bookmarks and may not be deleted.
  virtual bool RefuseIfPageAnnotated(int16_t tag) = 0;
};

}  // namespace app

#endif  // APP_DOCUMENTS_MODEL_DOCPAGEGUARD_H
