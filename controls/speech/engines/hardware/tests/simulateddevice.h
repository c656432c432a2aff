// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_SIMULATEDDEVICE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_SIMULATEDDEVICE_H

// A synthesizer played on the master side of a pseudo-terminal, on a
// thread of its own: it answers the probe and the index requests of what
// it is sent as the device would, and takes the stop sequences.  Held, it
// keeps its answers back (it is "still speaking") until released.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/core/thread.h"
#include "platform/serial/tests/ptypair.h"

namespace vocalon::hwtest {

class SimulatedDevice {
 public:
  enum class Model { kDectalkExpress, kDectalkUsbSerial, kDoubleTalk };

  explicit SimulatedDevice(Model model);
  ~SimulatedDevice();

  const std::string& Port() const { return pty_.SlavePath(); }

  // Answers the probe wrongly (or not at all).
  void SetProbeReply(std::string reply);
  // Holds the answers back.  Release sends the first count held and goes
  // on holding; with no count it sends them all and answers at once again.
  void Hold();
  void Release(std::size_t count = SIZE_MAX);
  // Takes no notice of stop sequences: a device that stopped answering.
  void IgnoreStops() { ignoreStops_ = true; }
  // Pulls the plug.
  void Unplug();
  // Stops taking bytes from the line (its input fills and holds the
  // sender), and takes them again.
  void StopReading() { reading_ = false; }
  void ResumeReading() { reading_ = true; }

  // Bytes on the line that the device has not taken yet.
  std::size_t Unread() const;
  // Everything received so far.
  std::string Received() const;
  // Waits until what was received holds text (5 s at most).
  bool WaitForReceived(const std::string& text) const;

 private:
  void Run(const zt::StopToken& stop);
  void Take(std::string& pending);
  void Answer(const std::string& bytes);
  void SendToHost(const std::string& bytes);

  Model model_;
  zt::serial::testing::PtyPair pty_;
  mutable std::mutex mutex_;
  std::mutex sendMutex_;  // the master's writes and its closing
  mutable std::condition_variable changed_;
  std::string received_;
  std::deque<std::string> held_;
  bool holding_ = false;
  std::string probeReply_;
  bool probeReplySet_ = false;
  std::atomic<bool> ignoreStops_{false};
  std::atomic<bool> reading_{true};
  zt::Thread thread_;
};

}  // namespace vocalon::hwtest

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_SIMULATEDDEVICE_H
