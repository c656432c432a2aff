// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_BROWSERLINK_HOSTRELAY_H
#define OUTSIDE_BROWSERLINK_HOSTRELAY_H

// The native-messaging host's work: it carries the reader add-on's texts
// between the browser and the program.  The browser side is the host's
// standard input and output, in the browsers' native-messaging frames (a
// 32-bit length in the machine's byte order, then that many bytes of
// JSON); every message is one JSON string holding protocol text.  The
// program side is a connection to the program's listener, a local socket
// named kProgramLink in the user's private runtime folder (ipc/localsocket.h),
// checked to belong to the same user, carrying the protocol text as UTF-8
// bytes on the raw stream.
//
// While the program is not running the host waits for it: it listens for
// the program's start-up notice (a connection to the start port that
// carries nothing) when no other host listens there already, and tries
// again every retryMs in any case.  The add-on is told once, as a message
// for the page, that the program cannot be reached.  What the add-on sends
// meanwhile is kept and sent once connected.  The relay ends when either side goes, or
// when the browser sends a frame that cannot be read (too long, not a JSON
// string): the host then exits, and the browser's port closes.
//
//   HostRelay relay(0, 1, settings);
//   while (relay.Step(-1)) {}

#include <cstdint>
#include <memory>
#include <string>

namespace zt {
class Clock;
}

namespace zt::browserlink {

// The program's listener for the add-on: a fixed name, so that the host
// finds it with no setting.
inline constexpr char kProgramLink[] = "ZndlReader";

struct RelaySettings {
  // The program's listener: a name in the runtime folder, or a full path.
  std::string link = kProgramLink;
  uint16_t startPort = 5003;  // the program's start-up notice
  int64_t retryMs = 1000;
};

class HostRelay {
 public:
  // The longest message the browser may send: a page's text the program
  // reads (at most 32 MB), as JSON.  A longer one is refused before it is
  // taken in, the page told why, and the relay ends.
  static constexpr uint32_t kMaxBrowserMessage = 40u << 20;
  // What is kept for the program while it is not there yet.
  static constexpr std::size_t kMaxWaiting = 40u << 20;
  // Bytes of program text in one message to the browser (browsers take
  // messages of at most 1 MB from a host; escapes may grow the text).
  static constexpr std::size_t kMaxPiece = 128u << 10;

  // fromBrowser and toBrowser are not owned.  clock: null for the process
  // clock (its time paces the retries).
  HostRelay(int fromBrowser, int toBrowser, RelaySettings settings, Clock* clock = nullptr);
  ~HostRelay();
  HostRelay(const HostRelay&) = delete;
  HostRelay& operator=(const HostRelay&) = delete;

  // One turn: waits up to timeoutMs (-1: until something happens) and
  // handles what came.  False once the relay has ended.
  bool Step(int timeoutMs);
  bool Connected() const;
  bool Ended() const;
  const std::string& EndReason() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::browserlink

#endif  // OUTSIDE_BROWSERLINK_HOSTRELAY_H
