// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/colorlayer/huevane.h"

#include <unistd.h>
#include <zlib.h>

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"
#include "platform/gdi/bmpfile.h"

namespace zt::colorlayer {
namespace {

// Stores a page's colours as a checked JPEG stream beside its text picture, and turns such a
// stream back into a picture with the text darkened into it. Compressing shrinks the colour
// picture, encodes it and writes a little-endian header with sizes, resolutions and a CRC in
// front. Decoding checks that header before any pixel memory is made, decodes the JPEG, then finds
// the strokes in the text picture and lays them over the colours. The file route sends the same
// result through a temporary BMP. Failures inside the decoding path are raised as numbered errors.
constexpr char kMagic[4] = {'Z', 'T', 'C', 'L'};
constexpr uint16_t kVersion = 1;
constexpr uint16_t kKindJpeg = 1;

[[noreturn]] void Raise(int32_t number) { throw zt::Error(number, ErrorMessage(number)); }

uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const unsigned char* p) {
  // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted
  // by 24 would not fit an int. Assembling by bytes also works at unaligned addresses and on any
  // host byte order.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool SizeAllowed(int64_t w, int64_t h) {
  // The sides are checked before the product is formed, so the 64-bit multiplication only sees
  // sides within kMaxSide.
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// The side of the colour picture for a side of the text picture.
int64_t ColourSide(int64_t textSide, int64_t textRes, int64_t colourRes) {
  // Rounds up, so a leftover text pixel still gets a colour pixel: at 300 to 150 DPI, 2550 gives
  // 1275 and 2551 gives 1276. ReadHeader recomputes this and refuses other sizes, so changing the
  // rounding would make existing streams unreadable.
  return (textSide * colourRes + textRes - 1) / textRes;
}

uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GB a call; a payload is far below it.
  return static_cast<uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The same as a channel average below 128: three times 127 is 381 and black, three times 128 is
// 384 and not.
bool IsBlack(const uint8_t* px) { return px[0] + px[1] + px[2] < 384; }

// ---- JPEG through libjpeg-turbo.  Its errors jump back to the setjmp of
// the one function that drives it; nothing with a destructor lives in
// those functions between setjmp and the library calls.

struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to mgr, and OnJpegError casts it to
  // the whole struct to reach jump.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}
// Warnings (corrupt data that the library would paper over) count as
// errors: a damaged stream is refused, never shown half grey.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  // The library gives warnings a negative level; trace messages have zero or more and are dropped.
  if (level < 0) OnJpegError(cinfo);
}
// Replaces the library's default, which prints messages to stderr.
void SilentOutput(j_common_ptr) {}

// Decodes a baseline 3-component JPEG of exactly width x height into rows
// of 4 bytes a pixel (blue, green, red, unused) at out.
bool DecodeJpeg(const unsigned char* data, std::size_t size, int width, int height,
                uint8_t* out, std::size_t stride) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // Fills the whole table with defaults, so the three handlers have to be replaced after it.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.emit_message = OnJpegMessage;
  err.mgr.output_message = SilentOutput;
  // Set up before the decompressor is created, since creation can raise too. It returns 0 at first
  // and 1 when OnJpegError jumps back, and rows decoded before the error stay in out.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  // The JPEG's own size must equal the expected one, because out was allocated for width x height
  // and a larger picture would be written past its end.
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.progressive_mode ||
      cinfo.num_components != 3 || cinfo.image_width != static_cast<JDIMENSION>(width) ||
      cinfo.image_height != static_cast<JDIMENSION>(height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Reading the header sets default output parameters, so these are set after it, and before
  // decompression starts, which fixes them. BGRX is the byte order of the bitmap rows.
  cinfo.out_color_space = JCS_EXT_BGRX;
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out + static_cast<std::size_t>(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Encodes rows of 4 bytes a pixel (blue, green, red, unused) as a baseline
// JPEG.  The buffer *out is the library's (free it).
bool EncodeJpeg(const uint8_t* pixels, std::size_t stride, int width, int height, int quality,
                unsigned char** out, unsigned long* outSize) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = SilentOutput;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  // The defaults depend on in_color_space, so that is set first. They also set a quality and a
  // coding mode, so the calls below must come after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  // Makes the library compute Huffman tables for this picture, which costs an extra pass and gives
  // a smaller stream.
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library's row type is not const, but compression only reads the pixels.
    JSAMPROW row = const_cast<uint8_t*>(pixels) + static_cast<std::size_t>(cinfo.next_scanline) * stride;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// For each target cell, the first source index and one past the last;
// every cell covers at least one source pixel.
std::vector<int> Spans(int source, int target) {
  // Cell i runs from edges[i] up to but not including edges[i + 1]. Five source pixels over two
  // cells give the edges 0, 2, 5, so the cells hold two and three pixels. The product is formed in
  // 64 bits before the division.
  std::vector<int> edges(static_cast<std::size_t>(target) + 1);
  for (int i = 0; i <= target; ++i)
    edges[static_cast<std::size_t>(i)] =
        static_cast<int>(static_cast<int64_t>(i) * source / target);
  for (int i = 0; i < target; ++i) {
    auto& next = edges[static_cast<std::size_t>(i) + 1];
    next = std::min(source, std::max(next, edges[static_cast<std::size_t>(i)] + 1));
  }
  return edges;
}

// The picture scaled to width x height by averaging the source pixels
// that fall on each target pixel.
zt::gdi::Bitmap Shrink(const zt::gdi::Bitmap& src, int width, int height) {
  zt::gdi::Bitmap out(width, height, 24);
  if (src.Width() == width && src.Height() == height) {
    std::memcpy(out.Pixels(), src.Pixels(), out.Stride() * static_cast<std::size_t>(height));
    return out;
  }
  // One short side is enough to use nearest pixels for both, because averaging needs at least one
  // source pixel for each cell. Two rows enlarged to four are read as 0, 0, 1, 1.
  if (src.Width() < width || src.Height() < height) {
    // Enlarging: the nearest source pixel.
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = src.Row(static_cast<int>(static_cast<int64_t>(y) * src.Height() / height));
      uint8_t* o = out.Row(y);
      for (int x = 0; x < width; ++x)
        std::memcpy(o + 4 * x, row + 4 * (static_cast<int64_t>(x) * src.Width() / width), 4);
    }
    return out;
  }
  const std::vector<int> xs = Spans(src.Width(), width);
  const std::vector<int> ys = Spans(src.Height(), height);
  std::vector<uint32_t> sum(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    // The sums hold a single target row and are reused, so they start from zero for each one.
    std::fill(sum.begin(), sum.end(), 0);
    const int y0 = ys[static_cast<std::size_t>(y)], y1 = ys[static_cast<std::size_t>(y) + 1];
    for (int sy = y0; sy < y1; ++sy) {
      const uint8_t* row = src.Row(sy);
      for (int x = 0; x < width; ++x) {
        uint32_t* s = &sum[static_cast<std::size_t>(x) * 3];
        for (int sx = xs[static_cast<std::size_t>(x)]; sx < xs[static_cast<std::size_t>(x) + 1]; ++sx) {
          s[0] += row[4 * sx];
          s[1] += row[4 * sx + 1];
          s[2] += row[4 * sx + 2];
        }
      }
    }
    uint8_t* o = out.Row(y);
    for (int x = 0; x < width; ++x) {
      // The number of source pixels in this cell. Adding half of it before dividing rounds to the
      // nearest value: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      const uint32_t n = static_cast<uint32_t>(y1 - y0) *
                         static_cast<uint32_t>(xs[static_cast<std::size_t>(x) + 1] - xs[static_cast<std::size_t>(x)]);
      const uint32_t* s = &sum[static_cast<std::size_t>(x) * 3];
      for (int c = 0; c < 3; ++c) o[4 * x + c] = static_cast<uint8_t>((s[c] + n / 2) / n);
    }
  }
  return out;
}

// Luminance of a colour pixel, 0 .. 255 (green counts twice).
int Luminance(const uint8_t* px) { return (px[0] + 2 * px[1] + px[2]) / 4; }

// The colour pixel of each text pixel along one side.
std::vector<int> CellOf(const std::vector<int>& spans, int textSide) {
  // The inverse of Spans: the edges 0, 2, 5 give the cells 0, 0, 1, 1, 1, so a text coordinate
  // finds its colour pixel by one lookup.
  std::vector<int> cell(static_cast<std::size_t>(textSide));
  for (std::size_t c = 0; c + 1 < spans.size(); ++c)
    for (int t = spans[c]; t < spans[c + 1]; ++t) cell[static_cast<std::size_t>(t)] = static_cast<int>(c);
  return cell;
}

// The black text pixels that are strokes of text: each 8-connected
// component is kept when it is no larger than a quarter inch in one of
// its sides and the colours under it are clearly darker than the colours
// around it.  A photograph's text picture is the photograph thresholded:
// its dark areas are large components and the speckle along their edges
// has the colour of its surroundings; laying those black would hide the
// picture.  A stroke is laid in its ink: black, or its own colour when the
// colours under it are clearly coloured (red or blue words stay red or
// blue, only sharper).
constexpr uint8_t kStroke = 3;  // a text pixel laid over the colours
constexpr int kInkChroma = 80;  // a stroke's mean colour this far from grey is coloured ink

// The ink of each colour cell a kept stroke covers, its channels in the
// colour row's byte order.
struct Ink {
  uint8_t c[3] = {0, 0, 0};
};

const std::vector<uint8_t>& TextStrokes(const zt::gdi::Bitmap& text, const zt::gdi::Bitmap& colour,
                                 const std::vector<int>& xs, const std::vector<int>& ys,
                                 int textResolution, std::vector<Ink>& inks) {
  constexpr uint8_t kWhite = 0, kBlack = 1, kSeen = 2;
  constexpr int kContrast = 32;
  const int tw = text.Width(), th = text.Height(), cw = colour.Width(), ch = colour.Height();
  const int maxSide = std::max(4, textResolution / 4);
  // Kept per thread between pages: a fresh mask of a page's size on
  // every decode costs more in first touches than the work itself.
  thread_local std::vector<uint8_t> mask, covered;
  mask.assign(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th), kWhite);
  covered.assign(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch), 0);
  inks.assign(covered.size(), Ink{});
  const std::vector<int> cx = CellOf(xs, tw), cy = CellOf(ys, th);
  for (int y = 0; y < th; ++y) {
    const uint8_t* row = text.Row(y);
    for (int x = 0; x < tw; ++x) {
      if (!IsBlack(row + 4 * x)) continue;
      mask[static_cast<std::size_t>(y) * tw + x] = kBlack;
      covered[static_cast<std::size_t>(cy[static_cast<std::size_t>(y)]) * cw + cx[static_cast<std::size_t>(x)]] = 1;
    }
  }
  thread_local std::vector<int32_t> pending, component;
  for (std::size_t start = 0; start < mask.size(); ++start) {
    if (mask[start] != kBlack) continue;
    pending.assign(1, static_cast<int32_t>(start));
    component.clear();
    mask[start] = kSeen;
    int left = tw, top = th, right = -1, bottom = -1;
    int64_t inside = 0;
    int64_t sum[3] = {0, 0, 0};
    while (!pending.empty()) {
      const int32_t i = pending.back();
      pending.pop_back();
      component.push_back(i);
      const int x = i % tw, y = i / tw;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
      const uint8_t* under = colour.Row(cy[static_cast<std::size_t>(y)]) + 4 * cx[static_cast<std::size_t>(x)];
      inside += Luminance(under);
      for (int c = 0; c < 3; ++c) sum[c] += under[c];
      for (int dy = -1; dy <= 1; ++dy) {
        const int ny = y + dy;
        if (ny < 0 || ny >= th) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          if (nx < 0 || nx >= tw) continue;
          const std::size_t n = static_cast<std::size_t>(ny) * tw + nx;
          if (mask[n] != kBlack) continue;
          mask[n] = kSeen;
          pending.push_back(static_cast<int32_t>(n));
        }
      }
    }
    if (right - left + 1 > maxSide && bottom - top + 1 > maxSide) continue;
    // The colours around: the uncovered colour pixels of the component's
    // box and a margin of two.
    const int x0 = std::max(0, cx[static_cast<std::size_t>(left)] - 2);
    const int x1 = std::min(cw - 1, cx[static_cast<std::size_t>(right)] + 2);
    const int y0 = std::max(0, cy[static_cast<std::size_t>(top)] - 2);
    const int y1 = std::min(ch - 1, cy[static_cast<std::size_t>(bottom)] + 2);
    int64_t around = 0, count = 0;
    for (int y = y0; y <= y1; ++y) {
      const uint8_t* row = colour.Row(y);
      for (int x = x0; x <= x1; ++x) {
        if (covered[static_cast<std::size_t>(y) * cw + x] != 0) continue;
        around += Luminance(row + 4 * x);
        ++count;
      }
    }
    if (count == 0) continue;
    const int64_t n = static_cast<int64_t>(component.size());
    if (around * n - inside * count < static_cast<int64_t>(kContrast) * n * count) continue;
    Ink ink;
    for (int c = 0; c < 3; ++c) ink.c[c] = static_cast<uint8_t>(sum[c] / n);
    const auto [low, high] = std::minmax({ink.c[0], ink.c[1], ink.c[2]});
    if (high - low < kInkChroma) ink = Ink{};
    for (int32_t i : component) {
      mask[static_cast<std::size_t>(i)] = kStroke;
      const int x = i % tw, y = i / tw;
      inks[static_cast<std::size_t>(cy[static_cast<std::size_t>(y)]) * cw + cx[static_cast<std::size_t>(x)]] = ink;
    }
  }
  return mask;
}

