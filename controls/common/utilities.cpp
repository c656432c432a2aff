// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/utilities.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/roots.h"

namespace ctlcommon {
namespace {

uint16_t RandomName() {
  uint16_t v = 0;
  if (getrandom(&v, sizeof v, 0) != static_cast<ssize_t>(sizeof v)) {
    static thread_local uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u;
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<uint16_t>(seed >> 16);
  }
  return v;
}

// Creates the file only when the name is free; false on any other error
// too, with errno telling which.
bool Reserve(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::string MakeUniqueTempFileName(const std::string& folder, const std::string& extension) {
  std::string dir = folder.empty() ? zt::roots::TempDir() : folder;
  if (dir.empty()) return std::string();
  if (dir.back() != '/') dir += '/';
  const std::string ext = extension.empty() ? "tmp" : extension;
  auto nameFor = [&](unsigned n) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", n & 0xFFFFu);
    return dir + "ZND" + hex + "." + ext;
  };
  // Random names first; when the folder is nearly full, every name in
  // turn, so the search always ends.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::string path = nameFor(RandomName());
    if (Reserve(path)) return path;
    if (errno != EEXIST) return std::string();
  }
  const unsigned start = RandomName();
  for (unsigned k = 0; k < 0x10000u; ++k) {
    const std::string path = nameFor(start + k);
    if (Reserve(path)) return path;
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

std::string GetLastErrorText() {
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
