// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_VIRTUALPRINTERDRIVER_H
#define CONTROLS_CONVERSION_VIRTUALPRINTERDRIVER_H

// The driver's side of the virtual printer: what the print queue's backend
// sends to the receiver through the cross-session channel.  A document is
// "DocumentStarted", its pages, "DocumentEnded" (with 0 for a normal end),
// then the channel's closing message.
//
// A 1-bit page goes as raster commands (width, height, the palette with 0
// white, then each row; runs of blank rows as one command), which the
// receiver takes at 300 dots per inch; a grey or colour page goes whole as
// a bitmap file image.  Every send waits at most sendTimeoutMs for the
// receiver.

#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/dibpage.h"

namespace transmuto {

class VirtualPrinterDriver {
 public:
  explicit VirtualPrinterDriver(int sendTimeoutMs = 120000);

  // Connects to the receiver listening at path (normally
  // CrossSessionMessageChannel::ReaderPath) and waits for it to take the job.
  bool Connect(const std::string& path, int timeoutMs, const zt::ipc::PeerPolicy& readers);

  bool StartDocument();
  // A 1-bit page, rows top-down, stride bytes apart; a set bit is black.
  bool SendBilevelPage(int width, int height, const uint8_t* rows, std::size_t stride);
  // A page of any depth as one image (kept bottom-up or top-down as it is).
  bool SendPageImage(const DibPage& page);
  // Ends the document and waits for the receiver to confirm it: false, with
  // the reason, when the receiver did not take the printout.
  bool EndDocument(bool aborted, int timeoutMs);
  void Close();

  const std::string& Error() const { return error_; }
  // The receiver's status for the last document's end (kEndTaken, ...).
  uint32_t EndStatus() const { return endStatus_; }

  // The raster commands of one 1-bit page (what SendBilevelPage sends).
  static std::string EncodeBilevelPage(int width, int height, const uint8_t* rows,
                                       std::size_t stride);

 private:
  bool SendCopyData(uint32_t kind, std::string data);
  bool Fail(const std::string& why);

  int sendTimeoutMs_;
  CrossSessionMessageChannel channel_;
  std::string error_;
  uint32_t endStatus_ = 0;
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_VIRTUALPRINTERDRIVER_H
