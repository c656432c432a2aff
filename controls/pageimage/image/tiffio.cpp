// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/tiffio.h"

#include "controls/pageimage/image/bytepacking.h"
#include "controls/pageimage/image/group4.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffclient.h"
#include "platform/core/files.h"

#include <unistd.h>  // close

#include <algorithm>
#include <bit>  // std::endian
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

namespace ZNDImage {

namespace {

constexpr uint32_t kMaxSide = 65535;
constexpr uint32_t kStripBytes = 8192;

bool ValidAlignment(int a) { return a == 1 || a == 2 || a == 4; }

std::size_t Align(std::size_t bytes, int alignment) {
  const auto a = static_cast<std::size_t>(alignment);
  return (bytes + a - 1) / a * a;
}

void Entry(std::string& out, uint16_t tag, uint16_t type, uint32_t count,
           uint32_t value) {
  Put16(out, tag);
  Put16(out, type);
  Put32(out, count);
  Put32(out, value);  // a SHORT sits in the first two bytes (little-endian)
}

constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;

// The uncompressed writers: rows without their memory padding, strips of
// at most 8192 bytes (or one row when a row is longer).
bool WriteUncompressed(CFile* file, int width, int height, int xRes, int yRes,
                       const uint8_t* pixels, int alignment, bool colour) {
  if (!ValidAlignment(alignment) || width <= 0 || height <= 0 ||
      static_cast<uint32_t>(width) > kMaxSide ||
      static_cast<uint32_t>(height) > kMaxSide || pixels == nullptr) {
    return false;
  }
  try {
    const std::size_t rowBytes = colour ? 3 * static_cast<std::size_t>(width)
                                        : static_cast<std::size_t>(width);
    const std::size_t stride = Align(rowBytes, alignment);
    const std::size_t stripBytes = std::max<std::size_t>(kStripBytes, rowBytes);
    const std::size_t rowsPerStrip = stripBytes / rowBytes;
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t strips = (h + rowsPerStrip - 1) / rowsPerStrip;
    const uint32_t entries = colour ? 12 : 11;
    const uint32_t afterIfd = 10 + entries * 12 + 4;  // 146 or 158
    const uint32_t bpsAt = afterIfd;                  // colour only
    const uint32_t xResAt = colour ? afterIfd + 6 : afterIfd;
    const uint32_t yResAt = xResAt + 8;
    const uint32_t arraysAt = yResAt + 8;  // 162 or 180
    const uint64_t dataAt =
        arraysAt + (strips >= 2 ? uint64_t{8} * strips : 0);
    if (dataAt + uint64_t{rowBytes} * h > UINT32_MAX) return false;

    std::vector<uint32_t> offsets(strips), counts(strips);
    uint64_t at = dataAt;
    for (std::size_t s = 0; s < strips; ++s) {
      const std::size_t rows = std::min(rowsPerStrip, h - s * rowsPerStrip);
      offsets[s] = static_cast<uint32_t>(at);
      counts[s] = static_cast<uint32_t>(rows * rowBytes);
      at += counts[s];
    }
    const bool many = strips >= 2;
    const auto n = static_cast<uint32_t>(strips);

    std::string head;
    head += "II";
    Put16(head, 42);
    Put32(head, 8);
    Put16(head, entries);
    Entry(head, 256, kLong, 1, static_cast<uint32_t>(width));
    Entry(head, 257, kLong, 1, static_cast<uint32_t>(height));
    if (colour) Entry(head, 258, kShort, 3, bpsAt);
    else Entry(head, 258, kShort, 1, 8);
    Entry(head, 259, kShort, 1, 1);
    Entry(head, 262, kShort, 1, colour ? 2 : 1);
    Entry(head, 273, kLong, n, many ? arraysAt : offsets[0]);
    if (colour) Entry(head, 277, kShort, 1, 3);
    Entry(head, 278, kLong, 1, static_cast<uint32_t>(rowsPerStrip));
    Entry(head, 279, kLong, n, many ? arraysAt + 4 * n : counts[0]);
    Entry(head, 282, kRational, 1, xResAt);
    Entry(head, 283, kRational, 1, yResAt);
    Entry(head, 296, kShort, 1, 2);
    Put32(head, 0);  // no next directory
    if (colour) {
      Put16(head, 8);
      Put16(head, 8);
      Put16(head, 8);
    }
    Put32(head, static_cast<uint32_t>(xRes));
    Put32(head, 1);
    Put32(head, static_cast<uint32_t>(yRes));
    Put32(head, 1);
    if (many) {
      for (uint32_t v : offsets) Put32(head, v);
      for (uint32_t v : counts) Put32(head, v);
    }
    file->Write(head.data(), head.size());
    for (std::size_t y = 0; y < h; ++y) {
      file->Write(pixels + y * stride, rowBytes);
    }
    return true;
  } catch (...) {
    // The caller reports the failed write.
    return false;
  }
}

enum class PageKind { Bilevel, Gray, Colour };

int ResolutionOf(float value, uint16_t unit) {
  if (value <= 0 || value > 65535) return 300;
  if (unit == RESUNIT_INCH) return static_cast<int>(value);
  if (unit == RESUNIT_CENTIMETER) return static_cast<int>(value * 2.54 + 0.9);
  return 300;
}

bool GrayPhotometric(uint16_t photometric) {
  return photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
}

// A gray or colour page of another layout (16 bits a sample, an alpha
// channel, CMYK, YCbCr, separate planes ...), read
// through libtiff's RGBA interface and laid on white: 8-bit gray rows for
// a gray page, red-green-blue rows otherwise.
bool ReadThroughRGBA(TIFF* tif, const TiffHandle& handle, uint32_t width, uint32_t height,
                     TiffPage& out, int alignment, PixelAllocator allocator, PageKind kind) {
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tif, message)) {
    out.error = "The program cannot show this kind of page picture.";
    return false;
  }
  // A page of more than 256 million pixels would take gigabytes here.
  if (uint64_t{width} * height > (uint64_t{1} << 28)) {
    out.error = "The TIFF page is too large to be read.";
    return false;
  }
  std::vector<uint32_t> raster;
  try {
    raster.resize(std::size_t{width} * height);
  } catch (const std::bad_alloc&) {
    out.error = "Not enough memory for the TIFF page.";
    return false;
  }
  if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    out.error = "The file is damaged: the page's picture is cut short or missing.";
    return false;
  }
  const bool gray = kind == PageKind::Gray;
  const std::size_t rowBytes = gray ? width : 3 * std::size_t{width};
  const std::size_t stride = Align(rowBytes, alignment);
  out.pixels = static_cast<uint8_t*>(allocator(stride * height + (gray ? 3 : 0)));
  if (out.pixels == nullptr) {
    out.error = "Not enough memory for the TIFF page.";
    return false;
  }
  out.width = width;
  out.height = height;
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = out.pixels + stride * y;
    const uint32_t* from = raster.data() + std::size_t{width} * y;
    for (uint32_t x = 0; x < width; ++x) {
      // The interface gives premultiplied samples: white shows through
      // where the page is transparent.
      const uint32_t white = 255 - TIFFGetA(from[x]);
      const uint32_t r = std::min<uint32_t>(255, TIFFGetR(from[x]) + white);
      const uint32_t g = std::min<uint32_t>(255, TIFFGetG(from[x]) + white);
      const uint32_t b = std::min<uint32_t>(255, TIFFGetB(from[x]) + white);
      if (gray) {
        row[x] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      } else {
        row[3 * x] = static_cast<uint8_t>(r);
        row[3 * x + 1] = static_cast<uint8_t>(g);
        row[3 * x + 2] = static_cast<uint8_t>(b);
      }
    }
    std::memset(row + rowBytes, 255, stride - rowBytes);
  }
  out.blackIsZero = true;
  return true;
}

