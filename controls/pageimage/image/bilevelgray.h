// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_BILEVELGRAY_H
#define CONTROLS_PAGEIMAGE_IMAGE_BILEVELGRAY_H

// The 8-bit grey picture of a 1-bit page, held as its bits.  A page turn
// would otherwise expand every pixel into a byte only to scale the result
// down to the screen.  The image answers as the grey image
// ConvertBWToGray gives, pixel for pixel; area zooms, pixel reads, draws,
// clones and the way back to 1 bit work on the bits.  Every other
// operation makes the grey copy once and works on it, and after a change
// of pixels the bits are left behind for good.

#include "controls/pageimage/image/iplimage.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace ZNDImage {

// An area zoom as a view asks for it.
struct ZoomRequest {
  Rect area;
  float percent = 0;
  int quality = 0;
  bool operator==(const ZoomRequest&) const = default;
};

// The first area zoom asked of a page, kept by whoever showed the page
// (the decode ahead, to zoom the next page of its size so before it is
// asked for).
struct FirstZoom {
  std::mutex lock;
  std::optional<ZoomRequest> asked;
};

class CBilevelGrayImage : public CImage {
 public:
  int GetWidth() const override { return bits_->GetWidth(); }
  int GetHeight() const override { return bits_->GetHeight(); }
  int GetBitsPerPixel() const override { return 8; }
  void SetResolution(int dpi) override;
  uint32_t GetPixel(int x, int y) override;
  void SetPixel(int x, int y, uint32_t value) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t value) override;
  void Draw(DrawTarget& target, const Rect& destination, const Point& sourceOrigin,
            uint32_t rasterOperation) override;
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

  // Whether the answers still come from the bits (no pixel has changed).
  bool HoldsBits() const { return bitsCurrent_.load(std::memory_order_acquire); }

  // Both before the image goes to another thread.  NoteFirstZoom: the
  // first area zoom asked of it is noted in first.  ExpectZoom: the zoom
  // of request is made by MakeExpectedZoom on the thread that made the
  // image, while this one is handed on; the first Zoom asking exactly
  // that, while the bits are current, waits for it and takes it.
  void NoteFirstZoom(std::shared_ptr<FirstZoom> first);
  void ExpectZoom(const ZoomRequest& request);
  // Once, after ExpectZoom, by a holder of a reference: the zoom made
  // here, or one made elsewhere of this image's bits as ZoomArea makes it
  // (taken over; null when it failed, and the Zoom makes its own).
  void MakeExpectedZoom();
  void GiveExpectedZoom(CIplImage* zoom);

 protected:
  ~CBilevelGrayImage() override;

 private:
  friend CImage* MakeBilevelGray(CImage* bilevel, bool zeroIsBlack, bool inPlace);
  // Takes over a reference to bits: set bits white, nothing beyond the
  // width in any row, never changed while this holds it.
  CBilevelGrayImage(CIplImage* bits, int resolution);
  // The grey copy, made on first use (by whichever thread comes first).
  CIplImage& Gray();
  // The grey copy before a change of its pixels.
  CIplImage& GrayToChange();

  // The zoom of ExpectZoom: done once MakeExpectedZoom has ended, with
  // its result (null on failure) until a Zoom takes it.
  struct Expected {
    ZoomRequest request;
    std::mutex lock;
    std::condition_variable made;
    bool done = false;
    CIplImage* zoom = nullptr;
  };
  CIplImage* TakeExpectedZoom(const ZoomRequest& request);

  CIplImage* bits_;  // shared with the clones, never written
  std::unique_ptr<Expected> expected_;  // set before the image is shared
  std::shared_ptr<FirstZoom> first_;    // likewise
  std::mutex grayLock_;
  std::atomic<CIplImage*> gray_{nullptr};
  std::atomic<bool> bitsCurrent_{true};
};

// A new image equal to bilevel->ConvertBWToGray(zeroIsBlack) that keeps
// only the bits.  inPlace: nobody but the caller holds bilevel and the
// caller changes it no more, so its buffer is taken as it is (its bits may
// be inverted and its row ends cleared) rather than copied.  Anything but
// an in-memory 1-bit image is converted the ordinary way.
CImage* MakeBilevelGray(CImage* bilevel, bool zeroIsBlack, bool inPlace = false);

// Rows [from, to) of a 1-bit buffer of set bits white made as
// MakeBilevelGray in place leaves them, ahead of it: it then writes
// nothing there, and those rows may be read meanwhile.
void NormaliseBilevelRows(const KitImage& kit, int from, int to);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_BILEVELGRAY_H
