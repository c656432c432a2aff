// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/serial/serialreader.h"

#include "platform/core/fdreader.h"
#include "platform/core/files.h"
#include "platform/serial/serialport.h"

namespace zt::serial {

// Runs an FdReader on the port's descriptor and adapts its callbacks to the two handlers, passing
// bytes on as uint8_t and turning an error number into text, where 0 means a hang-up.
struct SerialReader::Impl {
  std::unique_ptr<FdReader> reader;
};

SerialReader::SerialReader(SerialPort& port, BytesHandler onBytes, ClosedHandler onClosed)
    : d_(std::make_unique<Impl>()) {
  d_->reader = std::make_unique<FdReader>(
      port.Descriptor(),
      [onBytes = std::move(onBytes)](const char* bytes, std::size_t n) {
        // Either handler may be empty, and calling an empty std::function would throw on the
        // reader's thread.
        if (onBytes) onBytes(reinterpret_cast<const uint8_t*>(bytes), n);
      },
      [onClosed = std::move(onClosed)](int error) {
        if (onClosed)
          onClosed(error == 0 ? std::string("the device hung up") : zt::files::ErrorText(error));
      },
      256);
}

SerialReader::~SerialReader() { Stop(); }

void SerialReader::Stop() { d_->reader->Stop(); }

}  // namespace zt::serial