// A gray page of 8 or 16 bits a sample, with or without an alpha sample
// (the RGBA interface drops the alpha of 16-bit gray): 8-bit rows, laid on
// white.  False with no error when the layout is not one of these.
bool ReadDeepGray(TIFF* tif, const TiffHandle& handle, uint32_t width, uint32_t height,
                  TiffPage& out, int alignment, PixelAllocator allocator, bool& taken) {
  uint16_t bps = 1, spp = 1, planar = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_MINISBLACK;
  uint16_t extraCount = 0;
  uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  taken = GrayPhotometric(photometric) && (bps == 8 || bps == 16) && (spp == 1 || spp == 2) &&
          (spp == 1 || planar == PLANARCONFIG_CONTIG);
  if (!taken) return false;
  const uint16_t alphaKind = spp == 2 && extraCount >= 1 && extra ? extra[0] : EXTRASAMPLE_UNSPECIFIED;
  const bool alpha = alphaKind == EXTRASAMPLE_ASSOCALPHA || alphaKind == EXTRASAMPLE_UNASSALPHA;
  const bool premultiplied = alphaKind == EXTRASAMPLE_ASSOCALPHA && photometric == PHOTOMETRIC_MINISBLACK;
  const std::size_t lineBytes = std::size_t{width} * spp * (bps / 8);
  if (TIFFScanlineSize64(tif) != static_cast<uint64_t>(lineBytes)) {
    out.error = "The TIFF page's pixel layout does not match its kind.";
    return false;
  }
  std::vector<uint8_t> line(lineBytes);
  const std::size_t stride = Align(width, alignment);
  out.pixels = static_cast<uint8_t*>(allocator(stride * height + 3));
  if (out.pixels == nullptr) {
    out.error = "Not enough memory for the TIFF page.";
    return false;
  }
  out.width = width;
  out.height = height;
  auto sample = [&](std::size_t i) -> uint32_t {
    if (bps == 8) return line[i];
    uint16_t v = 0;
    std::memcpy(&v, line.data() + 2 * i, 2);  // libtiff gives the host's order
    return (uint32_t{v} * 255 + 32767) / 65535;
  };
  for (uint32_t y = 0; y < height; ++y) {
    if (TIFFReadScanline(tif, line.data(), y, 0) != 1) {
      // libtiff's own words name strips and byte counts.
      out.error = "The file is damaged: the page's picture is cut short or missing.";
      return false;
    }
    uint8_t* row = out.pixels + stride * y;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t v = sample(std::size_t{x} * spp);
      if (photometric == PHOTOMETRIC_MINISWHITE) v = 255 - v;
      if (alpha) {
        const uint32_t a = sample(std::size_t{x} * spp + 1);
        v = premultiplied ? std::min<uint32_t>(255, v + 255 - a) : (v * a + 255 * (255 - a) + 127) / 255;
      }
      row[x] = static_cast<uint8_t>(v);
    }
    std::memset(row + width, 255, stride - width);
  }
  out.blackIsZero = true;
  return true;
}

// ---- where the pages' directories lie

// libtiff reaches page k by walking the chain of directories from the
// first page, and every read opens the file afresh: reading each page of a
// long file so costs the square of its length.  The chain is walked once
// (on from where the last walk stopped) and its offsets are kept for the
// files read last; a page is then read from its own offset.
struct DirectoryChain {
  zt::files::FileStamp stamp;
  uint64_t base = 0;
  bool bigEndian = false;
  bool bigTiff = false;
  std::vector<uint64_t> offsets;  // the directories of the pages walked, the first first
  std::unordered_set<uint64_t> seen;
  bool ended = false;  // the last page's directory is known, or the chain is broken
};

constexpr std::size_t kChainsKept = 8;

uint64_t Value(const uint8_t* bytes, int count, bool bigEndian) {
  uint64_t v = 0;
  for (int i = 0; i < count; ++i) {
    const uint64_t b = bytes[bigEndian ? i : count - 1 - i];
    v = v << 8 | b;
  }
  return v;
}

