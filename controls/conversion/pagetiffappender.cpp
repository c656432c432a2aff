// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/pagetiffappender.h"

#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "platform/core/atomicfile.h"
#include "platform/core/tempnames.h"

namespace transmuto {
namespace {

// Puts raster pages into a multi-page TIFF, one page per call. The public Append functions pack
// their arguments into a PageArgs with a fixed depth and pass it to AppendPage, which asks
// TiffPageCount whether the path already holds pages. Without pages, WriteNew encodes the page in
// memory and replaces the file; with pages, AppendTo adds a directory through libtiff, and
// WriteNew makes a numbered file beside it only when libtiff cannot open the first one. Both
// writers take their rows from TopRow, so row order and channel order are settled there. PageArgs
// borrows the path and the rows for the length of the call.
struct PageArgs {
  const std::string& path;
  int bits;  // 1, 8 or 24
  uint16_t width, height, xRes, yRes;
  int photometric;
  const uint8_t* rows;
  int alignment;
  bool bottomUp;
};

// Bits are rounded up to whole bytes: 40 pixels of 1 bit take 5 bytes, 3 pixels of 24 bits take 9.
std::size_t RowBytes(const PageArgs& a) {
  return (static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.bits) + 7) / 8;
}

// RowBytes rounded up to the alignment: 5 bytes at alignment 4 become 8. An alignment of 0 would
// divide by zero, so AppendPage checks it before this can run.
std::size_t Stride(const PageArgs& a) {
  const auto al = static_cast<std::size_t>(a.alignment);
  return (RowBytes(a) + al - 1) / al * al;
}

// Row y of the page from the top, as the file stores it: colour as red,
// green, blue.  out holds RowBytes.
void TopRow(const PageArgs& a, uint32_t y, uint8_t* out) {
  // In a bottom-up page of height 3, row 0 from the top is source row 2. y must stay below height,
  // or the subtraction wraps.
  const uint32_t from = a.bottomUp ? a.height - 1u - y : y;
  const uint8_t* src = a.rows + Stride(a) * from;
  const std::size_t n = RowBytes(a);
  if (a.bits != 24) {
    std::memcpy(out, src, n);
    return;
  }
  // Swaps the outer two bytes of each pixel: 10, 20, 30 becomes 30, 20, 10. n is a multiple of 3
  // here, so no pixel is left over.
  for (std::size_t x = 0; x + 2 < n; x += 3) {
    out[x] = src[x + 2];
    out[x + 1] = src[x + 1];
    out[x + 2] = src[x];
  }
}

// Collects libtiff's first error message of one handle.
int KeepMessage(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* message = static_cast<std::string*>(user);
  // Later messages are ignored, so the reported reason is the one that came first. Text beyond the
  // buffer is cut off.
  if (message->empty()) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    *message = (module ? std::string(module) + ": " : std::string()) + buf;
  }
  // A return of 1 tells libtiff the message is dealt with, so its global handler does not print it
  // as well.
  return 1;
}
// Warnings are swallowed and not kept, because AppendTo takes a non-empty message for a failed
// write.
int DropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

std::string PathError(const std::string& path, const std::string& why) {
  return path + ": " + why;
}

// A new one-page file through the page image library, written beside and
// renamed over path.
bool WriteNew(const PageArgs& a, const std::string& path, std::string* error) {
  // The copy keeps the caller's stride, so the same alignment can be passed to the encoders.
  // Padding bytes stay zero, as TopRow fills only RowBytes of each row.
  const std::size_t stride = Stride(a);
  std::vector<uint8_t> pixels(stride * a.height);
  for (uint32_t y = 0; y < a.height; ++y) TopRow(a, y, pixels.data() + stride * y);
  ZNDImage::CMemFile file;
  bool ok = false;
  // An exception from the encoders becomes an error text and false, like the other failures here.
  try {
    if (a.bits == 1) {
      ok = ZNDImage::WriteBilevelTIFF(&file, a.width, a.height, a.xRes, a.yRes, a.photometric,
                                      pixels.data(), a.alignment);
    } else if (a.bits == 8) {
      ok = ZNDImage::WriteGrayTIFF(&file, a.width, a.height, a.xRes, a.yRes, pixels.data(),
                                   a.alignment);
    } else {
      ok = ZNDImage::WriteRGBTIFF(&file, a.width, a.height, a.xRes, a.yRes, pixels.data(),
                                  a.alignment);
    }
  } catch (const std::exception& e) {
    if (error) *error = PathError(path, e.what());
    return false;
  }
  if (!ok) {
    if (error) *error = PathError(path, "the page could not be encoded");
    return false;
  }
  // The path is touched only from here on, when the whole encoded file is in memory.
  int err = 0;
  if (zt::files::ReplaceFile(path, file.Bytes(), &err, 0666) != zt::files::ReplaceResult::kOk) {
    if (error) *error = PathError(path, std::strerror(err));
    return false;
  }
  return true;
}

