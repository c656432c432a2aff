// Zandrel Tessaly - GPL-3.0-or-later
// Game pads through libevdev: a worker opens every event device of the
// folder that has joystick or game-pad buttons, looks again for new ones
// about once a second, waits on them with poll() and posts what changed to
// the UI loop.  Devices that cannot be opened (no permission) or are not
// pads are passed over; a pad whose device goes away is closed.
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "outside/gamepad/gamepad.h"
#include "platform/core/packagedcall.h"
#include "platform/core/workerthread.h"

namespace zt::gamepad {
namespace {

// An idle wait lasts kPollMs and Scan runs on one Poll in kPollsPerScan, so 4 x 250 ms gives the
// look about once a second. Input ends a wait early, so a pad in use brings the next look sooner.
constexpr int kPollMs = 250;
constexpr int kPollsPerScan = 4;

// Plain handles without a destructor: a copy shares fd and dev, and whoever drops the last one
// must call Close first. That lets Scan copy its local Pad into the map.
struct Pad {
  int fd = -1;
  libevdev* dev = nullptr;
  std::vector<int> buttons;  // the pad's button codes, ascending
  DirectionState direction;
};

// The worker owns the pads and runs Poll, which posts itself again after each round. The UI thread
// touches only sink_ and the two atomics, and Post carries events across to it.
class EvdevGamePads final : public GamePad, public WorkerThread {
 public:
  explicit EvdevGamePads(std::string folder) : folder_(std::move(folder)) {}
  ~EvdevGamePads() override {
    // Set before Shutdown so that a queued Poll returns without posting another; the pads are
    // closed last, because Poll uses their descriptors.
    stop_ = true;
    Shutdown(2000);
    for (auto& [path, pad] : pads_) Close(pad);
  }

  void SetSink(GamePadEvents* sink) override { sink_ = sink; }
  int PadCount() const override { return count_.load(); }

  void Begin() {
    if (Start()) PostToThread(MakeFuncCall([this] { Poll(); }));
  }

 private:
  static void Close(Pad& pad) {
    if (pad.dev) libevdev_free(pad.dev);
    if (pad.fd >= 0) ::close(pad.fd);
    // Resetting to an empty Pad makes a second Close do nothing.
    pad = Pad{};
  }

  void Scan() {
    std::error_code ec;
    std::set<std::string> present;
    // With ec given, a folder that cannot be opened yields an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("event", 0) != 0) continue;
      const std::string path = entry.path().string();
      present.insert(path);
      // Known paths are skipped both ways: an open pad keeps its handle and held direction, and a
      // rejected device is not opened again on each look.
      if (pads_.count(path) || notPads_.count(path)) continue;
      Pad pad;
      // Non-blocking, because Read drains the device until it answers -EAGAIN; a blocking
      // descriptor would hold the worker there.
      pad.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (pad.fd < 0) {
        notPads_.insert(path);
        continue;
      }
      if (libevdev_new_from_fd(pad.fd, &pad.dev) < 0 ||
          !(libevdev_has_event_code(pad.dev, EV_KEY, BTN_GAMEPAD) ||
            libevdev_has_event_code(pad.dev, EV_KEY, BTN_JOYSTICK))) {
        Close(pad);
        notPads_.insert(path);
        continue;
      }
      // Ascending codes fix the numbering: a pad with only BTN_SOUTH and BTN_EAST in this range
      // reports them as 1 and 2.
      for (int code = BTN_JOYSTICK; code <= BTN_THUMBR; ++code) {
        if (libevdev_has_event_code(pad.dev, EV_KEY, static_cast<unsigned>(code))) pad.buttons.push_back(code);
      }
      pads_.emplace(path, pad);
    }
    // Devices that went away can come back as something else.
    for (auto it = notPads_.begin(); it != notPads_.end();) it = present.count(*it) ? std::next(it) : notPads_.erase(it);
    count_ = static_cast<int>(pads_.size());
  }

  void Post(const PadEvent& e) {
    PostToMainThread(MakeFuncCall([this, e] {
      // Tested on the UI thread at delivery, so an event posted before the sink was cleared is
      // dropped.
      if (!sink_) return;
      if (e.isButton) {
        sink_->ButtonChanged(e.number, e.pressed);
      } else {
        sink_->DirectionChanged(e.number, e.pressed);
      }
    }));
  }