bool ReadAt(CFile* file, uint64_t at, uint8_t* out, std::size_t count) {
  file->Seek(static_cast<int64_t>(at), CFile::SeekFrom::Begin);
  return file->Read(out, count) == count;
}

// The chain walked on until page's directory is known or the chain ends;
// a chain that loops or leaves the file ends where it does (libtiff then
// says why).  Two small reads a page.
void Walk(CFile* file, DirectoryChain& chain, uint32_t page) {
  if (chain.ended && chain.offsets.size() <= page) return;
  const uint64_t length = file->GetLength();
  uint8_t bytes[16] = {};
  if (chain.offsets.empty()) {
    chain.ended = true;
    if (!ReadAt(file, chain.base, bytes, 8)) return;
    if (bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M')) return;
    chain.bigEndian = bytes[0] == 'M';
    const uint64_t version = Value(bytes + 2, 2, chain.bigEndian);
    uint64_t first = 0;
    if (version == 42) {
      first = Value(bytes + 4, 4, chain.bigEndian);
    } else if (version == 43) {
      chain.bigTiff = true;
      if (!ReadAt(file, chain.base + 8, bytes + 8, 8)) return;
      first = Value(bytes + 8, 8, chain.bigEndian);
    } else {
      return;
    }
    if (first == 0 || chain.base + first >= length) return;
    chain.offsets.push_back(first);
    chain.seen.insert(first);
    chain.ended = false;
  }
  const int countBytes = chain.bigTiff ? 8 : 2, entryBytes = chain.bigTiff ? 20 : 12,
            nextBytes = chain.bigTiff ? 8 : 4;
  while (!chain.ended && chain.offsets.size() <= page) {
    chain.ended = true;
    const uint64_t at = chain.base + chain.offsets.back();
    if (!ReadAt(file, at, bytes, static_cast<std::size_t>(countBytes))) return;
    const uint64_t entries = Value(bytes, countBytes, chain.bigEndian);
    if (entries > length) return;
    const uint64_t nextAt =
        at + static_cast<uint64_t>(countBytes) + entries * static_cast<uint64_t>(entryBytes);
    if (nextAt > length || !ReadAt(file, nextAt, bytes, static_cast<std::size_t>(nextBytes)))
      return;
    const uint64_t next = Value(bytes, nextBytes, chain.bigEndian);
    if (next == 0 || chain.base + next >= length || !chain.seen.insert(next).second) return;
    chain.offsets.push_back(next);
    chain.ended = false;
  }
}

// Whether a kept chain still holds for the file: its first page and the
// link into page from the page before are where they were.  A file
// written again within the clock's tick keeps its times, and may keep its
// name, number and size.
bool StillHolds(CFile* file, const DirectoryChain& chain, uint32_t page) {
  if (chain.offsets.empty()) return true;
  uint8_t bytes[8] = {};
  const int firstAt = chain.bigTiff ? 8 : 4, pointer = chain.bigTiff ? 8 : 4;
  if (!ReadAt(file, chain.base + static_cast<uint64_t>(firstAt), bytes,
              static_cast<std::size_t>(pointer)) ||
      Value(bytes, pointer, chain.bigEndian) != chain.offsets[0])
    return false;
  if (page == 0 || page >= chain.offsets.size()) return true;
  const int countBytes = chain.bigTiff ? 8 : 2, entryBytes = chain.bigTiff ? 20 : 12;
  const uint64_t at = chain.base + chain.offsets[page - 1];
  if (!ReadAt(file, at, bytes, static_cast<std::size_t>(countBytes))) return false;
  const uint64_t nextAt =
      at + static_cast<uint64_t>(countBytes) +
      Value(bytes, countBytes, chain.bigEndian) * static_cast<uint64_t>(entryBytes);
  return ReadAt(file, nextAt, bytes, static_cast<std::size_t>(pointer)) &&
         Value(bytes, pointer, chain.bigEndian) == chain.offsets[page];
}

// Where page's directory lies (libtiff's offset, from base); none when the
// walk does not reach it.
std::optional<TiffDirectoryAt> PageDirectory(CFile* file, uint64_t base, uint32_t page) {
  const auto* disk = dynamic_cast<const CDiskFile*>(file);
  const std::optional<zt::files::FileStamp> stamp = disk != nullptr ? disk->Stamp() : std::nullopt;
  const uint64_t back = file->GetPosition();
  std::optional<TiffDirectoryAt> offset;
  auto found = [&](const DirectoryChain& chain) {
    if (chain.offsets.size() > page)
      offset = TiffDirectoryAt{chain.offsets[page], chain.bigEndian, chain.bigTiff};
  };
  try {
    if (!stamp) {
      // Bytes in memory have no identity to keep their chain by.
      DirectoryChain chain;
      chain.base = base;
      Walk(file, chain, page);
      found(chain);
    } else {
      static std::mutex lock;
      static std::list<DirectoryChain> chains;  // the one read last first
      const std::lock_guard<std::mutex> held(lock);
      auto it = std::find_if(chains.begin(), chains.end(), [&](const DirectoryChain& c) {
        return c.stamp == *stamp && c.base == base;
      });
      if (it == chains.end()) {
        chains.emplace_front();
        chains.front().stamp = *stamp;
        chains.front().base = base;
        if (chains.size() > kChainsKept) chains.pop_back();
      } else if (it != chains.begin()) {
        chains.splice(chains.begin(), chains, it);
      }
      DirectoryChain& chain = chains.front();
      if (!StillHolds(file, chain, page)) {
        chain = DirectoryChain{};
        chain.stamp = *stamp;
        chain.base = base;
      }
      Walk(file, chain, page);
      found(chain);
    }
  } catch (const CFileException&) {
    offset.reset();  // libtiff walks the chain itself and says what is wrong
  }
  file->Seek(static_cast<int64_t>(back), CFile::SeekFrom::Begin);
  return offset;
}

// Why a handle stands at no page.
enum class Opened { kAtPage, kNoTiff, kNoPage };

// A handle for reading opened at page: straight at the page's directory
// where the walk found it, else at the first page and moved by libtiff.
Opened OpenAt(std::optional<TiffHandle>& handle, CFile* file, uint32_t page) {
  const uint64_t base = file->GetPosition();
  if (page > 0) {
    if (const std::optional<TiffDirectoryAt> at = PageDirectory(file, base, page)) {
      handle.emplace(file, *at);
      if (handle->get() != nullptr) return Opened::kAtPage;
      handle.reset();
      file->Seek(static_cast<int64_t>(base), CFile::SeekFrom::Begin);
    }
  }
  handle.emplace(file, "r");
  TIFF* tif = handle->get();
  if (tif == nullptr) return Opened::kNoTiff;
  // An opened file stands at its first page already.
  if (page > 0 && TIFFSetDirectory(tif, static_cast<tdir_t>(page)) != 1) return Opened::kNoPage;
  return Opened::kAtPage;
}

// A handle opened for a read, at the page; false with out.error set when
// the file cannot be read or has no such page.
bool OpenPage(std::optional<TiffHandle>& handle, CFile* file, uint32_t page, TiffPage& out) {
  switch (OpenAt(handle, file, page)) {
    case Opened::kAtPage:
      return true;
    case Opened::kNoTiff:
      out.error = handle->Message().empty() ? "The file is not a TIFF file." : handle->Message();
      return false;
    case Opened::kNoPage:
      break;
  }
  out.error = "The TIFF file has no page " + std::to_string(page) + ".";
  return false;
}

// A row's bytes copied inverted, eight at a time.
void CopyInverted(uint8_t* to, const uint8_t* from, std::size_t bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t v;
    std::memcpy(&v, from + i, 8);
    v = ~v;
    std::memcpy(to + i, &v, 8);
  }
  for (; i < bytes; ++i) to[i] = static_cast<uint8_t>(~from[i]);
}

