// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/imagefiles.h"


#include <climits>
#include <cmath>
#include <cstdio>  // fmemopen for leptonica's TIFF page count
#include <cstring>
#include <mutex>

#include "outside/ocr/ocrerrors.h"
#include "platform/core/files.h"
#include "platform/pdf/pdfdocument.h"

namespace zt::ocr::detail {
namespace {

// Scanned pages run to a few megabytes; a file far beyond is not a page.
constexpr uint64_t kMaxFileBytes = 512ull << 20;

const l_uint8* Data(const std::string& s) { return reinterpret_cast<const l_uint8*>(s.data()); }

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

int32_t TiffPageCount(const std::string& bytes) {
  // tiffGetCount takes a stream; a read-only memory stream over the bytes.
  std::unique_ptr<FILE, FileCloser> f(
      fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
  if (!f) return 0;
  l_int32 n = 0;
  if (tiffGetCount(f.get(), &n) != 0) return 0;
  return n;
}

// The document reads the file's bytes in place: it never outlives them.
std::unique_ptr<pdf::Document> OpenPdf(const std::string& bytes) { return pdf::OpenBytes(bytes); }

// The page's size in pixels at dpi, when it is allowed.
bool PdfPageSize(double pointsWide, double pointsHigh, int32_t dpi, int64_t& width, int64_t& height) {
  const double w = pointsWide * dpi / 72.0;
  const double h = pointsHigh * dpi / 72.0;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    return false;
  }
  width = static_cast<int64_t>(std::ceil(w));
  height = static_cast<int64_t>(std::ceil(h));
  return SizeAllowed(width, height);
}

// Renders to 32-bit RGB; colour says whether any pixel is not grey.
PixPtr RenderPdfPage(const pdf::Document& doc, int32_t index, int32_t dpi, bool& colour) {
  PixPtr pix;
  colour = false;
  const bool drawn = doc.Render(index, dpi, [&](const char* base, int32_t w, int32_t h, int32_t stride) {
    if (!SizeAllowed(w, h)) return;
    pix.reset(pixCreate(w, h, 32));
    if (!pix) return;
    l_uint32* out = pixGetData(pix.get());
    const l_int32 wpl = pixGetWpl(pix.get());
    for (int y = 0; y < h; ++y) {
      const char* row = base + static_cast<std::ptrdiff_t>(y) * stride;
      l_uint32* line = out + static_cast<std::ptrdiff_t>(y) * wpl;
      for (int x = 0; x < w; ++x) {
        uint32_t argb;
        std::memcpy(&argb, row + 4 * x, 4);
        const l_uint32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        if (r != g || g != b) colour = true;
        line[x] = (r << 24) | (g << 16) | (b << 8);
      }
    }
  });
  if (!drawn || !pix) return nullptr;
  pixSetSpp(pix.get(), 3);
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

PixPtr DecodePdfPage(const FileData& file, int32_t index, int32_t dpi) {
  auto doc = OpenPdf(file.bytes);
  if (!doc) RaiseOcr(kErrFileUnreadable);
  if (index < 0 || index >= doc->PageCount()) RaiseOcr(kErrNoSuchPage);
  double pointsWide = 0, pointsHigh = 0;
  if (!doc->PageSize(index, pointsWide, pointsHigh)) RaiseOcr(kErrFileUnreadable);
  int64_t w = 0, h = 0;
  if (!PdfPageSize(pointsWide, pointsHigh, dpi, w, h)) RaiseOcr(kErrImageTooLarge);
  bool colour = false;
  PixPtr rgb = RenderPdfPage(*doc, index, dpi, colour);
  if (!rgb) RaiseOcr(kErrFileUnreadable);
  if (colour) return rgb;
  // A page without colour becomes a black-and-white text picture.
  PixPtr grey(pixConvertRGBToLuminance(rgb.get()));
  PixPtr bw(grey ? pixConvertTo1(grey.get(), 128) : nullptr);
  if (!bw) RaiseOcr(kErrFileUnreadable);
  pixSetResolution(bw.get(), dpi, dpi);
  return bw;
}

}  // namespace

PixPtr NormalizeDepth(PixPtr pix) {
  if (!pix) return nullptr;
  if (pixGetColormap(pix.get())) {
    pix.reset(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC));
    if (!pix) return nullptr;
  }
  switch (pixGetDepth(pix.get())) {
    case 1:
    case 8:
      break;
    case 2:
    case 4:
      pix.reset(pixConvertTo8(pix.get(), FALSE));
      break;
    case 16:
      pix.reset(pixConvert16To8(pix.get(), L_MS_BYTE));
      break;
    case 24:
      pix.reset(pixConvert24To32(pix.get()));
      break;
    case 32:
      if (pixGetSpp(pix.get()) == 4) pix.reset(pixRemoveAlpha(pix.get()));
      break;
    default:
      return nullptr;
  }
  if (!pix) return nullptr;
  if (pixGetDepth(pix.get()) == 32) pixSetSpp(pix.get(), 3);
  if (pixGetXRes(pix.get()) <= 0) pixSetResolution(pix.get(), 300, 300);
  return pix;
}

FileKind KindOf(const std::string& bytes) {
  if (bytes.size() >= 4 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 ||
                            std::memcmp(bytes.data(), "MM\0*", 4) == 0)) {
    return FileKind::kTiff;
  }
  // A PDF header may follow some bytes of junk, within the first kilobyte.
  if (bytes.substr(0, 1024).find("%PDF-") != std::string::npos) return FileKind::kPdf;
  l_int32 format = IFF_UNKNOWN;
  if (bytes.size() >= 12 && findFileFormatBuffer(Data(bytes), &format) == 0 &&
      format != IFF_UNKNOWN) {
    return FileKind::kPicture;
  }
  return FileKind::kUnknown;
}

