// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/devicelink.h"

#include "platform/core/eventloop.h"

namespace vocalon {

// Routes what the device threads receive to the one engine whose section is active. Activate sets
// the client and a new section number under the mutex; Deliver and Fail copy what they need under
// the same mutex, then post to that client's loop after releasing it. The command tracker and
// NeutraliseCommands work on plain bytes and share no state with the link.
CDeviceLink::~CDeviceLink() = default;

uint64_t CDeviceLink::Activate(std::shared_ptr<Client> client) {
  std::lock_guard lock(mutex_);
  active_ = std::move(client);
  // Numbers start at 1, which leaves 0 free to mean no section.
  return ++section_;
}

void CDeviceLink::Deactivate(const Client* client) {
  std::lock_guard lock(mutex_);
  // An engine that lets go late leaves a newer client in place.
  if (client == nullptr || active_.get() == client) active_.reset();
}

void CDeviceLink::DropClient() { Deactivate(nullptr); }

void CDeviceLink::Deliver(const std::vector<DeviceReply>& replies) {
  std::shared_ptr<Client> client;
  uint64_t section;
  {
    std::lock_guard lock(mutex_);
    client = active_;
    section = section_;
  }
  if (!client || client->loop == nullptr) return;
  for (const DeviceReply& r : replies)
    client->loop->Post(
        [client, section, r] {
          // Tested when the call runs, since the engine may have emptied its handlers after the
          // post.
          if (client->onReply) client->onReply(section, r);
        },
        "DeviceReply");
}

void CDeviceLink::Fail(int32_t code) {
  std::shared_ptr<Client> client;
  {
    std::lock_guard lock(mutex_);
    client = active_;
  }
  if (!client || client->loop == nullptr) return;
  client->loop->Post(
      [client, code] {
        if (client->onFailure) client->onFailure(code);
      },
      "DeviceFailure");
}

bool CCommandTracker::OpenBefore(const std::string& buffer, std::size_t i) {
  const bool before = open_;
  const auto b = static_cast<uint8_t>(buffer[i]);
  if (syntax_ == CommandSyntax::kBracket) {
    if (!open_ && b == '[' && i + 1 < buffer.size() && buffer[i + 1] == ':')
      open_ = true;
    else if (open_ && b == ']')
      open_ = false;
  } else {
    // For 0x01 "99i" the four calls return false, true, true, true: the closing letter still
    // counts as inside, so an abort waits until it is sent.
    if (open_ && b >= 0x41)
      open_ = false;
    else if (!open_ && b == 0x01)
      open_ = true;
  }
  return before;
}

std::string NeutraliseCommands(std::string_view text, CommandSyntax syntax) {
  std::string out(text);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t' && c != '\r' && c != '\n') || b == 0x7F) c = ' ';
    if (syntax == CommandSyntax::kBracket && c == '[') c = '(';
    if (syntax == CommandSyntax::kBracket && c == ']') c = ')';
  }
  return out;
}

}  // namespace vocalon
