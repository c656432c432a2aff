// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_BYTEPACKING_H
#define CONTROLS_PAGEIMAGE_IMAGE_BYTEPACKING_H

// Little-endian fields of the file formats the library writes by hand.

#include <cstdint>
#include <string>

namespace ZNDImage {

inline void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline uint32_t Get16(const unsigned char* p) { return p[0] | (p[1] << 8u); }
inline uint32_t Get32(const unsigned char* p) {
  return Get16(p) | (Get16(p + 2) << 16);
}

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_BYTEPACKING_H
