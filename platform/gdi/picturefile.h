// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_PICTUREFILE_H
#define PLATFORM_GDI_PICTUREFILE_H

// Pictures in the common formats (PNG, JPEG, GIF, ...) read by the window
// system's image readers, into the caller's memory.

#include <cstdint>
#include <functional>
#include <string>

namespace zt::gdi {

// Where the rows of a picture go: the memory of row y, at least
// (width * bitsPerPixel + 7) / 8 bytes long.
using PictureRows = std::function<uint8_t*(int y)>;

// Reads picture number page (0 the first) of a multi-picture file.  begin is
// called once with the picture's size and depth: 1 bit (a set bit is
// white), 8-bit grey (16-bit grey comes down to 8) or 24-bit colour (blue,
// green, red); it answers where the rows go, or an empty function to refuse
// the picture.  False when the file cannot be read, has no such picture, a
// side is 0 or larger than maxSide, or begin refused it.
bool ReadPicture(const std::string& path, uint32_t page, int maxSide,
                 const std::function<PictureRows(int width, int height, int bitsPerPixel)>& begin);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_PICTUREFILE_H
