// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_AUDIENCE_H
#define CONTROLS_ONLINEBOOKS_AUDIENCE_H

// For whom a site's or a book's material is meant.  Every Audience read
// makes a new object; the flag never changes.

#include <cstdint>
#include <memory>

namespace bibliant {

class CAudience {
 public:
  explicit CAudience(bool brailleOnly = false) : brailleOnly_(brailleOnly) {}
  // 1 for braille readers only, else 0.
  int32_t BrailleOnly() const { return brailleOnly_ ? 1 : 0; }

 private:
  bool brailleOnly_;
};

inline std::shared_ptr<CAudience> MakeAudience(bool brailleOnly = false) {
  return std::make_shared<CAudience>(brailleOnly);
}

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_AUDIENCE_H
