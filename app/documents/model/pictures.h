// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_PICTURES_H
#define APP_DOCUMENTS_MODEL_PICTURES_H

// Picture files as page pictures: any picture the image library reads
// becomes a TIFF file, a PDF page as the OCR library renders it too, and
// one page of a TIFF file becomes a single-page black-and-white TIFF, with
// the colour picture beside it for a 24-bit page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace app::pictures {

// Starts decoding the first page of a TIFF file on a thread of its own,
// for the page view that is to show it next (ZNDImage::DecodeAhead); only
// a black-and-white page.
// A file of one black-and-white page is read whole for it, once: its bytes
// serve the decode and then the page's store (TakePageFileReadAhead).
void DecodeFirstPageAhead(const std::string& tiffPath);
// The bytes of a one-page file DecodeFirstPageAhead read, taken (null
// when it read none of that file, or the file changed since).
std::shared_ptr<const zt::files::Bytes> TakePageFileReadAhead(const std::string& tiffPath);
// Lets go of a page decoded ahead that no page view took.
void DropPageDecodedAhead();
// Keeps these page pictures (each a whole one-page TIFF file's bytes)
// decoded for the page view, in this order; the ones kept before and not
// named here are let go (ZNDImage::KeepDecoded).
void KeepPagesDecoded(std::vector<std::string> tiffs);
int CountPages(const std::string& tiffPath);
// The pages CountPages counts, and whether they end where the file breaks
// off, not at its last page.
struct PageCount {
  int pages = 0;
  bool cutShort = false;
};
PageCount CountPagesOf(const std::string& tiffPath);
int BitsPerPixel(const std::string& tiffPath, int32_t page);
// A page's depth (BitsPerPixel) and whether the file holds that page alone
// and it is black and white (IsOneBilevelPage, for page 1), of the file as
// it is at one moment.
struct PageFacts {
  int bits = 0;
  bool oneBilevelPage = false;
};
PageFacts PageFactsOf(const std::string& tiffPath, int32_t page);
// Whether a TIFF file holds one page and that page is black and white,
// in one reading of the file.
bool IsOneBilevelPage(const std::string& tiffPath);
// Writes frame 1 of a BMP, JPEG, PNG or GIF file as a TIFF file; throws
// zt::Error when the picture cannot be read.
void ConvertToTiff(const std::string& picture, const std::string& tiffOut);
// Writes page (from 1) of a TIFF file as a black-and-white TIFF file; a
// 24-bit page is also written whole to colourOut when that is not empty.
// Throws zt::Error when the page cannot be read.
void WriteBilevelPage(const std::string& tiffPath, int32_t page, const std::string& bwOut,
                      const std::string& colourOut = {});
// Page (from 1) of a TIFF file as the bytes of a one-page TIFF file, its
// code copied as it is, no pixel decoded: a page stored so costs its bytes.
// False when the page is not kept as one Group 4 strip, which
// WriteBilevelPage then writes; throws zt::Error when it cannot be copied.
bool CopyBilevelPage(const std::string& tiffPath, int32_t page, std::string& tiffBytes);
// The pages of a PDF as the OCR library reads it; 0 when it cannot.
int PdfPageCount(const std::string& pdfPath);
// Writes page (from 1) of a PDF, rendered at 300 dpi (black and white
// when the page holds no colour), as a one-page TIFF file; throws
// zt::Error when the page cannot be rendered.
void RenderPdfPage(const std::string& pdfPath, int32_t page, const std::string& tiffOut);

}  // namespace app::pictures

#endif  // APP_DOCUMENTS_MODEL_PICTURES_H
