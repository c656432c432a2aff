// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_SERIALDEVICELINK_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_SERIALDEVICELINK_H

// A synthesizer on a serial port (devicelink.h): the port, a reader thread
// (SerialReader) and a writer thread that sends queued buffers one byte at
// a time, waiting for the line (flow control, clear-to-send) but giving up
// after the stall limit, so that a device that holds the line forever is
// reported instead of waited on.
//
// Links are found by a key (the device family and the port): the first
// engine opens and probes the device, the last one to let go closes it,
// stopping and joining both threads first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/speech/engines/hardware/devicelink.h"
#include "platform/serial/serialport.h"

namespace vocalon {

class CSerialDeviceLink final : public CDeviceLink {
 public:
  struct Options {
    zt::serial::PortSettings settings;
    CommandSyntax syntax = CommandSyntax::kBracket;
    // Queued, one buffer after the other, after an abort.
    std::vector<std::string> abortTail;
    // Waits for clear-to-send before every byte.
    bool waitForClearToSend = false;
    // Runs once on the opened port before the threads start; false (or a
    // zt::Error) refuses the device.
    std::function<bool(zt::serial::SerialPort&)> probe;
    // Turns received bytes into replies; called on the reader thread only.
    std::function<void(const uint8_t*, std::size_t, std::vector<DeviceReply>&)> parse;
    // A device that takes no byte for this long is given up.
    int stallMs = 10000;
  };

  // The link of key, opening and probing the port when no engine holds
  // it (or when the one held was lost).  zt::Error: the port's own errors,
  // or kErrDeviceNoAnswer.
  static std::shared_ptr<CSerialDeviceLink> Acquire(const std::string& key, const std::string& port,
                                                    Options options);
  ~CSerialDeviceLink() override;

  bool Send(std::string bytes) override;
  void Abort() override;
  bool IsLost() const override;

  // How many links are open (for tests).
  static int OpenLinks();

 private:
  CSerialDeviceLink(const std::string& port, Options options);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_SERIALDEVICELINK_H
