// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_VIRTUALPRINTERRASTERSTREAM_H
#define CONTROLS_CONVERSION_VIRTUALPRINTERRASTERSTREAM_H

// The page protocol of the virtual printer, receiving side: copy-data
// blocks of a kind, assembled into pages.
//
//   kind 0            end of page: the page being assembled is delivered
//   kind 1            raster commands, split anywhere between blocks
//   kind 2            start the listener (the listener always runs here)
//   kind 3            a whole page as a bitmap file image, delivered at once
//   kind > 0xFFFF     1-bit rows: low 16 bits the width, high 16 the count
//   kinds 4..0xFFFF   ignored
//
// Raster commands are ESC, a decimal number (blanks and a sign allowed; left
// out it counts 0) and a letter:
//
//   W  page width in pixels          H  rows to reserve for the page
//   B  one 1-bit row of n bytes      Y  n - 1 blank (zero) rows
//   P  palette 0 white, 1 black      p  end of page
//
// ESC "0" ESC is an empty command; other letters are ignored.
//
// Nothing sent is trusted: a number out of range, a row that does not fit
// the page, a byte where a command should start, a command that never
// ends or an image whose fields disagree is a bad record.  It makes the
// call answer false with the reason in Error(), and the caller ends the
// job; nothing beyond the checked sizes is ever read or allocated.  Rows
// of a page all have the stride of its width; rows shorter than that are
// padded with zero bytes, longer ones cut.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/conversion/dibpage.h"

namespace transmuto {

class VirtualPrinterRasterStream {
 public:
  // Gets each finished page; the page's storage is reused after it returns.
  using PageSink = std::function<void(const DibPage&)>;

  explicit VirtualPrinterRasterStream(PageSink sink);

  // One block of the given kind; false on a bad record.
  bool CopyData(uint32_t kind, const uint8_t* data, std::size_t size);

  // Empties the page and the carry-over of command bytes (start and end of
  // every job, so a bad byte never reaches the next one).  Called from the
  // page sink, it also ends the block being read: nothing after it is
  // delivered.
  void Reset();

  const std::string& Error() const { return error_; }
  // Command bytes received but not yet complete.
  std::size_t CarryOver() const { return carry_.size() - consumed_; }
  int32_t PageWidth() const { return pageWidth_; }

  // The longest number text a command may hold.
  static constexpr std::size_t kMaxNumberText = 24;

 private:
  bool Bad(const std::string& why);
  bool Read(uint32_t kind, const uint8_t* data, std::size_t size);
  void Clear();
  bool ParseCommands();
  bool AppendRows(const uint8_t* rows, std::size_t count, std::size_t bytesPerRow,
                  int32_t width);
  bool Reserve(uint64_t rows);
  void Deliver();
  void ResetPage();

  PageSink sink_;
  std::string error_;
  // The page block.
  BitmapInfoHeader header_;
  RgbQuad palette_[2];
  std::vector<uint8_t> rows_;  // stride_ x rowCount_ used
  std::size_t stride_ = 0;     // stride of the rows held, 0 while none
  uint32_t rowCount_ = 0;
  int32_t pageWidth_ = 0;
  int32_t pageHeight_ = 0;
  // Command bytes not yet consumed: carry_[consumed_..].
  std::vector<uint8_t> carry_;
  std::size_t consumed_ = 0;
  bool reading_ = false;  // inside CopyData
  bool resetAsked_ = false;
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_VIRTUALPRINTERRASTERSTREAM_H