FileData ReadPictureFile(const std::string& path) {
  int error = 0;
  auto bytes = files::ReadFile(path, &error, kMaxFileBytes);
  if (!bytes) RaiseOcr(kErrFileUnreadable, path + ": " + files::ErrorText(error));
  FileData file;
  file.kind = KindOf(*bytes);
  file.bytes = std::move(*bytes);
  return file;
}

int32_t CountPages(const FileData& file) {
  switch (file.kind) {
    case FileKind::kTiff:
      return TiffPageCount(file.bytes);
    case FileKind::kPdf: {
      auto doc = OpenPdf(file.bytes);
      return doc ? doc->PageCount() : 0;
    }
    case FileKind::kPicture: {
      l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
      return pixReadHeaderMem(Data(file.bytes), file.bytes.size(), &format, &w, &h, &bps, &spp,
                              &cmap) == 0
                 ? 1
                 : 0;
    }
    case FileKind::kUnknown:
      break;
  }
  return 0;
}

int16_t PageBitsPerPixel(const FileData& file, int32_t index) {
  l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, format = 0;
  bool header = false;
  if (file.kind == FileKind::kTiff) {
    header = readHeaderMemTiff(Data(file.bytes), file.bytes.size(), index, &w, &h, &bps, &spp,
                               &res, &cmap, &format) == 0;
  } else if (file.kind == FileKind::kPicture && index == 0) {
    header = pixReadHeaderMem(Data(file.bytes), file.bytes.size(), &format, &w, &h, &bps, &spp,
                              &cmap) == 0;
  }
  if (header && !cmap) {
    if (spp >= 3) return 24;
    return bps == 1 ? 1 : 8;
  }
  // A colour map or a PDF page: what loading the page gives.
  try {
    PixPtr pix = DecodePage(file, index, file.kind == FileKind::kPdf ? 50 : 300);
    return pixGetDepth(pix.get()) == 32 ? 24 : static_cast<int16_t>(pixGetDepth(pix.get()));
  } catch (const std::exception&) {
    return 0;  // the query answers 0 for a page it cannot read
  }
}

PixPtr DecodePage(const FileData& file, int32_t index, int32_t pdfDpi) {
  PixPtr pix;
  switch (file.kind) {
    case FileKind::kTiff: {
      l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, format = 0;
      const int32_t pages = TiffPageCount(file.bytes);
      if (pages <= 0) RaiseOcr(kErrFileUnreadable);
      if (index < 0 || index >= pages) RaiseOcr(kErrNoSuchPage);
      if (readHeaderMemTiff(Data(file.bytes), file.bytes.size(), index, &w, &h, &bps, &spp, &res,
                            &cmap, &format) != 0) {
        RaiseOcr(kErrFileUnreadable);
      }
      if (!SizeAllowed(w, h)) RaiseOcr(kErrImageTooLarge);
      pix.reset(pixReadMemTiff(Data(file.bytes), file.bytes.size(), index));
      break;
    }
    case FileKind::kPdf:
      return DecodePdfPage(file, index, pdfDpi);
    case FileKind::kPicture: {
      if (index != 0) RaiseOcr(kErrNoSuchPage);
      l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
      if (pixReadHeaderMem(Data(file.bytes), file.bytes.size(), &format, &w, &h, &bps, &spp,
                           &cmap) != 0) {
        RaiseOcr(kErrFileUnreadable);
      }
      if (!SizeAllowed(w, h)) RaiseOcr(kErrImageTooLarge);
      pix.reset(pixReadMem(Data(file.bytes), file.bytes.size()));
      break;
    }
    case FileKind::kUnknown:
      RaiseOcr(kErrFileUnreadable);
  }
  if (pix && !SizeAllowed(pixGetWidth(pix.get()), pixGetHeight(pix.get()))) {
    RaiseOcr(kErrImageTooLarge);
  }
  pix = NormalizeDepth(std::move(pix));
  if (!pix) RaiseOcr(kErrFileUnreadable);
  return pix;
}

}  // namespace zt::ocr::detail
