// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_TIFFCLIENT_H
#define CONTROLS_PAGEIMAGE_IMAGE_TIFFCLIENT_H

// A libtiff handle over a CFile, from the file's position when it was
// opened (libtiff's offset 0).  The file stays open and belongs to the
// caller.  Messages go to the handle's own handlers, so nothing global is
// changed and concurrent handles do not disturb each other; a failing
// write is kept and rethrown once libtiff has returned, since an exception
// must not pass through libtiff's C frames.

#include <cstdint>
#include <exception>
#include <string>
#include <tiffio.h>

namespace ZNDImage {

class CFile;

// Where a page's directory lies, in the file's byte order and width: a
// handle opened with it reads that page as its first, with no walk along
// the directories before it.
struct TiffDirectoryAt {
  uint64_t offset = 0;  // libtiff's, from the handle's start
  bool bigEndian = false;
  bool bigTiff = false;
};

class TiffHandle {
 public:
  // mode "r" or "w"; memory mapping is always off.
  TiffHandle(CFile* file, const char* mode);
  // For reading, from the page at first (the header's pointer to the
  // first directory is read as first's offset).
  TiffHandle(CFile* file, const TiffDirectoryAt& first);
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
    // The header's bytes read in place of the file's while it opens.
    int patchAt = 0, patchLength = 0;
    unsigned char patch[8] = {};
  };

 private:
  void Open(const char* mode);

  Client client_;
  std::string message_;
  TIFF* tif_ = nullptr;
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_TIFFCLIENT_H
