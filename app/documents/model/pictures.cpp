// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/pictures.h"

#include <optional>
#include <utility>

#include "controls/pageimage/image/decodeahead.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrimage.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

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

namespace {

// The facts of the file probed last on this thread.  An open asks for a
// page file's page count, its first page's depth and whether it is one
// bilevel page, one after the other, and each probe read the file's
// directories anew; the facts stand while the file's stamp does.
struct Probed {
  std::optional<zt::files::FileStamp> stamp;  // the file's when the facts were asked for
  ZNDImage::TiffFileFacts facts;
};
Probed ProbedFile(const std::string& tiffPath) {
  struct Probe {
    std::string path;
    zt::files::FileStamp stamp;
    ZNDImage::TiffFileFacts facts;
  };
  thread_local Probe last;
  const std::optional<zt::files::FileStamp> stamp = zt::files::StampOf(tiffPath);
  if (!stamp) {
    last = {};
    return {stamp, ZNDImage::ProbeTIFFFile(tiffPath.c_str())};
  }
  if (last.path != tiffPath || last.stamp != *stamp)
    last = {tiffPath, *stamp, ZNDImage::ProbeTIFFFile(tiffPath.c_str())};
  return {stamp, last.facts};
}

ZNDImage::TiffFileFacts ProbedFacts(const std::string& tiffPath) { return ProbedFile(tiffPath).facts; }

bool OneBilevelPage(const ZNDImage::TiffFileFacts& facts) {
  return facts.pages == 1 && facts.firstPageBits == 1;
}

}  // namespace

namespace {

// The one-page file read whole for its decode ahead, kept for the page's
// store until it is taken or the next open.
struct ReadAhead {
  std::string path;
  zt::files::FileStamp stamp;
  std::shared_ptr<const zt::files::Bytes> bytes;
};
ReadAhead& LastReadAhead() {
  thread_local ReadAhead last;
  return last;
}

}  // namespace

void DecodeFirstPageAhead(const std::string& tiffPath) {
  LastReadAhead() = {};
  // The probe's facts stand for the open's own questions after it; the
  // stamp they were checked against is the file's before its read.
  const Probed probed = ProbedFile(tiffPath);
  if (probed.facts.firstPageBits != 1) return;
  // The store copies such a file whole: one read serves both.
  if (OneBilevelPage(probed.facts)) {
    const std::optional<zt::files::FileStamp>& before = probed.stamp;
    std::optional<zt::files::Bytes> bytes =
        before ? zt::files::ReadFileBytes(tiffPath, nullptr, ZNDImage::kKeptFileBytes) : std::nullopt;
    if (bytes && zt::files::StampOf(tiffPath) == before) {
      auto shared = std::make_shared<const zt::files::Bytes>(std::move(*bytes));
      LastReadAhead() = {tiffPath, *before, shared};
      ZNDImage::DecodeAhead(tiffPath, 0, std::move(shared), *before);
      return;
    }
  }
  ZNDImage::DecodeAhead(tiffPath, 0);
}

std::shared_ptr<const zt::files::Bytes> TakePageFileReadAhead(const std::string& tiffPath) {
  ReadAhead last = std::exchange(LastReadAhead(), {});
  if (!last.bytes || last.path != tiffPath || zt::files::StampOf(tiffPath) != last.stamp) return nullptr;
  return last.bytes;
}

void DropPageDecodedAhead() {
  LastReadAhead() = {};
  ZNDImage::DropDecodedAhead();
}

void KeepPagesDecoded(std::vector<std::string> tiffs) { ZNDImage::KeepDecoded(std::move(tiffs)); }

int CountPages(const std::string& tiffPath) { return ProbedFacts(tiffPath).pages; }

PageCount CountPagesOf(const std::string& tiffPath) {
  const ZNDImage::TiffFileFacts facts = ProbedFacts(tiffPath);
  return {facts.pages, facts.cutShort};
}

bool IsOneBilevelPage(const std::string& tiffPath) { return OneBilevelPage(ProbedFacts(tiffPath)); }

int BitsPerPixel(const std::string& tiffPath, int32_t page) {
  // The first page's depth is one of the probe's facts.
  if (page == 1) return ProbedFacts(tiffPath).firstPageBits;
  try {
    ZNDImage::CDiskFile file(tiffPath, ZNDImage::CDiskFile::Mode::Read);
    return ZNDImage::GetTIFFBitsPerPixel(&file, static_cast<uint32_t>(page - 1));
  } catch (const ZNDImage::CFileException&) {
    return 0;  // unreadable: no depth
  }
}

PageFacts PageFactsOf(const std::string& tiffPath, int32_t page) {
  if (page != 1) return {BitsPerPixel(tiffPath, page), false};
  const ZNDImage::TiffFileFacts facts = ProbedFacts(tiffPath);
  return {facts.firstPageBits, OneBilevelPage(facts)};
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

bool CopyBilevelPage(const std::string& tiffPath, int32_t page, std::string& tiffBytes) {
  if (page < 1) return false;
  ZNDImage::TiffG4Strip strip;
  try {
    ZNDImage::CDiskFile in(tiffPath, ZNDImage::CDiskFile::Mode::Read);
    if (!ZNDImage::ReadG4StripTIFF(&in, static_cast<uint32_t>(page - 1), strip)) return false;
  } catch (const ZNDImage::CFileException&) {
    return false;
  }
  ZNDImage::CMemFile out;
  if (!ZNDImage::WriteG4StripTIFF(&out, strip)) zt::Raise(kErrUnreadable, "The page cannot be copied.");
  tiffBytes = out.Bytes();
  return true;
}

int PdfPageCount(const std::string& pdfPath) { return zt::ocr::Glyphor::PageCount(pdfPath); }

void RenderPdfPage(const std::string& pdfPath, int32_t page, const std::string& tiffOut) {
  zt::ocr::OcrImage image;
  image.LoadImage(pdfPath, 0, page);
  image.SaveImage(tiffOut);
}

}  // namespace app::pictures
