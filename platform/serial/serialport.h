// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SERIAL_SERIALPORT_H
#define PLATFORM_SERIAL_SERIALPORT_H

// A serial port through termios: opened exclusively, raw, with the line
// settings and flow control a device needs, and reads and writes that wait
// at most a given time.  Hardware synthesizers talk through it.
//
// The descriptor is non-blocking; every wait is a poll() with a limit.  A
// device that goes away (unplugged, the peer of a pseudo-terminal closed)
// shows as IoStatus::kClosed, never as a hang.
//
//   PortSettings s;                        // 9600 8N1
//   s.xonXoff = true;
//   auto port = SerialPort::Open("/dev/ttyUSB0", s);
//   port->Write("[:ver st]\r\n", 11, 200);
//   char reply[30];
//   std::size_t n = port->Read(reply, sizeof reply, 3000, 100);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zt::serial {

enum class Parity { kNone, kOdd, kEven };

struct PortSettings {
  int baud = 9600;
  int dataBits = 8;  // 5..8
  Parity parity = Parity::kNone;
  int stopBits = 1;  // 1 or 2
  // Software flow control both ways: the device's XOFF holds our output,
  // ours holds the device's when our input fills.
  bool xonXoff = false;
  unsigned char xonChar = 0x11;
  unsigned char xoffChar = 0x13;
  // Hardware flow control on RTS and CTS.
  bool rtsCts = false;
};

enum class IoStatus {
  kOk,
  kTimedOut,  // the time ran out first
  kClosed,    // the device has gone (hang-up or an error on the line)
};

class SerialPort {
 public:
  // Opens the device for reading and writing, refusing it when another
  // program (or another SerialPort) has it open, and applies the settings;
  // the other settings of the line stay as they were.  zt::Error: 76 no
  // such device, 70 in use or not allowed, 5 settings the device refuses,
  // 75 any other failure.
  static std::unique_ptr<SerialPort> Open(const std::string& path, const PortSettings& settings);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  const std::string& Path() const { return path_; }
  // For poll(): readable when bytes arrived, hang-up when the device went.
  int Descriptor() const { return fd_; }

  // Writes the bytes, waiting up to byteTimeoutMs for room for each one
  // (flow control may hold the line); returns how many went out.
  std::size_t Write(const void* bytes, std::size_t n, int byteTimeoutMs, IoStatus* status = nullptr);
  // Reads up to n bytes: waits up to totalTimeoutMs for the first, then
  // ends when intervalMs pass without another or the total time is up.
  std::size_t Read(void* out, std::size_t n, int totalTimeoutMs, int intervalMs,
                   IoStatus* status = nullptr);

  // Bytes written but not yet sent on the line; 0 where the device cannot
  // say.
  int OutputQueued() const;
  // The clear-to-send line; empty where the device has no modem lines (a
  // pseudo-terminal), which counts as clear.
  std::optional<bool> ClearToSend() const;
  // Drops what was received and not yet read.
  void DiscardInput();

 private:
  SerialPort(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

}  // namespace zt::serial

#endif  // PLATFORM_SERIAL_SERIALPORT_H
