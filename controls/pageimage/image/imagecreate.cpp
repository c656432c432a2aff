// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/imagecreate.h"

#include "controls/pageimage/image/decodeahead.h"
#include "controls/pageimage/image/imagefile.h"

namespace ZNDImage {

// Makes images for callers, turning reader exceptions into a null result with an error text.
// Opening by name tries a page decoded ahead, then the library's own readers, then the platform's.
CIplImage* CreateImage(int bitsPerPixel, int width, int height,
                       void** pixels) {
  return new CIplImage(bitsPerPixel, width, height, pixels);
}

CIplImage* CreateImageFromFile(CFile& file, int type, uint32_t page,
                               std::string* error, const RowsRead* rowsRead) {
  try {
    return new CIplImage(file, type, page, rowsRead);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
  } catch (...) {
    if (error != nullptr) *error = "The image cannot be read.";
  }
  return nullptr;
}

CIplImage* CreateImageFromFileName(const char* path, int type, uint32_t page,
                                   std::string* error) {
  if (type == 0 || type == 1) {
    if (CIplImage* ahead = TakeDecodedAhead(path, page)) {
      if (error != nullptr) error->clear();
      return ahead;
    }
  }
  CIplImage* image = nullptr;
  {
    // Opened outside any try, so a failed open reaches the caller as an exception; the block
    // closes the file before the platform's readers are given the path.
    CDiskFile file(path, CDiskFile::Mode::Read);
    image = CreateImageFromFile(file, type, page, error);
  }
  if (image == nullptr) {
    image = LoadImageWithGdiplus(path, page);
    // Drops the text of the first failure; if both attempts fail, that text stays.
    if (image != nullptr && error != nullptr) error->clear();
  }
  return image;
}

}  // namespace ZNDImage
