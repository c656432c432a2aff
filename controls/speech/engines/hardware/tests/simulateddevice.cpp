// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/tests/simulateddevice.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <regex>

#include "platform/core/clock.h"

namespace vocalon::hwtest {

// Plays the device end of a pseudo-terminal for tests. One thread loops in Run, reading bytes from
// the master and passing them to Take, which picks requests out of the stream and replies either
// straight through SendToHost or through Answer, which may hold the reply back. mutex_ guards the
// received text, the held replies and the probe reply, while sendMutex_ covers writes to the
// master; where both are held, sendMutex_ is taken first. The thread starts in the constructor
// body, once the members it uses exist.
SimulatedDevice::SimulatedDevice(Model model) : model_(model) {
  thread_ = zt::Thread([this](zt::StopToken stop) { Run(stop); });
}

SimulatedDevice::~SimulatedDevice() {
  // The thread uses pty_ and the mutexes, so it has to end before the members are destroyed.
  thread_.RequestStop();
  thread_.Join();
}

void SimulatedDevice::SetProbeReply(std::string reply) {
  std::lock_guard lock(mutex_);
  probeReply_ = std::move(reply);
  // Tells an empty reply, which is sent as it is, from no reply set, where Take uses the default.
  probeReplySet_ = true;
}

void SimulatedDevice::Hold() {
  std::lock_guard lock(mutex_);
  holding_ = true;
}

void SimulatedDevice::Release(std::size_t count) {
  std::string out;
  {
    std::lock_guard lock(mutex_);
    // Noted before the loop counts down: with three answers held, SIZE_MAX ends as SIZE_MAX - 3
    // and would no longer match.
    const bool all = count == SIZE_MAX;
    for (; count > 0 && !held_.empty(); --count) {
      out += held_.front();
      held_.pop_front();
    }
    if (all) holding_ = false;
  }
  // Sent after mutex_ is let go: Unplug takes sendMutex_ before mutex_, so the opposite order here
  // could deadlock.
  if (!out.empty()) SendToHost(out);
}

void SimulatedDevice::SendToHost(const std::string& bytes) {
  std::lock_guard lock(sendMutex_);
  if (pty_.Master() >= 0) pty_.Send(bytes);
}

void SimulatedDevice::Unplug() {
  std::lock_guard send(sendMutex_);
  std::lock_guard lock(mutex_);
  pty_.CloseMaster();
}

std::string SimulatedDevice::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t SimulatedDevice::Unread() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  if (pty_.Master() < 0 || ::ioctl(pty_.Master(), FIONREAD, &n) != 0) return 0;
  return static_cast<std::size_t>(n);
}

bool SimulatedDevice::WaitForReceived(const std::string& text) const {
  std::unique_lock lock(mutex_);
  return zt::WaitFor(lock, changed_, 5000, [&] { return received_.find(text) != std::string::npos; });
}

void SimulatedDevice::Answer(const std::string& bytes) {
  {
    std::lock_guard lock(mutex_);
    if (holding_) {
      held_.push_back(bytes);
      return;
    }
  }
  SendToHost(bytes);
}

void SimulatedDevice::Run(const zt::StopToken& stop) {
  std::string pending;
  while (!stop.StopRequested()) {
    int fd;
    {
      std::lock_guard lock(mutex_);
      fd = pty_.Master();
    }
    if (fd < 0 || !reading_) {
      stop.SleepFor(2);
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    // The 5 ms limit lets the loop notice a stop request or a change of reading_ on a quiet line.
    if (::poll(&p, 1, 5) <= 0 || (p.revents & POLLIN) == 0) continue;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) continue;
    pending.append(buf, static_cast<std::size_t>(n));
    Take(pending);
    // Seen only once acted on, so a test that waits for a text finds its
    // answers already sent or held.
    {
      std::lock_guard lock(mutex_);
      received_.append(buf, static_cast<std::size_t>(n));
    }
    changed_.notify_all();
  }
}

// Acts on every complete request in pending, in order, and keeps the rest.
void SimulatedDevice::Take(std::string& pending) {
  std::string probe;
  bool probeSet;
  {
    std::lock_guard lock(mutex_);
    probe = probeReply_;
    probeSet = probeReplySet_;
  }
  if (model_ == Model::kDoubleTalk) {
    static const std::regex request("\x01(\\d+)i|\x01\\?|\x18\r\n");
    std::smatch m;
    while (std::regex_search(pending, m, request)) {
      const std::string what = m.str(0);
      if (what == "\x01?") {
        // Bypasses Answer, so the probe is answered even while index replies are held.
        SendToHost(probeSet ? probe : std::string("DoubleTalk LT\r\x1a"));
      } else if (what == "\x18\r\n") {
        if (!ignoreStops_) {
          std::lock_guard lock(mutex_);
          held_.clear();  // what it had not yet said is dropped
          holding_ = false;
        }
      } else {
        Answer(std::string(1, static_cast<char>(std::stoi(m.str(1)))));
      }
      // Drops the request and any text before it: a 3-byte request after "Hi" has position 2 and
      // length 3, so 5 bytes go.
      pending.erase(0, static_cast<std::size_t>(m.position(0) + m.length(0)));
    }
    return;
  }
  static const std::regex request("\\[:index reply (-?\\d+)\\]|\\[:ver st\\]|\x01\x02\\?|\x03\x03");
  std::smatch m;
  while (std::regex_search(pending, m, request)) {
    const std::string what = m.str(0);
    if (what == "[:ver st]") {
      SendToHost(probeSet ? probe : std::string("[:version DECtalk Express 4.3]\r\n"));
    } else if (what == "\x01\x02?") {
      // The length is given because the reply begins with a zero byte, which would otherwise end
      // the string at once.
      SendToHost(probeSet ? probe : std::string("\x00\x01\x02\x03\x03\x02", 6));
    } else if (what == "\x03\x03") {
      if (!ignoreStops_) {
        {
          std::lock_guard lock(mutex_);
          held_.clear();  // it stops speaking and says so at once
          // Cleared before Answer is called, or the acknowledgement would itself be held back.
          holding_ = false;
        }
        Answer("\x01");
      }
    } else {
      Answer("[:index " + m.str(1) + "]");
    }
    pending.erase(0, static_cast<std::size_t>(m.position(0) + m.length(0)));
  }
}

}  // namespace vocalon::hwtest
