// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_IPLIMAGE_H
#define CONTROLS_PAGEIMAGE_IMAGE_IPLIMAGE_H

// An image held in memory: the pixel buffer ("kit image") and the bitmap
// header kept consistent with it.  Its pixels may be read by several
// threads at once; the in-place operations (Xor, SetPixel, FillRect,
// MapColors, SetMask) must not run while another thread uses the image.

#include "controls/pageimage/image/image.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ZNDImage {

// The pixel buffer of an image.  Rows are widthStep bytes apart (a multiple
// of 4); data holds imageSize bytes from the page allocator.
struct KitImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // 1, 8 or 24
  std::size_t widthStep = 0;
  std::size_t imageSize = 0;
  uint8_t* data = nullptr;
  bool bottomLeft = false;   // rows stored bottom-up (wrapped images only)
  const KitImage* maskROI = nullptr;  // the mask's buffer; the mask owns it

  uint8_t* Row(int y) const { return data + static_cast<std::size_t>(y) * widthStep; }
};

// The rows of a bilevel page as its reader reads them, on the reading
// thread: the page's buffer so far, and how many of its rows from the top
// hold their final bytes (set bits white), which the reader writes no more.
// rows -1 (and an empty page): the page could not be read, and its buffer
// goes once the call returns.
using RowsRead = std::function<void(const KitImage& page, int rows)>;

// Row bytes padded to 4 for a width and depth, checked for overflow; throws
// zt::Error for sizes the library refuses.
std::size_t AlignedRowBytes(int width, int bitsPerPixel);

class CIplImage : public CImage {
 public:
  // An empty image (pixels 0) of 1, 8 or 24 bits; pixels receives the
  // address of its pixel memory so the caller can fill it.
  CIplImage(int bitsPerPixel, int width, int height, void** pixels);
  // An image whose pixel memory is not cleared, for a maker that writes
  // every byte of it, row padding included.
  static CIplImage* ToFill(int bitsPerPixel, int width, int height, int resolution);
  // From a file: type 0 decides by the first two bytes, 1 TIFF page, 2
  // Windows bitmap (page 0 only).  Throws zt::Error with a clear text.
  // rowsRead, when given, follows the rows of a bilevel TIFF page.
  CIplImage(CFile& file, int type, uint32_t page, const RowsRead* rowsRead = nullptr);

  int GetWidth() const override { return kit_.width; }
  int GetHeight() const override { return kit_.height; }
  int GetBitsPerPixel() const override { return kit_.bitsPerPixel; }
  void SetResolution(int dpi) override;
  uint32_t GetPixel(int x, int y) override;
  void SetPixel(int x, int y, uint32_t value) override;
  void FillRect(int left, int top, int right, int bottom,
                uint32_t value) override;
  void Draw(DrawTarget& target, const Rect& destination,
            const Point& sourceOrigin, uint32_t rasterOperation) override;
  void SetMask(CImage* mask) override;
  CImage* XorCopy(uint32_t value) override;
  void Xor(uint32_t value) override;
  CImage* Clone() override;
  CImage* Zoom(const Rect& area, float percent, int quality) override;
  CImage* Zoom(float percent, int quality) override;
  CImage* ConvertBWToGray(bool zeroIsBlack) override;
  CImage* ConvertToBW(bool exact) override;
  CImage* ConvertToGray() override;
  CImage* Rotate(double degrees) override;
  void Erode(CImage* destination) override;
  CImage* Erode() override;
  std::unique_ptr<ColorCube> GetColorHistogram() override;
  void MapColors(const ColorCube& colors) override;
  std::unique_ptr<DibSection> GetBitmap() override;
  DibImage* GetDIB() override;
  void SaveAsBMP(CFile& file) override;
  void SaveAsTIFF(CFile& file) override;
  // A new image of the area (clipped to the image).
  virtual CImage* Copy(const Rect& area);

  const KitImage& Kit() const { return kit_; }
  KitImage& Kit() { return kit_; }
  const DibHeader& Header() const { return dib_; }
  DibHeader& Header() { return dib_; }

 protected:
  // An image of the given format and size, pixels from the page allocator
  // (fresh, so zero) unless allocate is false.
  CIplImage(int bitsPerPixel, int width, int height, bool allocate);
  ~CIplImage() override;
  // Makes the header agree with the buffer: bit count, size, colour table.
  void DescribeKit();

 private:
  void LoadBitmap(CFile& file);
  void LoadTIFF(CFile& file, uint32_t page, const RowsRead* rowsRead);

  KitImage kit_;
  DibHeader dib_;
};

// A new image of the same format with the given size (pixels zero), with
// the source's resolution.
CIplImage* MakeLike(const CIplImage& source, int width, int height);
CIplImage* MakeImage(int bitsPerPixel, int width, int height, int resolution);

// The area zoom of CIplImage::Zoom.  bilevelAsGray: a 1-bit source is
// scaled as its grey picture (set bits 255) into an 8-bit result.
CIplImage* ZoomArea(const CIplImage& source, const Rect& area, float percent, int quality,
                    bool bilevelAsGray);

// One byte of a ternary raster operation (pattern, source, destination).
uint8_t RasterOp(uint8_t rop, uint8_t pattern, uint8_t source, uint8_t dest);

// The release function of DibImage pixels taken with malloc.
void FreeDibPixels(void* pixels);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_IPLIMAGE_H
