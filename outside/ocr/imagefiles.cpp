// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/imagefiles.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>  // fmemopen for leptonica's TIFF page count
#include <cstring>
#include <functional>
#include <mutex>

#include "outside/ocr/ocrerrors.h"
#include "platform/core/files.h"
#include "platform/pdf/pdfdocument.h"

namespace zt::ocr::detail {
namespace {

// Scanned pages run to a few megabytes; a file far beyond is not a page.
constexpr uint64_t kMaxFileBytes = 512ull << 20;

const l_uint8* Data(const std::string& s) { return reinterpret_cast<const l_uint8*>(s.data()); }

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

int32_t TiffPageCount(const std::string& bytes) {
  // tiffGetCount takes a stream; a read-only memory stream over the bytes.
  std::unique_ptr<FILE, FileCloser> f(
      fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
  if (!f) return 0;
  l_int32 n = 0;
  if (tiffGetCount(f.get(), &n) != 0) return 0;
  return n;
}

// The document reads the file's bytes in place: it never outlives them.
std::unique_ptr<pdf::Document> OpenPdf(const std::string& bytes) { return pdf::OpenBytes(bytes); }

// The page count of the last PDF whose first page was drawn, by its bytes.
// Poppler takes one call at a time, and a page drawn ahead holds it for
// as long as the drawing takes: the open that counts the file's pages
// meanwhile (to choose how it reads the file) takes the count from here.
class FirstPageCounts {
 public:
  void Note(const std::string& bytes, int32_t pages) {
    const std::size_t key = Key(bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    size_ = bytes.size();
    key_ = key;
    pages_ = pages;
  }
  // -1 when those bytes were not counted.
  int32_t Pages(const std::string& bytes) const {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pages_ < 0 || size_ != bytes.size()) return -1;
    }
    const std::size_t key = Key(bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    return size_ == bytes.size() && key_ == key ? pages_ : -1;
  }

 private:
  static std::size_t Key(const std::string& bytes) { return std::hash<std::string>{}(bytes); }
  mutable std::mutex mutex_;
  std::size_t size_ = 0, key_ = 0;
  int32_t pages_ = -1;
};

FirstPageCounts& FirstPages() {
  static FirstPageCounts counts;
  return counts;
}

// The page's size in pixels at dpi, when it is allowed.
bool PdfPageSize(double pointsWide, double pointsHigh, int32_t dpi, int64_t& width, int64_t& height) {
  const double w = pointsWide * dpi / 72.0;
  const double h = pointsHigh * dpi / 72.0;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    return false;
  }
  width = static_cast<int64_t>(std::ceil(w));
  height = static_cast<int64_t>(std::ceil(h));
  return SizeAllowed(width, height);
}

// Renders to 32-bit RGB; colour says whether any pixel is not grey.
PixPtr RenderPdfPage(const pdf::Document& doc, int32_t index, int32_t dpi, bool& colour) {
  PixPtr pix;
  colour = false;
  const bool drawn = doc.Render(index, dpi, [&](const char* base, int32_t w, int32_t h, int32_t stride) {
    if (!SizeAllowed(w, h)) return;
    pix.reset(pixCreate(w, h, 32));
    if (!pix) return;
    l_uint32* out = pixGetData(pix.get());
    const l_int32 wpl = pixGetWpl(pix.get());
    for (int y = 0; y < h; ++y) {
      const char* row = base + static_cast<std::ptrdiff_t>(y) * stride;
      l_uint32* line = out + static_cast<std::ptrdiff_t>(y) * wpl;
      for (int x = 0; x < w; ++x) {
        uint32_t argb;
        std::memcpy(&argb, row + 4 * x, 4);
        const l_uint32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        if (r != g || g != b) colour = true;
        line[x] = (r << 24) | (g << 16) | (b << 8);
      }
    }
  });
  if (!drawn || !pix) return nullptr;
  pixSetSpp(pix.get(), 3);
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

// Whether the page holds colour, from a small drawing of it: antialiasing
// keeps even a thin coloured line coloured there.
bool PdfPageHasColour(const pdf::Document& doc, int32_t index) {
  constexpr int32_t kProbeDpi = 36;
  bool colour = false;
  return !RenderPdfPage(doc, index, kProbeDpi, colour) || colour;
}

// Draws a page without colour in grey and thresholds it at 128 straight
// into 1 bit a pixel: the whole page is never held in 32 bits.
PixPtr RenderPdfPageBlackAndWhite(const pdf::Document& doc, int32_t index, int32_t dpi) {
  PixPtr pix;
  const auto take = [&](const char* base, int32_t w, int32_t h, int32_t stride) {
    if (SizeAllowed(w, h)) pix = ThresholdGrey(base, w, h, stride);
  };
  if (!doc.Render(index, dpi, take, true) || !pix) return nullptr;
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

// Fonts draw "fi" and its kin as one glyph; the reader wants the letters.
std::string SplitLigatures(const std::string& text) {
  static const char* const kLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
  if (text.find("\xEF\xAC") == std::string::npos) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c2 = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
    if (text.compare(i, 2, "\xEF\xAC") == 0 && c2 >= 0x80 && c2 <= 0x86) {
      out += kLetters[c2 - 0x80];
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

int32_t Utf8Characters(const std::string& text) {
  int32_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

struct InkBoxDeleter {
  void operator()(Box* b) const { boxDestroy(&b); }
};

// A line's height as an engine finds it, from its highest ink to its
// lowest, for the line and its words.  The text layer's boxes are the
// font's, taller than its letters: the boxes of lines set close overlap,
// and the gaps between lines, from which the reader tells a heading or a
// paragraph from the lines that run on, are lost.  Rows that two lines'
// boxes share are split between them; a line without ink (white or hidden
// text) keeps its boxes.
void FitLinesToInk(Pix* picture, TextBlocks& blocks) {
  std::vector<EngineLine*> lines;
  for (EngineBlock& b : blocks)
    for (EngineLine& l : b.lines) lines.push_back(&l);
  std::vector<OcrRect> boxes;
  for (const EngineLine* l : lines) boxes.push_back(l->rect);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    OcrRect search = boxes[i];
    for (std::size_t j = 0; j < boxes.size(); ++j) {
      const OcrRect& o = boxes[j];
      if (j == i || o.top == boxes[i].top || o.left > boxes[i].right || o.right < boxes[i].left)
        continue;
      if (o.top > boxes[i].top && o.top <= boxes[i].bottom) {
        search.bottom = std::min(search.bottom, (o.top + boxes[i].bottom) / 2);
      } else if (o.top < boxes[i].top && o.bottom >= boxes[i].top) {
        search.top = std::max(search.top, (boxes[i].top + o.bottom) / 2 + 1);
      }
    }
    if (search.bottom < search.top) continue;
    std::unique_ptr<Box, InkBoxDeleter> area(boxCreate(search.left, search.top,
                                                       search.right - search.left + 1,
                                                       search.bottom - search.top + 1));
    if (!area) continue;
    PixPtr part(pixClipRectangle(picture, area.get(), nullptr));
    if (part && pixGetDepth(part.get()) != 1) part.reset(pixConvertTo1(part.get(), 128));
    Box* found = nullptr;
    if (!part || pixClipToForeground(part.get(), nullptr, &found) != 0 || !found) continue;
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxGetGeometry(found, &x, &y, &w, &h);
    boxDestroy(&found);
    EngineLine& line = *lines[i];
    line.rect.top = search.top + y;
    line.rect.bottom = search.top + y + h - 1;
    for (EngineWord& w : line.words) {
      w.rect.top = line.rect.top;
      w.rect.bottom = line.rect.bottom;
    }
  }
}

// The page's words in pixels at dpi, within its picture.
std::shared_ptr<const TextBlocks> PdfPageText(const pdf::Document& doc, int32_t index, int32_t dpi,
                                              Pix* picture) {
  const int64_t width = pixGetWidth(picture), height = pixGetHeight(picture);
  const auto words = doc.PageWords(index);
  if (!words || words->empty()) return nullptr;
  const double scale = dpi / 72.0;
  const auto pixel = [&](double points, int64_t limit) {
    const double v = std::floor(points * scale);
    return static_cast<int32_t>(std::clamp<double>(v, 0, static_cast<double>(limit - 1)));
  };
  std::vector<EngineWord> pixels;
  for (const pdf::Document::Word& w : *words) {
    EngineWord word;
    word.text = SplitLigatures(w.text);
    // Boxes include both edges.
    word.rect = OcrRect{pixel(w.left, width), pixel(w.top, height),
                        std::max(pixel(w.left, width), pixel(w.right, width) - (w.right > w.left)),
                        std::max(pixel(w.top, height), pixel(w.bottom, height) - (w.bottom > w.top))};
    word.characters = Utf8Characters(word.text);
    pixels.push_back(std::move(word));
  }
  TextBlocks blocks = GroupWords(std::move(pixels));
  FitLinesToInk(picture, blocks);
  return std::make_shared<const TextBlocks>(std::move(blocks));
}

PixPtr DecodePdfPage(const FileData& file, int32_t index, int32_t dpi,
                     std::shared_ptr<const TextBlocks>* text, const std::atomic<bool>* stop) {
  // Poppler cannot be stopped inside a drawing: a page given up goes no
  // further than the drawing under way.
  const auto stopped = [stop] {
    if (stop && stop->load()) RaiseOcr(kErrCancelled);
  };
  auto doc = OpenPdf(file.bytes);
  if (!doc) RaiseOcr(kErrFileUnreadable);
  const int32_t pages = doc->PageCount();
  if (index == 0) FirstPages().Note(file.bytes, pages);
  if (index < 0 || index >= pages) RaiseOcr(kErrNoSuchPage);
  double pointsWide = 0, pointsHigh = 0;
  if (!doc->PageSize(index, pointsWide, pointsHigh)) RaiseOcr(kErrFileUnreadable);
  int64_t w = 0, h = 0;
  if (!PdfPageSize(pointsWide, pointsHigh, dpi, w, h)) RaiseOcr(kErrImageTooLarge);
  PixPtr pix;
  const bool colourPage = PdfPageHasColour(*doc, index);
  stopped();
  if (colourPage) {
    bool colour = false;
    pix = RenderPdfPage(*doc, index, dpi, colour);
  } else {
    // A page without colour becomes a black-and-white text picture.
    pix = RenderPdfPageBlackAndWhite(*doc, index, dpi);
  }
  if (!pix) RaiseOcr(kErrFileUnreadable);
  stopped();
  if (text) *text = PdfPageText(*doc, index, dpi, pix.get());
  return pix;
}

}  // namespace

std::string EncodeTiff(Pix* pix) {
  if (!pix) return {};
  l_uint8* data = nullptr;
  size_t size = 0;
  const l_int32 compression = pixGetDepth(pix) == 1 ? IFF_TIFF_G4 : IFF_TIFF_ZIP;
  if (pixWriteMemTiff(&data, &size, pix, compression) != 0 || !data) return {};
  std::string bytes(reinterpret_cast<const char*>(data), size);
  lept_free(data);
  return bytes;
}

PixPtr ThresholdGrey(const char* base, int32_t w, int32_t h, int32_t stride) {
  PixPtr pix(pixCreateNoInit(w, h, 1));
  if (!pix) return nullptr;
  l_uint32* out = pixGetData(pix.get());
  const l_int32 wpl = pixGetWpl(pix.get());
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(base + static_cast<std::ptrdiff_t>(y) * stride);
    l_uint32* line = out + static_cast<std::ptrdiff_t>(y) * wpl;
    for (int word = 0; word < wpl; ++word) {
      l_uint32 bits = 0;
      const int first = word * 32, last = std::min(w, first + 32);
      const unsigned char* grey = row + first;
      if (last - first == 32) {
        // Eight pixels at a time: each byte's top bit clear (grey under
        // 128) becomes one bit, the first pixel the highest.
        static_assert(std::endian::native == std::endian::little);
        for (int b = 0; b < 4; ++b) {
          uint64_t eight;
          std::memcpy(&eight, grey + 8 * b, 8);
          const uint64_t dark = (~eight >> 7) & 0x0101010101010101ull;
          bits |= static_cast<l_uint32>((dark * 0x8040201008040201ull) >> 56) << (24 - 8 * b);
        }
      } else {
        for (int b = 0; b < last - first; ++b) {
          bits |= static_cast<l_uint32>(grey[b] < 128) << (31 - b);
        }
      }
      line[word] = bits;
    }
  }
  return pix;
}

PixPtr NormalizeDepth(PixPtr pix) {
  if (!pix) return nullptr;
  if (pixGetColormap(pix.get())) {
    pix.reset(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC));
    if (!pix) return nullptr;
  }
  switch (pixGetDepth(pix.get())) {
    case 1:
    case 8:
      break;
    case 2:
    case 4:
      pix.reset(pixConvertTo8(pix.get(), FALSE));
      break;
    case 16:
      pix.reset(pixConvert16To8(pix.get(), L_MS_BYTE));
      break;
    case 24:
      pix.reset(pixConvert24To32(pix.get()));
      break;
    case 32:
      if (pixGetSpp(pix.get()) == 4) pix.reset(pixRemoveAlpha(pix.get()));
      break;
    default:
      return nullptr;
  }
  if (!pix) return nullptr;
  if (pixGetDepth(pix.get()) == 32) pixSetSpp(pix.get(), 3);
  if (pixGetXRes(pix.get()) <= 0) pixSetResolution(pix.get(), 300, 300);
  return pix;
}

FileKind KindOf(const std::string& bytes) {
  if (bytes.size() >= 4 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 ||
                            std::memcmp(bytes.data(), "MM\0*", 4) == 0)) {
    return FileKind::kTiff;
  }
  // A PDF header may follow some bytes of junk, within the first kilobyte.
  if (bytes.substr(0, 1024).find("%PDF-") != std::string::npos) return FileKind::kPdf;
  l_int32 format = IFF_UNKNOWN;
  if (bytes.size() >= 12 && findFileFormatBuffer(Data(bytes), &format) == 0 &&
      format != IFF_UNKNOWN) {
    return FileKind::kPicture;
  }
  return FileKind::kUnknown;
}

FileData ReadPictureFile(const std::string& path) {
  int error = 0;
  auto bytes = files::ReadFile(path, &error, kMaxFileBytes);
  if (!bytes) RaiseOcr(kErrFileUnreadable, path + ": " + files::ErrorText(error));
  FileData file;
  file.kind = KindOf(*bytes);
  file.bytes = std::move(*bytes);
  return file;
}

int32_t CountPages(const FileData& file) {
  switch (file.kind) {
    case FileKind::kTiff:
      return TiffPageCount(file.bytes);
    case FileKind::kPdf: {
      if (const int32_t pages = FirstPages().Pages(file.bytes); pages >= 0) return pages;
      auto doc = OpenPdf(file.bytes);
      return doc ? doc->PageCount() : 0;
    }
    case FileKind::kPicture: {
      l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
      return pixReadHeaderMem(Data(file.bytes), file.bytes.size(), &format, &w, &h, &bps, &spp,
                              &cmap) == 0
                 ? 1
                 : 0;
    }
    case FileKind::kUnknown:
      break;
  }
  return 0;
}

int16_t PageBitsPerPixel(const FileData& file, int32_t index) {
  l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, format = 0;
  bool header = false;
  if (file.kind == FileKind::kTiff) {
    header = readHeaderMemTiff(Data(file.bytes), file.bytes.size(), index, &w, &h, &bps, &spp,
                               &res, &cmap, &format) == 0;
  } else if (file.kind == FileKind::kPicture && index == 0) {
    header = pixReadHeaderMem(Data(file.bytes), file.bytes.size(), &format, &w, &h, &bps, &spp,
                              &cmap) == 0;
  }
  if (header && !cmap) {
    if (spp >= 3) return 24;
    return bps == 1 ? 1 : 8;
  }
  // A colour map or a PDF page: what loading the page gives.
  try {
    PixPtr pix = DecodePage(file, index, file.kind == FileKind::kPdf ? 50 : 300);
    return pixGetDepth(pix.get()) == 32 ? 24 : static_cast<int16_t>(pixGetDepth(pix.get()));
  } catch (const std::exception&) {
    return 0;  // the query answers 0 for a page it cannot read
  }
}

TextBlocks GroupWords(std::vector<EngineWord> words) {
  const auto enclose = [](OcrRect& box, const OcrRect& r) {
    box = OcrRect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                  std::max(box.bottom, r.bottom)};
  };
  const auto height = [](const OcrRect& r) { return r.bottom - r.top + 1; };
  std::vector<EngineLine> lines;
  for (EngineWord& w : words) {
    if (!lines.empty()) {
      EngineLine& line = lines.back();
      const OcrRect& last = line.words.back().rect;
      const int32_t overlap =
          std::min(line.rect.bottom, w.rect.bottom) - std::max(line.rect.top, w.rect.top) + 1;
      if (w.rect.left >= last.left && 2 * overlap >= std::min(height(line.rect), height(w.rect))) {
        enclose(line.rect, w.rect);
        line.words.push_back(std::move(w));
        continue;
      }
    }
    EngineLine line;
    line.rect = w.rect;
    line.words.push_back(std::move(w));
    lines.push_back(std::move(line));
  }
  TextBlocks blocks;
  for (EngineLine& l : lines) {
    if (!blocks.empty()) {
      EngineBlock& block = blocks.back();
      const OcrRect& above = block.lines.back().rect;
      const bool below = l.rect.top > above.top && l.rect.top - above.bottom <= height(above);
      const bool sideBySide = l.rect.left <= above.right && l.rect.right >= above.left;
      if (below && sideBySide) {
        enclose(block.rect, l.rect);
        block.lines.push_back(std::move(l));
        continue;
      }
    }
    EngineBlock block;
    block.rect = l.rect;
    block.lines.push_back(std::move(l));
    blocks.push_back(std::move(block));
  }
  return blocks;
}

PixPtr DecodePage(const FileData& file, int32_t index, int32_t pdfDpi,
                  std::shared_ptr<const TextBlocks>* text, const std::atomic<bool>* stop) {
  if (text) text->reset();
  PixPtr pix;
  switch (file.kind) {
    case FileKind::kTiff: {
      l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, format = 0;
      const int32_t pages = TiffPageCount(file.bytes);
      if (pages <= 0) RaiseOcr(kErrFileUnreadable);
      if (index < 0 || index >= pages) RaiseOcr(kErrNoSuchPage);
      if (readHeaderMemTiff(Data(file.bytes), file.bytes.size(), index, &w, &h, &bps, &spp, &res,
                            &cmap, &format) != 0) {
        RaiseOcr(kErrFileUnreadable);
      }
      if (!SizeAllowed(w, h)) RaiseOcr(kErrImageTooLarge);
      pix.reset(pixReadMemTiff(Data(file.bytes), file.bytes.size(), index));
      break;
    }
    case FileKind::kPdf:
      return DecodePdfPage(file, index, pdfDpi, text, stop);
    case FileKind::kPicture: {
      if (index != 0) RaiseOcr(kErrNoSuchPage);
      l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
      if (pixReadHeaderMem(Data(file.bytes), file.bytes.size(), &format, &w, &h, &bps, &spp,
                           &cmap) != 0) {
        RaiseOcr(kErrFileUnreadable);
      }
      if (!SizeAllowed(w, h)) RaiseOcr(kErrImageTooLarge);
      pix.reset(pixReadMem(Data(file.bytes), file.bytes.size()));
      break;
    }
    case FileKind::kUnknown:
      RaiseOcr(kErrFileUnreadable);
  }
  if (pix && !SizeAllowed(pixGetWidth(pix.get()), pixGetHeight(pix.get()))) {
    RaiseOcr(kErrImageTooLarge);
  }
  pix = NormalizeDepth(std::move(pix));
  if (!pix) RaiseOcr(kErrFileUnreadable);
  return pix;
}

}  // namespace zt::ocr::detail