// Appends the page as the new last directory of path.  *opened tells
// whether libtiff could open the file for appending at all.
bool AppendTo(const PageArgs& a, bool* opened, std::string* error) {
  // The handlers keep a pointer to this string, so it must outlive the TIFF handle.
  std::string message;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, KeepMessage, &message);
  TIFFOpenOptionsSetWarningHandlerExtR(options, DropWarning, nullptr);
  TIFF* tif = TIFFOpenExt(a.path.c_str(), "am", options);  // append, no memory mapping
  TIFFOpenOptionsFree(options);
  *opened = tif != nullptr;
  if (!tif) {
    if (error) *error = PathError(a.path, message.empty() ? "cannot be opened for appending" : message);
    return false;
  }
  // TIFFSetField takes variable arguments and cannot convert them: width and length must be passed
  // as 32-bit values.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t{a.width});
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t{a.height});
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(a.xRes));
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(a.yRes));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  if (a.bits == 1) {
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(a.photometric));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  } else {
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, a.bits == 8 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, a.bits == 8 ? 1 : 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    // The default strip size is worked out from the width, depth and samples, so those tags have
    // to be set first.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  }
  std::vector<uint8_t> row(RowBytes(a));  // the codec may change its buffer
  bool ok = true;
  for (uint32_t y = 0; ok && y < a.height; ++y) {
    TopRow(a, y, row.data());
    ok = TIFFWriteScanline(tif, row.data(), y, 0) == 1;
  }
  // The flush writes out the remaining data and the directory while a failure can still be seen;
  // TIFFClose returns nothing. A recorded error message fails the page even when the calls
  // reported success.
  ok = ok && TIFFFlush(tif) == 1 && message.empty();
  TIFFClose(tif);
  if (!ok && error) *error = PathError(a.path, message.empty() ? "the page could not be written" : message);
  return ok;
}

// "name-2.tif", "name-3.tif"... beside path: the first name not yet taken.
std::string SideFileName(const std::string& path) {
  // A dot counts as an extension only after the last slash: "/out/job.tiff" gives
  // "/out/job-2.tiff", while "/a.b/job" gives "/a.b/job-2.tif".
  std::string stem = path, ext = ".tif";
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    stem = path.substr(0, dot);
    ext = path.substr(dot);
  }
  std::string name;
  // The numbered file is created, not just looked up, which reserves the name. The caller
  // therefore owns an empty file and has to remove it if it writes nothing there.
  const int fd = zt::temp::CreateNumberedFile(
      [&](int n) { return stem + "-" + std::to_string(n) + ext; }, 2, 9999, &name);
  if (fd < 0) return std::string();
  ::close(fd);
  return name;
}

bool AppendPage(const PageArgs& a, AppendOutcome* outcome) {
  AppendOutcome local;
  // Callers may pass no outcome; the local one then takes its place. Resetting it keeps a reused
  // outcome from showing an earlier page's result.
  AppendOutcome& out = outcome ? *outcome : local;
  out = AppendOutcome{};
  // Checked before any file is touched, and before Stride divides by the alignment.
  if (a.alignment != 1 && a.alignment != 2 && a.alignment != 4) {
    out.error = PathError(a.path, "row alignment must be 1, 2 or 4");
    return false;
  }
  const bool empty = a.width == 0 || a.height == 0 || a.rows == nullptr;
  // Zero covers both a missing file and one that is no readable TIFF; the latter is replaced by
  // the new page.
  if (TiffPageCount(a.path) == 0) {
    if (empty) {
      ::unlink(a.path.c_str());  // an empty first page leaves no file
      return true;
    }
    if (!WriteNew(a, a.path, &out.error)) {
      ::unlink(a.path.c_str());  // nothing of the job was in it yet
      return false;
    }
    out.writtenTo = a.path;
    return true;
  }
  if (empty) return true;  // nothing to add to the pages already there
  bool opened = false;
  if (AppendTo(a, &opened, &out.error)) {
    out.writtenTo = a.path;
    return true;
  }
  // Once libtiff has opened the file, a failure is only reported and no side file is made.
  if (opened) return false;
  // The pages already in the file stay; this one goes beside it.
  const std::string side = SideFileName(a.path);
  std::string why;
  if (!side.empty() && WriteNew(a, side, &why)) {
    out.writtenTo = side;
  } else {
    // Removes the empty file that SideFileName left to hold the name.
    if (!side.empty()) ::unlink(side.c_str());
    if (!why.empty()) out.error += "; " + why;
  }
  // False even when the side file took the page: callers learn that from writtenTo, with the
  // reason in error.
  return false;
}

}  // namespace

int TiffPageCount(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0) return 0;
  return ZNDImage::CountTIFFPages(path.c_str());
}

bool AppendBilevelPage(const std::string& path, uint16_t width, uint16_t height,
                       uint16_t xResolution, uint16_t yResolution, int photometric,
                       const uint8_t* rows, int alignment, bool bottomUp, AppendOutcome* outcome) {
  return AppendPage({path, 1, width, height, xResolution, yResolution, photometric, rows,
                     alignment, bottomUp},
                    outcome);
}

bool AppendGreyPage(const std::string& path, uint16_t width, uint16_t height,
                    uint16_t xResolution, uint16_t yResolution, const uint8_t* rows,
                    int alignment, bool bottomUp, AppendOutcome* outcome) {
  // The photometric value 1 (black is zero) is only carried along: for 8 and 24 bits both writers
  // choose by depth and never read this field.
  return AppendPage({path, 8, width, height, xResolution, yResolution, 1, rows, alignment,
                     bottomUp},
                    outcome);
}

bool AppendColourPage(const std::string& path, uint16_t width, uint16_t height,
                      uint16_t xResolution, uint16_t yResolution, const uint8_t* rows,
                      int alignment, bool bottomUp, AppendOutcome* outcome) {
  return AppendPage({path, 24, width, height, xResolution, yResolution, 2, rows, alignment,
                     bottomUp},
                    outcome);
}

}  // namespace transmuto
