// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_METAFILE_H
#define PLATFORM_GDI_METAFILE_H

// Windows metafiles (".wmf", the pictures of many picture dictionaries),
// drawn into pixels by the metafile library.  The window system's image
// readers do not know the format.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zt::gdi {

// The bytes begin as a metafile does: the placeable header's key, or a
// plain header (type 1 or 2, header size 9 words, version 0x0100 or
// 0x0300).
bool IsWindowsMetafile(std::string_view bytes);

struct MetafilePicture {
  int width = 0, height = 0;
  // Rows top to bottom, each pixel 0xAARRGGBB (alpha 255 opaque).
  std::vector<uint32_t> pixels;
};

// The picture at its own size (96 pixels an inch), scaled down to fit
// maxSide on its longer side.  Nothing when the bytes are no metafile or
// the library cannot draw them.
std::optional<MetafilePicture> DrawWindowsMetafile(std::string_view bytes, int maxSide);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_METAFILE_H
