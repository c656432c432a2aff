// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for what the synthesizers send back and for the text
// sent to them.  The first byte chooses where the input is cut in two:
// replies must not depend on how the line delivered the bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/speech/engines/hardware/devicelink.h"
#include "controls/speech/engines/hardware/devicereply.h"

namespace {

bool Same(const std::vector<vocalon::DeviceReply>& a, const std::vector<vocalon::DeviceReply>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].value != b[i].value) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t cut = data[0] % size;
  const uint8_t* bytes = data + 1;
  const std::size_t n = size - 1;

  std::vector<vocalon::DeviceReply> whole, parts;
  vocalon::CDectalkReplyParser a, b;
  a.Feed(bytes, n, whole);
  b.Feed(bytes, std::min(cut, n), parts);
  b.Feed(bytes + std::min(cut, n), n - std::min(cut, n), parts);
  if (!Same(whole, parts)) std::abort();
  for (const auto& r : whole)
    if (r.value > 1'000'000'000'0LL || r.value < -1'000'000'000'0LL) std::abort();

  whole.clear();
  vocalon::ParseDoubleTalkReplies(bytes, n, whole);
  for (const auto& r : whole)
    if (r.value < -128 || r.value > 127 || r.value == -1) std::abort();

  const std::string text(reinterpret_cast<const char*>(bytes), n);
  for (auto syntax : {vocalon::CommandSyntax::kBracket, vocalon::CommandSyntax::kControlA}) {
    const std::string safe = vocalon::NeutraliseCommands(text, syntax);
    if (safe.size() != text.size()) std::abort();
    for (char c : safe) {
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) std::abort();
      if (syntax == vocalon::CommandSyntax::kBracket && (c == '[' || c == ']')) std::abort();
    }
  }
  return 0;
}
