// Zandrel Tessaly - GPL-3.0-or-later
// Windows bitmap files: the reader trusts nothing in the header (sizes,
// offsets, bit depth and colour count are checked against the file before
// anything is allocated or read), and the writer always writes bottom-up.
#include "controls/pageimage/image/bytepacking.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/imagememory.h"
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/librarymessages.h"
#include "platform/gdi/bmpfile.h"

#include <cstring>
#include <vector>

namespace ZNDImage {

namespace {

// The bound lets the height be cast to int and keeps row bytes times rows far inside 64 bits:
// 65535 x 65535 at 24 bits is about 12.9 billion bytes, which 32 bits could not hold.
constexpr int64_t kMaxBmpSide = 65535;

// Since this does not return, code below a check in LoadBitmap may rely on what was checked.
[[noreturn]] void Refuse(const std::string& why) {
  zt::Raise(zt::errnum::kInvalidCall, "The Windows bitmap is damaged: " + why);
}

// A short read counts as damage, so a buffer that is only partly filled is not used further.
void ReadExactly(CFile& file, void* buffer, std::size_t count) {
  if (file.Read(buffer, count) != count) Refuse("the file ends too early.");
}

// Pixel memory that goes back to the system unless it is kept.
struct PixelBlock {
  uint8_t* data = nullptr;
  // Frees the pages on the exceptions LoadBitmap can throw after allocating, such as a read that
  // ends early in the row loop. Setting data to null hands the pages over.
  ~PixelBlock() {
    if (data != nullptr) FreePixelPages(data);
  }
};

}  // namespace

// Reads one bitmap from the current position of the file. kit_ is assigned only after the last row
// has been read, so a refused file leaves it as it was.
void CIplImage::LoadBitmap(CFile& file) {
  // The bitmap need not begin at byte 0 of the file; its pixel offset is counted from here.
  const uint64_t base = file.GetPosition();
  const uint64_t length = file.GetLength();
  unsigned char fh[14];
  ReadExactly(file, fh, sizeof fh);
  if (fh[0] != 'B' || fh[1] != 'M') Refuse("it does not begin with \"BM\".");
  const uint32_t pixelOffset = Get32(fh + 10);

  unsigned char ih[40];
  ReadExactly(file, ih, sizeof ih);
  const uint32_t infoSize = Get32(ih);
  if (infoSize < 40 || infoSize > 124) {
    Refuse("its header size " + std::to_string(infoSize) + " is not supported.");
  }
  const auto width = static_cast<int32_t>(Get32(ih + 4));
  const auto rawHeight = static_cast<int32_t>(Get32(ih + 8));
  const uint32_t planes = Get16(ih + 12);
  const uint32_t bits = Get16(ih + 14);
  const uint32_t compression = Get32(ih + 16);
  const auto xPels = static_cast<int32_t>(Get32(ih + 24));
  const uint32_t colorsUsed = Get32(ih + 32);
  // Negated in 64 bits because -2147483648 has no positive int32_t. It becomes 2147483648 here,
  // which the side limit then refuses.
  const int64_t height = rawHeight < 0 ? -int64_t{rawHeight} : rawHeight;
  if (width <= 0 || width > kMaxBmpSide || height == 0 || height > kMaxBmpSide) {
    Refuse("its size " + std::to_string(width) + " x " +
           std::to_string(rawHeight) + " is not supported.");
  }
  if (planes != 1) Refuse("it has " + std::to_string(planes) + " planes.");
  if (bits != 1 && bits != 8 && bits != 24) {
    ShowLibraryMessage("Unsupported bit depth " + std::to_string(bits) +
                       " in CIplImage::LoadBitmap");
    Refuse(std::to_string(bits) + " bits per pixel are not supported.");
  }
  if (compression != 0) Refuse("compressed bitmaps are not supported.");
  // Longer headers carry extra fields that are not used. They are skipped so that the next read
  // begins at the colour table; a header of 124 bytes skips 84.
  if (infoSize > 40) file.Seek(static_cast<int64_t>(infoSize - 40), CFile::SeekFrom::Current);

  // Zeroed and always 256 long, so any 8-bit index stays inside it: with 16 colours in the file,
  // pixel value 200 reads as black.
  RgbQuad table[256] = {};
  uint32_t entries = 0;
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    // A count of zero stands for the full table, 2 or 256 entries. The limit check has to come
    // before the read, as raw holds no more than 1024 bytes.
    entries = colorsUsed == 0 ? most : colorsUsed;
    if (entries > most) Refuse("its colour table is too long.");
    unsigned char raw[256 * 4];
    ReadExactly(file, raw, entries * 4);
    for (uint32_t i = 0; i < entries; ++i) {
      table[i] = {raw[4 * i], raw[4 * i + 1], raw[4 * i + 2], 0};
    }
  }

  const std::size_t fileStride = AlignedRowBytes(width, static_cast<int>(bits));
  const uint64_t headerEnd = 14 + uint64_t{infoSize} + uint64_t{entries} * 4;
  const uint64_t pixelBytes = fileStride * static_cast<uint64_t>(height);
  // The order matters: length - base - pixelOffset is unsigned and would wrap to a huge number if
  // the offset lay past the end, so that is tested first.
  if (pixelOffset < headerEnd || base + pixelOffset > length ||
      length - base - pixelOffset < pixelBytes) {
    Refuse("its pixel data lies outside the file.");
  }
  file.Seek(static_cast<int64_t>(base + pixelOffset), CFile::SeekFrom::Begin);

