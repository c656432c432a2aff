// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_RASTEROPS_H
#define PLATFORM_GDI_RASTEROPS_H

// The ternary raster operations of the drawing model, as loops on bitmaps.
// An operation code keeps its truth table in bits 16-23 (0xCC0020 is the
// plain copy): for every bit of every colour channel, the result bit is
// the table's entry at (pattern << 2 | source << 1 | destination).  The
// pattern is one brush colour.

#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/geometry.h"

namespace zt::gdi {

inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kNotSrcCopy = 0x00330008;
inline constexpr uint32_t kSrcAnd = 0x008800C6;
inline constexpr uint32_t kSrcPaint = 0x00EE0086;
inline constexpr uint32_t kSrcInvert = 0x00660046;
inline constexpr uint32_t kPatCopy = 0x00F00021;
inline constexpr uint32_t kDstInvert = 0x00550009;
inline constexpr uint32_t kMergeCopy = 0x00C000CA;  // source AND brush
// Destination = NOT (brush XOR source).
inline constexpr uint32_t kNotBrushXorSource = 0x00C3006A;
// Destination OR (brush AND NOT source).
inline constexpr uint32_t kDestOrBrushAndNotSource = 0x00BA0B09;

// Whether the operation reads the destination (or the source).
bool RopUsesDestination(uint32_t rop);
bool RopUsesSource(uint32_t rop);

// One byte of an operation.
uint8_t RopByte(uint8_t table, uint8_t pattern, uint8_t source, uint8_t destination);

// Applies rop to destination's pixels in area (clipped to it), the source
// read from sourceOrigin onward (parts outside the source are left alone);
// source may be null for operations that do not read it.
void ApplyRop(Bitmap& destination, const Rect& area, const Bitmap* source, Point sourceOrigin,
              uint32_t rop, Colour brush);

// Fills or inverts a rectangle of the bitmap (clipped).
void FillRect(Bitmap& destination, const Rect& area, Colour colour);
void InvertRect(Bitmap& destination, const Rect& area);

// Copies source area onto destination's target rectangle, nearest pixel
// (what a stretched copy in the plain-copy mode gives).  Clipped to both
// bitmaps and to clip when given.
void StretchCopy(Bitmap& destination, const Rect& target, const Bitmap& source,
                 const Rect& sourceArea, const Rect* clip = nullptr);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_RASTEROPS_H