// A fax-coded row written from its runs (white, black, white, ... in
// pixels from the left) as libtiff's decoder hands them to its fill
// routine, in the page's own sense (set bits white when kWhiteIsOne, else
// black).  Runs past the width are cut to it in place, as libtiff's own
// routine does (the decoder reads them as the next row's reference);
// pixels the runs leave out are white.
template <bool kWhiteIsOne>
void FillFaxRow(unsigned char* row, uint32_t* runs, uint32_t* end, uint32_t width) {
  if ((end - runs) & 1) *end++ = 0;  // the row ends on a white run
  RowOfSpans<!kWhiteIsOne> spans(row, width);
  uint32_t x = 0;
  for (uint32_t* r = runs; r < end; r += 2) {
    if (r[0] > width - x) r[0] = width - x;
    x += r[0];
    if (r[1] > width - x) r[1] = width - x;
    if (r[1] == 0) continue;
    spans.Black(x, x + r[1]);
    x += r[1];
  }
  spans.End();
}

// Whether the current page is fax-coded, its rows filled through the fill
// routine libtiff lets a reader give (TIFFTAG_FAXFILLFUNC).
bool FaxCoded(TIFF* tif) {
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  return compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTFAX3 ||
         compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW;
}

// The code of the current page when it is one Group 4 strip the
// program's own decoder may take, with its bit order; none otherwise (or
// when the strip's bytes do not lie inside the file).
struct StripCode {
  std::unique_ptr<uint8_t[]> bytes;  // written whole by the read: not cleared first
  std::size_t size = 0;
  bool lowBitFirst = false;
};
StripCode OneGroup4Strip(TIFF* tif) {
  uint16_t compression = COMPRESSION_NONE, fill = FILLORDER_MSB2LSB;
  uint32_t options = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
  if (compression != COMPRESSION_CCITTFAX4 || TIFFNumberOfStrips(tif) != 1 ||
      (fill != FILLORDER_MSB2LSB && fill != FILLORDER_LSB2MSB))
    return {};
  if (TIFFGetField(tif, TIFFTAG_GROUP4OPTIONS, &options) == 1 && (options & GROUP4OPT_UNCOMPRESSED) != 0)
    return {};
  const uint64_t offset = TIFFGetStrileOffset(tif, 0), size = TIFFGetStrileByteCount(tif, 0);
  const uint64_t fileSize = TIFFGetSizeProc(tif)(TIFFClientdata(tif));
  if (size == 0 || offset > fileSize || size > fileSize - offset) return {};
  StripCode code{std::make_unique_for_overwrite<uint8_t[]>(size), size, fill == FILLORDER_LSB2MSB};
  if (TIFFReadRawStrip(tif, 0, code.bytes.get(), static_cast<tmsize_t>(size)) != static_cast<tmsize_t>(size))
    return {};
  return code;
}

