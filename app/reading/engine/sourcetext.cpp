// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/sourcetext.h"

#include <algorithm>
#include <cstring>  // memcmp
#include <string_view>

#include "platform/core/text.h"

namespace Reading {
namespace {

// How far apart the marks stand: the most a change decodes to find where
// its characters begin.
constexpr std::size_t kMarkBytes = 4096;
// Compared a block at a time, which the library does far faster than a
// byte loop: long blocks over the text, short ones about a change.
constexpr std::size_t kBlocks[] = {4096, 64};

bool IsContinuation(std::string_view s, std::size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (const std::size_t block : kBlocks)
    while (i + block <= n && std::memcmp(a.data() + i, b.data() + i, block) == 0) i += block;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The bytes both end with, at most limit.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
  const char* ae = a.data() + a.size();
  const char* be = b.data() + b.size();
  std::size_t i = 0;
  for (const std::size_t block : kBlocks)
    while (i + block <= limit && std::memcmp(ae - i - block, be - i - block, block) == 0) i += block;
  while (i < limit && ae[-1 - static_cast<std::ptrdiff_t>(i)] == be[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

}  // namespace

void SourceText::Assign(std::string text, std::u32string& chars) {
  text_ = std::move(text);
  marks_.clear();
  chars.clear();
  DecodeSpan(0, text_.size(), 0, chars);
}

std::optional<SourceText::Change> SourceText::Replace(std::string text, std::u32string& chars) {
  const std::string_view old = text_, now = text;
  const std::size_t prefix = CommonPrefix(old, now);
  if (prefix == old.size() && prefix == now.size()) return std::nullopt;
  const std::size_t suffix = CommonSuffix(old, now, std::min(old.size(), now.size()) - prefix);
  // The changed bytes, widened to cuts both texts share.
  std::size_t from = prefix;
  while (from > 0 && (IsContinuation(old, from) || IsContinuation(now, from))) --from;
  std::size_t oldEnd = old.size() - suffix, newEnd = now.size() - suffix;
  while (IsContinuation(old, oldEnd)) ++oldEnd, ++newEnd;
  if (from == 0 && oldEnd == old.size()) {
    // Nothing kept: decoded straight into the string's own memory.
    const std::size_t removed = chars.size();
    Assign(std::move(text), chars);
    return Change{0, removed, chars.size()};
  }

  const std::size_t at = CharsBefore(from);
  const std::size_t removed = zt::text::Length(old.substr(from, oldEnd - from));
  // Marks in the changed bytes go; those after move with their bytes.
  const auto cut = std::lower_bound(marks_.begin(), marks_.end(), from,
                                    [](const Mark& m, std::size_t b) { return m.byte < b; });
  std::vector<Mark> after;
  for (auto it = cut; it != marks_.end(); ++it)
    if (it->byte >= oldEnd) after.push_back(*it);
  marks_.erase(cut, marks_.end());

  text_ = std::move(text);
  std::u32string inserted;
  DecodeSpan(from, newEnd, at, inserted);
  chars.replace(at, removed, inserted);
  for (const Mark& m : after) marks_.push_back({m.byte - oldEnd + newEnd, m.chr - removed + inserted.size()});
  return Change{at, removed, inserted.size()};
}

void SourceText::DecodeSpan(std::size_t from, std::size_t to, std::size_t first,
                            std::u32string& out) {
  if (marks_.empty()) marks_.push_back({from, first});
  const std::string_view text = text_;
  const std::size_t base = out.size();
  out.reserve(base + (to - from));  // a character takes a byte at least
  std::u32string piece;
  for (std::size_t pos = from; pos < to;) {
    std::size_t end = std::min(to, pos + kMarkBytes);
    while (end < to && IsContinuation(text, end)) ++end;
    if (pos >= marks_.back().byte + kMarkBytes) marks_.push_back({pos, first + out.size() - base});
    zt::text::DecodeInto(text.substr(pos, end - pos), piece);
    out += piece;
    pos = end;
  }
}

std::size_t SourceText::CharsBefore(std::size_t byte) const {
  const auto next = std::upper_bound(marks_.begin(), marks_.end(), byte,
                                     [](std::size_t b, const Mark& m) { return b < m.byte; });
  const Mark& m = *(next - 1);
  return m.chr + zt::text::Length(std::string_view(text_).substr(m.byte, byte - m.byte));
}

}  // namespace Reading
