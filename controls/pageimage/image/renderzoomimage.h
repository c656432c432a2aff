// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_RENDERZOOMIMAGE_H
#define CONTROLS_PAGEIMAGE_IMAGE_RENDERZOOMIMAGE_H

// Stands for an inner image enlarged by a whole factor n and stretches it
// only when drawn: the full-size result of a zoom too large to hold.  Some
// operations have no meaning here; they show their message and give null.

#include "controls/pageimage/image/image.h"

namespace ZNDImage {

class CRenderZoomImage : public CImage {
 public:
  // Takes over the caller's reference to inner; n is at least 1.
  CRenderZoomImage(CImage* inner, int n);

  CImage* Inner() const { return inner_; }
  int Factor() const { return n_; }

  int GetWidth() const override;
  int GetHeight() const override;
  int GetBitsPerPixel() const override;
  uint32_t GetPixel(int x, int y) override;
  void SetPixel(int x, int y, uint32_t value) override;
  void FillRect(int, int, int, int, uint32_t) override {}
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
  void SaveAsBMP(CFile& file) override;
  void SaveAsTIFF(CFile& file) override;

 protected:
  ~CRenderZoomImage() override;

 private:
  CImage* Wrap(CImage* result) const;

  CImage* inner_;
  int n_;
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_RENDERZOOMIMAGE_H
