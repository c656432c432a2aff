// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_PAGEFILE_VISTRELPAGE_H
#define CONTROLS_PAGEIMAGE_PAGEFILE_VISTRELPAGE_H

// One page of the page-file library, held in memory: its RTF text layer
// with the resolution of the word boxes, its images (the page image and a
// black-and-white one) and its annotation streams, one per annotation in
// the order they were given.  The page keeps its own references to the
// images and its own copies of the streams; what it hands out is the
// caller's.  Calls may come from any thread, one at a time or not: a lock
// keeps the page whole.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/pageimage/pagefile/memorystream.h"

namespace ZNDImage {
class CImage;
}

namespace Vistrel {

using StreamList = std::vector<std::shared_ptr<CMemoryStream>>;

class CVistrelPage {
 public:
  CVistrelPage();
  ~CVistrelPage();
  CVistrelPage(const CVistrelPage&) = delete;
  CVistrelPage& operator=(const CVistrelPage&) = delete;

  void SetRTF(const std::string& rtf);
  std::string GetRTF() const;
  void SetOCRDPI(int dpi);
  int GetOCRDPI() const;

  // Either image may be null.  The flags say the page is to keep each
  // image; a false flag leaves that image out.
  void SetImages(ZNDImage::CImage* image, bool keepImage, ZNDImage::CImage* bwImage,
                 bool keepBwImage);
  // Each with one reference for the caller (null when none); a null
  // address does not ask for that image.
  void GetImages(ZNDImage::CImage** image, ZNDImage::CImage** bwImage) const;

  // Copies of the streams' bytes, whatever their positions.
  void SetAnnotationStreams(const StreamList& streams);
  // New streams, each at its start.
  StreamList GetAnnotationStreams() const;

  // What was set: how many times each part was given (for the tests of
  // writers that must not rewrite unchanged parts).
  struct Writes {
    int rtf = 0;
    int images = 0;
    int streams = 0;
  };
  Writes WriteCounts() const;

 private:
  mutable std::mutex mutex_;
  std::string rtf_;
  int ocrDpi_ = 300;
  ZNDImage::CImage* image_ = nullptr;
  ZNDImage::CImage* bwImage_ = nullptr;
  std::vector<std::string> streams_;
  Writes writes_;
};

}  // namespace Vistrel

#endif  // CONTROLS_PAGEIMAGE_PAGEFILE_VISTRELPAGE_H
