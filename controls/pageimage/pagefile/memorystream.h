// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_PAGEFILE_MEMORYSTREAM_H
#define CONTROLS_PAGEIMAGE_PAGEFILE_MEMORYSTREAM_H

// Bytes in memory with a position: the streams a page holds (one per
// annotation) and the streams annotations write their records into.
// Integers are little-endian.  Reading past the end gives what is there;
// the typed readers answer false when the bytes run out.
//
// Strings use the archive form of the page files: the length as one byte
// below 255; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF
// and a 32-bit length; then the bytes, no terminator.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vistrel {

class CMemoryStream {
 public:
  CMemoryStream() = default;
  explicit CMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  void Write(const void* data, std::size_t count);
  // Up to count bytes from the position; the number read.
  std::size_t Read(void* data, std::size_t count);
  void Seek(std::size_t position) { position_ = position < bytes_.size() ? position : bytes_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  const std::string& Bytes() const { return bytes_; }

  void WriteU8(uint8_t v) { Write(&v, 1); }
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteU64(uint64_t v);
  bool ReadU8(uint8_t& v) { return Read(&v, 1) == 1; }
  bool ReadU16(uint16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadI32(int32_t& v);
  bool ReadU64(uint64_t& v);

  void WriteArchiveString(std::string_view s);
  bool ReadArchiveString(std::string& s);

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace Vistrel

#endif  // CONTROLS_PAGEIMAGE_PAGEFILE_MEMORYSTREAM_H
