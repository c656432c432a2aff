// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/virtualprinterrasterstream.h"

#include <algorithm>
#include <cstring>

namespace transmuto {
namespace {

// Turns the printer's data blocks into pages and hands each one to the sink. CopyData guards
// against nested calls and passes the block to Read, which delivers a page, takes ready-made rows,
// or adds command bytes to carry_ for ParseCommands. Rows from either source go through AppendRows
// into one buffer, and Deliver lends that buffer to the sink before emptying it. A Reset made from
// the sink is only noted, and carried out when CopyData is about to return.
constexpr uint8_t kEsc = 0x1B;
// A 1-bit row of the widest page is 8192 bytes; a B command may carry its
// padding too, but never more than this.
constexpr int64_t kMaxRowCommandBytes = 65536;
// H reserves at most this much ahead; taller pages grow as rows arrive.
constexpr uint64_t kMaxReserveBytes = 64u << 20;

// Until a P command arrives, a page has 0 as black and 1 as white.
constexpr RgbQuad kBlack{0, 0, 0, 0};
constexpr RgbQuad kWhite{255, 255, 255, 0};

bool IsBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAlpha(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

VirtualPrinterRasterStream::VirtualPrinterRasterStream(PageSink sink) : sink_(std::move(sink)) {
  ResetPage();
}

bool VirtualPrinterRasterStream::Bad(const std::string& why) {
  error_ = why;
  return false;
}

// Readies the buffer for the next page. The width and height from W and H stay, so a following
// page may leave them out, but the palette goes back to its default and P has to be sent again for
// each page.
void VirtualPrinterRasterStream::ResetPage() {
  header_ = BitmapInfoHeader{};
  palette_[0] = kBlack;
  palette_[1] = kWhite;
  rows_.clear();
  stride_ = 0;
  rowCount_ = 0;
}

void VirtualPrinterRasterStream::Reset() {
  // Inside CopyData the sink may still be reading rows_ and ParseCommands is still walking carry_,
  // so freeing them now would pull the memory from under both.
  if (reading_) {
    resetAsked_ = true;  // done once the block is left
    return;
  }
  Clear();
}

void VirtualPrinterRasterStream::Clear() {
  ResetPage();
  rows_.shrink_to_fit();
  carry_.clear();
  carry_.shrink_to_fit();
  consumed_ = 0;
  pageWidth_ = 0;
  pageHeight_ = 0;
  error_.clear();
}

// Only a hint for the allocation: the page gets as many rows as arrive, whatever H said. It uses
// the width known so far, so W should come before H. The widest and tallest page would need 65535
// x 8192 bytes, about 512 MB, of which 64 MB are reserved ahead.
bool VirtualPrinterRasterStream::Reserve(uint64_t rows) {
  const uint64_t bytes = rows * DibStride(pageWidth_, 1);
  rows_.reserve(static_cast<std::size_t>(std::min(bytes, kMaxReserveBytes)));
  return true;
}

void VirtualPrinterRasterStream::Deliver() {
  DibPage page;
  page.header = header_;
  // A negative height marks the rows as top-down, the order in which they arrived.
  page.header.height = -static_cast<int32_t>(rowCount_);
  if (rowCount_ == 0) page.header.width = 0;
  page.header.sizeImage = static_cast<uint32_t>(rows_.size());
  page.palette.assign(palette_, palette_ + 2);
  // The page points straight into rows_, which ResetPage empties right after the sink returns, so
  // a sink that needs the pixels later must copy them.
  page.rows = rows_.data();
  page.rowBytes = rows_.size();
  if (sink_) sink_(page);
  ResetPage();
}

// Adds count rows of bytesPerRow bytes each, or blank rows when rows is null. All checks come
// before the buffer grows, so a refused call leaves the page as it was.
bool VirtualPrinterRasterStream::AppendRows(const uint8_t* rows, std::size_t count,
                                            std::size_t bytesPerRow, int32_t width) {
  if (count == 0) return true;
  if (width <= 0 || width > kMaxPageSide) return Bad("rows before the page width");
  const std::size_t stride = DibStride(width, 1);
  if (rowCount_ > 0 && stride != stride_) return Bad("rows of different widths on one page");
  if (uint64_t{rowCount_} + count > static_cast<uint64_t>(kMaxPageSide))
    return Bad("a page of more than 65535 rows");
  const std::size_t at = rows_.size();
  rows_.resize(at + count * stride);  // the new bytes are zero
  if (rows) {
    // At width 2550 the stride is 320 bytes; a row sent with 319 keeps its last byte zero, and one
    // sent with 400 loses the final 80.
    const std::size_t copy = std::min(bytesPerRow, stride);
    for (std::size_t r = 0; r < count; ++r)
      std::memcpy(rows_.data() + at + r * stride, rows + r * bytesPerRow, copy);
  }
  stride_ = stride;
  rowCount_ += static_cast<uint32_t>(count);
  header_.width = width;
  return true;
}

// Runs each complete command in carry_ and keeps an incomplete one for the next block. The index i
// stays on a command's ESC until the whole command has been handled, so a split one is simply read
// again from its start.
bool VirtualPrinterRasterStream::ParseCommands() {
  const std::size_t end = carry_.size();
  std::size_t i = consumed_;
  while (i < end) {
    if (carry_[i] != kEsc) return Bad("raster data where a command should begin");
    std::size_t j = i + 1;
    const std::size_t numberAt = j;
    while (j < end && IsBlank(carry_[j]) && j - numberAt <= kMaxNumberText) ++j;
    bool negative = false;
    if (j < end && (carry_[j] == '+' || carry_[j] == '-')) negative = carry_[j++] == '-';
    const std::size_t digitsAt = j;
    while (j < end && IsDigit(carry_[j]) && j - numberAt <= kMaxNumberText) ++j;
    // Blanks, sign and digits together may take 24 bytes. This test comes before the wait for more
    // data, so an endless number is refused instead of piling up in carry_ block after block.
    if (j - numberAt > kMaxNumberText) return Bad("a command number that does not end");
    if (j == end) break;  // the rest comes with the next block
    const uint8_t letter = carry_[j];
    // In ESC "0" ESC the second ESC already begins the next command, so i moves onto it and not
    // past it.
    if (letter == kEsc && digitsAt == numberAt && j - digitsAt == 1 && carry_[digitsAt] == '0') {
      i = j;  // the empty command
      continue;
    }
    if (!IsAlpha(letter)) return Bad("a command without its letter");
    int64_t n = 0;
    for (std::size_t d = digitsAt; d < j; ++d) n = n * 10 + (carry_[d] - '0');  // <= 24 digits
    if (j - digitsAt > 18) n = INT64_MAX / 2;  // far out of every range
    if (negative) n = -n;
    std::size_t next = j + 1;
    // Tested before each command runs: once the sink has asked for a reset at the end of a page,
    // the rest of the block is left unread.
    if (resetAsked_) return true;
    switch (letter) {
      case 'W':
        if (n < 0 || n > kMaxPageSide) return Bad("page width out of range");
        pageWidth_ = static_cast<int32_t>(n);
        break;
      case 'H':
        if (n < 0 || n > kMaxPageSide) return Bad("page height out of range");
        pageHeight_ = static_cast<int32_t>(n);
        Reserve(static_cast<uint64_t>(n));
        break;
      case 'B': {
        if (n < 0 || n > kMaxRowCommandBytes) return Bad("row length out of range");
        const auto bytes = static_cast<std::size_t>(n);
        // If 100B is followed by only 60 bytes, nothing is consumed, and the command runs once the
        // other 40 are here.
        if (end - next < bytes) {
          consumed_ = i;  // the row's bytes are not all here yet
          goto done;
        }
        if (!AppendRows(carry_.data() + next, 1, bytes, pageWidth_)) return false;
        next += bytes;
        break;
      }
      case 'Y':
        // The number is one more than the rows it stands for, hence the limit one higher. 0 and 1
        // add no row.
        if (n < 0 || n > kMaxPageSide + 1) return Bad("blank row count out of range");
        if (n >= 2 && !AppendRows(nullptr, static_cast<std::size_t>(n - 1), 0, pageWidth_))
          return false;
        break;
      case 'P':
        // The bits stay untouched. The palette is read only at delivery, so P also counts for rows
        // already on the page.
        palette_[0] = kWhite;
        palette_[1] = kBlack;
        break;
      case 'p':
        Deliver();
        Reserve(static_cast<uint64_t>(pageHeight_));
        break;
      default:
        break;  // a command of a later driver
    }
    i = next;
  }
  consumed_ = i;
done:
  if (consumed_ == carry_.size()) {
    carry_.clear();
    consumed_ = 0;
  } else if (consumed_ > 0) {
    // Drops the finished commands, so carry_ begins with the ESC of the incomplete one and
    // CarryOver counts just its bytes.
    carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(consumed_));
    consumed_ = 0;
  }
  return true;
}

bool VirtualPrinterRasterStream::CopyData(uint32_t kind, const uint8_t* data, std::size_t size) {
  if (reading_) return Bad("a block while another is read");
  reading_ = true;
  resetAsked_ = false;
  const bool ok = Read(kind, data, size);
  reading_ = false;
  // A reset wins over the outcome of the block: Clear wipes the error text as well, and the call
  // answers true.
  if (resetAsked_) {
    resetAsked_ = false;
    Clear();
    return true;
  }
  return ok;
}

bool VirtualPrinterRasterStream::Read(uint32_t kind, const uint8_t* data, std::size_t size) {
  if (size > 0 && data == nullptr) return Bad("a block without its data");
  if (kind == 0) {
    Deliver();
    return true;
  }
  if (kind == 1) {
    carry_.insert(carry_.end(), data, data + size);
    return ParseCommands();
  }
  if (kind == 2) return true;  // the listener runs for as long as the receiver
  if (kind == 3) {
    DibPage page;
    std::string why;
    if (!ParseBitmapFile(data, size, page, &why)) return Bad("page image: " + why);
    // The image goes directly to the sink; rows already collected for another page stay where they
    // are.
    if (sink_) sink_(page);
    return true;
  }
  // Kind 0x00020010 means 2 rows of 16 pixels; with 8 bytes of data each row has 4, and at least 2
  // are needed. The count cannot be 0 here, as the kind is above 0xFFFF, so the division holds.
  if (kind > 0xFFFF) {
    const int32_t width = static_cast<int32_t>(kind & 0xFFFF);
    const std::size_t count = kind >> 16;
    if (size % count != 0) return Bad("row data not a whole number of rows");
    const std::size_t perRow = size / count;
    if (width == 0 || perRow < (static_cast<std::size_t>(width) + 7) / 8)
      return Bad("rows shorter than their width");
    return AppendRows(data, count, perRow, width);
  }
  return true;  // kinds 4 to 0xFFFF mean nothing here
}

}  // namespace transmuto
