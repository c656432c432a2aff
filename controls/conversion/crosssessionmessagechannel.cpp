// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/crosssessionmessagechannel.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/clock.h"
#include "platform/core/errors.h"

namespace transmuto {
namespace {

using zt::ipc::LocalConnection;
using Status = LocalConnection::Status;

// Carries window-style messages between a writer and a reader over a local socket, one record per
// message. The reader listens, and its Receive accepts a writer and greets it with an all-zero
// record, which OpenWriter waits for before it reports success. The writer then uses Send, and
// WaitReceived for the answer that Acknowledge or ConfirmTo gives. role_ decides which calls work,
// and peer_ is the one connection in use; a reader without one accepts the next writer.
constexpr int kAcknowledgeTimeoutMs = 2000;

void Put32(std::string& out, uint32_t v) {
  // Lowest byte first, whatever the machine: 0x12345678 goes out as 78 56 34 12.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t Get32(std::string_view in, std::size_t at) {
  uint32_t v = 0;
  // The caller must have checked that four bytes follow at. Going through unsigned char keeps
  // bytes from 0x80 up from being sign-extended.
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  return v;
}

// The account of the spooler's programs, from the spooler's own settings.
std::string SpoolerUser() {
  const char* root = std::getenv("CUPS_SERVERROOT");
  std::ifstream in(std::string(root && *root ? root : "/etc/cups") + "/cups-files.conf");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, value;
    // The first User line with a value wins; without one, or without a readable file, the loop
    // ends and "lp" is used.
    if (words >> key >> value && key == "User") return value;
  }
  return "lp";
}

}  // namespace

std::string EncodeChannelRecord(const ChannelMessage& m) {
  std::string out;
  const bool copyData = m.message == kMessageCopyData;
  // A plain message is 12 bytes. Copy data adds kind, length and a zero word before its bytes, so
  // "abc" makes a record of 27.
  out.reserve(12 + (copyData ? 12 + m.data.size() : 0));
  Put32(out, m.message);
  Put32(out, m.wParam);
  Put32(out, copyData ? 0 : m.lParam);
  if (copyData) {
    Put32(out, m.kind);
    Put32(out, static_cast<uint32_t>(m.data.size()));
    Put32(out, 0);
    out += m.data;
  }
  return out;
}

bool DecodeChannelRecord(std::string_view bytes, ChannelMessage& m, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // Checked before m is reset, so a record this short leaves the caller's message untouched; later
  // failures leave it partly filled.
  if (bytes.size() < 12) return fail("channel record too short");
  m = ChannelMessage{};
  m.message = Get32(bytes, 0);
  m.wParam = Get32(bytes, 4);
  m.lParam = Get32(bytes, 8);
  if (m.message != kMessageCopyData) {
    if (bytes.size() != 12) return fail("data after a message that carries none");
    return true;
  }
  if (bytes.size() < 24) return fail("copy data without its data section");
  m.kind = Get32(bytes, 12);
  const uint32_t length = Get32(bytes, 16);
  // The size check above keeps this subtraction from wrapping. The length must match exactly, so
  // trailing bytes are refused as well as missing ones.
  if (bytes.size() - 24 != length) return fail("copy data length disagrees with the record");
  m.data.assign(bytes.substr(24));
  return true;
}

CrossSessionMessageChannel::CrossSessionMessageChannel() = default;

CrossSessionMessageChannel::~CrossSessionMessageChannel() { Close(); }

// Both separators become "_", so the name stays a single file in the runtime directory:
// "Global\Port" gives "Global_Port".
std::string CrossSessionMessageChannel::ObjectName(const std::string& name) {
  std::string out = name;
  std::replace(out.begin(), out.end(), '\\', '_');
  std::replace(out.begin(), out.end(), '/', '_');
  return out;
}

std::string CrossSessionMessageChannel::ReaderPath(const std::string& name) {
  return zt::ipc::RuntimeDir() + "/" + ObjectName(name);
}

bool CrossSessionMessageChannel::OpenReader(const std::string& name,
                                            const zt::ipc::PeerPolicy& writers, bool* inUse) {
  // Any earlier role ends first; if listening then fails, the object stays closed.
  Close();
  if (inUse) *inUse = false;
  const auto result = listener_.Listen(ObjectName(name), writers);
  if (result != zt::ipc::LocalListener::Result::kListening) {
    error_ = listener_.Error();
    // Tells a name that another reader holds from other failures.
    if (inUse) *inUse = result == zt::ipc::LocalListener::Result::kInUse;
    return false;
  }
  role_ = Role::kReader;
  return true;
}

bool CrossSessionMessageChannel::OpenWriter(const std::string& path, int timeoutMs,
                                            const zt::ipc::PeerPolicy& readers) {
  Close();
  zt::Clock& clock = zt::ProcessClock();
  const int64_t start = clock.NowMs();
  peer_ = zt::ipc::ConnectLocal(path, timeoutMs, readers, &error_);
  if (!peer_) return false;
  const int64_t spent = clock.NowMs() - start;
  // Connecting and waiting for the greeting share one limit: of 5000 ms, a connection that took
  // 1200 leaves 3800.
  const int left = std::max<int>(0, timeoutMs - static_cast<int>(spent));
  // The reader speaks first once it takes this writer.
  std::string reply;
  ChannelMessage ready;
  const Status s = peer_->Receive(reply, left);
  if (s != Status::kOk || !DecodeChannelRecord(reply, ready, nullptr) || ready.message != 0) {
    error_ = s == Status::kTimedOut ? "the receiver did not take the job in time"
                                    : "the receiver closed the channel";
    peer_.reset();
    return false;
  }
  role_ = Role::kWriter;
  return true;
}

