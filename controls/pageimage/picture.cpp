// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/pagefile/memorystream.h"

namespace Docuvant {
namespace {
// Larger sides are not a picture anyone saved; refuse them before the
// allocation.
constexpr uint32_t kMaxSide = 1u << 15;
}  // namespace

// The constructor is private, so a picture is made only through the factories and Load. The bitmap
// is taken by value and moved in; a plain bitmap gets an empty hot spot.
PicturePtr CPicture::FromBitmap(zt::gdi::Bitmap bitmap) {
  return PicturePtr(new CPicture(Type::Bitmap, std::move(bitmap), {}));
}

PicturePtr CPicture::FromIcon(zt::gdi::Bitmap bitmap, zt::gdi::Point hotSpot) {
  return PicturePtr(new CPicture(Type::Icon, std::move(bitmap), hotSpot));
}

PicturePtr CPicture::FromImage(ZNDImage::CImage& image) {
  zt::gdi::Bitmap bitmap(image.GetWidth(), image.GetHeight());
  ZNDImage::DrawTarget target{bitmap.Pixels(), bitmap.Stride(), bitmap.Width(), bitmap.Height(), 0};
  image.Draw(target, {0, 0, bitmap.Width(), bitmap.Height()}, {0, 0}, ZNDImage::kSrcCopy);
  return FromBitmap(std::move(bitmap));
}

// A longestSide of zero or less means no limit, and an image that already fits is drawn at full
// size.
PicturePtr CPicture::FromImage(ZNDImage::CImage& image, int longestSide) {
  const int w = image.GetWidth(), h = image.GetHeight();
  const int longer = std::max(w, h);
  if (longestSide <= 0 || longer <= longestSide) return FromImage(image);
  // The zoom rounds each side up: the percent is brought down until the
  // longer side fits.
  float percent = static_cast<float>(100.0 * longestSide / longer);
  // The percent may be rounded up when stored as a float. For a longer side of 700 and a limit of
  // 300 it becomes about 42.8571434, which gives 300.000004 and rounds up to 301; one step down
  // gives 299.99998, which rounds up to 300.
  while (percent > 0 && std::ceil(static_cast<double>(longer) * percent * 0.01) > longestSide)
    percent = std::nextafter(percent, 0.0f);
  // Quality 2: area averaging (a bilevel page's grey picture is averaged
  // from its bits).
  ZNDImage::ImageRef scaled(image.Zoom({0, 0, w, h}, percent, 2));
  // When the zoom gives no image, the full-size picture is returned, so its longer side can then
  // exceed longestSide.
  if (!scaled) return FromImage(image);
  return FromImage(*scaled);
}

ZNDImage::CImage* CPicture::ToImage(int resolution) const {
  void* pixels = nullptr;
  ZNDImage::CIplImage* image =
      ZNDImage::CreateImage(24, bitmap_.Width(), bitmap_.Height(), &pixels);
  // Rows of the new image are stepped by its own widthStep, because they may be longer than width
  // * 3.
  const std::size_t stride = image->Kit().widthStep;
  for (int y = 0; y < bitmap_.Height(); ++y) {
    const uint8_t* s = bitmap_.Row(y);
    uint8_t* d = static_cast<uint8_t*>(pixels) + stride * static_cast<std::size_t>(y);
    // The source has 4 bytes a pixel and the target 3; the fourth byte is dropped.
    for (int x = 0; x < bitmap_.Width(); ++x, s += 4, d += 3) std::memcpy(d, s, 3);
  }
  if (resolution > 0) image->SetResolution(resolution);
  return image;
}

// Load reads these fields back in the same order, so the two must change together. It takes the
// pixel block to be width * height * 4 bytes, which requires a stride of exactly width * 4.
void CPicture::Save(Vistrel::CMemoryStream& stream) const {
  stream.WriteU32(static_cast<uint32_t>(type_));
  stream.WriteI32(hotSpot_.x);
  stream.WriteI32(hotSpot_.y);
  stream.WriteU32(static_cast<uint32_t>(bitmap_.Width()));
  stream.WriteU32(static_cast<uint32_t>(bitmap_.Height()));
  stream.Write(bitmap_.Pixels(), bitmap_.Stride() * static_cast<std::size_t>(bitmap_.Height()));
}

PicturePtr CPicture::Load(Vistrel::CMemoryStream& stream) {
  uint32_t type = 0, w = 0, h = 0;
  int32_t hx = 0, hy = 0;
  if (!stream.ReadU32(type) || !stream.ReadI32(hx) || !stream.ReadI32(hy) ||
      !stream.ReadU32(w) || !stream.ReadU32(h))
    return nullptr;
  // The side limit also keeps both sizes within int for the Bitmap constructor.
  if ((type != 1 && type != 3) || w > kMaxSide || h > kMaxSide) return nullptr;
  const std::size_t bytes = std::size_t{w} * h * 4;
  // Checked before the bitmap is allocated, so a damaged size cannot ask for more memory than the
  // stream has bytes. A 100 by 50 picture needs 20000 bytes.
  if (bytes > stream.Remaining()) return nullptr;
  zt::gdi::Bitmap bitmap(static_cast<int>(w), static_cast<int>(h));
  stream.Read(bitmap.Pixels(), bytes);
  return PicturePtr(new CPicture(static_cast<Type>(type), std::move(bitmap), {hx, hy}));
}

}  // namespace Docuvant
