// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/networkmessage.h"

#include <cstdio>
#include <limits>

#include "app/common/fields.h"
#include "platform/core/text.h"

namespace NetworkModule {
namespace {

// Turns requests into wire bytes, and arriving bytes back into messages. Going out, a Request
// gathers fields and notes whether they can travel, FrameRequest puts slot, date and time in
// front, and WireBytes converts the entry and ends it. Coming in, MessageReader cuts the stream at
// end bytes and queues converted text for Next, which MessageField and the Read functions take
// apart. Text is UTF-8 in memory and Windows-1252 only on the wire, so a separator is two bytes
// here and one there.
constexpr char kEndByte = '\xBB';  // "»" in Windows-1252

std::string TwoDigits(int n) {
  char out[8];
  std::snprintf(out, sizeof out, "%02d", n);
  return out;
}

bool Holds(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// Line feeds (and carriage returns) that came after an end mark.
std::string_view WithoutLeadingBreaks(std::string_view s) {
  while (!s.empty() && (s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  return s;
}

}  // namespace

LocalTime ToLocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // The tm structure counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string WireDate(const LocalTime& t) {
  char year[8];
  std::snprintf(year, sizeof year, "%04d", t.year);
  return TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" + year;
}

std::string WireTime(const LocalTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string LogonDescriptor(std::string_view localIp) {
  std::string out(kNameSeparator);
  out += kNameSeparator;
  out += kClientVersion;
  out += kNameSeparator;
  out += localIp;
  return out;
}

std::string DateTimeDescriptor(const LocalTime& t, std::string_view localIp) {
  std::string out;
  for (int n : {t.month, t.day, t.year, t.hour, t.minute, t.second}) {
    if (!out.empty()) out += kListSeparator;
    out += std::to_string(n);
  }
  return out + LogonDescriptor(localIp);
}

bool CanTravel(std::string_view text) {
  if (Holds(text, kFieldSeparator) || Holds(text, kEndMark)) return false;
  // A character the code page lacks does not survive the round trip, so the comparison fails.
  return zt::text::FromCp1252(zt::text::ToCp1252(text)) == text;
}

std::optional<int64_t> ReadNumber(std::string_view text) {
  const std::string t = zt::text::Trim(text);
  std::size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) i = 1;
  // Empty text, blanks alone and a lone "-" are not numbers.
  if (i >= t.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // Checked before the multiplication, so that value * 10 + 9 always fits. The largest magnitude
    // read is therefore 9223372036854775799.
    if (value > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (t[i] - '0');
  }
  return negative ? -value : value;
}

std::optional<bool> ReadBoolean(std::string_view text) {
  const std::string t = zt::text::Trim(text);
  if (zt::text::EqualsNoCase(t, "True")) return true;
  if (zt::text::EqualsNoCase(t, "False")) return false;
  if (const auto n = ReadNumber(t)) return *n != 0;
  return std::nullopt;
}

Request::Request(int code) : code_(code), text_(std::to_string(code)) {}

Request& Request::Field(std::string_view text) {
  // The field is still appended, and no later call sets ok_ back to true, so Ok needs asking only
  // once, before sending.
  if (!CanTravel(text)) ok_ = false;
  text_ += kFieldSeparator;
  text_ += text;
  return *this;
}

Request& Request::List(std::initializer_list<std::string_view> items, std::string_view separator) {
  std::string joined;
  bool first = true;
  for (std::string_view item : items) {
    // Only the separator is checked here; Field checks the joined text for "§", "»" and the code
    // page.
    if (Holds(item, separator)) ok_ = false;
    // A flag rather than a test for empty text, so an empty first item keeps its place: "" and "B"
    // joined by "¦" give "¦B".
    if (!first) joined += separator;
    joined += item;
    first = false;
  }
  return Field(joined);
}

Request& Request::FreeText(std::string_view text) {
  // Converting there and back settles the characters first; the two marks are then replaced, so
  // ok_ need not change.
  std::string kept = zt::text::FromCp1252(zt::text::ToCp1252(text));
  kept = zt::text::ReplaceAll(kept, kFieldSeparator, "?");
  kept = zt::text::ReplaceAll(kept, kEndMark, "?");
  text_ += kFieldSeparator;
  text_ += kept;
  return *this;
}

std::string FrameRequest(int slot, const LocalTime& t, std::string_view requestText) {
  std::string out = std::to_string(slot);
  out += kFieldSeparator;
  out += WireDate(t);
  out += kFieldSeparator;
  out += WireTime(t);
  out += kFieldSeparator;
  out += requestText;
  return out;
}

std::string WireBytes(std::string_view entry) {
  std::string out = zt::text::ToCp1252(entry);
  // Added after the conversion, as the single raw byte the reader on the other side looks for.
  out.push_back(kEndByte);
  out.push_back('\n');
  return out;
}

std::string MessageField(std::string_view message, int n) {
  return Piece(message, kFieldSeparator, n);
}

void MessageReader::Drop(std::size_t start, std::size_t length) {
  // Reads from buffer_, so Add must call this before it erases or clears those bytes. The head is
  // cut short, but the full length is recorded.
  const std::string_view head = WithoutLeadingBreaks(
      std::string_view(buffer_).substr(start, std::min(length, kDroppedHeadBytes)));
  dropped_.push_back({zt::text::FromCp1252(head), length});
}

void MessageReader::Add(std::string_view bytes) {
  buffer_.append(bytes.data(), bytes.size());
  std::size_t start = 0;
  for (;;) {
    // The search runs on unconverted bytes, since in UTF-8 the same byte value can be part of
    // another character. With "AB", an end byte, a line feed and "C", "AB" is queued and the line
    // feed and "C" wait in the buffer.
    const std::size_t end = buffer_.find(kEndByte, start);
    if (end == std::string::npos) break;
    if (discarding_) {
      // This end byte closes a message already recorded as dropped, so its rest is skipped without
      // a second record.
      discarding_ = false;
    } else if (end - start > kMaxMessageBytes) {
      Drop(start, end - start);
    } else {
      const std::string_view raw =
          WithoutLeadingBreaks(std::string_view(buffer_).substr(start, end - start));
      // A piece of nothing but line breaks is no message.
      if (!raw.empty()) ready_.push_back(zt::text::FromCp1252(raw));
    }
    start = end + 1;
  }
  buffer_.erase(0, start);
  if (discarding_) {
    // No end byte has come yet, so what is left still belongs to the dropped message.
    buffer_.clear();
  } else if (buffer_.size() > kMaxMessageBytes) {
    // Too long to be a message: drop it, and its rest up to the end mark.
    Drop(0, buffer_.size());
    discarding_ = true;
    buffer_.clear();
  }
}

std::optional<std::string> MessageReader::Next() {
  if (ready_.empty()) return std::nullopt;
  std::string out = std::move(ready_.front());
  ready_.pop_front();
  return out;
}

void MessageReader::Clear() {
  buffer_.clear();
  ready_.clear();
  // Without this, the first message after a Clear could be swallowed as the rest of an old one.
  discarding_ = false;
  dropped_.clear();
}

std::vector<MessageReader::Dropped> MessageReader::TakeDropped() {
  std::vector<Dropped> taken;
  taken.swap(dropped_);
  return taken;
}

}  // namespace NetworkModule
