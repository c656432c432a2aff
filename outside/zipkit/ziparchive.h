// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_ZIPKIT_ZIPARCHIVE_H
#define OUTSIDE_ZIPKIT_ZIPARCHIVE_H

// The zip kit: one zip archive opened for listing, extracting, adding and
// deleting single items.  Item names are stored with "/" between folders.
// Changes are written when the archive is closed (Commit): the new archive
// is written beside the old one and renamed over it, so a failure (a full
// disk) leaves the old archive whole.  Failures are zt::Error exceptions
// with a message that names the archive and the item.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace zt::zipkit {

struct ZipItem {
  int64_t index = -1;  // position in the archive, from 0
  std::string name;    // path inside the archive, "/" between folders
  bool isFolder = false;
  std::time_t modified = 0;
  uint64_t length = 0;  // uncompressed length in bytes
  uint64_t compressedLength = 0;
};

// An item name that may become a path under a folder: relative, without
// "." or ".." components, without a drive or a backslash root.  Returns
// false for names that would lead outside the folder.
bool IsSafeItemName(const std::string& name);

// What all extractions from one opened archive may write together is the
// caller's to say, by what it takes out: a small archive can declare, or
// hold, far more than any book or patch.  kNothingExtracted for an
// archive only listed or written.
inline constexpr uint64_t kNothingExtracted = 0;
// An item that inflates more than this many times its stored bytes is
// refused, unless it is small: documents, books and indexes compress a few
// times, a bomb thousands of times.
inline constexpr uint64_t kMaxExpansion = 200;
inline constexpr uint64_t kSmallItem = uint64_t{1} << 20;

class ZipArchive {
 public:
  enum class Mode { kRead, kWrite, kCreate };
  // Opens the archive; kCreate makes it when missing.  Fails when the file
  // is missing (kRead, kWrite) or is not a zip archive.  extractLimit
  // bounds the bytes its extractions write, all items together.
  ZipArchive(const std::string& path, Mode mode, uint64_t extractLimit);
  ~ZipArchive();  // discards uncommitted changes
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& Path() const { return path_; }
  std::vector<ZipItem> Items() const;
  // Index of the item of this name (exact, "/" or "\" between folders),
  // -1 when none.
  int64_t Find(const std::string& name) const;
  ZipItem Stat(int64_t index) const;

  // Writes the item's bytes to target (a temporary file beside it, renamed
  // into place, so an existing target is replaced only by a whole file),
  // a piece at a time.  An item is refused when its declared length is
  // beyond what the archive's limit has left or it expands more than
  // kMaxExpansion times, and fails, leaving no file, when its data is
  // longer or shorter than it declares.
  void ExtractTo(int64_t index, const std::string& target);
  // Extracts the item under its own name below folder; an item whose name
  // would lead outside the folder is refused.  Returns the file written.
  std::string ExtractInto(int64_t index, const std::string& folder);

  // Adds the file under the item name, replacing an item of that name.
  void AddFile(const std::string& source, const std::string& itemName);
  void Delete(int64_t index);
  // Writes the changes; the archive is closed afterwards.
  void Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  uint64_t extractLeft_;
};

}  // namespace zt::zipkit

#endif  // OUTSIDE_ZIPKIT_ZIPARCHIVE_H
