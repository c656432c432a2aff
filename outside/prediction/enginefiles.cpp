// Zandrel Tessaly - GPL-3.0-or-later
// The checked text files of the prediction engine, and what a word may be.

#include <zlib.h>  // crc32

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "outside/prediction/foresel_p.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace FORESELLibCtl {

namespace {

// A database of a few million words stays well below this.
constexpr uint64_t kMaxFileBytes = 256ull << 20;
// Must stay in step with what WrapChecked writes: its "format 1 " followed by the "lines " that
// opens its header. If only one of them changes, UnwrapChecked refuses files written here as
// "unknown format".
constexpr std::string_view kFormatLine = "format 1 lines ";

// The running value goes back in with each chunk, so the result is the same as for one pass over
// all the bytes; empty input gives 0.
uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most uInt bytes at a time.
  while (!bytes.empty()) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
    bytes.remove_prefix(chunk);
  }
  return static_cast<uint32_t>(crc);
}

// Takes plain digits only, with no sign or space. The limit of 12 digits keeps value at
// 999999999999 or less, so the multiplication can't overflow. On false, value may hold a partial
// number: "12a" leaves 12.
bool ParseNumber(std::string_view text, uint64_t& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

}  // namespace

// The limit counts bytes, not characters. Bytes of 128 and above pass the loop, since the UTF-8
// check has already covered them; tab and line feed are refused with the other control characters.
bool ValidWord(std::string_view word) {
  if (word.empty() || word.size() > kMaxWordBytes || !zt::text::IsValidUtf8(word)) return false;
  for (unsigned char c : word) {
    if (c < 32 || c == 127) return false;
  }
  return true;
}

std::string KeyOf(std::string_view word) {
  // Most words are ASCII: folded here without decoding.
  std::string key(word);
  for (char& c : key) {
    // One byte outside ASCII discards the key so far and folds the whole original word instead.
    if (static_cast<unsigned char>(c) >= 128) return zt::text::Fold(word);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return key;
}

std::string WrapChecked(std::string_view kind, const std::vector<std::string>& lines) {
  std::string body;
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 1;
  body.reserve(size);
  for (const auto& line : lines) {
    body += line;
    body += '\n';
  }
  char header[64];
  std::snprintf(header, sizeof header, "lines %zu crc %08x\n", lines.size(), Crc(body));
  std::string out;
  out.reserve(body.size() + kind.size() + 80);
  out.append(kind).append("\n").append("format 1 ").append(header).append(body);
  return out;
}

// The lines returned are views into bytes, so the caller must keep that buffer alive and unchanged
// while using them. problem is set only on failure.
std::optional<std::vector<std::string_view>> UnwrapChecked(std::string_view kind,
                                                           std::string_view bytes,
                                                           std::string& problem) {
  // Each call also removes the line from bytes, so after the two header lines bytes is exactly the
  // body that the checksum was made from.
  auto takeLine = [&](std::string_view& line) {
    const auto end = bytes.find('\n');
    if (end == std::string_view::npos) return false;
    line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    return true;
  };
  std::string_view first, second;
  if (!takeLine(first) || first != kind) {
    problem = "not a file of this kind";
    return std::nullopt;
  }
  if (!takeLine(second) || second.substr(0, kFormatLine.size()) != kFormatLine) {
    problem = "unknown format";
    return std::nullopt;
  }
  second.remove_prefix(kFormatLine.size());
  const auto crcAt = second.find(" crc ");
  uint64_t count = 0;
  // 5 is the length of " crc " and 8 the hex digits after it: in "2 crc 0123abcd" crcAt is 1 and
  // the size 14.
  if (crcAt == std::string_view::npos || !ParseNumber(second.substr(0, crcAt), count) ||
      second.size() != crcAt + 5 + 8) {
    problem = "damaged header";
    return std::nullopt;
  }
  const std::string crcText(second.substr(crcAt + 5));
  char* end = nullptr;
  const unsigned long crc = std::strtoul(crcText.c_str(), &end, 16);
  if (!end || *end != '\0' || static_cast<uint32_t>(crc) != Crc(bytes)) {
    problem = "damaged (checksum)";
    return std::nullopt;
  }
  std::vector<std::string_view> lines;
  // The count is outside the checksum, so it may be wrong here. Each line takes at least its '\n',
  // so the body's size bounds the memory reserved.
  lines.reserve(static_cast<std::size_t>(std::min<uint64_t>(count, bytes.size())));
  while (!bytes.empty()) {
    std::string_view line;
    if (!takeLine(line)) {
      problem = "damaged (unfinished line)";
      return std::nullopt;
    }
    lines.push_back(line);
  }
  // Catches a changed count in the header, which the checksum can't notice.
  if (lines.size() != count) {
    problem = "damaged (line count)";
    return std::nullopt;
  }
  return lines;
}

std::optional<std::string> ReadEngineFile(const std::string& path, std::string& problem) {
  int error = 0;
  auto bytes = zt::files::ReadFile(path, &error, kMaxFileBytes);
  if (!bytes) problem = path + ": " + (error == EFBIG ? "too large" : zt::files::ErrorText(error));
  return bytes;
}

bool WriteEngineFile(const std::string& path, const std::string& bytes, std::string& problem) {
  int error = 0;
  if (zt::files::ReplaceFile(path, bytes, &error) == zt::files::ReplaceResult::kOk) return true;
  problem = path + ": " + zt::files::ErrorText(error);
  return false;
}

// Leaves no raw tab or line break in the field. Doubling the backslash keeps a typed backslash and
// t distinct from an escaped tab.
std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Reverses EscapeField, and gives nullopt for a backslash at the very end or before any other
// character.
std::optional<std::string> UnescapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  // Checked on the unescaped text, so callers get valid UTF-8 or nothing.
  if (!zt::text::IsValidUtf8(out)) return std::nullopt;
  return out;
}

}  // namespace FORESELLibCtl
