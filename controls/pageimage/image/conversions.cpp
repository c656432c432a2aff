// Zandrel Tessaly - GPL-3.0-or-later
// Format conversions, XOR, copies, the mask and the colour cube.
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/librarymessages.h"

#include <algorithm>
#include <cstring>

namespace ZNDImage {

namespace {
// Changes images between 1, 8 and 24 bits per pixel, and inverts, copies, crops, masks, counts and
// recolours them. The conversions and copies build a new image for the caller and leave the source
// as it was, while Xor, SetMask and MapColors change the object itself. Going from colour to black
// and white passes through gray unless an exact result is asked for. GetColorHistogram and
// MapColors index a colour cube the same way: red, then green, then blue, each value divided by 8
// to give 0 to 31.
constexpr int kGrayThreshold = 165;  // values below are black
}  // namespace

CImage* CIplImage::ConvertBWToGray(bool zeroIsBlack) {
  if (kit_.bitsPerPixel != 1) {
    ShowLibraryMessage("Image passed to ConvertBWToGray is not B&W");
    // Anything else is made gray the ordinary way, not from stray bits.
    if (kit_.bitsPerPixel == 24) return ConvertToGray();
    return Clone();
  }
  CIplImage* out = MakeImage(8, kit_.width, kit_.height, GetResolution());
  const uint8_t zero = zeroIsBlack ? 0 : 255;
  const uint8_t one = zeroIsBlack ? 255 : 0;
  // A page turn converts a whole page: expand a byte at a time from a
  // table of the 256 eight-pixel patterns rather than a bit at a time.
  uint8_t patterns[256][8];
  for (int b = 0; b < 256; ++b) {
    // The highest bit is the leftmost pixel: with zeroIsBlack, byte 0xA0 becomes 255, 0, 255 and
    // then five zeros.
    for (int i = 0; i < 8; ++i) patterns[b][i] = (b & (0x80 >> i)) ? one : zero;
  }
  const int wholeBytes = kit_.width >> 3;
  const int rest = kit_.width & 7;
  for (int y = 0; y < kit_.height; ++y) {
    const uint8_t* s = kit_.Row(y);
    uint8_t* d = out->kit_.Row(y);
    for (int i = 0; i < wholeBytes; ++i) std::memcpy(d + 8 * i, patterns[s[i]], 8);
    // A width of 13 gives one whole byte and a rest of 5, so only five pixels of the last pattern
    // are copied and the padding bits never become pixels.
    if (rest > 0) std::memcpy(d + 8 * wholeBytes, patterns[s[wholeBytes]], static_cast<std::size_t>(rest));
  }
  return out;
}

CImage* CIplImage::ConvertToBW(bool exact) {
  if (kit_.bitsPerPixel == 1) return Clone();
  if (!exact && kit_.bitsPerPixel > 8) {
    // The second call sees 8 bits and goes straight to the threshold; gray holds the intermediate
    // image until that result is made.
    ImageRef gray(ConvertToGray());
    return gray->ConvertToBW(false);
  }
  CIplImage* out = MakeImage(1, kit_.width, kit_.height, GetResolution());
  const std::size_t step = kit_.bitsPerPixel == 24 ? 3 : 1;
  for (int y = 0; y < kit_.height; ++y) {
    const uint8_t* s = kit_.Row(y);
    uint8_t* d = out->kit_.Row(y);
    uint8_t gathered = 0;
    int count = 0;
    for (int x = 0; x < kit_.width; ++x) {
      // exact: any nonzero value (of colour, the blue byte) is white.
      const uint8_t v = s[step * static_cast<std::size_t>(x)];
      // Without exact, 164 is black and 165 white; with it, 1 is already white.
      const bool white = exact ? v != 0 : v >= kGrayThreshold;
      gathered = static_cast<uint8_t>(gathered | (white ? 0x80 >> count : 0));
      if (++count == 8) {
        d[x >> 3] = gathered;
        gathered = 0;
        count = 0;
      }
    }
    // A width that is no multiple of 8 leaves a part-filled byte: at width 10 the last two pixels
    // take its top two bits and the rest stay 0.
    if (count > 0) d[kit_.width >> 3] = gathered;
  }
  return out;
}

CImage* CIplImage::ConvertToGray() {
  // ConvertBWToGray calls back here only for 24 bits, which is handled below, so the two cannot
  // call each other endlessly.
  if (kit_.bitsPerPixel != 24) return kit_.bitsPerPixel == 8 ? Clone() : ConvertBWToGray(true);
  CIplImage* out = MakeImage(8, kit_.width, kit_.height, GetResolution());
  for (int y = 0; y < kit_.height; ++y) {
    const uint8_t* s = kit_.Row(y);
    uint8_t* d = out->kit_.Row(y);
    for (int x = 0; x < kit_.width; ++x, s += 3) {
      // Rec. 709 luminance weights in 1/65536.
      d[x] = static_cast<uint8_t>((s[2] * 13938 + s[1] * 46869 + s[0] * 4729 + 32768) >> 16);
    }
  }
  return out;
}

void CIplImage::Xor(uint32_t value) {
  // The value's low bytes are applied per channel, as one byte per sample.
  // A 1-bit image has one bit per sample: any nonzero value inverts it.
  const auto v = kit_.bitsPerPixel == 1 ? static_cast<uint8_t>(value != 0 ? 0xFF : 0)
                                        : static_cast<uint8_t>(value);
  // Applying the same value again restores the samples. The colour table is not touched.
  for (std::size_t i = 0; i < kit_.imageSize; ++i) kit_.data[i] ^= v;
}

CImage* CIplImage::XorCopy(uint32_t value) {
  auto* out = static_cast<CIplImage*>(Clone());
  out->Xor(value);
  return out;
}

CImage* CIplImage::Clone() {
  CIplImage* out = MakeLike(*this, kit_.width, kit_.height);
  // The buffer is copied as it lies in memory, so the row order flag has to go with it.
  out->kit_.bottomLeft = kit_.bottomLeft;
  out->dib_ = dib_;
  if (kit_.imageSize > 0) std::memcpy(out->kit_.data, kit_.data, kit_.imageSize);
  return out;
}

CImage* CIplImage::Copy(const Rect& area) {
  // Each edge is held inside the image, and right and bottom never fall before left and top. At
  // width 100, 90 to 120 becomes 90 to 100, and an area wholly outside or reversed gives an empty
  // size, not a negative one.
  const int left = std::clamp(area.left, 0, kit_.width);
  const int top = std::clamp(area.top, 0, kit_.height);
  const int right = std::clamp(area.right, left, kit_.width);
  const int bottom = std::clamp(area.bottom, top, kit_.height);
  CIplImage* out = MakeLike(*this, right - left, bottom - top);
  for (int y = top; y < bottom; ++y) {
    const uint8_t* s = kit_.Row(y);
    uint8_t* d = out->kit_.Row(y - top);
    if (kit_.bitsPerPixel == 1) {
      for (int x = left; x < right; ++x) {
        if (s[x >> 3] & (0x80 >> (x & 7))) {
          // Only set bits are written, so the clear ones rely on the new buffer starting as zeros.
          // With left at 5, source pixel 13 lands on pixel 8, the top bit of the second byte.
          d[(x - left) >> 3] |= static_cast<uint8_t>(0x80 >> ((x - left) & 7));
        }
      }
    } else {
      const std::size_t bpp = static_cast<std::size_t>(kit_.bitsPerPixel / 8);
      std::memcpy(d, s + bpp * static_cast<std::size_t>(left),
                  bpp * static_cast<std::size_t>(right - left));
    }
  }
  return out;
}

// A refused mask leaves the present one in place; null removes it.
void CIplImage::SetMask(CImage* mask) {
  if (mask == nullptr) {
    ReplaceMask(nullptr);
    kit_.maskROI = nullptr;
    return;
  }
  if (mask->GetBitsPerPixel() != 1) {
    ShowLibraryMessage("Mask must be black & white", "CIplImage::SetMask");
    return;
  }
  auto* ipl = dynamic_cast<CIplImage*>(mask);
  // Only the remainders by 4 are compared: row steps of 16 and 128 agree, 18 and 128 do not. A
  // mask of another image class gets the same message.
  if (ipl == nullptr || ipl->kit_.widthStep % 4 != kit_.widthStep % 4) {
    ShowLibraryMessage("Mask must have same alignment as image",
                       "CIplImage::SetMask");
    return;
  }
  ReplaceMask(mask);
  // This points into the mask object itself, so it is valid only while that mask lives and must
  // change together with ReplaceMask.
  kit_.maskROI = &ipl->kit_;
}

std::unique_ptr<ColorCube> CIplImage::GetColorHistogram() {
  auto cube = std::make_unique<ColorCube>(MakeColorCube());
  for (int y = 0; y < kit_.height; ++y) {
    const uint8_t* s = kit_.Row(y);
    for (int x = 0; x < kit_.width; ++x) {
      if (kit_.bitsPerPixel == 1) {
        const int c = (s[x >> 3] & (0x80 >> (x & 7))) ? 31 : 0;
        ++(*cube)[c][c][c];
      } else if (kit_.bitsPerPixel == 8) {
        // Gray counts fall on the cube's diagonal: 200 is counted at [25][25][25]. The sample
        // itself is counted, without looking it up in the colour table.
        const int g = s[x] / 8;
        ++(*cube)[g][g][g];
      } else {
        const uint8_t* p = s + 3 * x;
        ++(*cube)[p[2] / 8][p[1] / 8][p[0] / 8];
      }
    }
  }
  return cube;
}

void CIplImage::MapColors(const ColorCube& colors) {
  // A cube with too few planes leaves the image unchanged, whereas a short plane or row inside it
  // maps its colours to 0, black.
  if (colors.size() < 32) return;
  auto lookup = [&](uint8_t r, uint8_t g, uint8_t b) -> uint32_t {
    const auto& plane = colors[r / 8];
    if (plane.size() < 32 || plane[g / 8].size() < 32) return 0;
    return static_cast<uint32_t>(plane[g / 8][b / 8]);
  };
  // Up to 8 bits the pixels are indexes, so recolouring the table is enough and the samples stay
  // as they are.
  if (kit_.bitsPerPixel <= 8) {
    for (RgbQuad& c : dib_.colors) {
      const uint32_t v = lookup(c.red, c.green, c.blue);
      c = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
           static_cast<uint8_t>(v >> 16), 0};
    }
    return;
  }
  for (int y = 0; y < kit_.height; ++y) {
    uint8_t* p = kit_.Row(y);
    for (int x = 0; x < kit_.width; ++x, p += 3) {
      // All three samples are read before any is overwritten. An entry holds blue in its low byte:
      // 0xFF8000 writes blue 0, green 128, red 255.
      const uint32_t v = lookup(p[2], p[1], p[0]);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
    }
  }
}

}  // namespace ZNDImage