  bool gray = true;
  // Entries the file did not give are zero in all three parts and so count as gray. For other
  // depths the loop does not run.
  for (int i = 0; i < 256 && bits == 8; ++i) {
    gray = gray && table[i].blue == table[i].green && table[i].green == table[i].red;
  }
  // Only an 8-bit page with a real colour in its table changes depth, since the kit keeps no
  // palette of its own here; its indices are written out as 24-bit pixels.
  const int kitBits = bits == 8 && !gray ? 24 : static_cast<int>(bits);
  KitImage kit;
  kit.width = width;
  kit.height = static_cast<int>(height);
  kit.bitsPerPixel = kitBits;
  kit.widthStep = AlignedRowBytes(width, kitBits);
  kit.imageSize = kit.widthStep * static_cast<std::size_t>(height);
  PixelBlock block;
  block.data = static_cast<uint8_t*>(AllocatePixelPages(kit.imageSize));
  if (block.data == nullptr) throw std::bad_alloc();
  kit.data = block.data;

  // Rows pass through this buffer because the file's stride differs from the kit's when 8 bits
  // widen to 24. When the depth is kept both strides come from the same call, which the whole-row
  // copies below rely on.
  std::vector<uint8_t> row(fileStride);
  const bool bottomUp = rawHeight > 0;
  // The 1-bit convention is a set bit for white: a file whose entry 0 is
  // the lighter one is inverted on the way in.
  const bool invert1 = bits == 1 && (table[0].red + table[0].green + table[0].blue >
                                     table[1].red + table[1].green + table[1].blue);
  for (int64_t i = 0; i < height; ++i) {
    ReadExactly(file, row.data(), fileStride);
    // A positive height means the file holds the bottom row first: of 3 rows, the first one read
    // goes to row 2.
    uint8_t* out = kit.Row(static_cast<int>(bottomUp ? height - 1 - i : i));
    if (kitBits == 24 && bits == 8) {
      for (int32_t x = 0; x < width; ++x) {
        const RgbQuad& c = table[row[static_cast<std::size_t>(x)]];
        out[3 * x] = c.blue;
        out[3 * x + 1] = c.green;
        out[3 * x + 2] = c.red;
      }
    } else if (bits == 8) {
      // Gray pixels go through the table too, so the kit holds gray values and not indices: index
      // 5 with entry (40, 40, 40) is stored as 40.
      for (int32_t x = 0; x < width; ++x) out[x] = table[row[static_cast<std::size_t>(x)]].blue;
    } else if (invert1) {
      for (std::size_t x = 0; x < fileStride; ++x) out[x] = static_cast<uint8_t>(~row[x]);
    } else {
      std::memcpy(out, row.data(), fileStride);
    }
  }

  kit_ = kit;
  block.data = nullptr;  // kept
  DescribeKit();
  // Pixels per metre to dots per inch, rounded up: 11811 gives 3000247 / 10000 = 300, where plain
  // truncation would give 299. Values out of range become 0.
  const int64_t dpi = (int64_t{xPels} * 254 + 253) / 10000;
  SetResolution(dpi > 0 && dpi < 1000000 ? static_cast<int>(dpi) : 0);
}

void CIplImage::SaveAsBMP(CFile& file) {
  // The palette size must match the entries appended below; 24-bit images have none.
  const uint32_t entries = kit_.bitsPerPixel == 1 ? 2 : kit_.bitsPerPixel == 8 ? 256 : 0;
  if (kit_.widthStep % 4 != 0) {
    ShowLibraryMessage(
        "Image not DWORD aligned in CIplImage::SaveAsBMP. We're going to fail.");
  }
  // Width, depth and palette come from dib_, rows and sizes from kit_, so both must describe the
  // same image.
  const BitmapInfoHeader& h = dib_.header;
  std::string head = zt::gdi::BmpHeaders({.width = h.width,
                                          .height = kit_.height,  // always bottom-up
                                          .bitCount = h.bitCount,
                                          .imageBytes = static_cast<uint64_t>(kit_.imageSize),
                                          .xPelsPerMeter = h.xPelsPerMeter,
                                          .yPelsPerMeter = h.yPelsPerMeter,
                                          .paletteEntries = entries});
  // An empty header is the refusal of BmpHeaders; it is met before the first Write, so nothing of
  // the bitmap reaches the file.
  if (head.empty()) throw CFileException("The image is too large for a Windows bitmap file.");
  for (uint32_t i = 0; i < entries; ++i) {
    head += static_cast<char>(dib_.colors[i].blue);
    head += static_cast<char>(dib_.colors[i].green);
    head += static_cast<char>(dib_.colors[i].red);
    head += static_cast<char>(0);
  }
  file.Write(head.data(), head.size());
  for (int i = 0; i < kit_.height; ++i) {
    // The bottom row goes out first. With bottomLeft set that is row 0; otherwise 3 rows are
    // written as 2, 1, 0.
    const int y = kit_.bottomLeft ? i : kit_.height - 1 - i;
    file.Write(kit_.Row(y), kit_.widthStep);
  }
}

}  // namespace ZNDImage
