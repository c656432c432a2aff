// Zandrel Tessaly - GPL-3.0-or-later
// Other picture formats (PNG, JPEG, GIF, ...) through the platform's image
// readers.
#include "controls/pageimage/image/imagecreate.h"

#include "controls/pageimage/image/iplimage.h"
#include "platform/gdi/picturefile.h"

namespace ZNDImage {

CIplImage* LoadImageWithGdiplus(const char* path, uint32_t page) {
  CIplImage* image = nullptr;
  try {
    const bool read = zt::gdi::ReadPicture(
        path, page, 65535, [&](int width, int height, int bits) -> zt::gdi::PictureRows {
          void* pixels = nullptr;
          image = new CIplImage(bits, width, height, &pixels);
          const KitImage& kit = image->Kit();
          return [&kit](int y) { return kit.Row(y); };
        });
    if (read) return image;
  } catch (...) {
    // The caller tells the user that the picture cannot be read.
  }
  if (image != nullptr) image->Release();
  return nullptr;
}

}  // namespace ZNDImage
