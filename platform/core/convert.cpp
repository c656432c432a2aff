// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace zt::vb {
namespace {

// Converts text to numbers and Booleans and back. Val takes whatever number leads the text and
// gives 0 when there is none, while CDbl, and CInt and CLng through it, raise Type mismatch unless
// IsNumeric or ParseBool accepts the whole text. After that check the strict path strips commas
// and rewrites the exponent letter before strtod. RadixValue reads the digits of the "&" forms for
// both paths, and RoundHalfEven runs before the integer range checks.
std::string_view TrimBlanks(std::string_view s) { return text::TrimAny(s); }

// Parses "&H..." / "&O..." digits; ok is false when no digit follows.
std::optional<double> RadixValue(std::string_view digits, int radix) {
  if (digits.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (radix == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') d = (c | 0x20) - 'a' + 10;
    else return std::nullopt;
    if (d >= radix) return std::nullopt;
    v = v * radix + d;
    // Tested after each digit, so v stays below 2^36 and cannot wrap, however long the text is.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  // As the original runtime: a value that fits 16 bits is a 16-bit integer,
  // else a 32-bit one, so "&HFFFF" is -1.
  if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(v));
  // &H10000 gives 65536 here, while &HFFFFFFFF wraps to -1.
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

}  // namespace

// Works from the floor, so negative halves come out right too: -2.5 has floor -3 and diff 0.5, -3
// is odd, and the result is -2. NaN and the infinities come back unchanged.
double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int16_t CInt(double v) {
  const double r = RoundHalfEven(v);
  // The limits apply to the rounded value: 32767.5 becomes 32768 and overflows, while -32768.5
  // becomes -32768 and passes. The negated test also refuses NaN, which fails both comparisons.
  if (!(r >= -32768 && r <= 32767)) Raise(errnum::kOverflow, "Overflow");
  return static_cast<int16_t>(r);
}

int32_t CLng(double v) {
  const double r = RoundHalfEven(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(errnum::kOverflow, "Overflow");
  return static_cast<int32_t>(r);
}

double CDbl(std::string_view s) {
  // ParseBool accepts numbers as well, so without the IsNumeric test "12" would come out as -1.
  // Only the words take this exit.
  if (auto b = ParseBool(s); b && !IsNumeric(s)) return *b ? -1 : 0;
  if (!IsNumeric(s)) Raise(errnum::kTypeMismatch, "Type mismatch");
  std::string clean;
  for (char c : TrimBlanks(s)) {
    if (c != ',') clean.push_back(c);
  }
  // Has to come before the D to e rewrite, because D is a digit in a hexadecimal text: &H1D is 29.
  if (clean.size() > 1 && clean[0] == '&') return Val(clean);
  // strtod does not know D as an exponent letter; 1.5D3 becomes 1.5e3, which is 1500.
  for (char& c : clean) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::strtod(clean.c_str(), nullptr);
}

int16_t CInt(std::string_view s) { return CInt(CDbl(s)); }
int32_t CLng(std::string_view s) { return CLng(CDbl(s)); }

double Val(std::string_view s) {
  std::string t;
  t.reserve(s.size());
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\n') t.push_back(c);
  }
  if (t.size() >= 2 && t[0] == '&') {
    const char kind = static_cast<char>(t[1] | 0x20);
    std::size_t i = 2;
    const int radix = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
    if (radix == 0) return 0;
    // Finds the end of the digits by trying one character at a time, so &HFG stops after the F and
    // gives 15.
    std::size_t j = i;
    while (j < t.size() && RadixValue(std::string_view(t).substr(j, 1), radix)) ++j;
    auto v = RadixValue(std::string_view(t).substr(i, j - i), radix);
    // A prefix without digits, or a value beyond 32 bits, gives 0.
    return v ? *v : 0;
  }
  std::string num;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) num.push_back(t[i++]);
  bool digits = false, dot = false;
  while (i < t.size()) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      num.push_back(c);
      digits = true;
    } else if (c == '.' && !dot) {
      num.push_back(c);
      dot = true;
    } else {
      break;
    }
    ++i;
  }
  if (!digits) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp.push_back(t[j++]);
    const std::size_t start = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') exp.push_back(t[j++]);
    // The exponent is kept only when it has a digit: 12E+ stays 12, and 12E+1 is 120.
    if (j > start) num += exp;
  }
  return std::strtod(num.c_str(), nullptr);
}

bool IsNumeric(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return false;
  if (s[0] == '&') {
    if (s.size() < 3) return false;
    const char kind = static_cast<char>(s[1] | 0x20);
    if (kind == 'h') return RadixValue(s.substr(2), 16).has_value();
    if (kind == 'o') return RadixValue(s.substr(2), 8).has_value();
    return false;
  }
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  bool digits = false;
  // A comma may stand anywhere between the first digit and the point; grouping is not checked, so
  // 1,2,,3 is numeric and CDbl reads it as 123.
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == ',' && digits))) {
    if (s[i] != ',') digits = true;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      digits = true;
      ++i;
    }
  }
  // 5. and .5 pass, a lone sign or point does not.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start) return false;
  }
  // Anything left over refuses the text: 12abc fails here, although Val reads it as 12.
  return i == s.size();
}

std::optional<bool> ParseBool(std::string_view s) {
  const std::string_view t = TrimBlanks(s);
  if (text::EqualsNoCase(t, "True")) return true;
  if (text::EqualsNoCase(t, "False")) return false;
  if (IsNumeric(t)) {
    std::string clean;
    for (char c : t) {
      // This also turns a hexadecimal digit D into e. The value changes, but one non-zero digit
      // replaces another, so the test against zero gives the same answer.
      if (c != ',') clean.push_back(c == 'd' || c == 'D' ? 'e' : c);
    }
    const double v = clean[0] == '&' ? Val(clean) : std::strtod(clean.c_str(), nullptr);
    return v != 0;
  }
  return std::nullopt;
}

bool CBool(std::string_view s) {
  auto b = ParseBool(s);
  if (!b) Raise(errnum::kTypeMismatch, "Type mismatch");
  return *b;
}

std::string CStr(int64_t v) { return std::to_string(v); }

std::string CStr(double v) {
  // A whole number below 1e15 has at most 15 digits and fits int64_t. 1e15 itself goes to %G and
  // comes out as 1E+15.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<int64_t>(v));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string s = buf;
  // "1.5E+20" stays; "0.10000000000000" style tails never occur with %G.
  return s;
}

}  // namespace zt::vb
