// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SERIAL_SERIALREADER_H
#define PLATFORM_SERIAL_SERIALREADER_H

// A thread that hands every byte a serial port receives to a handler, as
// it arrives: the port's zt::FdReader, so Stop wakes it at once and joins
// it: no blocking read to interrupt, no thread to kill.
//
// When the device goes away (hang-up, a read error) the closed handler is
// called once with the reason and the thread ends.  Both handlers run on
// the reader's thread; they must not call Stop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zt::serial {

class SerialPort;

class SerialReader {
 public:
  using BytesHandler = std::function<void(const uint8_t* bytes, std::size_t n)>;
  using ClosedHandler = std::function<void(const std::string& why)>;

  // Starts reading at once.  The port must outlive the reader.  zt::Error
  // when the thread's wake-up cannot be made.
  SerialReader(SerialPort& port, BytesHandler onBytes, ClosedHandler onClosed);
  ~SerialReader();
  SerialReader(const SerialReader&) = delete;
  SerialReader& operator=(const SerialReader&) = delete;

  // Ends the thread and waits for it; later calls do nothing.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::serial

#endif  // PLATFORM_SERIAL_SERIALREADER_H
