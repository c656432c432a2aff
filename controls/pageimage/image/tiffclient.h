// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_TIFFCLIENT_H
#define CONTROLS_PAGEIMAGE_IMAGE_TIFFCLIENT_H

// A libtiff handle over a CFile, from the file's position when it was
// opened (libtiff's offset 0).  The file stays open and belongs to the
// caller.  Messages go to the handle's own handlers, so nothing global is
// changed and concurrent handles do not disturb each other; a failing
// write is kept and rethrown once libtiff has returned, since an exception
// must not pass through libtiff's C frames.

#include <exception>
#include <string>
#include <tiffio.h>

namespace ZNDImage {

class CFile;

class TiffHandle {
 public:
  // mode "r" or "w"; memory mapping is always off.
  TiffHandle(CFile* file, const char* mode);
  ~TiffHandle();
  TiffHandle(const TiffHandle&) = delete;
  TiffHandle& operator=(const TiffHandle&) = delete;

  TIFF* get() const { return tif_; }
  // Closes the handle (writing the directory of a written file); false
  // when that failed.  Rethrows a kept write failure.
  bool Close();
  const std::string& Message() const { return message_; }

  struct Client {
    CFile* file = nullptr;
    uint64_t base = 0;
    std::exception_ptr writeError;
    std::string* message = nullptr;
  };

 private:
  Client client_;
  std::string message_;
  TIFF* tif_ = nullptr;
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_TIFFCLIENT_H