// The current page of an opened file read as kind (a bilevel page as
// bilevel says, when given).
bool ReadCurrentPage(TiffHandle& handle, TiffPage& out, int alignment, PixelAllocator allocator,
                     PageKind kind, const BilevelReading* bilevel = nullptr) {
  TIFF* tif = handle.get();
  uint32_t width = 0, height = 0;
  uint16_t bps = 1, spp = 1, planar = PLANARCONFIG_CONTIG, unit = RESUNIT_INCH;
  uint16_t photometric = kind == PageKind::Bilevel ? PHOTOMETRIC_MINISWHITE
                                                   : PHOTOMETRIC_MINISBLACK;
  float xRes = 0, yRes = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_XRESOLUTION, &xRes);
  TIFFGetFieldDefaulted(tif, TIFFTAG_YRESOLUTION, &yRes);
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    out.error = "The file is damaged: the page says it is " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels, which no page can be.";
    return false;
  }
  const bool palette = photometric == PHOTOMETRIC_PALETTE;
  bool formatOk = false;
  std::size_t readBytes = 0, rowBytes = 0;
  switch (kind) {
    case PageKind::Bilevel:
      formatOk = bps == 1 && spp == 1;
      readBytes = rowBytes = (std::size_t{width} + 7) / 8;
      break;
    case PageKind::Gray:
      formatOk = bps == 8 && spp == 1 && !palette;
      readBytes = rowBytes = width;
      break;
    case PageKind::Colour:
      formatOk = bps == 8 && ((spp == 3 && planar == PLANARCONFIG_CONTIG &&
                               photometric == PHOTOMETRIC_RGB) ||
                              (spp == 1 && palette));
      rowBytes = 3 * std::size_t{width};
      readBytes = palette ? width : rowBytes;
      break;
  }
  if (!formatOk || TIFFScanlineSize64(tif) != static_cast<uint64_t>(readBytes)) {
    if (kind != PageKind::Bilevel) {
      bool taken = false;
      bool read = kind == PageKind::Gray &&
                  ReadDeepGray(tif, handle, width, height, out, alignment, allocator, taken);
      if (!taken) read = ReadThroughRGBA(tif, handle, width, height, out, alignment, allocator, kind);
      if (read) {
        out.xResolution = ResolutionOf(xRes, unit);
        out.yResolution = ResolutionOf(yRes, unit);
      }
      return read;
    }
    out.error = "The TIFF page's pixel layout does not match its kind.";
    return false;
  }
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (palette && !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
    out.error = "The TIFF palette page has no colour map.";
    return false;
  }
  const std::size_t stride = Align(rowBytes, alignment);
  const std::size_t bytes = stride * height + (kind == PageKind::Gray ? 3 : 0);
  out.width = width;
  out.height = height;
  out.pixels = static_cast<uint8_t*>(allocator(bytes));
  if (out.pixels == nullptr) {
    out.error = "Not enough memory for the TIFF page.";
    return false;
  }
  const bool blackIsZero = photometric == PHOTOMETRIC_MINISBLACK;
  const bool bilevelKind = kind == PageKind::Bilevel;
  // A page of set bits black is turned round on its way into the page.
  const bool invert = bilevelKind && bilevel != nullptr && bilevel->whiteIsOne && !blackIsZero;
  const auto* rowsRead = bilevelKind && bilevel != nullptr && bilevel->rowsRead ? &bilevel->rowsRead : nullptr;
  // A fax-coded row is written into the page from its runs, once, whole
  // words at a time, and turned round as it is written.  Any other bilevel
  // row decodes into a row of its own, which stays in this processor's
  // cache, and is copied into the page whole: the page's memory may come
  // back from a page that another processor last read or wrote, and the
  // decoder's many small writes into it each waited for their line to come
  // over (a third of the decode ahead's time).
  using FaxFill = void (*)(unsigned char*, uint32_t*, uint32_t*, uint32_t);
  const bool filled = bilevelKind && FaxCoded(tif) &&
                      TIFFSetField(tif, TIFFTAG_FAXFILLFUNC,
                                   invert ? static_cast<FaxFill>(&FillFaxRow<true>)
                                          : static_cast<FaxFill>(&FillFaxRow<false>)) == 1;
  std::vector<uint8_t> decoded(bilevelKind && !filled ? rowBytes : 0);
  // A Group 4 page, as pages are scanned and kept, goes through the
  // program's own decoder; at a row it does not take, libtiff decodes the
  // page again from its first row.
  const StripCode code = filled ? OneGroup4Strip(tif) : StripCode{};
  std::optional<Group4Rows> own;
  if (code.bytes) own.emplace(code.bytes.get(), code.size, code.lowBitFirst, width);
  uint32_t handedOn = 0;  // rows passed on to rowsRead
  std::vector<uint8_t> again;
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = out.pixels + stride * y;
    uint8_t* into = decoded.empty() ? row : decoded.data();
    if (own && !own->Next(row, !invert)) {
      own.reset();
      y = 0;
      row = out.pixels;
      into = decoded.empty() ? row : decoded.data();
      again.resize(rowBytes + 8);
    }
    // Rows passed on already may be read by another thread: libtiff
    // decodes them again aside, only to reach the rows after them.
    const bool aside = !own && y < handedOn;
    if (aside) into = again.data();
    if (!own && TIFFReadScanline(tif, into, y, 0) != 1) {
      // libtiff's own words name strips and byte counts.
      out.error = "The file is damaged: the page's picture is cut short or missing.";
      return false;
    }
    if (aside) continue;
    if (filled) {
      // Written in the page's sense already.
    } else if (invert) {
      CopyInverted(row, into, rowBytes);
    } else if (into != row) {
      std::memcpy(row, into, rowBytes);
    }
    if (bilevelKind) {
      for (std::size_t i = rowBytes; i < stride; ++i) row[i] = blackIsZero || invert ? 0xFF : 0x00;
      // Handed on eight rows at a time: a call for each row cost a tenth
      // of the fill.
      if (rowsRead != nullptr && y + 1 > handedOn && ((y + 1) % 8 == 0 || y + 1 == height)) {
        handedOn = y + 1;
        (*rowsRead)(out, handedOn);
      }
    } else if (kind == PageKind::Gray) {
      if (!blackIsZero) {
        for (std::size_t x = 0; x < rowBytes; ++x) row[x] = static_cast<uint8_t>(~row[x]);
      }
      std::memset(row + rowBytes, 255, stride - rowBytes);
    } else {
      if (palette) {
        for (std::size_t x = width; x-- > 0;) {
          const uint8_t i = row[x];
          row[3 * x] = static_cast<uint8_t>(red[i] >> 8);
          row[3 * x + 1] = static_cast<uint8_t>(green[i] >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(blue[i] >> 8);
        }
      }
      std::memset(row + rowBytes, 255, stride - rowBytes);
    }
  }
  out.xResolution = ResolutionOf(xRes, unit);
  out.yResolution = ResolutionOf(yRes, unit);
  out.blackIsZero = blackIsZero || invert;
  return true;
}

