// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICELINK_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICELINK_H

// CDeviceLink is one synthesizer as its engines reach it, over a serial
// port or a byte library: bytes go out through a writer thread, replies
// come in on a reader thread.  A link is shared by the engines of one
// device and by no others, so two devices never see each other's replies.
//
// Replies go to the engine whose section was sent last (the active
// client) as calls posted to that engine's own loop, tagged with the
// section they belong to; the engine drops a reply of a section that has
// ended.  A device that is lost or stops taking bytes is told to the
// active client once, through its failure handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "controls/speech/engines/hardware/devicereply.h"

namespace zt {
class EventLoop;
}

namespace vocalon {

class CDeviceLink {
 public:
  // One engine as the link sees it.  The handlers run on loop's thread;
  // the engine empties them before it goes.
  struct Client {
    zt::EventLoop* loop = nullptr;
    std::function<void(uint64_t section, const DeviceReply&)> onReply;
    std::function<void(int32_t errorCode)> onFailure;  // a DeviceError
  };

  virtual ~CDeviceLink();
  CDeviceLink(const CDeviceLink&) = delete;
  CDeviceLink& operator=(const CDeviceLink&) = delete;

  // The port or library, for messages.
  const std::string& Name() const { return name_; }

  // Makes client the one replies go to, for a new section; its number.
  uint64_t Activate(std::shared_ptr<Client> client);
  // Replies go nowhere until the next Activate, when client (null: any) is
  // the active one.
  void Deactivate(const Client* client = nullptr);

  // Queues bytes for the device; false when the device is gone.
  virtual bool Send(std::string bytes) = 0;
  // Drops what is queued, stops what is being sent at the next byte
  // outside a device command, then sends the device's end sequence.
  virtual void Abort() = 0;
  virtual bool IsLost() const = 0;

 protected:
  explicit CDeviceLink(std::string name) : name_(std::move(name)) {}
  // Device threads: replies to the active client; a failure to it.
  void Deliver(const std::vector<DeviceReply>& replies);
  void Fail(int32_t code);
  void DropClient();

 private:
  std::string name_;
  std::mutex mutex_;
  std::shared_ptr<Client> active_;
  uint64_t section_ = 0;
};

// Bytes of a device command and where it ends, so that an abort never
// sends half of one.
enum class CommandSyntax {
  kBracket,   // "[:" opens a command, "]" closes it (DECtalk)
  kControlA,  // byte 1 opens one, a letter (0x41 and up) closes it (DoubleTalk)
};

// Tracks commands over the bytes of one buffer.
class CCommandTracker {
 public:
  explicit CCommandTracker(CommandSyntax syntax) : syntax_(syntax) {}
  // Before byte i of buffer is sent: whether a command is open (an abort
  // must wait); then takes the byte into account.
  bool OpenBefore(const std::string& buffer, std::size_t i);
  // Whether a command is open after the bytes taken so far.
  bool Open() const { return open_; }

 private:
  CommandSyntax syntax_;
  bool open_ = false;
};

// Text to be spoken with nothing in it that the device would take as a
// command: control characters (but tab, CR, LF) become blanks, and with
// the bracket syntax "[" and "]" become "(" and ")".  Document text must
// never command the synthesizer (change its volume, fake a bookmark).
std::string NeutraliseCommands(std::string_view text, CommandSyntax syntax);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICELINK_H
