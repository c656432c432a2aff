// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_CROSSSESSIONMESSAGECHANNEL_H
#define CONTROLS_CONVERSION_CROSSSESSIONMESSAGECHANNEL_H

// The channel by which the virtual printer's driver, running outside the
// user's session (the print spooler), reaches the receiver in it: a local
// socket named after the channel ("ZVP") in the user's private runtime
// folder.  The reader listens and takes one writer at a time; a writer
// whose user is not in the reader's policy (the spooler's user or the
// session's user) is never heard.
//
// Each message is one record, as the driver has always sent them:
//
//   offset 0   message number          offset 4  wParam
//   offset 8   lParam
//   and for message 74 (copy data) the data section after it:
//   offset 12  kind (dwData)           offset 16 data length (cbData)
//   offset 20  0 (lpData, the reader's own address once taken)
//   offset 24  the data
//
// The reader answers with records of its own: message 0 when it takes a
// writer (the slot is free), and the number of a message it was asked to
// confirm, with the status in wParam, once that has been delivered.  Every
// wait is bounded by the caller's time-out.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ipc/localsocket.h"

namespace transmuto {

inline constexpr uint32_t kMessageQuit = 18;
inline constexpr uint32_t kMessageCopyData = 74;
// "DocumentStarted" and "DocumentEnded" as they cross the channel.
inline constexpr uint32_t kMessageDocumentStarted = 2014;
inline constexpr uint32_t kMessageDocumentEnded = 2015;
inline constexpr const char* kVirtualPrinterChannel = "ZVP";
// The status with which the reader confirms a document's end: the printout
// was taken; the job was refused; the program started for the printout
// ended without taking it (the printout is kept for the user in the
// documents folder, or, when that cannot be had, where it was written).
inline constexpr uint32_t kEndTaken = 0;
inline constexpr uint32_t kEndRefused = 1;
inline constexpr uint32_t kEndNotTaken = 2;
inline constexpr uint32_t kEndNotTakenLeft = 3;

struct ChannelMessage {
  uint32_t message = 0;
  uint32_t wParam = 0;
  uint32_t lParam = 0;
  uint32_t kind = 0;  // message 74: the copy-data kind
  std::string data;   // message 74: the copy data
};

std::string EncodeChannelRecord(const ChannelMessage& message);
// False, with the reason, when the record's sizes disagree with its bytes.
bool DecodeChannelRecord(std::string_view bytes, ChannelMessage& message, std::string* error);

class CrossSessionMessageChannel {
 public:
  enum class Role { kClosed = 0, kReader = 1, kWriter = 2 };
  enum class Received { kMessage, kTimedOut, kWriterGone, kBadRecord, kNotReader };

  // The largest record a reader takes (a 24-bit page image of 600 dots per
  // inch fits).
  static constexpr std::size_t kMaxRecord = 320u << 20;

  CrossSessionMessageChannel();
  ~CrossSessionMessageChannel();  // Close()
  CrossSessionMessageChannel(const CrossSessionMessageChannel&) = delete;
  CrossSessionMessageChannel& operator=(const CrossSessionMessageChannel&) = delete;

  // The object name of a channel name ("\" made "_").
  static std::string ObjectName(const std::string& name);
  // Where the calling user's reader of a channel listens.
  static std::string ReaderPath(const std::string& name);

  // Reader: listens for writers the policy allows.  False when the folder
  // is refused or another reader listens (*inUse).
  bool OpenReader(const std::string& name, const zt::ipc::PeerPolicy& writers,
                  bool* inUse = nullptr);
  // Writer: connects to the reader at path and waits until it takes this
  // writer, all within timeoutMs; the reader's user must be in readers.
  bool OpenWriter(const std::string& path, int timeoutMs, const zt::ipc::PeerPolicy& readers);

  Role GetRole() const { return role_; }
  const std::string& Error() const { return error_; }

  // Writer.
  bool Send(const ChannelMessage& message, int timeoutMs);
  // Waits for the reader to confirm message; its status goes to *status.
  bool WaitReceived(uint32_t message, int timeoutMs, uint32_t* status = nullptr);

  // Reader: takes a waiting writer or the next message of the current one.
  Received Receive(int timeoutMs, ChannelMessage& message);
  // Confirms a message to the current writer (bounded; a writer that does
  // not read is dropped).
  void Acknowledge(uint32_t message, uint32_t status);
  void DropWriter();
  // The current writer, out of the channel: its last confirmation can be
  // sent after the reader has closed (ConfirmTo).  Null without one.
  std::unique_ptr<zt::ipc::LocalConnection> TakeWriter();
  // Confirms message to a writer taken from a reader (bounded).
  static void ConfirmTo(zt::ipc::LocalConnection& writer, uint32_t message, uint32_t status);
  bool HasWriter() const;
  // What a reader waits on with poll(2) for its next event.
  int WaitDescriptor() const;

  // A writer first sends message 18 (no wait for the reader); then the
  // channel is closed and the role is kClosed.
  void Close();

 private:
  Role role_ = Role::kClosed;
  std::string error_;
  zt::ipc::LocalListener listener_;
  std::unique_ptr<zt::ipc::LocalConnection> peer_;  // the writer, or the reader
};

// The account the print spooler runs its programs under ("User" of
// cups-files.conf, or lp); false when there is no such account.
bool SpoolerUid(uid_t* uid);

// The writers a receiver hears: its own user, root, and the account the
// print spooler runs its programs under ("User" of cups-files.conf, or lp).
zt::ipc::PeerPolicy VirtualPrinterWriters();

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_CROSSSESSIONMESSAGECHANNEL_H
