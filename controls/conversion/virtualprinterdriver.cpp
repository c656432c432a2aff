// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/virtualprinterdriver.h"

#include <algorithm>
#include <cstring>

namespace transmuto {
namespace {

// Raster commands go in blocks of about this size.
constexpr std::size_t kBlockBytes = 256 * 1024;

// Builds one raster command: ESC, the number in decimal, then the letter. A width of 2550 with 'W'
// becomes ESC followed by "2550W", 6 bytes in all.
void Command(std::string& out, int64_t n, char letter) {
  out.push_back('\x1b');
  out += std::to_string(n);
  out.push_back(letter);
}

}  // namespace

VirtualPrinterDriver::VirtualPrinterDriver(int sendTimeoutMs) : sendTimeoutMs_(sendTimeoutMs) {}

// An empty reason means the channel knows better, so its own error text is taken. The answer is
// false in every case, which lets callers write "Send(...) || Fail("")".
bool VirtualPrinterDriver::Fail(const std::string& why) {
  error_ = why.empty() ? channel_.Error() : why;
  return false;
}

bool VirtualPrinterDriver::Connect(const std::string& path, int timeoutMs,
                                   const zt::ipc::PeerPolicy& readers) {
  if (!channel_.OpenWriter(path, timeoutMs, readers)) return Fail("");
  return true;
}

bool VirtualPrinterDriver::StartDocument() {
  ChannelMessage m;
  m.message = kMessageDocumentStarted;
  return channel_.Send(m, sendTimeoutMs_) || Fail("");
}

bool VirtualPrinterDriver::SendCopyData(uint32_t kind, std::string data) {
  ChannelMessage m;
  m.message = kMessageCopyData;
  m.kind = kind;
  m.data = std::move(data);
  return channel_.Send(m, sendTimeoutMs_) || Fail("");
}

// Trailing zero bytes of a row are dropped, because the receiver fills short rows with zeros, and
// blank rows are only counted until a row with ink or the page's end. With width 16 and four rows
// of which only the third has ink, 80 00, the output is 16W, 4H, 0P, 3Y, 1B with the byte 80, 2Y,
// 0p, each command led by ESC.
std::string VirtualPrinterDriver::EncodeBilevelPage(int width, int height, const uint8_t* rows,
                                                    std::size_t stride) {
  std::string out;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  Command(out, width, 'W');
  Command(out, height, 'H');
  Command(out, 0, 'P');  // a clear bit is white, so blank rows are zero rows
  int blank = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rows + stride * static_cast<std::size_t>(y);
    std::size_t used = rowBytes;
    while (used > 0 && row[used - 1] == 0) --used;
    if (used == 0) {
      ++blank;
      continue;
    }
    // Y stands for one row fewer than its number, so two blank rows go out as 3Y.
    if (blank > 0) Command(out, blank + 1, 'Y');
    blank = 0;
    Command(out, static_cast<int64_t>(used), 'B');
    out.append(reinterpret_cast<const char*>(row), used);
  }
  // Blank rows at the foot must be sent too: H only reserves room at the receiver, and without
  // this the page would come out shorter than height.
  if (blank > 0) Command(out, blank + 1, 'Y');
  Command(out, 0, 'p');
  return out;
}

bool VirtualPrinterDriver::SendBilevelPage(int width, int height, const uint8_t* rows,
                                           std::size_t stride) {
  // The same limits as the receiver sets for W and H. A height of 0 passes and gives a page
  // without rows.
  if (width <= 0 || width > kMaxPageSide || height < 0 || height > kMaxPageSide)
    return Fail("page size out of range");
  const std::string page = EncodeBilevelPage(width, height, rows, stride);
  // The receiver takes commands split anywhere; blocks keep each message small.
  for (std::size_t at = 0; at < page.size(); at += kBlockBytes) {
    // A page of 600000 bytes goes as two blocks of 262144 and one of 75712. A failed send stops
    // here with the page only partly delivered.
    if (!SendCopyData(1, page.substr(at, kBlockBytes))) return false;
  }
  return true;
}

bool VirtualPrinterDriver::SendPageImage(const DibPage& page) {
  if (!page.Valid(&error_)) return false;
  return SendCopyData(3, MakeBitmapFile(page));
}

bool VirtualPrinterDriver::EndDocument(bool aborted, int timeoutMs) {
  ChannelMessage m;
  m.message = kMessageDocumentEnded;
  m.wParam = aborted ? 1 : 0;
  if (!channel_.Send(m, sendTimeoutMs_)) return Fail("");
  uint32_t status = 0;
  // Set before the wait, so that a wait that fails does not leave the status of an earlier
  // document standing.
  endStatus_ = kEndRefused;
  if (!channel_.WaitReceived(kMessageDocumentEnded, timeoutMs, &status)) return Fail("");
  endStatus_ = status;
  if (status == kEndNotTaken)
    return Fail(
        "the program started for the printout ended without taking it; the printout "
        "is kept in the documents folder");
  if (status == kEndNotTakenLeft)
    return Fail(
        "the program started for the printout ended without taking it; the printout "
        "could not be moved to the documents folder and stays in the temporary folder");
  // Any status but kEndTaken is a failure, also for a document ended with aborted set.
  if (status != kEndTaken) return Fail("the receiver refused the job");
  return true;
}

void VirtualPrinterDriver::Close() { channel_.Close(); }

}  // namespace transmuto
