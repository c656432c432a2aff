// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_LOCALFILE_H
#define CONTROLS_ONLINEBOOKS_LOCALFILE_H

// A file a download is written to.  It is made new (never following a link
// or replacing a file: a taken name gets " (2)", " (3)" ... before its
// extension), mode 0600, and it stays only when Keep is called; otherwise
// it is removed, so a broken or stopped transfer never leaves a file that
// looks complete.

#include <cstddef>
#include <string>
#include <string_view>

namespace bibliant {

// A file name chosen by a server or an archive, made safe: UTF-8 from the
// 8-bit text, without "/", "\" or control characters, never empty, "." or
// ".." (then fallback), at most 200 bytes with its extension kept.
std::string CleanFileName(std::string_view serverName, std::string_view fallback = "download");

class LocalFile {
 public:
  LocalFile() = default;
  ~LocalFile();
  LocalFile(const LocalFile&) = delete;
  LocalFile& operator=(const LocalFile&) = delete;

  // Makes the file named after name (cleaned) in folder (empty: the
  // program's private temporary folder).
  bool Create(std::string_view name, const std::string& folder = std::string());
  // Makes a file "<prefix>XXXXXX" with a fresh unique part.
  bool CreateUnique(const std::string& prefix, const std::string& folder = std::string());
  bool Write(const char* data, std::size_t size);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Closes the file and keeps it; false when the close failed.
  bool Keep();
  // Closes and removes the file.
  void Discard();

 private:
  int fd_ = -1;
  std::string path_;
  bool kept_ = false;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_LOCALFILE_H
