// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/bilevelgray.h"

#include <cstring>
#include <exception>
#include <utility>
#include <typeinfo>

namespace ZNDImage {

namespace {

// Clears what lies beyond the width in rows [from, to) (ConvertToBW
// writes nothing there, and the bits are handed out as its result),
// inverting the pixels on the way when invert is set.  A byte that holds
// what it should already is not written: rows made so before may be read
// by another thread meanwhile.
void NormaliseRows(const KitImage& kit, bool invert, int from, int to) {
  const std::size_t used = (static_cast<std::size_t>(kit.width) + 7) / 8;
  const int rest = kit.width & 7;
  // The top bit is the leftmost pixel. For a width of 2550, used is 319 and rest is 6, so 0xFF00
  // >> 6 is 0x3FC, cut to 0xFC: the last byte keeps its upper six bits.
  const auto lastMask = static_cast<uint8_t>(rest == 0 ? 0xFF : 0xFF00 >> rest);
  for (int y = from; y < to; ++y) {
    uint8_t* row = kit.Row(y);
    // This must come before the masking, as it turns cleared bits past the width into set ones. It
    // also writes every used byte, and a second pass would undo the first, so only rows that need
    // no inverting can be prepared ahead.
    if (invert) {
      for (std::size_t i = 0; i < used; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    }
    if (used > 0 && (row[used - 1] & ~lastMask) != 0) row[used - 1] &= lastMask;
    for (std::size_t i = used; i < kit.widthStep; ++i)
      if (row[i] != 0) row[i] = 0;
  }
}

}  // namespace

void NormaliseBilevelRows(const KitImage& kit, int from, int to) { NormaliseRows(kit, false, from, to); }

CImage* MakeBilevelGray(CImage* bilevel, bool zeroIsBlack, bool inPlace) {
  // The cast also accepts classes derived from CIplImage, hence the comparison of the exact type
  // below.
  auto* ipl = dynamic_cast<CIplImage*>(bilevel);
  // Only a plain in-memory image has its bits at hand (a deferred one
  // fills them in later; a wrapped bottom-up one reads its rows reversed).
  if (ipl == nullptr || typeid(*ipl) != typeid(CIplImage) || ipl->GetBitsPerPixel() != 1 ||
      ipl->Kit().bottomLeft || ipl->Kit().data == nullptr) {
    return bilevel->ConvertBWToGray(zeroIsBlack);
  }
  CIplImage* bits = nullptr;
  if (inPlace) {
    // The new image releases this reference in its destructor; the caller still owns its own.
    ipl->AddRef();
    bits = ipl;
  } else {
    bits = MakeImage(1, ipl->GetWidth(), ipl->GetHeight(), ipl->GetResolution());
    std::memcpy(bits->Kit().data, ipl->Kit().data, ipl->Kit().imageSize);
  }
  // From here on a set bit is white whatever zeroIsBlack was, which is why the later conversions
  // of bits_ pass true.
  NormaliseRows(bits->Kit(), !zeroIsBlack, 0, bits->Kit().height);
  return new CBilevelGrayImage(bits, bilevel->GetResolution());
}

CBilevelGrayImage::CBilevelGrayImage(CIplImage* bits, int resolution) : bits_(bits) {
  CImage::SetResolution(resolution);
}

// An expected zoom nobody took is still owned here. TakeExpectedZoom leaves null behind, so a
// taken one is not released twice.
CBilevelGrayImage::~CBilevelGrayImage() {
  // The maker of an expected zoom holds a reference until it is done.
  if (expected_ && expected_->zoom != nullptr) expected_->zoom->Release();
  if (CIplImage* gray = gray_.load()) gray->Release();
  bits_->Release();
}

CIplImage& CBilevelGrayImage::Gray() {
  if (CIplImage* gray = gray_.load(std::memory_order_acquire)) return *gray;
  std::lock_guard<std::mutex> hold(grayLock_);
  if (CIplImage* gray = gray_.load(std::memory_order_acquire)) return *gray;
  auto* gray = static_cast<CIplImage*>(bits_->ConvertBWToGray(true));
  // Set before the pointer is published, since readers that find the copy on the first load take
  // no lock.
  gray->SetResolution(GetResolution());
  gray_.store(gray, std::memory_order_release);
  return *gray;
}

// If making the copy throws, the flag stays set and the bits go on answering. Once cleared it is
// never set again.
CIplImage& CBilevelGrayImage::GrayToChange() {
  CIplImage& gray = Gray();
  bitsCurrent_.store(false, std::memory_order_release);
  return gray;
}

void CBilevelGrayImage::SetResolution(int dpi) {
  // The image's own value changes before the lock is taken: a grey copy made later reads the new
  // value, and one already made is updated below.
  CImage::SetResolution(dpi);
  std::lock_guard<std::mutex> hold(grayLock_);
  if (CIplImage* gray = gray_.load()) gray->SetResolution(dpi);
}

uint32_t CBilevelGrayImage::GetPixel(int x, int y) {
  return HoldsBits() ? bits_->GetPixel(x, y) : Gray().GetPixel(x, y);
}

void CBilevelGrayImage::SetPixel(int x, int y, uint32_t value) {
  GrayToChange().SetPixel(x, y, value);
}

void CBilevelGrayImage::FillRect(int left, int top, int right, int bottom, uint32_t value) {
  GrayToChange().FillRect(left, top, right, bottom, value);
}

void CBilevelGrayImage::Draw(DrawTarget& target, const Rect& destination, const Point& sourceOrigin,
                             uint32_t rasterOperation) {
  // A 1-bit image draws its set bits as 255 in every channel: the grey
  // picture's colours.
  if (HoldsBits()) {
    bits_->Draw(target, destination, sourceOrigin, rasterOperation);
  } else {
    Gray().Draw(target, destination, sourceOrigin, rasterOperation);
  }
}

// A mask counts as a change because bits_ is shared with the clones and must not carry it.
void CBilevelGrayImage::SetMask(CImage* mask) {
  CIplImage& gray = GrayToChange();
  gray.SetMask(mask);
  ReplaceMask(gray.GetMask());
}

CImage* CBilevelGrayImage::XorCopy(uint32_t value) { return Gray().XorCopy(value); }

void CBilevelGrayImage::Xor(uint32_t value) { GrayToChange().Xor(value); }

// Sharing needs no copy of the pixels: whichever image changes first makes its own grey copy. The
// clone gets neither the expected zoom nor the note of the first one.
CImage* CBilevelGrayImage::Clone() {
  if (!HoldsBits()) return Gray().Clone();
  bits_->AddRef();
  return new CBilevelGrayImage(bits_, GetResolution());
}

void CBilevelGrayImage::NoteFirstZoom(std::shared_ptr<FirstZoom> first) { first_ = std::move(first); }

// A matching Zoom waits without a time limit, so a result has to be given afterwards, even a null
// one.
void CBilevelGrayImage::ExpectZoom(const ZoomRequest& request) {
  expected_ = std::make_unique<Expected>();
  expected_->request = request;
}

void CBilevelGrayImage::MakeExpectedZoom() {
  CIplImage* zoom = nullptr;
  try {
    const ZoomRequest& r = expected_->request;
    // Reads bits_ directly, which stay the same even if another thread changes this image's pixels
    // meanwhile.
    zoom = ZoomArea(*bits_, r.area, r.percent, r.quality, true);
  } catch (const std::exception&) {
    // The Zoom that asks for it makes its own, and meets the failure.
  }
  GiveExpectedZoom(zoom);
}

void CBilevelGrayImage::GiveExpectedZoom(CIplImage* zoom) {
  std::lock_guard<std::mutex> hold(expected_->lock);
  expected_->zoom = zoom;
  // Kept apart from the pointer, because null can mean a failed zoom or one already taken.
  expected_->done = true;
  expected_->made.notify_all();
}

CIplImage* CBilevelGrayImage::TakeExpectedZoom(const ZoomRequest& request) {
  // The match is exact, percent included; any other request returns at once without waiting.
  if (!expected_ || expected_->request != request) return nullptr;
  std::unique_lock<std::mutex> hold(expected_->lock);
  expected_->made.wait(hold, [this] { return expected_->done; });
  // done stays true, so a second identical request does not wait but gets null and makes its own
  // zoom.
  return std::exchange(expected_->zoom, nullptr);
}

CImage* CBilevelGrayImage::Zoom(const Rect& area, float percent, int quality) {
  const ZoomRequest request{area, percent, quality};
  if (first_) {
    std::lock_guard<std::mutex> hold(first_->lock);
    if (!first_->asked) first_->asked = request;
  }
  if (!HoldsBits()) return Gray().Zoom(area, percent, quality);
  CIplImage* out = TakeExpectedZoom(request);
  if (out == nullptr) out = ZoomArea(*bits_, area, percent, quality, true);
  // SetResolution does not reach bits_, so a zoom made from them may carry an older value.
  out->SetResolution(GetResolution());
  return out;
}

// Unlike the area zoom, this one makes the grey copy even while the bits are current.
CImage* CBilevelGrayImage::Zoom(float percent, int quality) {
  return Gray().Zoom(percent, quality);
}

CImage* CBilevelGrayImage::ConvertBWToGray(bool zeroIsBlack) {
  return Gray().ConvertBWToGray(zeroIsBlack);
}

CImage* CBilevelGrayImage::ConvertToBW(bool exact) {
  if (!HoldsBits()) return Gray().ConvertToBW(exact);
  // 255 is white and 0 black under either rule.
  CIplImage* out = MakeImage(1, GetWidth(), GetHeight(), GetResolution());
  // The row ends were cleared when the image was made, so the whole buffer can be copied as it is.
  std::memcpy(out->Kit().data, bits_->Kit().data, bits_->Kit().imageSize);
  return out;
}

CImage* CBilevelGrayImage::ConvertToGray() {
  if (!HoldsBits()) return Gray().ConvertToGray();
  // The caller gets an image of its own; gray_ is neither used nor filled.
  CImage* out = bits_->ConvertBWToGray(true);
  out->SetResolution(GetResolution());
  return out;
}

CImage* CBilevelGrayImage::Rotate(double degrees) { return Gray().Rotate(degrees); }

void CBilevelGrayImage::Erode(CImage* destination) { Gray().Erode(destination); }

CImage* CBilevelGrayImage::Erode() { return Gray().Erode(); }

std::unique_ptr<ColorCube> CBilevelGrayImage::GetColorHistogram() {
  return Gray().GetColorHistogram();
}

// This changes pixels and so gives up the bits, whereas the histogram only reads the grey copy and
// leaves them current.
void CBilevelGrayImage::MapColors(const ColorCube& colors) { GrayToChange().MapColors(colors); }

std::unique_ptr<DibSection> CBilevelGrayImage::GetBitmap() { return Gray().GetBitmap(); }

DibImage* CBilevelGrayImage::GetDIB() { return Gray().GetDIB(); }

void CBilevelGrayImage::SaveAsBMP(CFile& file) { Gray().SaveAsBMP(file); }

void CBilevelGrayImage::SaveAsTIFF(CFile& file) { Gray().SaveAsTIFF(file); }

}  // namespace ZNDImage
