// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_TARGETFILE_H
#define CONTROLS_MP3_TARGETFILE_H

// An output file that appears under its name only when it is complete: the
// bytes go to a fresh file beside the target, which Commit renames over
// the target.  A job that fails or is cancelled leaves no half-written
// file behind and an existing target untouched.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace sonavra {

class TargetFile {
 public:
  TargetFile() = default;
  ~TargetFile();  // discards an uncommitted file
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;

  // False (with ErrorText) when the folder cannot take a new file.
  bool Create(const std::string& target);
  // Buffered; false when the disk refuses the bytes.
  bool Write(const void* data, size_t n);
  // Writes the buffer out, then n bytes at offset (a header placeholder).
  bool WriteAt(uint64_t offset, const void* data, size_t n);
  uint64_t Size() const { return size_; }
  // Flushes, syncs and renames over the target.
  bool Commit();
  void Discard();

  const std::string& ErrorText() const { return errorText_; }

 private:
  bool Flush();
  bool Fail(const std::string& what);

  zt::files::NewFile file_;
  std::string target_;
  std::vector<unsigned char> buffer_;
  uint64_t size_ = 0;
  std::string errorText_;
};

// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace sonavra

#endif  // CONTROLS_MP3_TARGETFILE_H
