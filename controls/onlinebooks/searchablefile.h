// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SEARCHABLEFILE_H
#define CONTROLS_ONLINEBOOKS_SEARCHABLEFILE_H

// A file of bytes with a pattern search: the downloaded book whose leading
// script block is cut off is written and searched through one of these.
// Belongs to one thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace bibliant {

class CSearchableFile {
 public:
  CSearchableFile() = default;
  ~CSearchableFile();
  CSearchableFile(const CSearchableFile&) = delete;
  CSearchableFile& operator=(const CSearchableFile&) = delete;

  // Creates the file for reading and writing; fails when it exists.
  bool Create(const std::string& path);
  bool OpenRead(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Whole-buffer I/O; false on a failure.
  bool Write(const char* data, std::size_t size);
  // Bytes read (0 at the end), -1 on a failure.
  int64_t Read(char* data, std::size_t size);
  bool Seek(int64_t position);
  int64_t Position() const;
  int64_t Length() const;

  // The position of the pattern's first byte, searching from the start (or,
  // with fromCurrent, from the current position); the file is then
  // positioned just after the pattern.  -1 when it is not there, and the
  // file is positioned at its start.  A zero byte ends the search within
  // one block, as the reader of these pages always did.
  int64_t Find(std::string_view pattern, bool fromCurrent);

 private:
  int fd_ = -1;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SEARCHABLEFILE_H
