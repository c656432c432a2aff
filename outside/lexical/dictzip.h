// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_DICTZIP_H
#define OUTSIDE_LEXICAL_DICTZIP_H

// The data file of a dictd database: a dictzip file (gzip whose extra
// field "RA" lists independently inflatable chunks) or a plain file.  The
// compressed bytes are read once and kept; a read inflates only the
// chunks it touches.  Every size and offset in the header is checked
// against the file, so a damaged file gives an error, never a read
// outside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {

class DictzipFile {
 public:
  // Reads the file; false (with a reason in Problem()) when it is missing
  // or damaged.
  bool Open(const std::string& path);
  // The same from bytes in memory (tests, fuzzing).
  bool OpenBytes(std::string bytes);
  bool IsOpen() const { return open_; }
  const std::string& Problem() const { return problem_; }

  // The uncompressed bytes [offset, offset + size); nullopt when the range
  // lies outside the data or a chunk cannot be inflated.
  std::optional<std::string> Read(uint64_t offset, uint32_t size) const;
  uint64_t Size() const { return size_; }

 private:
  bool ParseHeader();
  bool Fail(std::string why);

  std::string bytes_;
  bool open_ = false;
  bool compressed_ = false;
  std::string problem_;
  uint32_t chunkLength_ = 0;
  std::vector<uint64_t> chunkStart_;  // offsets in bytes_, one past the last
  uint64_t size_ = 0;
};

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_DICTZIP_H