bool ValidRead(int alignment, PixelAllocator allocator, TiffPage& out) {
  if (ValidAlignment(alignment) && allocator != nullptr) return true;
  out.error = "Unsupported row alignment.";
  return false;
}

bool ReadPage(CFile* file, uint32_t page, TiffPage& out, int alignment,
              PixelAllocator allocator, PageKind kind) {
  out = TiffPage{};
  if (!ValidRead(alignment, allocator, out)) return false;
  std::optional<TiffHandle> handle;
  return OpenPage(handle, file, page, out) &&
         ReadCurrentPage(*handle, out, alignment, allocator, kind);
}

// The current page's bits per pixel, as GetTIFFBitsPerPixel counts them.
int PageBits(TIFF* tif) {
  uint16_t bps = 1, spp = 1, photometric = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  // Both come from the file: their product is formed wide, and no pixel of
  // this program has more than 64 bits.
  const int64_t bits = int64_t{spp} * int64_t{bps};
  if (bits <= 0 || bits > 64) return 0;
  if (bits == 8 && photometric == PHOTOMETRIC_PALETTE) return 24;
  if (bits == 1 || bits == 8 || bits == 24) return static_cast<int>(bits);
  // Other layouts are read as gray or colour pages when libtiff can.
  char message[1024] = {};
  if (TIFFRGBAImageOK(tif, message)) return GrayPhotometric(photometric) ? 8 : 24;
  return static_cast<int>(bits);
}

}  // namespace

bool ReadTIFFPage(CFile* file, uint32_t page, TiffPage& out, int& bits, int alignment,
                  PixelAllocator bilevelAllocator, PixelAllocator allocator,
                  const BilevelReading* bilevel) {
  out = TiffPage{};
  bits = 0;
  if (!ValidRead(alignment, bilevelAllocator, out) || !ValidRead(alignment, allocator, out))
    return false;
  std::optional<TiffHandle> handle;
  if (!OpenPage(handle, file, page, out)) {
    out.error = "The file is not a readable TIFF file.";
    return false;
  }
  bits = PageBits(handle->get());
  switch (bits) {
    case 1:
      return ReadCurrentPage(*handle, out, alignment, bilevelAllocator, PageKind::Bilevel, bilevel);
    case 8:
      return ReadCurrentPage(*handle, out, alignment, allocator, PageKind::Gray);
    case 24:
      return ReadCurrentPage(*handle, out, alignment, allocator, PageKind::Colour);
    default:
      out.error = bits == 0 ? "The file is not a readable TIFF file."
                            : "The page has " + std::to_string(bits) +
                                  " bits per pixel, which the program cannot show (1, 8 or 24 "
                                  "bits per pixel, or up to 16 bits a sample).";
      return false;
  }
}

bool WriteGrayTIFF(CFile* file, int width, int height, int xRes, int yRes,
                   const uint8_t* pixels, int alignment) {
  return WriteUncompressed(file, width, height, xRes, yRes, pixels, alignment, false);
}

bool WriteRGBTIFF(CFile* file, int width, int height, int xRes, int yRes,
                  const uint8_t* pixels, int alignment) {
  return WriteUncompressed(file, width, height, xRes, yRes, pixels, alignment, true);
}

bool WriteBilevelTIFF(CFile* file, int width, int height, int xRes, int yRes,
                      int photometric, const uint8_t* pixels, int alignment) {
  if (!ValidAlignment(alignment) || width <= 0 || height <= 0 ||
      static_cast<uint32_t>(width) > kMaxSide ||
      static_cast<uint32_t>(height) > kMaxSide || pixels == nullptr) {
    return false;
  }
  TiffHandle handle(file, "w");
  TIFF* tif = handle.get();
  if (tif == nullptr) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(photometric));
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(xRes));
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(yRes));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  const std::size_t stride = Align(rowBytes, alignment);
  std::vector<uint8_t> row(rowBytes);  // the codec may change its buffer
  bool ok = true;
  for (int y = 0; ok && y < height; ++y) {
    std::memcpy(row.data(), pixels + stride * static_cast<std::size_t>(y), rowBytes);
    ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  return handle.Close() && ok;  // a failed file write is rethrown here
}

bool ReadBilevelTIFF(CFile* file, uint32_t page, TiffPage& out, int alignment,
                     PixelAllocator allocator) {
  return ReadPage(file, page, out, alignment, allocator, PageKind::Bilevel);
}
bool ReadGrayTIFF(CFile* file, uint32_t page, TiffPage& out, int alignment,
                  PixelAllocator allocator) {
  return ReadPage(file, page, out, alignment, allocator, PageKind::Gray);
}
bool ReadRGBTIFF(CFile* file, uint32_t page, TiffPage& out, int alignment,
                 PixelAllocator allocator) {
  return ReadPage(file, page, out, alignment, allocator, PageKind::Colour);
}

