// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_DEFERREDIMAGE_H
#define CONTROLS_PAGEIMAGE_IMAGE_DEFERREDIMAGE_H

// Images whose pixels are computed region by region on a background thread
// of their own, in tile order, while the control already draws them.
// Draw, GetDIB and SaveAsBMP first ask the thread for the rectangle they
// need and wait for it; the other operations see what has been computed.
// The thread never touches anything but this image and its source; the
// destructor stops it and waits for it (it must not run on that thread).

#include "controls/pageimage/image/iplimage.h"
#include "platform/core/thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace ZNDImage {

class CDeferredIplImage : public CIplImage {
 public:
  void Draw(DrawTarget& target, const Rect& destination,
            const Point& sourceOrigin, uint32_t rasterOperation) override;
  DibImage* GetDIB() override;
  void SaveAsBMP(CFile& file) override;
  // Computes one region of the pixels; nothing here.
  virtual void Render(const Rect& region);

  bool IsComplete() const { return complete_.load(); }
  // Blocks until the rectangle's pixels are computed.
  void WaitFor(const Rect& wanted);

 protected:
  CDeferredIplImage(int bitsPerPixel, int width, int height, int resolution);
  ~CDeferredIplImage() override;
  // Starts the thread once the image is set up completely.
  void Start();
  // Stops the thread and waits for it; the most derived destructor calls it
  // before the state Render reads goes away.
  void Stop();

 private:
  enum TileRequest : int { kNone = 0, kWanted = 1, kStop = 2 };
  void Run();
  std::vector<Rect> Missing(const Rect& wanted);

  zt::Thread thread_;
  std::atomic<int> request_{kNone};
  Rect requested_;
  std::atomic<bool> complete_{false};
  std::mutex doneLock_;  // guards done_
  std::vector<Rect> done_;
  std::mutex requestLock_;  // one request outstanding at a time
  std::mutex eventLock_;
  std::condition_variable event_;
  bool signalled_ = false;
};

class CDeferredZoomIplImage : public CDeferredIplImage {
 public:
  // Takes a reference to source, which must be an in-memory image.
  CDeferredZoomIplImage(CImage* source, int width, int height, int quality);
  void Render(const Rect& region) override;

 protected:
  ~CDeferredZoomIplImage() override;

 private:
  CIplImage* source_;
  int quality_;
};

// Rectangles of list not covered by any of done, split as the tile protocol
// does (above, left, below, right of each overlap).
std::vector<Rect> SubtractRects(std::vector<Rect> list,
                                const std::vector<Rect>& done);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_DEFERREDIMAGE_H
