// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_CACHEDINTERNETDATA_H
#define CONTROLS_ONLINEBOOKS_CACHEDINTERNETDATA_H

// A site's persistent page cache: texts by key (in practice a page's
// address and the page), kept in one file per site in the user's cache
// folder.  The site's catalogue worker looks pages up before downloading
// and saves them after; the control's thread only asks the file's date and
// discards it.
//
// The file names its site and carries a checksum of its records, and it is
// always written whole beside the old one and renamed over it: a file that
// broke off, belongs to another site or was changed reads as an empty
// cache, never as a complete one.
//
//   u32 version (1), u32 length + bytes of the site's name,
//   u32 record count, u32 CRC-32 of the records,
//   records: u32 key length, key bytes, u32 value length, value bytes,
//   in byte order of the keys (all numbers little-endian).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace bibliant {

class CCachedInternetData {
 public:
  explicit CCachedInternetData(std::string siteName);
  virtual ~CCachedInternetData();

  // The cache folder, ending in "/": $ZT_CACHE_DIR, else the XDG cache
  // folder's "zandrel-tessaly", with "Online Books" inside; made on first
  // use (mode 0700).
  static std::string GetCacheFolder();
  // The folder followed by the site's name (a slash in it made "_").
  std::string GetCacheFilePath();

  // The value under key; an empty text when there is none.  Reads the
  // file on first use.
  std::string Lookup(const std::string& key);
  void Set(const std::string& key, const std::string& value);
  // Writes the whole file anew; false when it cannot be written (the old
  // file then stays as it was).
  bool Save();
  // Forgets the entries (the file stays).
  void Clear();
  // Deletes the file, then Clear.
  void Discard();
  // The file's last change as an OLE date in local time; 0 when missing.
  double GetLastWriteDate();

 private:
  void Load();
  std::string FilePathLocked();

  // The worker and the control's thread (date, discard) both use it.
  std::mutex mutex_;
  std::string siteName_;
  std::string filePath_;
  std::map<std::string, std::string> entries_;
  bool loaded_ = false;
};

// An OLE date (days since 30 December 1899, the time as the fraction) of a
// time in seconds since 1970, in local time.
double OleDateFromTime(int64_t seconds);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_CACHEDINTERNETDATA_H
