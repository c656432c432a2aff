// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_AREAZOOM_H
#define CONTROLS_PAGEIMAGE_IMAGE_AREAZOOM_H

// The area zoom of ZoomArea in bands of its result's rows, each computed on
// its own from the source rows SourceRows names (on any thread, no band
// twice, and none once the result is taken).  Each row of the result is
// that of the whole zoom, however it is banded: a page still being read can
// be zoomed band by band as its rows come.

#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/resample.h"

#include <memory>

namespace ZNDImage {

class AreaZoom {
 public:
  // The source's buffer is read, not held: it outlives the bands.  bands:
  // how many; 0, as ZoomArea bands it (a grey reduction of a window's size
  // in a few, else one).
  AreaZoom(const KitImage& source, int resolution, const Rect& area, float percent, int quality,
           bool bilevelAsGray, int bands);
  ~AreaZoom();
  AreaZoom(const AreaZoom&) = delete;
  AreaZoom& operator=(const AreaZoom&) = delete;

  int Bands() const { return bands_; }
  void Band(int band);
  // The source rows [0, n) that band reads.
  int SourceRows(int band) const;
  // The result, one reference, the caller's.
  CIplImage* Take();

 private:
  Rect RowsOf(int band) const;

  KitImage source_;
  Rect area_;
  ResampleMethod method_;
  bool asGray_ = false;
  int bands_ = 1;
  CIplImage* out_ = nullptr;
  std::unique_ptr<BilevelGrayZoom> gray_;  // asGray_: the bands' shared plan
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_AREAZOOM_H
