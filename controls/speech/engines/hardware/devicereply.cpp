// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/devicereply.h"

namespace vocalon {
namespace {

// A reply longer than this is not one the device sends: it is dropped.
constexpr std::size_t kMaxReply = 64;

}  // namespace

int64_t DectalkIndexNumber(const std::string& s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (value < 1'000'000'000) value = value * 10 + (s[i] - '0');
  return negative ? -value : value;
}

void CDectalkReplyParser::Feed(const uint8_t* bytes, std::size_t n, std::vector<DeviceReply>& out) {
  static const std::string kPrefix = ":index ";
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
    if (b == 0x00) continue;
    if (b == 0x01) {
      out.push_back({DeviceReply::Kind::kDone, 0});
      continue;
    }
    if (!inReply_) {
      if (b == '[') {
        inReply_ = true;
        reply_.clear();
      }
      continue;
    }
    if (b == ']') {
      inReply_ = false;
      if (reply_.compare(0, kPrefix.size(), kPrefix) == 0)
        out.push_back({DeviceReply::Kind::kIndex, DectalkIndexNumber(reply_.substr(kPrefix.size()))});
      continue;
    }
    if (reply_.size() >= kMaxReply) {
      inReply_ = false;  // not a reply of the device: wait for the next bracket
      continue;
    }
    reply_ += static_cast<char>(b);
  }
}

void ParseDoubleTalkReplies(const uint8_t* bytes, std::size_t n, std::vector<DeviceReply>& out) {
  for (std::size_t i = 0; i < n; ++i)
    if (bytes[i] != 0xFF) out.push_back({DeviceReply::Kind::kIndex, static_cast<int8_t>(bytes[i])});
}

}  // namespace vocalon
