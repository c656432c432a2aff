// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/pagefile/memorystream.h"

#include <algorithm>
#include <cstring>

namespace Vistrel {
namespace {

// Reads and writes bytes in memory at one position that both directions share. Numbers are stored
// low byte first through shifts, so the machine's own byte order does not matter: 0x1234 becomes
// 34 12. Strings follow a length prefix that reading checks against the bytes left.
template <class T>
bool ReadLe(CMemoryStream& s, T& v) {
  uint8_t b[sizeof(T)];
  if (s.Read(b, sizeof b) != sizeof b) return false;
  T r = 0;
  for (std::size_t i = 0; i < sizeof b; ++i) r = static_cast<T>(r | (static_cast<T>(b[i]) << (8 * i)));
  v = r;
  return true;
}

template <class T>
void WriteLe(CMemoryStream& s, T v) {
  uint8_t b[sizeof(T)];
  for (std::size_t i = 0; i < sizeof b; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  s.Write(b, sizeof b);
}

}  // namespace

void CMemoryStream::Write(const void* data, std::size_t count) {
  if (count == 0) return;
  // Overwrites in place and grows only past the end: 10 bytes, position 8 and count 4 give 12.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, data, count);
  position_ += count;
}

std::size_t CMemoryStream::Read(void* data, std::size_t count) {
  const std::size_t n = std::min(count, Remaining());
  if (n > 0) std::memcpy(data, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void CMemoryStream::WriteU16(uint16_t v) { WriteLe(*this, v); }
void CMemoryStream::WriteU32(uint32_t v) { WriteLe(*this, v); }
void CMemoryStream::WriteU64(uint64_t v) { WriteLe(*this, v); }
bool CMemoryStream::ReadU16(uint16_t& v) { return ReadLe(*this, v); }
bool CMemoryStream::ReadU32(uint32_t& v) { return ReadLe(*this, v); }
bool CMemoryStream::ReadU64(uint64_t& v) { return ReadLe(*this, v); }
// Leaves v untouched when the stream ends early.
bool CMemoryStream::ReadI32(int32_t& v) {
  uint32_t u = 0;
  if (!ReadU32(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

// The prefix takes 1, 3 or 7 bytes: 254 is FE, 300 is FF 2C 01. FF and FFFF announce a longer
// form, so neither can itself be a length in its field; ReadArchiveString depends on this.
void CMemoryStream::WriteArchiveString(std::string_view s) {
  const std::size_t n = s.size();
  if (n < 255) {
    WriteU8(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteU8(0xFF);
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU8(0xFF);
    WriteU16(0xFFFF);
    WriteU32(static_cast<uint32_t>(n));
  }
  Write(s.data(), n);
}

bool CMemoryStream::ReadArchiveString(std::string& s) {
  uint8_t b = 0;
  if (!ReadU8(b)) return false;
  std::size_t n = b;
  if (b == 0xFF) {
    uint16_t w = 0;
    if (!ReadU16(w)) return false;
    n = w;
    // The full 16-bit field is the mark for a 32-bit length that follows.
    if (w == 0xFFFF) {
      uint32_t d = 0;
      if (!ReadU32(d)) return false;
      n = d;
    }
  }
  // A length beyond the stream is damage, not an allocation to attempt.
  if (n > Remaining()) return false;
  s.assign(bytes_, position_, n);
  position_ += n;
  return true;
}

}  // namespace Vistrel
