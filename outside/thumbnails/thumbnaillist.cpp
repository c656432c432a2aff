// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/thumbnails/thumbnaillist.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"

namespace zt::thumbnails {
namespace {

// The runtime's numbers for a bad call and an index out of range.
constexpr int32_t kErrInvalidCall = 5;
constexpr int32_t kErrSubscript = 9;

// The QImage uses the bitmap's memory without copying it, so b must outlive the returned image.
QImage Wrap(const zt::gdi::Bitmap& b) {
  // The bitmap's bytes (blue, green, red, unused) are QImage's RGB32.
  return QImage(b.Pixels(), b.Width(), b.Height(), static_cast<qsizetype>(b.Stride()),
                QImage::Format_RGB32);
}

}  // namespace

// Throws on an empty picture or a failed save, so a returned string is a finished PNG.
std::string EncodeThumbnail(const zt::gdi::Bitmap& picture) {
  if (picture.IsEmpty()) throw zt::Error(kErrInvalidCall, "The page picture is empty.");
  QImage image = Wrap(picture);
  // Only shrinks. For a picture of 255 x 330 the height becomes kStoredSide and the width follows
  // in proportion; a picture of 40 x 30 keeps its size.
  if (std::max(picture.Width(), picture.Height()) > kStoredSide)
    image = image.scaled(kStoredSide, kStoredSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw zt::Error(kErrInvalidCall, "The thumbnail cannot be made.");
  return bytes.toStdString();
}

// Returns an empty bitmap for bytes it cannot use instead of throwing, so a page with a damaged
// thumbnail can still be listed.
zt::gdi::Bitmap DecodeThumbnail(const std::string& bytes) {
  if (!ThumbnailLooksWhole(bytes)) return {};
  // Shares the string's memory without a copy; bytes outlives the reader, which is local to this
  // call.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  // The size comes from the header, so an oversized picture is turned away before its pixels are
  // decoded.
  const QSize size = reader.size();
  // Nothing this program writes is larger; a larger one is not read.
  if (size.width() <= 0 || size.height() <= 0 || size.width() > kStoredSide ||
      size.height() > kStoredSide)
    return {};
  QImage image;
  if (!reader.read(&image) || image.size() != size) return {};
  // Brings grey, palette or other PNG layouts to the four bytes per pixel that the row copy below
  // expects.
  image = image.convertToFormat(QImage::Format_RGB32);
  zt::gdi::Bitmap out(image.width(), image.height(), 24);
  // Copies by rows because the two strides are set separately. The bitmap's stride must not exceed
  // an image row, or the copy would read past it.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(out.Row(y), image.constScanLine(y), out.Stride());
  return out;
}

// Walks the PNG chunks without unpacking the pixels, which makes it quick enough for Fill to run
// on stored thumbnails. True means an intact chain of chunks from header to end, yet the pixel
// data may still fail in DecodeThumbnail.
bool ThumbnailLooksWhole(const std::string& bytes) {
  static constexpr char kPng[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (bytes.size() < sizeof kPng || std::memcmp(bytes.data(), kPng, sizeof kPng) != 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  auto be32 = [](const unsigned char* q) {
    return static_cast<uint32_t>(q[0]) << 24 | static_cast<uint32_t>(q[1]) << 16 |
           static_cast<uint32_t>(q[2]) << 8 | static_cast<uint32_t>(q[3]);
  };
  std::size_t at = sizeof kPng;
  bool first = true, data = false;
  // Twelve bytes are the least a chunk can take: length, type and CRC with no data. The position
  // never passes the end, so the unsigned subtraction cannot wrap.
  while (bytes.size() - at >= 12) {
    const uint32_t length = be32(p + at);
    // The length comes from the stored bytes and is checked before it is used as an offset.
    if (length > bytes.size() - at - 12) return false;
    const unsigned char* type = p + at + 4;
    // The CRC covers the type and the data but not the length field, hence the 4: a 13-byte header
    // gives 17 bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length) + 4);
    if (be32(type + 4 + length) != static_cast<uint32_t>(crc)) return false;
    const bool header = std::memcmp(type, "IHDR", 4) == 0;
    // One comparison refuses both a first chunk that is not the header and a second header later
    // on.
    if (first != header) return false;
    if (header) {
      if (length != 13) return false;
      const uint32_t w = be32(type + 4), h = be32(type + 8);
      if (w == 0 || h == 0 || w > kStoredSide || h > kStoredSide) return false;
    }
    data = data || std::memcmp(type, "IDAT", 4) == 0;
    // The header chunk moves the position from 8 to 33, that is by 12 + 13.
    at += 12 + length;
    first = false;
    // The end chunk must close the bytes exactly and come after some pixel data.
    if (std::memcmp(type, "IEND", 4) == 0) return data && at == bytes.size();
  }
  return false;
}

struct ThumbnailList::Impl {
  std::vector<ThumbnailEntry> entries;
  std::string caption = "Page";
  int32_t offset = 0;
  int16_t percent = 50;
  // Counts from 1, with 0 for no selection; the entry is at selected - 1. Whatever replaces or
  // empties the entries must reset it.
  int32_t selected = 0;

  bool InRange(int32_t index) const {
    return index >= 1 && index <= static_cast<int32_t>(entries.size());
  }
};

ThumbnailList::ThumbnailList() : d_(std::make_unique<Impl>()) {}
ThumbnailList::~ThumbnailList() = default;

bool ThumbnailList::Fill(zt::docstore::PageCollection& pages, int32_t currentPage) {
  std::vector<ThumbnailEntry> entries;
  const int32_t count = pages.Count();
  entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
  bool complete = true;
  for (int32_t i = 1; i <= count; ++i) {
    const std::shared_ptr<zt::docstore::Page> page = pages.Item(i);
    ThumbnailEntry e;
    e.page = page;
    e.pageNumber = page->PageNumber();
    if (page->ContainsThumbnail()) {
      e.png = page->ThumbnailStream()->Read();
      // A damaged thumbnail counts as none, so the caller makes it again.
      if (!ThumbnailLooksWhole(e.png)) {
        e.png.clear();
        page->SetContainsThumbnail(false);
      }
    }
    // Only a page with a picture can have a thumbnail; a page of text
    // alone is shown as a blank sheet and is not missing one.
    if (e.png.empty() && page->ContainsTextPicture()) complete = false;
    entries.push_back(std::move(e));
  }
  // The old entries stay in place until here, so an error thrown by the store while reading leaves
  // the list as it was. Marks and confidences go with the old entries; caption, offset and size
  // remain.
  d_->entries = std::move(entries);
  d_->selected = 0;
  SelectPageNumber(currentPage);
  return complete;
}

void ThumbnailList::Clear() {
  d_->entries.clear();
  d_->selected = 0;
}

// Encodes before writing, so a picture that cannot be encoded leaves the stream untouched. The
// page's flag is not set here; until the caller sets it, the next Fill treats the page as having
// no thumbnail.
void ThumbnailList::Take(const zt::gdi::Bitmap& picture, zt::docstore::Page& page) {
  const std::string bytes = EncodeThumbnail(picture);
  page.ThumbnailStream()->Write(bytes);
  // Updates the matching entry so the picture shows without a new Fill. A page not in the list is
  // still written to its stream.
  for (ThumbnailEntry& e : d_->entries)
    if (e.page.lock().get() == &page) e.png = bytes;
}

int32_t ThumbnailList::Count() const { return static_cast<int32_t>(d_->entries.size()); }

// Throws for an index outside 1 to Count, and Picture and Label do so through it. The reference
// holds until the next Fill or Clear.
const ThumbnailEntry& ThumbnailList::Entry(int32_t index) const {
  if (!d_->InRange(index)) throw zt::Error(kErrSubscript, "Subscript out of range");
  return d_->entries[static_cast<std::size_t>(index) - 1];
}

// Decodes anew on every call; a page without a thumbnail gives an empty bitmap.
zt::gdi::Bitmap ThumbnailList::Picture(int32_t index) const {
  return DecodeThumbnail(Entry(index).png);
}

std::string ThumbnailList::Label(int32_t index) const {
  // Added in 64 bits, since a large page number plus the offset could overflow 32.
  const int64_t number = static_cast<int64_t>(Entry(index).pageNumber) + d_->offset;
  return d_->caption.empty() ? std::to_string(number) : d_->caption + " " + std::to_string(number);
}

// Ignores an index out of range, unlike Entry, so a late mark for a removed page does no harm to
// the list.
void ThumbnailList::MarkLowConfidence(int32_t index) {
  if (d_->InRange(index)) d_->entries[static_cast<std::size_t>(index) - 1].lowConfidence = true;
}

void ThumbnailList::SetConfidence(int32_t index, int32_t percent) {
  if (d_->InRange(index)) d_->entries[static_cast<std::size_t>(index) - 1].confidence = percent;
}

std::string ThumbnailList::Caption() const { return d_->caption; }
void ThumbnailList::SetCaption(std::string caption) { d_->caption = std::move(caption); }
int32_t ThumbnailList::PageNumberOffset() const { return d_->offset; }
void ThumbnailList::SetPageNumberOffset(int32_t offset) { d_->offset = offset; }
int16_t ThumbnailList::SizePercent() const { return d_->percent; }
// Limits the value instead of refusing it: 0 and -5 both become kMinPercent.
void ThumbnailList::SetSizePercent(int16_t percent) {
  d_->percent = std::clamp(percent, kMinPercent, kMaxPercent);
}
int ThumbnailList::ShownSide() const { return kShownSide * d_->percent / 100; }

int32_t ThumbnailList::Selected() const { return d_->selected; }

// An index out of range clears the selection rather than keeping the old one.
void ThumbnailList::Select(int32_t index) { d_->selected = d_->InRange(index) ? index : 0; }

// Selects nothing if no entry has the number; if several have it, the last one wins.
void ThumbnailList::SelectPageNumber(int32_t pageNumber) {
  d_->selected = 0;
  for (std::size_t i = 0; i < d_->entries.size(); ++i)
    if (d_->entries[i].pageNumber == pageNumber) d_->selected = static_cast<int32_t>(i) + 1;
}

int32_t ThumbnailList::SelectedPageNumber() const {
  return d_->selected ? d_->entries[static_cast<std::size_t>(d_->selected) - 1].pageNumber : 0;
}

// Returns whether the selection changed. East and west follow page order across row ends: with
// three columns, west from 4 goes to 3.
bool ThumbnailList::Step(int32_t direction, int columns) {
  const int32_t count = Count();
  if (count == 0) return false;
  columns = std::max(columns, 1);
  if (d_->selected == 0) {
    d_->selected = 1;
    return true;
  }
  int32_t to = d_->selected;
  switch (direction) {
    case 1: to -= 1; break;
    case 7: to += 1; break;
    case 3: to -= columns; break;
    case 5: to += columns; break;
    default: return false;
  }
  // A step past either end is refused, not shortened: with seven pages in three columns, south
  // from 5 would be 8, so 5 stays selected.
  if (to < 1 || to > count) return false;
  d_->selected = to;
  return true;
}

}  // namespace zt::thumbnails
