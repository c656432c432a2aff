// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/pictures.h"

#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrimage.h"
#include "platform/core/errors.h"

namespace app::pictures {

namespace {

constexpr int32_t kErrUnreadable = 20016;  // "File format is not supported."

// Holds one reference of an image.
struct ImageRef {
  ZNDImage::CImage* image = nullptr;
  ~ImageRef() {
    if (image) image->Release();
  }
};

void Save(ZNDImage::CImage& image, const std::string& path) {
  ZNDImage::CDiskFile file(path, ZNDImage::CDiskFile::Mode::Create);
  image.SaveAsTIFF(file);
}

}  // namespace

int CountPages(const std::string& tiffPath) { return ZNDImage::CountTIFFPages(tiffPath.c_str()); }

bool IsOneBilevelPage(const std::string& tiffPath) {
  const ZNDImage::TiffFileFacts facts = ZNDImage::ProbeTIFFFile(tiffPath.c_str());
  return facts.pages == 1 && facts.firstPageBits == 1;
}

int BitsPerPixel(const std::string& tiffPath, int32_t page) {
  try {
    ZNDImage::CDiskFile file(tiffPath, ZNDImage::CDiskFile::Mode::Read);
    return ZNDImage::GetTIFFBitsPerPixel(&file, static_cast<uint32_t>(page - 1));
  } catch (const ZNDImage::CFileException&) {
    return 0;  // unreadable: no depth
  }
}

void ConvertToTiff(const std::string& picture, const std::string& tiffOut) {
  ImageRef ref;
  ref.image = ZNDImage::LoadImageWithGdiplus(picture.c_str(), 0);
  if (!ref.image) zt::Raise(kErrUnreadable, "File format is not supported.");
  Save(*ref.image, tiffOut);
}

void WriteBilevelPage(const std::string& tiffPath, int32_t page, const std::string& bwOut,
                      const std::string& colourOut) {
  std::string error;
  ImageRef source;
  source.image = ZNDImage::CreateImageFromFileName(tiffPath.c_str(), 1,
                                                   static_cast<uint32_t>(page - 1), &error);
  if (!source.image) zt::Raise(kErrUnreadable, error.empty() ? "File format is not supported." : error);
  if (source.image->GetBitsPerPixel() == 1) {
    Save(*source.image, bwOut);
    return;
  }
  if (source.image->GetBitsPerPixel() == 24 && !colourOut.empty()) Save(*source.image, colourOut);
  ImageRef bw;
  bw.image = source.image->ConvertToBW(false);
  if (!bw.image) zt::Raise(kErrUnreadable, "The picture cannot be made black and white.");
  Save(*bw.image, bwOut);
}

int PdfPageCount(const std::string& pdfPath) { return zt::ocr::Glyphor::PageCount(pdfPath); }

void RenderPdfPage(const std::string& pdfPath, int32_t page, const std::string& tiffOut) {
  zt::ocr::OcrImage image;
  image.LoadImage(pdfPath, 0, page);
  image.SaveImage(tiffOut);
}

}  // namespace app::pictures