namespace {

// The first page of a classic TIFF file as one Group 4 strip, read
// straight from its directory: opening a file through libtiff sorts its
// tag tables afresh each time, which was most of the cost of a page's code
// copied out for a PDF file.  Only a plain page is taken (every tag it
// needs present once, of its usual type, and none that changes how it
// reads: tiles, the uncompressed mode, another orientation); for anything
// else the answer is libtiff's.
// The file begins where file stands, as libtiff's reading takes it; the
// page is the one whose directory lies at directory (from there), the
// first page's without.
bool QuickG4Strip(CFile* file, TiffG4Strip& out, std::optional<uint64_t> directoryAt = {}) {
  const uint64_t base = file->GetPosition(), whole = file->GetLength();
  const uint64_t length = whole > base ? whole - base : 0;
  auto readAt = [&](uint64_t at, void* buffer, std::size_t n) {
    if (at > length || n > length - at) return false;
    file->Seek(static_cast<int64_t>(base + at), CFile::SeekFrom::Begin);
    return file->Read(buffer, n) == n;
  };
  uint8_t head[8];
  if (!readAt(0, head, sizeof head)) return false;
  const bool little = head[0] == 'I' && head[1] == 'I';
  if (!little && !(head[0] == 'M' && head[1] == 'M')) return false;
  auto u16 = [little](const uint8_t* b) {
    return static_cast<uint32_t>(little ? b[0] | b[1] << 8 : b[0] << 8 | b[1]);
  };
  auto u32 = [little](const uint8_t* b) {
    return little ? uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24
                  : uint32_t{b[3]} | uint32_t{b[2]} << 8 | uint32_t{b[1]} << 16 | uint32_t{b[0]} << 24;
  };
  if (u16(head + 2) != 42) return false;
  const uint64_t directory = directoryAt ? *directoryAt : u32(head + 4);
  uint8_t countBytes[2];
  if (!readAt(directory, countBytes, 2)) return false;
  const uint32_t count = u16(countBytes);
  if (count == 0 || count > 512) return false;
  std::vector<uint8_t> entries(12 * std::size_t{count});
  if (!readAt(directory + 2, entries.data(), entries.size())) return false;

  enum Tag : uint32_t {
    kWidth = 256, kHeight = 257, kBits = 258, kCompression = 259, kPhotometric = 262,
    kFill = 266, kOffsets = 273, kOrientation = 274, kSamples = 277, kRowsPerStrip = 278,
    kByteCounts = 279, kXRes = 282, kYRes = 283, kG4Options = 293, kUnit = 296,
  };
  std::map<uint32_t, uint32_t> value;  // the tags of a page, each once
  float xRes = 0, yRes = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = entries.data() + 12 * std::size_t{i};
    const uint32_t tag = u16(e), type = u16(e + 2), n = u32(e + 4);
    if (tag >= 322 && tag <= 325) return false;  // tiles
    if (tag == kXRes || tag == kYRes) {
      uint8_t rational[8];
      if (type != kRational || n != 1 || !readAt(u32(e + 8), rational, 8)) return false;
      const uint32_t num = u32(rational), den = u32(rational + 4);
      if (den == 0) return false;
      (tag == kXRes ? xRes : yRes) = static_cast<float>(num) / static_cast<float>(den);
      continue;
    }
    switch (tag) {
      case kWidth: case kHeight: case kBits: case kCompression: case kPhotometric: case kFill:
      case kOffsets: case kOrientation: case kSamples: case kRowsPerStrip: case kByteCounts:
      case kG4Options: case kUnit:
        break;
      default:
        continue;  // a tag the strip does not depend on
    }
    if (n != 1 || value.count(tag)) return false;
    if (type == kShort) value[tag] = u16(e + 8);
    else if (type == kLong) value[tag] = u32(e + 8);
    else return false;
  }
  auto get = [&](uint32_t tag, uint32_t otherwise) {
    const auto at = value.find(tag);
    return at == value.end() ? otherwise : at->second;
  };
  for (uint32_t needed : {kWidth, kHeight, kCompression, kPhotometric, kOffsets, kByteCounts})
    if (!value.count(needed)) return false;
  const uint32_t width = get(kWidth, 0), height = get(kHeight, 0), photometric = get(kPhotometric, 0);
  const uint32_t fill = get(kFill, FILLORDER_MSB2LSB), offset = get(kOffsets, 0),
                 size = get(kByteCounts, 0);
  if (get(kCompression, 0) != COMPRESSION_CCITTFAX4 || get(kBits, 1) != 1 || get(kSamples, 1) != 1 ||
      (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) ||
      (fill != FILLORDER_MSB2LSB && fill != FILLORDER_LSB2MSB) ||
      get(kOrientation, ORIENTATION_TOPLEFT) != ORIENTATION_TOPLEFT ||
      (get(kG4Options, 0) & GROUP4OPT_UNCOMPRESSED) != 0 || width == 0 || height == 0 ||
      width > kMaxSide || height > kMaxSide || get(kRowsPerStrip, UINT32_MAX) < height || size == 0)
    return false;
  std::string data(size, '\0');
  if (!readAt(offset, data.data(), size)) return false;
  if (fill == FILLORDER_LSB2MSB) TIFFReverseBits(reinterpret_cast<uint8_t*>(data.data()), size);
  const auto unit = static_cast<uint16_t>(get(kUnit, RESUNIT_INCH));
  out.width = width;
  out.height = height;
  out.xResolution = ResolutionOf(xRes, unit);
  out.yResolution = ResolutionOf(yRes, unit);
  out.blackIsZero = photometric == PHOTOMETRIC_MINISBLACK;
  out.data = std::move(data);
  return true;
}

}  // namespace

