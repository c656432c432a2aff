// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/pagefile/vistrelpage.h"

#include "controls/pageimage/image/image.h"

namespace Vistrel {
namespace {

// Puts image in slot and moves the references along. The new one is added before the old one is
// released, so setting the image a slot already holds cannot drop its last reference midway.
void Keep(ZNDImage::CImage*& slot, ZNDImage::CImage* image) {
  if (image != nullptr) image->AddRef();
  if (slot != nullptr) slot->Release();
  slot = image;
}

}  // namespace

CVistrelPage::CVistrelPage() = default;

CVistrelPage::~CVistrelPage() {
  Keep(image_, nullptr);
  Keep(bwImage_, nullptr);
}

void CVistrelPage::SetRTF(const std::string& rtf) {
  std::lock_guard lock(mutex_);
  rtf_ = rtf;
  ++writes_.rtf;
}

std::string CVistrelPage::GetRTF() const {
  std::lock_guard lock(mutex_);
  return rtf_;
}

// Not counted in writes_, unlike the text, images and streams.
void CVistrelPage::SetOCRDPI(int dpi) {
  std::lock_guard lock(mutex_);
  ocrDpi_ = dpi;
}

int CVistrelPage::GetOCRDPI() const {
  std::lock_guard lock(mutex_);
  return ocrDpi_;
}

void CVistrelPage::SetImages(ZNDImage::CImage* image, bool keepImage, ZNDImage::CImage* bwImage,
                             bool keepBwImage) {
  // One lock over both slots, so a reader gets the two images of the same call.
  std::lock_guard lock(mutex_);
  Keep(image_, keepImage ? image : nullptr);
  Keep(bwImage_, keepBwImage ? bwImage : nullptr);
  ++writes_.images;
}

void CVistrelPage::GetImages(ZNDImage::CImage** image, ZNDImage::CImage** bwImage) const {
  std::lock_guard lock(mutex_);
  if (image != nullptr) {
    *image = image_;
    // Added while the lock is held; otherwise a SetImages on another thread could release the
    // image before the caller owns it.
    if (image_ != nullptr) image_->AddRef();
  }
  if (bwImage != nullptr) {
    *bwImage = bwImage_;
    if (bwImage_ != nullptr) bwImage_->AddRef();
  }
}

void CVistrelPage::SetAnnotationStreams(const StreamList& streams) {
  std::vector<std::string> copies;
  copies.reserve(streams.size());
  // Copied before the lock is taken, which keeps the locked part short. A null stream becomes an
  // empty entry, so the later ones keep their index.
  for (const auto& s : streams) copies.push_back(s ? s->Bytes() : std::string());
  std::lock_guard lock(mutex_);
  streams_ = std::move(copies);
  ++writes_.streams;
}

StreamList CVistrelPage::GetAnnotationStreams() const {
  std::lock_guard lock(mutex_);
  StreamList out;
  out.reserve(streams_.size());
  for (const auto& bytes : streams_) out.push_back(std::make_shared<CMemoryStream>(bytes));
  return out;
}

CVistrelPage::Writes CVistrelPage::WriteCounts() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

}  // namespace Vistrel