bool CrossSessionMessageChannel::Send(const ChannelMessage& message, int timeoutMs) {
  if (role_ != Role::kWriter || !peer_) return false;
  const Status s = peer_->Send(EncodeChannelRecord(message), timeoutMs);
  if (s == Status::kOk) return true;
  error_ = s == Status::kTimedOut ? "the receiver did not take a message in time"
                                  : "the receiver has gone";
  return false;
}

bool CrossSessionMessageChannel::WaitReceived(uint32_t message, int timeoutMs, uint32_t* status) {
  if (role_ != Role::kWriter || !peer_) return false;
  zt::Clock& clock = zt::ProcessClock();
  // The deadline is fixed once, so records about other messages, which the loop passes over, do
  // not lengthen the wait.
  const int64_t deadline = clock.NowMs() + timeoutMs;
  for (;;) {
    const int64_t left = deadline - clock.NowMs();
    std::string reply;
    const Status s = peer_->Receive(reply, static_cast<int>(std::max<int64_t>(0, left)));
    ChannelMessage m;
    if (s != Status::kOk || !DecodeChannelRecord(reply, m, nullptr)) {
      error_ = s == Status::kTimedOut ? "no word from the receiver in time"
                                      : "the receiver closed the channel";
      return false;
    }
    if (m.message == message) {
      if (status) *status = m.wParam;
      return true;
    }
    // Message 0 with a non-zero wParam is a refusal, while the greeting has zero in both.
    if (m.message == 0 && m.wParam != 0) {
      error_ = "the receiver refused the job";
      return false;
    }
  }
}

CrossSessionMessageChannel::Received CrossSessionMessageChannel::Receive(int timeoutMs,
                                                                         ChannelMessage& message) {
  if (role_ != Role::kReader) return Received::kNotReader;
  zt::Clock& clock = zt::ProcessClock();
  const int64_t deadline = clock.NowMs() + timeoutMs;
  auto left = [&] {
    const int64_t ms = deadline - clock.NowMs();
    return static_cast<int>(std::max<int64_t>(0, ms));
  };
  // Accepting happens only here, so a writer stays in OpenWriter until the reader calls Receive.
  // Accepting and reading share the one deadline.
  if (!peer_) {
    peer_ = listener_.Accept(left());
    if (!peer_) return Received::kTimedOut;
    peer_->SetMaxMessage(kMaxRecord);
    // A writer that cannot take the greeting is dropped and reported as a timeout; the next call
    // accepts another.
    if (peer_->Send(EncodeChannelRecord(ChannelMessage{}), kAcknowledgeTimeoutMs) != Status::kOk) {
      peer_.reset();
      return Received::kTimedOut;
    }
  }
  std::string bytes;
  const Status s = peer_->Receive(bytes, left());
  if (s == Status::kTimedOut) return Received::kTimedOut;
  if (s == Status::kClosed) {
    // Dropping the connection lets the next call accept a new writer.
    peer_.reset();
    return Received::kWriterGone;
  }
  if (s == Status::kBroken || !DecodeChannelRecord(bytes, message, &error_)) {
    if (s == Status::kBroken) error_ = "a channel record longer than allowed";
    // The writer stays connected after a bad record; the caller can end it with DropWriter.
    return Received::kBadRecord;
  }
  return Received::kMessage;
}

void CrossSessionMessageChannel::Acknowledge(uint32_t message, uint32_t status) {
  if (role_ != Role::kReader || !peer_) return;
  ChannelMessage m;
  m.message = message;
  // The status travels in wParam, where WaitReceived picks it up.
  m.wParam = status;
  if (peer_->Send(EncodeChannelRecord(m), kAcknowledgeTimeoutMs) != Status::kOk) peer_.reset();
}

std::unique_ptr<zt::ipc::LocalConnection> CrossSessionMessageChannel::TakeWriter() {
  if (role_ != Role::kReader) return nullptr;
  // The caller now owns the connection and peer_ is empty, so the reader can accept another writer
  // while this one waits for ConfirmTo.
  return std::move(peer_);
}

void CrossSessionMessageChannel::ConfirmTo(zt::ipc::LocalConnection& writer, uint32_t message,
                                           uint32_t status) {
  ChannelMessage m;
  m.message = message;
  m.wParam = status;
  writer.Send(EncodeChannelRecord(m), kAcknowledgeTimeoutMs);  // a writer gone has failed the job
}

void CrossSessionMessageChannel::DropWriter() {
  if (role_ == Role::kReader) peer_.reset();
}

bool CrossSessionMessageChannel::HasWriter() const { return role_ == Role::kReader && peer_; }

// The answer changes when a writer is accepted, taken or dropped, so ask again before each wait.
int CrossSessionMessageChannel::WaitDescriptor() const {
  if (peer_) return peer_->Fd();
  return listener_.Fd();
}

void CrossSessionMessageChannel::Close() {
  if (role_ == Role::kWriter && peer_) {
    ChannelMessage quit;
    quit.message = kMessageQuit;
    // The limit of 0 keeps Close, and with it the destructor, from waiting for a slow reader. The
    // reader gets this as an ordinary message.
    peer_->Send(EncodeChannelRecord(quit), 0);  // the reader may be gone already
  }
  peer_.reset();
  listener_.Close();
  role_ = Role::kClosed;
}

bool SpoolerUid(uid_t* uid) { return zt::ipc::UidOfUser(SpoolerUser(), uid); }

zt::ipc::PeerPolicy VirtualPrinterWriters() {
  zt::ipc::PeerPolicy policy = zt::ipc::PeerPolicy::SameUser();
  policy.uids.push_back(0);
  uid_t spooler = 0;
  // When the spooler's account cannot be looked up, the policy keeps just this user and root.
  if (SpoolerUid(&spooler)) policy.uids.push_back(spooler);
  return policy;
}

}  // namespace transmuto