  // Drains the device's waiting events. After dropped events libevdev answers SYNC; reading then
  // goes on in sync mode, which replays the differences as ordinary events until -EAGAIN, and
  // returns to normal mode. Any other negative code marks the pad as gone.
  void Read(Pad& pad, bool& gone) {
    input_event ev{};
    unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
    for (;;) {
      const int rc = libevdev_next_event(pad.dev, flags, &ev);
      if (rc == -EAGAIN) {
        if (flags == LIBEVDEV_READ_FLAG_SYNC) {
          flags = LIBEVDEV_READ_FLAG_NORMAL;
          continue;
        }
        return;
      }
      if (rc < 0) {
        gone = true;
        return;
      }
      if (rc == LIBEVDEV_READ_STATUS_SYNC) flags = LIBEVDEV_READ_FLAG_SYNC;
      const input_absinfo* abs = ev.type == EV_ABS ? libevdev_get_abs_info(pad.dev, ev.code) : nullptr;
      std::optional<PadEvent> e =
          TranslateEvent(ev.type, ev.code, ev.value, abs ? abs->minimum : -1, abs ? abs->maximum : 1, pad.direction);
      if (!e) continue;
      if (e->isButton) {
        const auto it = std::find(pad.buttons.begin(), pad.buttons.end(), e->number);
        // A key outside the collected button range has no number and is not reported.
        if (it == pad.buttons.end()) continue;
        e->number = static_cast<int>(it - pad.buttons.begin()) + 1;
      }
      Post(*e);
    }
  }

  void Poll() {
    if (stop_) return;
    // The counter is tested before it grows, so the first Poll scans at once.
    if (polls_++ % kPollsPerScan == 0) Scan();
    std::vector<pollfd> fds;
    std::vector<std::string> paths;
    for (auto& [path, pad] : pads_) {
      fds.push_back({pad.fd, POLLIN, 0});
      paths.push_back(path);
    }
    // Also the pause between looks for new pads while none is open.
    const int ready = ::poll(fds.data(), fds.size(), kPollMs);
    for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL))) continue;
      // Looked up by path, since erasing a pad in this loop leaves the other entries in place.
      Pad& pad = pads_[paths[i]];
      bool gone = (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
      if (!gone) Read(pad, gone);
      if (gone) {
        // Must come before Close, which resets the direction along with the handles.
        if (std::optional<PadEvent> released = ReleaseHeld(pad.direction)) Post(*released);
        Close(pad);
        // The path does not go into notPads_, so a device that is still or again present is tried
        // afresh by the next Scan.
        pads_.erase(paths[i]);
        count_ = static_cast<int>(pads_.size());
      }
    }
    PostToThread(MakeFuncCall([this] { Poll(); }));
  }

  std::string folder_;
  GamePadEvents* sink_ = nullptr;  // UI thread
  std::map<std::string, Pad> pads_;  // worker
  std::set<std::string> notPads_;    // worker
  unsigned polls_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
};

}  // namespace

std::optional<PadEvent> TranslateEvent(int type, int code, int value, int min, int max, DirectionState& state) {
  if (type == EV_KEY) {
    if (value == 2) return std::nullopt;  // the kernel's repeat
    // Carries the kernel's raw code; Read turns it into the pad's own number.
    return PadEvent{true, code, value != 0};
  }
  if (type != EV_ABS) return std::nullopt;
  const bool xAxis = code == ABS_X || code == ABS_HAT0X;
  const bool yAxis = code == ABS_Y || code == ABS_HAT0Y;
  if (!xAxis && !yAxis) return std::nullopt;
  const double mid = (min + max) / 2.0;
  // At least 1, so an axis with an empty range still has a dead zone. For 0 to 255, mid and reach
  // are 127.5: below 85 is west or north, above 170 east or south.
  const double reach = std::max((max - min) / 2.0, 1.0);
  int direction = 0;
  if (value < mid - reach / 3) direction = xAxis ? kWest : kNorth;
  if (value > mid + reach / 3) direction = xAxis ? kEast : kSouth;
  if (direction != 0) {
    // A stick moving further out the same way reports nothing new. A different direction replaces
    // the held one with a press alone, without a release for the old one.
    if (state.held == direction) return std::nullopt;
    state.held = direction;
    return PadEvent{false, direction, true};
  }
  // Only the axis that holds the direction can release it: with north held, ABS_X settling at 130
  // changes nothing.
  const bool heldOnAxis = xAxis ? (state.held == kWest || state.held == kEast) : (state.held == kNorth || state.held == kSouth);
  if (!heldOnAxis) return std::nullopt;
  const int released = state.held;
  state.held = 0;
  return PadEvent{false, released, false};
}

std::optional<PadEvent> ReleaseHeld(DirectionState& state) {
  if (state.held == 0) return std::nullopt;
  const int released = state.held;
  state.held = 0;
  return PadEvent{false, released, false};
}

std::unique_ptr<GamePad> OpenSystemGamePads(const std::string& folder) {
  auto pads = std::make_unique<EvdevGamePads>(folder);
  // Started only once the object is fully built, because Poll runs on it from the worker.
  pads->Begin();
  return pads;
}

}  // namespace zt::gamepad
