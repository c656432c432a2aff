// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_INSTALLEDVERSIONS_H
#define PATCHER_INSTALLEDVERSIONS_H

// The versions of the installed files, since a Linux file carries none of
// its own: "ZNDL File Versions.txt" in the program folder, written by the
// installer for each file it installs.  Each line holds a version, the
// file's length and modification time when it was installed, and its full
// path, separated by tabs.  A version counts only while the file is still
// the one recorded (same length and time): a file replaced by any other
// means has no known version.  Lines that are not that are skipped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "patcher/manifest.h"

namespace patcher {

inline constexpr const char* kInstalledVersionsName = "ZNDL File Versions.txt";

class InstalledVersions {
 public:
  // Reads the list; a missing or unreadable list is empty.
  explicit InstalledVersions(std::string listPath);

  std::optional<FileVersion> Lookup(const std::string& path) const;
  // Records the version of a file just installed; without one, forgets the
  // file.
  void Record(const std::string& path, const std::optional<FileVersion>& version, uint64_t length,
              int64_t modified);
  // Writes the list whole; false with errno in error.
  bool Save(int* error = nullptr) const;

 private:
  struct Item {
    FileVersion version;
    uint64_t length = 0;
    int64_t modified = 0;
  };
  std::string path_;
  std::map<std::string, Item> items_;
};

}  // namespace patcher

#endif  // PATCHER_INSTALLEDVERSIONS_H
