// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/mozwire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/text.h"

namespace browserlink {
namespace {

constexpr const char* kMissingSep = "MozDoCommand missing sep: ";

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

constexpr char32_t kReplacement = 0xFFFD;

// Where the argument of the command at `letter` ends: the separator's
// index; npos when it has not arrived (yet).
std::size_t FindSep(std::string_view chunk, std::size_t from, char sep) {
  // The one extra byte leaves room for the separator after an argument of exactly
  // kMaxCommandBytes. FindSep thus looks through 4097 bytes, and NeverEnds turns true at 4097
  // bytes without a separator, so the two agree on where waiting stops.
  const std::size_t end = std::min(chunk.size(), from + kMaxCommandBytes + 1);
  for (std::size_t i = from; i < end; ++i)
    if (chunk[i] == sep) return i;
  return std::string_view::npos;
}

// A separator that will never come: the argument is already longer than
// any command's.
bool NeverEnds(std::string_view chunk, std::size_t from) {
  return chunk.size() - from > kMaxCommandBytes;
}

// At most 80 bytes of the chunk, shown as printable text in a report.
std::string Excerpt(std::string_view chunk, std::size_t from, std::size_t count) {
  std::string out;
  for (char c : chunk.substr(from, count))
    out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number grammar: blanks, a sign, digits, an optional fraction, blanks.
bool SplitNumber(std::string_view text, bool* negative, std::string_view* whole,
                 std::string_view* fraction) {
  text = zt::text::TrimAny(text, " ");
  *negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    *negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  *whole = text.substr(0, dot);
  *fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (whole->empty() && fraction->empty()) return false;
  if (!whole->empty() && !IsDigits(*whole)) return false;
  if (dot != std::string_view::npos && !fraction->empty() && !IsDigits(*fraction)) return false;
  return true;
}

}  // namespace

bool ParseMozNumber(std::string_view text, int32_t* value) {
  bool negative = false;
  std::string_view whole, fraction;
  if (!SplitNumber(text, &negative, &whole, &fraction)) return false;
  int64_t v = 0;
  for (char c : whole) {
    v = v * 10 + (c - '0');
    // The bound is checked at each digit, so a long run of digits cannot overflow v. One more than
    // INT32_MAX is let through because "-2147483648" is valid; without the minus the range test
    // below refuses it.
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

bool ParseMozSpeed(std::string_view text, int16_t* value) {
  bool negative = false;
  std::string_view whole, fraction;
  if (!SplitNumber(text, &negative, &whole, &fraction) || whole.size() > 12) return false;
  const std::string number =
      std::string(negative ? "-" : "") + (whole.empty() ? "0" : std::string(whole)) + "." +
      std::string(fraction.substr(0, 12)) + "0";
  const double rounded = std::nearbyint(std::strtod(number.c_str(), nullptr));
  // Tested after rounding and before the cast, which is undefined for a double out of range:
  // 32767.4 rounds to 32767 and passes, 32767.5 rounds to 32768 and fails.
  if (rounded < -32768.0 || rounded > 32767.0) return false;
  *value = static_cast<int16_t>(rounded);
  return true;
}

MozChunk ParseMozChunk(std::string_view chunk) {
  MozChunk out;
  out.excerpt = Excerpt(chunk, 0, 200);
  std::size_t i = 0;
  // `from` is the index of the command's letter, so the whole command is parsed anew once more
  // bytes are there. "ac12" gives the command "a" and consumed 1, and Feed keeps "c12".
  auto wait = [&](std::size_t from) {
    out.consumed = from;
    return out;
  };
  auto broken = [&](std::size_t from, std::size_t at) {
    out.broken = kMissingSep + Excerpt(chunk, at, 80);
    out.consumed = from;
    return out;
  };
  while (i < chunk.size()) {
    const char letter = chunk[i];
    MozCommand m;
    m.letter = letter;
    switch (letter) {
      case 'c':
      case 'r': {
        const std::size_t comma = FindSep(chunk, i + 1, ',');
        if (comma == std::string_view::npos)
          return NeverEnds(chunk, i + 1) ? broken(i, i) : wait(i);
        const std::size_t semi = FindSep(chunk, comma + 1, ';');
        if (semi == std::string_view::npos)
          return NeverEnds(chunk, comma + 1) ? broken(i, comma) : wait(i);
        // For "c10,5;" at i = 0 the comma is at 3 and the semicolon at 5, giving "10" and "5". A
        // number that fails still leaves the command in the list with its report, and parsing goes
        // on after the ";".
        m.numbersOk = ParseMozNumber(chunk.substr(i + 1, comma - i - 1), &m.start) &&
                      ParseMozNumber(chunk.substr(comma + 1, semi - comma - 1), &m.length);
        if (!m.numbersOk) m.report = "MozDoCommand: " + out.excerpt;
        out.commands.push_back(std::move(m));
        i = semi + 1;
        break;
      }
      case 'd':
      case 'm':
      case 'W': {
        const std::size_t semi = FindSep(chunk, i + 1, ';');
        if (semi == std::string_view::npos)
          return NeverEnds(chunk, i + 1) ? broken(i, i) : wait(i);
        m.text = std::string(chunk.substr(i + 1, semi - i - 1));
        out.commands.push_back(std::move(m));
        i = semi + 1;
        break;
      }
      case 't': {
        // The length field runs to the next ",".
        std::size_t j = i + 1;
        while (j < chunk.size() && j - (i + 1) <= kMaxLengthField && chunk[j] != ',') ++j;
        // Twenty bytes may stand before the comma; a 21st that is no comma makes the field full.
        // This is tested apart from the end of the chunk, so a full field is reported at once
        // instead of waiting.
        const bool fieldFull = j - (i + 1) > kMaxLengthField;
        if (j == chunk.size() && !fieldFull) return wait(i);
        if (fieldFull) {
          // No "," follows: nothing is shown, parsing goes on after the "t".
          m.report = "MozDoCommand: t missing length";
          // Letter 0 keeps a consumer that looks for "t" from taking this as page text; the entry
          // only carries its report.
          m.letter = 0;
          out.commands.push_back(std::move(m));
          ++i;
          break;
        }
        const std::string_view field = chunk.substr(i + 1, j - i - 1);
        int64_t length = 0;
        // An empty or non-digit field leaves length 0, so the command holds no text and the bytes
        // after the comma are parsed as commands.
        if (!IsDigits(field)) {
          m.report = "MozDoCommand: t length error";
        } else {
          // Read no further than the bound: twenty digits would overflow,
          // and a wrapped length would pass as a small one.
          for (char c : field) {
            length = length * 10 + (c - '0');
            if (length > kMaxPageTextBytes) break;
          }
          if (length > kMaxPageTextBytes) {
            out.broken = "MozDoCommand: t length error";
            out.consumed = i;
            return out;
          }
        }
        const std::size_t textStart = j + 1;
        // For "t5,he" textStart is 3 and two bytes are left, so take is 2 and textExpected 3. Text
        // falls short only when the chunk runs out, so an incomplete "t" is the last command of
        // its chunk.
        const std::size_t take =
            static_cast<std::size_t>(std::min<int64_t>(length, chunk.size() - textStart));
        m.text = std::string(chunk.substr(textStart, take));
        m.textLength = length;
        m.textComplete = static_cast<int64_t>(take) == length;
        if (!m.textComplete) out.textExpected = length - static_cast<int64_t>(take);
        out.commands.push_back(std::move(m));
        i = textStart + take;
        break;
      }
      case 'a':
      case 'f':
      case 'L':
      case 'p':
      case 'b':
        out.commands.push_back(std::move(m));
        ++i;
        break;
      default:  // "s", "w", "u" and every other byte: nothing
        ++i;
        break;
    }
  }
  out.consumed = chunk.size();
  return out;
}

// Owed page text is taken off first, unparsed, because its bytes could look like commands. Owed
// text and a held command never exist together: a "t" cut short consumes its chunk to the end,
// which leaves held_ empty.
MozArrival MozFramer::Feed(std::string_view bytes) {
  MozArrival a;
  if (expected_ > 0) {
    const std::size_t take = static_cast<std::size_t>(std::min<int64_t>(expected_, bytes.size()));
    a.text = std::string(bytes.substr(0, take));
    a.hadText = take > 0;
    expected_ -= static_cast<int64_t>(take);
    a.textCompletes = expected_ == 0;
    bytes.remove_prefix(take);
  }
  // Returning here also preserves expected_ while page text is still owed; parsing an empty chunk
  // would set it to 0, and the next piece of text would be read as commands.
  if (bytes.empty() && held_.empty()) return a;
  std::string joined = std::move(held_);
  held_.clear();
  joined.append(bytes);
  a.parsed = ParseMozChunk(joined);
  a.hadCommands = a.parsed.consumed > 0 || !a.parsed.broken.empty();
  expected_ = a.parsed.textExpected;
  if (a.parsed.broken.empty()) held_ = joined.substr(a.parsed.consumed);
  return a;
}

std::string DecodePageText(std::string& carry, std::string_view bytes) {
  std::string joined;
  std::string_view data = bytes;
  if (!carry.empty()) {
    joined = std::move(carry);
    joined.append(bytes);
    data = joined;
  }
  carry.clear();
  std::string out;
  out.reserve(data.size());
  const std::size_t n = data.size();
  std::size_t k = 0;
  while (k < n) {
    // A run of plain bytes goes over in one piece.
    std::size_t run = k;
    while (run < n && static_cast<unsigned char>(data[run]) < 0x80) ++run;
    if (run > k) {
      if (run == n && data[n - 1] == '\r') {
        out.append(data.substr(k, n - 1 - k));
        carry = "\r";  // a CR LF cut in two stays one line break
        break;
      }
      out.append(data.substr(k, run - k));
      k = run;
      continue;
    }
    const unsigned char v = static_cast<unsigned char>(data[k]);
    const std::size_t len = v >= 0xC2 && v <= 0xDF ? 2 : v >= 0xE0 && v <= 0xEF ? 3
                          : v >= 0xF0 && v <= 0xF4 ? 4 : 0;
    bool ok = len != 0;
    // Bytes already here are checked even when the sequence is cut, so only a start that can still
    // become valid goes into carry, three bytes at most. E2 82 waits for its third byte; E2 28
    // does not wait.
    const std::size_t have = ok ? std::min(len, n - k) : 1;
    for (std::size_t j = 1; ok && j < have; ++j) {
      const unsigned char b = static_cast<unsigned char>(data[k + j]);
      if (!IsContinuation(b)) ok = false;
      // Overlong forms, surrogates and values past U+10FFFF.
      if (j == 1 && ((v == 0xE0 && b < 0xA0) || (v == 0xED && b > 0x9F) ||
                     (v == 0xF0 && b < 0x90) || (v == 0xF4 && b > 0x8F)))
        ok = false;
    }
    if (!ok) {
      // Only the lead byte is replaced and decoding resumes at the next one: E2 28 A1 becomes
      // U+FFFD, "(", U+FFFD.
      zt::text::AppendUtf8(out, kReplacement);
      ++k;
      continue;
    }
    if (have < len) {
      carry = std::string(data.substr(k));
      break;
    }
    // A valid sequence is copied as it stands.
    out.append(data.substr(k, len));
    k += len;
  }
  return out;
}

std::string ColourHex(uint32_t colour) {
  char buf[8];
  // Red is the low byte: 0x000080FF gives "FF8000". Bits 24 to 31 are ignored, and the six digits
  // with the final zero fit buf.
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return buf;
}

std::string HighlightCommand(bool scroll, int32_t start, int32_t length, uint32_t colour) {
  // The start counts from 1 here and from 0 in the command, so start 1 and length 5 give "0,5".
  // Widening first keeps INT32_MIN - 1 from overflowing.
  return std::string(scroll ? "hB" : "hA") + std::to_string(static_cast<int64_t>(start) - 1) +
         "," + std::to_string(length) + ",#" + ColourHex(colour) + ";";
}

std::string MessageCommand(std::string_view text) {
  std::string body(text);
  std::replace(body.begin(), body.end(), ';', ',');
  return "S" + body + ";";
}

std::string ShowFileCommand(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "dFile:///";
  for (char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("/-._~!$&'()*+,=:@").find(ch) != std::string_view::npos;
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out + ";";
}

}  // namespace browserlink