// Takes each colour pixel towards its strokes' ink by the share of text
// strokes under it.
void LayText(const zt::gdi::Bitmap& text, zt::gdi::Bitmap& colour, int textResolution) {
  const int w = colour.Width(), h = colour.Height(), tw = text.Width();
  const std::vector<int> xs = Spans(text.Width(), w);
  const std::vector<int> ys = Spans(text.Height(), h);
  thread_local std::vector<Ink> inks;
  const std::vector<uint8_t>& strokes = TextStrokes(text, colour, xs, ys, textResolution, inks);
  auto laid = [&](int tx, int ty) {
    return strokes[static_cast<std::size_t>(ty) * tw + tx] == kStroke ? 1 : 0;
  };
  if (text.Width() == 2 * w && text.Height() == 2 * h) {
    // The usual page: 2 x 2 text pixels on each colour pixel.
    for (int y = 0; y < h; ++y) {
      uint8_t* o = colour.Row(y);
      for (int x = 0; x < w; ++x, o += 4) {
        const int black = laid(2 * x, 2 * y) + laid(2 * x + 1, 2 * y) + laid(2 * x, 2 * y + 1) +
                          laid(2 * x + 1, 2 * y + 1);
        if (black == 0) continue;
        const int keep = 4 - black;
        const Ink& ink = inks[static_cast<std::size_t>(y) * w + x];
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((o[c] * keep + ink.c[c] * black) / 4);
      }
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* o = colour.Row(y);
    for (int x = 0; x < w; ++x, o += 4) {
      int black = 0, n = 0;
      for (int ty = ys[static_cast<std::size_t>(y)]; ty < ys[static_cast<std::size_t>(y) + 1]; ++ty)
        for (int tx = xs[static_cast<std::size_t>(x)]; tx < xs[static_cast<std::size_t>(x) + 1]; ++tx, ++n)
          black += laid(tx, ty);
      if (black == 0) continue;
      const Ink& ink = inks[static_cast<std::size_t>(y) * w + x];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((o[c] * (n - black) + ink.c[c] * black) / n);
    }
  }
}

struct PixDeleter {
  // pixDestroy takes the address of a pointer and nulls it; here that is the local parameter.
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Deletes a file when it goes out of scope.
struct RemoveOnExit {
  std::string path;
  ~RemoveOnExit() {
    // An empty path means that no file was made.
    if (!path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

std::string ErrorMessage(int32_t number) {
  switch (number) {
    case kErrUndecodable:
      return "Unable to decode color information, page will be displayed as black and white.";
    case kErrBadPicture:
      return "The picture is empty or too large to compress.";
    case kErrRawFile:
      return "The raw colour file cannot be read.";
    case kErrWriteBitmap:
      return "The colour bitmap file cannot be written.";
    default:
      return {};
  }
}

StreamHeader ReadHeader(std::string_view stream) {
  // The length is tested first, so the comparison and the fixed offsets below stay inside the
  // stream.
  if (stream.size() < kHeaderSize || std::memcmp(stream.data(), kMagic, 4) != 0)
    Raise(kErrUndecodable);
  const auto* p = reinterpret_cast<const unsigned char*>(stream.data());
  StreamHeader h;
  h.version = Get16(p + 4);
  h.kind = Get16(p + 6);
  h.textWidth = Get32(p + 8);
  h.textHeight = Get32(p + 12);
  h.colourWidth = Get32(p + 16);
  h.colourHeight = Get32(p + 20);
  h.textResolution = Get16(p + 24);
  h.colourResolution = Get16(p + 26);
  h.payloadLength = Get32(p + 28);
  h.payloadCrc = Get32(p + 32);
  if (h.version != kVersion || h.kind != kKindJpeg) Raise(kErrUndecodable);
  if (!SizeAllowed(h.textWidth, h.textHeight) || !SizeAllowed(h.colourWidth, h.colourHeight))
    Raise(kErrUndecodable);
  // The lower bound also keeps the text resolution from being zero, since ColourSide divides by it
  // just below.
  if (h.textResolution < 50 || h.textResolution > 1200 || h.colourResolution < 25 ||
      h.colourResolution > h.textResolution)
    Raise(kErrUndecodable);
  if (h.colourWidth != ColourSide(h.textWidth, h.textResolution, h.colourResolution) ||
      h.colourHeight != ColourSide(h.textHeight, h.textResolution, h.colourResolution))
    Raise(kErrUndecodable);
  // The subtraction cannot wrap, since the length was checked at the top. The match is exact, so
  // trailing bytes are refused as well as a cut stream.
  if (h.payloadLength != stream.size() - kHeaderSize) Raise(kErrUndecodable);
  // Comes last because it alone reads the whole payload.
  if (Crc(stream.substr(kHeaderSize)) != h.payloadCrc) Raise(kErrUndecodable);
  return h;
}

double Huevane::DeskewAngle(const zt::gdi::Bitmap& picture, int32_t& /*orientationHint*/) const {
  // Zero, meaning no turn, is also the answer to an unusable picture, a failed allocation and a
  // skew that cannot be found.
  if (!SizeAllowed(picture.Width(), picture.Height())) return 0;
  PixPtr grey(pixCreate(picture.Width(), picture.Height(), 8));
  if (!grey) return 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.Row(y);
    l_uint32* line = pixGetData(grey.get()) + static_cast<std::size_t>(y) * pixGetWpl(grey.get());
    for (int x = 0; x < picture.Width(); ++x) {
      const uint8_t* px = row + 4 * x;
      // Weights for blue, green and red that add up to 256, so the shift divides by their sum and
      // white stays 255. The macro takes care of Leptonica's byte order within its 32-bit words.
      SET_DATA_BYTE(line, x, (px[0] * 29 + px[1] * 150 + px[2] * 77) >> 8);
    }
  }
  PixPtr bits(pixThresholdToBinary(grey.get(), 128));
  if (!bits) return 0;
  l_float32 angle = 0, confidence = 0;
  // A nonzero return is a failure, and without confidence the angle means nothing, so both give
  // zero.
  if (pixFindSkew(bits.get(), &angle, &confidence) != 0 || confidence <= 0) return 0;
  return angle;
}

zt::gdi::Bitmap Huevane::DecompressImage(const zt::gdi::Bitmap& textPicture,
                                         std::string_view stream, int32_t /*jpegKind*/) const {
  const StreamHeader h = ReadHeader(stream);
  // The header was only checked against itself; this ties it to the picture passed in, on whose
  // size the text overlay relies.
  if (textPicture.Width() != static_cast<int64_t>(h.textWidth) ||
      textPicture.Height() != static_cast<int64_t>(h.textHeight))
    Raise(kErrUndecodable);
  zt::gdi::Bitmap colour(static_cast<int>(h.colourWidth), static_cast<int>(h.colourHeight), 24);
  const std::string_view payload = stream.substr(kHeaderSize);
  if (!DecodeJpeg(reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                  colour.Width(), colour.Height(), colour.Pixels(), colour.Stride()))
    Raise(kErrUndecodable);
  LayText(textPicture, colour, h.textResolution);
  return colour;
}

bool Huevane::CompressImage(const zt::gdi::Bitmap& textPicture,
                            const zt::gdi::Bitmap& colourPicture, std::string& stream,
                            int32_t& quality) const {
  if (!SizeAllowed(textPicture.Width(), textPicture.Height()) ||
      !SizeAllowed(colourPicture.Width(), colourPicture.Height()))
    return false;
  const int w = static_cast<int>(ColourSide(textPicture.Width(), kTextResolution, kColourResolution));
  const int h = static_cast<int>(ColourSide(textPicture.Height(), kTextResolution, kColourResolution));
  const zt::gdi::Bitmap small = Shrink(colourPicture, w, h);
  // Only the low byte counts, and it is then held to 1 .. 100: 75 stays 75, 200 becomes 100 and
  // 256 becomes 1.
  const int q = std::clamp(quality & 0xFF, 1, 100);
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  const bool ok = EncodeJpeg(small.Pixels(), small.Stride(), w, h, q, &jpeg, &jpegSize);
  // Takes the library's buffer before the result is tested, so the early return frees it too.
  std::unique_ptr<unsigned char, void (*)(void*)> owned(jpeg, std::free);
  if (!ok || jpegSize > UINT32_MAX) return false;
  const std::string_view payload(reinterpret_cast<const char*>(jpeg), jpegSize);
  std::string out;
  out.reserve(kHeaderSize + payload.size());
  // The order and widths of these fields must match the offsets in ReadHeader; a change to either
  // side needs the other and a new version number.
  out.append(kMagic, 4);
  Put16(out, kVersion);
  Put16(out, kKindJpeg);
  Put32(out, static_cast<uint32_t>(textPicture.Width()));
  Put32(out, static_cast<uint32_t>(textPicture.Height()));
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));
  Put16(out, kTextResolution);
  Put16(out, kColourResolution);
  Put32(out, static_cast<uint32_t>(payload.size()));
  Put32(out, Crc(payload));
  out.append(payload);
  // Assigned only once complete, so a failed call leaves the caller's stream as it was.
  stream = std::move(out);
  return true;
}

zt::gdi::Bitmap Huevane::ReadRaw(const std::string& path, int32_t width, int32_t height) const {
  if (!SizeAllowed(width, height)) Raise(kErrRawFile);
  const uint64_t expected = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3;
  const std::optional<std::string> bytes = zt::files::ReadFile(path, nullptr, expected);
  // The file has no header to tell its size, so anything but exactly three bytes a pixel is
  // refused: 100 x 50 needs 15000.
  if (!bytes || bytes->size() != expected) Raise(kErrRawFile);
  zt::gdi::Bitmap out(width, height, 24);
  const auto* src = reinterpret_cast<const uint8_t*>(bytes->data());
  for (int y = 0; y < height; ++y) {
    uint8_t* o = out.Row(y);
    for (int x = 0; x < width; ++x, src += 3, o += 4) {
      // The raw file holds red first and the bitmap blue first, so the outer two bytes change
      // places.
      o[0] = src[2];
      o[1] = src[1];
      o[2] = src[0];
    }
  }
  return out;
}

int32_t Huevane::DecompressImageToFile(const zt::gdi::Bitmap& textPicture,
                                       std::string_view stream, int32_t jpegKind,
                                       const std::string& path) const {
  zt::gdi::Bitmap colour;
  try {
    colour = DecompressImage(textPicture, stream, jpegKind);
  } catch (const zt::Error&) {
    return 0;  // the answer 0 is how this member reports a refused stream
  }
  // A failed write gives 0 as well, so callers cannot tell it from a refused stream by this
  // answer. Mode 0600 lets only the owner read or write the file.
  return zt::files::ReplaceFile(path, WriteBmp(colour), nullptr, 0600) ==
                 zt::files::ReplaceResult::kOk
             ? 1
             : 0;
}

zt::gdi::Bitmap Huevane::DecompressThroughFile(const zt::gdi::Bitmap& textPicture,
                                               std::string_view stream,
                                               int32_t jpegKind) const {
  // Refuse a bad stream before a file is made for it.
  (void)ReadHeader(stream);
  // The guard removes the file on every way out of this function, exceptions included.
  RemoveOnExit file{zt::temp::NewFile("ZND", ".bmp", {}, 4)};
  if (file.path.empty()) Raise(kErrWriteBitmap);
  if (DecompressImageToFile(textPicture, stream, jpegKind, file.path) == 0) {
    // Tell a stream that does not fit the picture from a failed write.
    (void)DecompressImage(textPicture, stream, jpegKind);
    Raise(kErrWriteBitmap);
  }
  const std::optional<std::string> bytes = zt::files::ReadFile(file.path);
  if (!bytes) Raise(kErrWriteBitmap);
  return ReadBmp(*bytes);
}

zt::gdi::Bitmap Huevane::ReprocessImage(const zt::gdi::Bitmap& picture) const {
  zt::gdi::Bitmap out(picture.Width(), picture.Height(), 24);
  if (!picture.IsEmpty())
    std::memcpy(out.Pixels(), picture.Pixels(), out.Stride() * static_cast<std::size_t>(out.Height()));
  return out;
}

std::string WriteBmp(const zt::gdi::Bitmap& picture) {
  const uint32_t w = static_cast<uint32_t>(picture.Width());
  const uint32_t h = static_cast<uint32_t>(picture.Height());
  // BMP rows are padded to a multiple of four bytes: five pixels take 15 bytes and are stored in
  // 16.
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  const uint64_t imageBytes = static_cast<uint64_t>(rowBytes) * h;
  // The format keeps the file's size in 32 bits, and 54 is its two headers, 14 and 40 bytes.
  if (picture.IsEmpty() || imageBytes + 54 > UINT32_MAX) Raise(kErrWriteBitmap);
  std::string out = zt::gdi::BmpHeaders({.width = static_cast<int32_t>(w),
                                         .height = static_cast<int32_t>(h),
                                         .bitCount = 24,
                                         .imageBytes = imageBytes,
                                         .xPelsPerMeter = 5906,  // 150 DPI in pixels a metre
                                         .yPelsPerMeter = 5906});
  out.reserve(54 + imageBytes);
  // Only the first 3 * w bytes are rewritten for each row, so the padding stays zero.
  std::string row(rowBytes, '\0');
  // A positive height in a BMP means that the bottom row comes first.
  for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
    const uint8_t* src = picture.Row(y);
    for (uint32_t x = 0; x < w; ++x) std::memcpy(&row[3 * x], src + 4 * x, 3);
    out += row;
  }
  return out;
}

zt::gdi::Bitmap ReadBmp(std::string_view bytes) {
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') Raise(kErrUndecodable);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t offset = Get32(p + 10);
  // Read as signed: a negative height, which marks a top-down BMP, stays negative and SizeAllowed
  // refuses it.
  const int64_t w = static_cast<int32_t>(Get32(p + 18));
  const int64_t h = static_cast<int32_t>(Get32(p + 22));
  // Accepts just the layout that WriteBmp produces: a 40-byte info header, 24 bits, no compression
  // and pixels at byte 54.
  if (Get32(p + 14) != 40 || Get16(p + 28) != 24 || Get32(p + 30) != 0 || offset != 54 ||
      !SizeAllowed(w, h))
    Raise(kErrUndecodable);
  const uint64_t rowBytes = (static_cast<uint64_t>(w) * 3 + 3) & ~uint64_t{3};
  // The subtraction cannot wrap, because the offset is 54 by now and at least 54 bytes are
  // present.
  if (bytes.size() - offset < rowBytes * static_cast<uint64_t>(h)) Raise(kErrUndecodable);
  zt::gdi::Bitmap out(static_cast<int>(w), static_cast<int>(h), 24);
  for (int64_t y = 0; y < h; ++y) {
    // Undoes the bottom-up order: with three rows, picture row 0 is read from file row 2.
    const unsigned char* src = p + offset + rowBytes * static_cast<uint64_t>(h - 1 - y);
    uint8_t* o = out.Row(static_cast<int>(y));
    for (int64_t x = 0; x < w; ++x) std::memcpy(o + 4 * x, src + 3 * x, 3);
  }
  return out;
}

}  // namespace zt::colorlayer
