// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_PICTURE_H
#define CONTROLS_PAGEIMAGE_PICTURE_H

// A picture object as the control's picture members hand them out and
// take them: a bitmap, or an icon (a bitmap with a hot spot, for mouse
// cursors).  Pictures are values shared by shared_ptr; nothing changes one
// once made.

#include <memory>

#include "platform/gdi/bitmap.h"

namespace ZNDImage {
class CImage;
}
namespace Vistrel {
class CMemoryStream;
}

namespace Docuvant {

class CPicture {
 public:
  enum class Type { Bitmap = 1, Icon = 3 };

  static std::shared_ptr<const CPicture> FromBitmap(zt::gdi::Bitmap bitmap);
  static std::shared_ptr<const CPicture> FromIcon(zt::gdi::Bitmap bitmap, zt::gdi::Point hotSpot);
  // The image's pixels (1-bit: set bits white).
  static std::shared_ptr<const CPicture> FromImage(ZNDImage::CImage& image);
  // The same scaled down, keeping its proportions, so that its longer side
  // is at most longestSide (never enlarged): each pixel the average of the
  // pixels it covers, read straight from the bits of a bilevel page, so no
  // full-size copy is ever made.
  static std::shared_ptr<const CPicture> FromImage(ZNDImage::CImage& image, int longestSide);

  Type GetType() const { return type_; }
  const zt::gdi::Bitmap& Bitmap() const { return bitmap_; }
  zt::gdi::Point HotSpot() const { return hotSpot_; }
  // A new 24-bit image of the picture, with one reference for the caller.
  ZNDImage::CImage* ToImage(int resolution = 0) const;

  // A self-delimiting byte form (type, hot spot, size, pixels).
  void Save(Vistrel::CMemoryStream& stream) const;
  // Null when the bytes do not hold a picture.
  static std::shared_ptr<const CPicture> Load(Vistrel::CMemoryStream& stream);

 private:
  CPicture(Type type, zt::gdi::Bitmap bitmap, zt::gdi::Point hotSpot)
      : type_(type), bitmap_(std::move(bitmap)), hotSpot_(hotSpot) {}
  Type type_;
  zt::gdi::Bitmap bitmap_;
  zt::gdi::Point hotSpot_;
};

using PicturePtr = std::shared_ptr<const CPicture>;

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_PICTURE_H
