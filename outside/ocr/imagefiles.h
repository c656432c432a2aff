// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_IMAGEFILES_H
#define OUTSIDE_OCR_IMAGEFILES_H

// Pages of picture files: TIFF (any page), PDF (rendered by poppler) and
// whatever else leptonica reads (one page).  Files are read whole, regular
// files only; every decode is checked against the size limits first.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "outside/ocr/leptonica.h"
#include "outside/ocr/recognitionbackend.h"

namespace zt::ocr::detail {

enum class FileKind { kUnknown, kTiff, kPdf, kPicture };

struct FileData {
  std::string bytes;
  FileKind kind = FileKind::kUnknown;
};

// Raises kErrFileUnreadable.
FileData ReadPictureFile(const std::string& path);
FileKind KindOf(const std::string& bytes);

// 0 when the file cannot be read.
int32_t CountPages(const FileData& file);
// Bits per pixel as the page will be loaded (1, 8, 24); 0 when unreadable.
int16_t PageBitsPerPixel(const FileData& file, int32_t index);
// The words of a PDF page's own text layer as an engine would give them:
// blocks of lines of words in reading order, in the rendered page's
// pixels, each line and its words as high as the line's ink.
using TextBlocks = std::vector<EngineBlock>;

// Page index (0-based), normalised; raises kErrFileUnreadable,
// kErrNoSuchPage or kErrImageTooLarge.  PDF pages are rendered at dpi:
// 1-bit when the page holds no colour, else 24-bit.  With text, a PDF
// page that carries words gives them there; any other page leaves it null.
// A PDF page's drawing raises kErrCancelled between its passes (the
// colour probe, the drawing, the words) once stop is set.
PixPtr DecodePage(const FileData& file, int32_t index, int32_t pdfDpi = 300,
                  std::shared_ptr<const TextBlocks>* text = nullptr,
                  const std::atomic<bool>* stop = nullptr);

// The picture as a one-page TIFF, as OcrImage::SaveImage writes it: 1-bit
// pictures with G4, others with deflate; empty when it cannot be encoded.
std::string EncodeTiff(Pix* pix);

// A grey picture (8 bits a pixel, rows stride bytes apart) as 1 bit a
// pixel: black where the grey is under 128.
PixPtr ThresholdGrey(const char* grey, int32_t width, int32_t height, int32_t stride);

// Groups words in reading order into lines and blocks: a line goes on while
// the words overlap it in height and run on to the right; a block while its
// lines follow closely below each other.
TextBlocks GroupWords(std::vector<EngineWord> words);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_IMAGEFILES_H
