// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the classroom server's message framing: bytes as they
// arrive, cut where the input's first byte says, become whole messages
// and dropped ones whichever way they are cut; the reader never holds
// more than its bound; fields, numbers and booleans of any message read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/fields.h"
#include "app/network/networkmessage.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

using NetworkModule::MessageReader;

// The messages and the count of dropped ones, the bytes given in pieces
// of step bytes (0: all at once).
std::pair<std::vector<std::string>, std::size_t> Read(std::string_view bytes, std::size_t step) {
  MessageReader reader;
  std::vector<std::string> messages;
  std::size_t dropped = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = step == 0 ? bytes.size() : std::min(step, bytes.size() - at);
    reader.Add(bytes.substr(at, n));
    at += n;
    Check(reader.Buffered() <= MessageReader::kMaxMessageBytes);
    for (const MessageReader::Dropped& d : reader.TakeDropped()) {
      Check(d.head.size() <= 4 * MessageReader::kDroppedHeadBytes);
      ++dropped;
    }
    while (auto m = reader.Next()) messages.push_back(std::move(*m));
  }
  return {messages, dropped};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t step = data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto whole = Read(bytes, 0);
  Check(Read(bytes, step) == whole);
  for (const std::string& m : whole.first) {
    for (int n = 1; n <= 4; ++n) {
      const std::string field = NetworkModule::MessageField(m, n);
      NetworkModule::ReadNumber(field);
      NetworkModule::ReadBoolean(field);
      Check(field.size() <= m.size());
    }
    const std::string list = NetworkModule::MessageField(m, 2);
    for (int n = 1; n <= 3; ++n)
      Check(NetworkModule::Piece(list, NetworkModule::kListSeparator, n).size() <= list.size());
    NetworkModule::CanTravel(m);
  }
  return 0;
}