bool ReadG4StripTIFF(CFile* file, uint32_t page, TiffG4Strip& out) {
  out = TiffG4Strip{};
  const uint64_t base = file->GetPosition();
  try {
    // A later page's directory from the file's kept chain: a page copied
    // out of a long book opens no libtiff handle either.
    std::optional<uint64_t> directory;
    if (page > 0) {
      const std::optional<TiffDirectoryAt> at = PageDirectory(file, base, page);
      if (at && !at->bigTiff) directory = at->offset;
    }
    if ((page == 0 || directory) && QuickG4Strip(file, out, directory)) return true;
  } catch (const CFileException&) {
    // A read that failed: libtiff's reading answers.
  }
  out = TiffG4Strip{};
  file->Seek(static_cast<int64_t>(base), CFile::SeekFrom::Begin);
  std::optional<TiffHandle> handle;
  if (OpenAt(handle, file, page) != Opened::kAtPage) return false;
  TIFF* tif = handle->get();
  uint32_t width = 0, height = 0, options = 0;
  uint16_t compression = 0, bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISWHITE;
  uint16_t fill = FILLORDER_MSB2LSB, orientation = ORIENTATION_TOPLEFT, unit = RESUNIT_INCH;
  float xRes = 0, yRes = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  TIFFGetFieldDefaulted(tif, TIFFTAG_XRESOLUTION, &xRes);
  TIFFGetFieldDefaulted(tif, TIFFTAG_YRESOLUTION, &yRes);
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (compression != COMPRESSION_CCITTFAX4 || bps != 1 || spp != 1 ||
      (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) ||
      orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(tif) || TIFFNumberOfStrips(tif) != 1 ||
      width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return false;
  if (TIFFGetField(tif, TIFFTAG_GROUP4OPTIONS, &options) && (options & GROUP4OPT_UNCOMPRESSED))
    return false;
  // The strip's rows must be the page's rows.
  uint32_t rowsPerStrip = height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  if (rowsPerStrip < height) return false;
  const tmsize_t size = TIFFRawStripSize(tif, 0);
  if (size <= 0 || static_cast<uint64_t>(size) > file->GetLength()) return false;
  out.data.resize(static_cast<std::size_t>(size));
  if (TIFFReadRawStrip(tif, 0, out.data.data(), size) != size) return false;
  if (fill == FILLORDER_LSB2MSB) TIFFReverseBits(reinterpret_cast<uint8_t*>(out.data.data()), size);
  out.width = width;
  out.height = height;
  out.xResolution = ResolutionOf(xRes, unit);
  out.yResolution = ResolutionOf(yRes, unit);
  out.blackIsZero = photometric == PHOTOMETRIC_MINISBLACK;
  return true;
}

bool WriteG4StripTIFF(CFile* file, const TiffG4Strip& strip) {
  if (strip.width == 0 || strip.height == 0 || strip.width > kMaxSide || strip.height > kMaxSide ||
      strip.data.empty() || strip.data.size() > UINT32_MAX - 512)
    return false;
  // Laid out by hand, as the uncompressed writers are: one directory, the
  // two resolutions, then the code as it is.
  constexpr uint32_t kEntries = 13;
  constexpr uint32_t xResAt = 10 + kEntries * 12 + 4, yResAt = xResAt + 8, codeAt = yResAt + 8;
  std::string head;
  head += "II";
  Put16(head, 42);
  Put32(head, 8);
  Put16(head, kEntries);
  Entry(head, 256, kLong, 1, strip.width);
  Entry(head, 257, kLong, 1, strip.height);
  Entry(head, 258, kShort, 1, 1);
  Entry(head, 259, kShort, 1, COMPRESSION_CCITTFAX4);
  Entry(head, 262, kShort, 1, strip.blackIsZero ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
  Entry(head, 273, kLong, 1, codeAt);
  Entry(head, 277, kShort, 1, 1);
  Entry(head, 278, kLong, 1, strip.height);
  Entry(head, 279, kLong, 1, static_cast<uint32_t>(strip.data.size()));
  Entry(head, 282, kRational, 1, xResAt);
  Entry(head, 283, kRational, 1, yResAt);
  Entry(head, 284, kShort, 1, PLANARCONFIG_CONTIG);
  Entry(head, 296, kShort, 1, RESUNIT_INCH);
  Put32(head, 0);  // no next directory
  Put32(head, static_cast<uint32_t>(std::max(strip.xResolution, 0)));
  Put32(head, 1);
  Put32(head, static_cast<uint32_t>(std::max(strip.yResolution, 0)));
  Put32(head, 1);
  file->Write(head.data(), head.size());  // a failed write throws
  file->Write(strip.data.data(), strip.data.size());
  return true;
}

int GetTIFFBitsPerPixel(CFile* file, uint32_t page) {
  std::optional<TiffHandle> handle;
  if (OpenAt(handle, file, page) != Opened::kAtPage) return 0;
  return PageBits(handle->get());
}

int CountTIFFPages(const char* path) { return ProbeTIFFFile(path).pages; }

TiffFileFacts ProbeTIFFFile(const char* path) {
  // An error while the directories are read: one of them cannot be.
  bool failed = false;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(
      options,
      [](TIFF*, void* failedFlag, const char*, const char*, va_list) {
        *static_cast<bool*>(failedFlag) = true;
        return 1;
      },
      &failed);
  TIFFOpenOptionsSetWarningHandlerExtR(
      options, [](TIFF*, void*, const char*, const char*, va_list) { return 1; },
      nullptr);
  // Through the file layer: a FIFO under a picture's name never blocks.
  const int fd = zt::files::OpenRegular(path);
  // Read, not mapped: the directories are a few small reads, and
  // unmapping a file costs every thread of the process a TLB flush.
  TIFF* tif = fd < 0 ? nullptr : TIFFFdOpenExt(fd, path, "rm", options);
  TIFFOpenOptionsFree(options);
  if (tif == nullptr) {
    if (fd >= 0) ::close(fd);
    return {};
  }
  TiffFileFacts facts;
  facts.firstPageBits = PageBits(tif);
  facts.pages = 1;
  failed = false;
  while (TIFFReadDirectory(tif)) ++facts.pages;
  facts.cutShort = failed;
  TIFFClose(tif);
  return facts;
}

void PatchFileValue(CFile* file, uint64_t position, const void* bytes,
                    int count) {
  const uint64_t back = file->GetPosition();
  file->Seek(static_cast<int64_t>(position), CFile::SeekFrom::Begin);
  file->Write(bytes, static_cast<std::size_t>(count));
  file->Seek(static_cast<int64_t>(back), CFile::SeekFrom::Begin);
}

}  // namespace ZNDImage
