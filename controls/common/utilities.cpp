// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/utilities.h"

#include <cerrno>
#include <cstring>

#include "platform/core/tempnames.h"

namespace ctlcommon {

// Makes temp files with unique names, turns errno into text and keeps a string array in byte
// order. The array's Add relies on Find for both the duplicate check and the insert position.
std::string MakeUniqueTempFileName(const std::string& folder, const std::string& extension) {
  const std::string suffix = "." + (extension.empty() ? std::string("tmp") : extension);
  return zt::temp::NewFile("ZND", suffix, folder, 4);
}

std::string GetLastErrorText() {
  // Read first, before any other call can change it.
  const int err = errno;
  char buf[256];
  // The GNU form returns the text, which may or may not be in buf.
  const char* text = strerror_r(err, buf, sizeof buf);
  return text ? std::string(text) : std::string();
}

int CSortedStringArray::Compare(const std::string& a, const std::string& b) const {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CSortedStringArray::Find(const std::string& s, int* insertAt) const {
  int low = 0;
  int high = static_cast<int>(strings_.size());
  int found = -1;
  while (low < high) {
    // The match, if there is one, lies in low up to but not including high, which holds only while
    // strings_ is in Compare order.
    const int probe = (low + high) / 2;
    const int c = Compare(strings_[static_cast<std::size_t>(probe)], s);
    if (c == 0) {
      found = probe;
      break;
    }
    if (c < 0) low = probe + 1; else high = probe;
  }
  if (found >= 0 && allowDuplicates_) {
    while (found > 0 && Compare(strings_[static_cast<std::size_t>(found - 1)], s) == 0) --found;
  }
  // Without a match, low is the place that keeps the order. With one it is the place after it: in
  // a, m, m a search for m finds 1 and gives 2.
  if (insertAt) *insertAt = found < 0 ? low : found + 1;
  return found;
}

int CSortedStringArray::Add(const std::string& s) {
  if (keepSorted_) {
    int at = 0;
    const int found = Find(s, &at);
    if (found >= 0 && !allowDuplicates_) return at;  // already there: nothing added
    strings_.insert(strings_.begin() + at, s);
    return at;
  }
  strings_.push_back(s);
  sorted_ = false;
  return static_cast<int>(strings_.size()) - 1;
}

}  // namespace ctlcommon
