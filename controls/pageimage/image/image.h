// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_IMAGE_H
#define CONTROLS_PAGEIMAGE_IMAGE_IMAGE_H

// The page image library.  CImage is the one reference-counted interface
// of every page picture the page image control shows, zooms, prints,
// converts or saves; the page-file library hands images over as CImage
// pointers and calls these operations, so their order is kept fixed.
//
// Ownership: an image starts with one reference, held by its creator.  A
// holder that keeps it calls AddRef; every holder ends with Release, and the
// last Release deletes the image.  Operations that make a new image return
// it with one reference for the caller, with the source's resolution, the
// source unchanged.
//
// Pixel formats: 1 bit (a set bit is white, the leftmost pixel in the most
// significant bit), 8-bit gray, 24-bit colour stored blue, green, red; rows
// top-down, each padded to 4 bytes.

#include "controls/pageimage/image/imagetypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace ZNDImage {

class CFile;

class CImage {
 public:
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  void AddRef() { references_.fetch_add(1, std::memory_order_relaxed); }
  int GetResolution() const { return resolution_; }
  CImage* GetMask() const { return mask_; }

  virtual int32_t Release();
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  virtual void SetResolution(int dpi);
  virtual uint32_t GetPixel(int x, int y) = 0;
  virtual void SetPixel(int x, int y, uint32_t value) = 0;
  // Every pixel with left <= x <= right and top <= y <= bottom.
  virtual void FillRect(int left, int top, int right, int bottom,
                        uint32_t value) = 0;
  // Copies the area at the source origin, of the destination's size, 1:1
  // into the target with the raster operation.
  virtual void Draw(DrawTarget& target, const Rect& destination,
                    const Point& sourceOrigin, uint32_t rasterOperation) = 0;
  virtual void SetMask(CImage* mask) = 0;
  virtual CImage* XorCopy(uint32_t value) = 0;
  virtual void Xor(uint32_t value) = 0;
  virtual CImage* Clone() = 0;
  virtual CImage* Zoom(const Rect& area, float percent, int quality) = 0;
  virtual CImage* Zoom(float percent, int quality) = 0;
  virtual CImage* ConvertBWToGray(bool zeroIsBlack) = 0;
  virtual CImage* ConvertToBW(bool exact) = 0;
  virtual CImage* ConvertToGray() = 0;
  virtual CImage* Rotate(double degrees) = 0;
  virtual void Erode(CImage* destination) = 0;
  virtual CImage* Erode() = 0;
  virtual std::unique_ptr<ColorCube> GetColorHistogram() = 0;
  virtual void MapColors(const ColorCube& colors) = 0;
  // A copy of the pixels with their bitmap header; null when it cannot be
  // made.
  virtual std::unique_ptr<DibSection> GetBitmap() = 0;
  // A new record for the page-file library; release it with
  // ReleaseDibImage.  Null on failure.
  virtual DibImage* GetDIB();
  // Write at the file's position; a failing write throws CFileException.
  virtual void SaveAsBMP(CFile& file) = 0;
  virtual void SaveAsTIFF(CFile& file) = 0;

 protected:
  CImage() = default;
  virtual ~CImage();
  // Attaches a mask holding a reference, or detaches it (null).
  void ReplaceMask(CImage* mask);

 private:
  CImage* mask_ = nullptr;
  std::atomic<int32_t> references_{1};
  int resolution_ = 0;
};

// Holds one reference and releases it: for callers that keep an image in a
// scope.
class ImageRef {
 public:
  ImageRef() = default;
  explicit ImageRef(CImage* image) : image_(image) {}  // takes the reference
  ImageRef(ImageRef&& other) noexcept : image_(other.image_) {
    other.image_ = nullptr;
  }
  ImageRef& operator=(ImageRef&& other) noexcept {
    if (this != &other) {
      reset(other.image_);
      other.image_ = nullptr;
    }
    return *this;
  }
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ~ImageRef() { reset(); }
  void reset(CImage* image = nullptr) {
    if (image_ != nullptr) image_->Release();
    image_ = image;
  }
  CImage* get() const { return image_; }
  CImage* operator->() const { return image_; }
  CImage& operator*() const { return *image_; }
  explicit operator bool() const { return image_ != nullptr; }

 private:
  CImage* image_ = nullptr;
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_IMAGE_H
