// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_CONVERT_H
#define PLATFORM_CORE_CONVERT_H

// Conversions with the results of the original runtime, which stored
// settings and formats rely on: rounding half to even, Val, IsNumeric and
// the Booleans stored as the texts "True" and "False".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt::vb {

// Rounds to the nearest integer, halves to the even one (2.5 -> 2).
double RoundHalfEven(double v);

// CInt / CLng: round half to even; a value out of range raises error 6
// (Overflow).  The text forms raise error 13 (Type mismatch) for a text
// that IsNumeric refuses.
int16_t CInt(double v);
int32_t CLng(double v);
int16_t CInt(std::string_view s);
int32_t CLng(std::string_view s);
double CDbl(std::string_view s);

// Val: reads the leading number of a text, skipping blanks, tabs and line
// feeds anywhere in it; stops at the first character that cannot continue
// a number; knows the "&H" and "&O" prefixes; gives 0 when there is none.
double Val(std::string_view s);

// IsNumeric: the whole text (blanks around it allowed) is one number.
bool IsNumeric(std::string_view s);

// Booleans: "True" / "False" (any case) or a number (non-zero is True).
std::optional<bool> ParseBool(std::string_view s);
bool CBool(std::string_view s);  // error 13 when ParseBool fails
inline const char* BoolText(bool b) { return b ? "True" : "False"; }

// CStr of a number: integers without a decimal point, others with up to 15
// significant digits.
std::string CStr(double v);
std::string CStr(int64_t v);
inline std::string CStr(int v) { return CStr(static_cast<int64_t>(v)); }
inline std::string CStr(bool b) { return BoolText(b); }

// A value of any type taken as text, as the settings readers' defaults are.
// An absent value (the default constructor) is "no default given".
class TextValue {
 public:
  TextValue() = default;
  TextValue(const char* s) : text_(s ? std::string(s) : std::string()) {}
  TextValue(std::string s) : text_(std::move(s)) {}
  TextValue(std::string_view s) : text_(std::string(s)) {}
  TextValue(bool b) : text_(BoolText(b)) {}
  TextValue(int v) : text_(CStr(v)) {}
  TextValue(long v) : text_(CStr(static_cast<int64_t>(v))) {}
  TextValue(long long v) : text_(CStr(static_cast<int64_t>(v))) {}
  TextValue(double v) : text_(CStr(v)) {}

  bool HasValue() const { return text_.has_value(); }
  const std::string& Text() const {
    static const std::string kEmpty;
    return text_ ? *text_ : kEmpty;
  }

 private:
  std::optional<std::string> text_;
};

}  // namespace zt::vb

#endif  // PLATFORM_CORE_CONVERT_H
