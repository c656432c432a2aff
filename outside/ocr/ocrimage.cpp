// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/ocrimage.h"

#include <cstring>

#include "outside/ocr/imageaccess.h"
#include "outside/ocr/imagefiles.h"
#include "outside/ocr/ocrerrors.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace zt::ocr {

struct OcrImage::Impl {
  detail::PixPtr pix;
  // The words of the loaded PDF page's text layer, in the image's pixels;
  // null for any other picture.
  std::shared_ptr<const detail::TextBlocks> text;
  // The picture as SaveImage writes it, made with the picture decoded
  // ahead; null once the picture may have changed.
  std::shared_ptr<const std::string> tiff;
  detail::ImageAccess::DecodedSource decoded;
};

namespace detail {

Pix* ImageAccess::Get(const OcrImage& image) {
  image.d_->tiff.reset();
  return image.d_->pix.get();
}
void ImageAccess::Set(OcrImage& image, PixPtr pix) {
  image.d_->tiff.reset();
  image.d_->pix = std::move(pix);
}
std::shared_ptr<const TextBlocks> ImageAccess::Text(const OcrImage& image) { return image.d_->text; }
void ImageAccess::SetDecodedSource(OcrImage& image, DecodedSource source) {
  image.d_->decoded = std::move(source);
}

}  // namespace detail

namespace {

std::size_t RowBytes(int32_t width, int16_t bits) {
  return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

}  // namespace

OcrImage::OcrImage() : d_(std::make_unique<Impl>()) {}
OcrImage::~OcrImage() = default;

void OcrImage::LoadImage(const std::string& path, int16_t /*flag*/, int32_t pageNumber) {
  try {
    detail::FileData file = detail::ReadPictureFile(path);
    const int32_t index = pageNumber <= 1 ? 0 : pageNumber - 1;
    // A page the control decoded ahead from the same bytes is taken as it is.
    detail::ImageAccess::Decoded page;
    if (!d_->decoded || !d_->decoded(file, path, index + 1, page)) {
      page = {};
      page.pix = detail::DecodePage(file, index, 300, &page.text);
    }
    d_->pix = std::move(page.pix);
    d_->text = std::move(page.text);
    d_->tiff = std::move(page.tiff);
    errorText_.clear();
  } catch (const std::exception& e) {
    errorText_ = e.what();
    if (pageErrorText_) *pageErrorText_ = errorText_;
    throw;
  }
}

void OcrImage::SaveImage(const std::string& path) const {
  try {
    if (!d_->pix) RaiseOcr(kErrNoImage);
    // Encoded ahead with the picture, or here.
    const std::string own = d_->tiff ? std::string() : detail::EncodeTiff(d_->pix.get());
    const std::string& bytes = d_->tiff ? *d_->tiff : own;
    if (bytes.empty()) RaiseOcr(kErrWriteFile, path);
    // Replaced whole, without waiting for the disk: the program reads the
    // picture back at once and drops it (a page added from it).
    files::NewFile file;
    if (!file.Create(path) || !file.Write(bytes) ||
        !file.Commit({.keepTargetMode = true, .replace = true, .flush = false})) {
      RaiseOcr(kErrWriteFile, path + ": " + files::ErrorText(file.Error()));
    }
  } catch (const std::exception& e) {
    errorText_ = e.what();
    if (pageErrorText_) *pageErrorText_ = e.what();
    throw;
  }
}

bool OcrImage::IsEmpty() const { return !d_->pix; }
int32_t OcrImage::Width() const { return d_->pix ? pixGetWidth(d_->pix.get()) : 0; }
int32_t OcrImage::Height() const { return d_->pix ? pixGetHeight(d_->pix.get()) : 0; }

int16_t OcrImage::BitsPerPixel() const {
  if (!d_->pix) return 0;
  const int depth = pixGetDepth(d_->pix.get());
  return static_cast<int16_t>(depth == 32 ? 24 : depth);
}

int32_t OcrImage::Resolution() const { return d_->pix ? pixGetXRes(d_->pix.get()) : 0; }

std::size_t OcrImage::PixelBytes() const {
  return d_->pix ? RowBytes(Width(), BitsPerPixel()) * static_cast<std::size_t>(Height()) : 0;
}

void OcrImage::CopyPixels(uint8_t* target, std::size_t size) const {
  const std::size_t need = PixelBytes();
  if (!target || size < need) Raise(errnum::kInvalidCall, "The pixel buffer is too small");
  if (!d_->pix) return;
  Pix* pix = d_->pix.get();
  const int32_t w = Width(), h = Height();
  const int16_t bits = BitsPerPixel();
  const std::size_t row = RowBytes(w, bits);
  const l_int32 wpl = pixGetWpl(pix);
  std::memset(target, 0, need);
  for (int32_t y = 0; y < h; ++y) {
    const l_uint32* line = pixGetData(pix) + static_cast<std::ptrdiff_t>(y) * wpl;
    uint8_t* out = target + static_cast<std::size_t>(y) * row;
    switch (bits) {
      case 1:
        // Leptonica keeps 1 as black with the leftmost pixel in the
        // highest bit of each 32-bit word, as the layout wants.
        for (int32_t x = 0; x < w; x += 8) {
          out[x / 8] = static_cast<uint8_t>(line[x / 32] >> (24 - (x % 32)));
        }
        break;
      case 8:
        for (int32_t x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(GET_DATA_BYTE(line, x));
        break;
      default:
        for (int32_t x = 0; x < w; ++x) {
          const l_uint32 p = line[x];
          out[3 * x] = static_cast<uint8_t>((p >> 8) & 0xFF);       // blue
          out[3 * x + 1] = static_cast<uint8_t>((p >> 16) & 0xFF);  // green
          out[3 * x + 2] = static_cast<uint8_t>((p >> 24) & 0xFF);  // red
        }
    }
  }
  if (bits == 1 && w % 8 != 0) {
    // Pixels past the width in the last byte of a row stay clear.
    const uint8_t mask = static_cast<uint8_t>(0xFF << (8 - w % 8));
    for (int32_t y = 0; y < h; ++y) target[static_cast<std::size_t>(y) * row + (w - 1) / 8] &= mask;
  }
}

PagePicture OcrImage::Picture() const {
  PagePicture p;
  p.width = Width();
  p.height = Height();
  p.bitsPerPixel = BitsPerPixel();
  p.dpi = Resolution();
  p.pixels.resize(PixelBytes());
  CopyPixels(p.pixels.data(), p.pixels.size());
  return p;
}

}  // namespace zt::ocr
