// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/tokenizer.h"

#include <algorithm>
#include <limits>

#include "platform/core/charclass.h"
#include "platform/core/text.h"
#include "platform/rtf/codepage.h"

namespace zt::rtf {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// More fallback characters than this are taken as this many: a damaged
// count cannot make the reader drop the rest of a document.
constexpr uint32_t kMaxFallback = 1000;

// No character: an escape without its digits.
constexpr char32_t kNoChar = 0xFFFFFFFF;

}  // namespace

Tokenizer::Tokenizer(std::string_view input) : in_(input) {}

// One character of raw input: a UTF-8 sequence when the bytes form one in
// a Western document, else a byte (or a lead and trail byte) of the code
// page.
char32_t Tokenizer::ReadRawChar() {
  const auto b0 = static_cast<unsigned char>(in_[pos_]);
  if (b0 < 0x80) {
    ++pos_;
    return b0;
  }
  if (Page() == 1252) {
    const int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (len != 0 && pos_ + len <= in_.size()) {
      const std::string_view seq = in_.substr(pos_, len);
      if (zt::text::IsValidUtf8(seq)) {
        pos_ += len;
        return zt::text::Decode(seq)[0];
      }
    }
  }
  ++pos_;
  const rtf::CodePage& page = rtf::CodePage::For(Page());
  if (page.IsLeadByte(b0) && pos_ < in_.size()) {
    return page.Decode(b0, static_cast<unsigned char>(in_[pos_++]));
  }
  return page.Decode(b0);
}

// Up to two hex digits after "\'"; -1 when there are none.
int Tokenizer::ReadHexByte() {
  int value = 0;
  int digits = 0;
  while (digits < 2 && pos_ < in_.size()) {
    const int h = zt::chars::HexValue(static_cast<unsigned char>(in_[pos_]));
    if (h < 0) break;
    value = value * 16 + h;
    ++digits;
    ++pos_;
  }
  return digits > 0 ? value : -1;
}

// The character of "\'hh" (pos_ after the quote), with its trail byte when
// it leads one; kNoChar when no digit follows ("\'00" is a NUL character).
char32_t Tokenizer::ReadHexChar() {
  const int lead = ReadHexByte();
  if (lead < 0) return kNoChar;
  const rtf::CodePage& page = rtf::CodePage::For(Page());
  const auto b = static_cast<unsigned char>(lead);
  if (page.IsLeadByte(b)) {
    if (pos_ + 1 < in_.size() && in_[pos_] == '\\' && in_[pos_ + 1] == '\'') {
      const std::size_t at = pos_;
      pos_ += 2;
      const int trail = ReadHexByte();
      if (trail >= 0) return page.Decode(b, static_cast<unsigned char>(trail));
      pos_ = at;
    } else if (pos_ < in_.size() && static_cast<unsigned char>(in_[pos_]) >= 0x40) {
      return page.Decode(b, static_cast<unsigned char>(in_[pos_++]));
    }
  }
  return page.Decode(b);
}

// pos_ is at a backslash.
Tokenizer::Item Tokenizer::Read() {
  Item it;
  ++pos_;
  if (pos_ >= in_.size()) {
    it.kind = Kind::kSymbol;  // a lone backslash at the end
    return it;
  }
  const auto b = static_cast<unsigned char>(in_[pos_]);
  if (IsAsciiLetter(b)) {
    it.kind = Kind::kWord;
    while (pos_ < in_.size() && IsAsciiLetter(static_cast<unsigned char>(in_[pos_])))
      it.name.push_back(in_[pos_++]);
    const std::size_t start = pos_;
    if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
    int64_t value = 0;
    bool digits = false;
    while (pos_ < in_.size() && zt::chars::IsAsciiDigit(static_cast<unsigned char>(in_[pos_]))) {
      digits = true;
      if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (!digits) {
      pos_ = start;  // a hyphen without digits is text
    } else {
      if (in_[start] == '-') value = -value;
      it.hasParameter = true;
      it.parameter = static_cast<int32_t>(std::clamp<int64_t>(
          value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      // A letter glued to the parameter is no control word; the letter
      // goes with it.
      if (pos_ < in_.size() && IsAsciiLetter(static_cast<unsigned char>(in_[pos_]))) {
        ++pos_;
        it.bad = true;
        return it;
      }
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    return it;
  }
  ++pos_;
  switch (b) {
    case '\\':
    case '{':
    case '}':
      it.kind = Kind::kChar;
      it.c = b;
      return it;
    case '~':
      it.kind = Kind::kChar;
      it.c = ' ';
      it.startsText = true;
      return it;
    case '_':
      it.kind = Kind::kChar;
      it.c = '-';
      it.startsText = true;
      return it;
    case '\'':
      it.kind = Kind::kSkippable;  // the caller reads the hex digits
      return it;
    case '\r':
    case '\n':
      it.kind = Kind::kSymbol;
      it.name = std::string(1, static_cast<char>(b));
      return it;
    default:
      --pos_;
      it.kind = Kind::kSymbol;
      zt::text::AppendUtf8(it.name, ReadRawChar());
      return it;
  }
}

void Tokenizer::Apply(const Item& w) {
  if (w.name == "uc") {
    fallback_.back() = static_cast<uint32_t>(std::clamp<int32_t>(w.parameter, 0, kMaxFallback));
  } else if (w.name == "ansicpg" && w.hasParameter && w.parameter > 0) {
    codePage_ = static_cast<uint32_t>(w.parameter);
  } else if (w.name == "ansi") {
    codePage_ = 1252;
  } else if (w.name == "mac") {
    codePage_ = 10000;
  } else if (w.name == "pc") {
    codePage_ = 437;
  } else if (w.name == "pca") {
    codePage_ = 850;
  }
}

bool Tokenizer::Next(Token& t) {
  t = Token{};
  bool text = false;  // a text token is being gathered
  // The first half of a UTF-16 pair that never got its second.
  auto flushHigh = [&] {
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    zt::text::AppendUtf8(t.Text, 0xFFFD);
  };
  auto take = [&](char32_t c) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    flushHigh();
    text = true;
    t.Type = TokenType::Text;
    zt::text::AppendUtf8(t.Text, c);
  };

  while (pos_ < in_.size()) {
    const auto b = static_cast<unsigned char>(in_[pos_]);
    if (b == '{' || b == '}') {
      if (text) flushHigh();
      if (text && !t.Text.empty()) return true;
      ++pos_;
      skip_ = 0;
      pendingHigh_ = 0;
      t = Token{};
      t.Type = TokenType::Group;
      t.Text = std::string(1, static_cast<char>(b));
      if (b == '{') {
        fallback_.push_back(fallback_.back());
      } else if (fallback_.size() > 1) {
        fallback_.pop_back();
      }
      return true;
    }
    if (b == '\r' || b == '\n') {
      ++pos_;
      continue;
    }
    if (b != '\\') {
      if (skip_ > 0) {
        // A fallback is counted in bytes, never decoded.
        ++pos_;
        --skip_;
        continue;
      }
      take(ReadRawChar());
      continue;
    }
    const std::size_t at = pos_;
    const Item it = Read();
    if (it.kind == Kind::kChar) {
      // "\~" and "\_" are control symbols that begin a text of their own;
      // a fallback being skipped takes them as one character.
      if (it.startsText && skip_ == 0 && text) {
        flushHigh();
        if (!t.Text.empty()) {
          pos_ = at;
          return true;
        }
      }
      take(it.c);
      continue;
    }
    if (it.kind == Kind::kSkippable) {
      if (skip_ > 0) {
        ReadHexByte();
        --skip_;
        continue;
      }
      if (const char32_t c = ReadHexChar(); c != kNoChar) take(c);
      continue;
    }
    if (it.kind == Kind::kWord && it.name == "u" && it.hasParameter && !it.bad) {
      skip_ = 0;  // a new character ends the fallback of the one before
      const char32_t unit = static_cast<uint16_t>(it.parameter);
      text = true;
      t.Type = TokenType::Text;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushHigh();
        pendingHigh_ = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        const char32_t high = pendingHigh_;
        pendingHigh_ = 0;
        take(high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : char32_t{0xFFFD});
      } else if (unit != 0) {
        take(unit);
      }
      skip_ = static_cast<int>(FallbackCount());
      continue;
    }
    // A control word or symbol: it ends a text being gathered, and any
    // fallback left over (a writer that gave fewer than it said).
    if (text) flushHigh();
    if (text && !t.Text.empty()) {
      pos_ = at;
      skip_ = 0;
      return true;
    }
    skip_ = 0;
    pendingHigh_ = 0;
    t = Token{};
    t.Type = it.bad ? TokenType::BadToken : TokenType::ControlWord;
    t.Text = it.name;
    t.HasParameter = it.hasParameter;
    t.Parameter = it.parameter;
    if (it.bad) return true;
    if (it.kind == Kind::kWord && it.name == "bin") {
      const int64_t n = it.hasParameter ? it.parameter : 0;
      if (n < 0 || static_cast<uint64_t>(n) > in_.size() - pos_) {
        t.Type = TokenType::BadToken;
        return true;
      }
      t.Type = TokenType::Binary;
      t.Text.clear();
      t.Data = std::string(in_.substr(pos_, static_cast<std::size_t>(n)));
      pos_ += static_cast<std::size_t>(n);
      return true;
    }
    if (it.kind == Kind::kWord) Apply(it);
    return true;
  }
  if (text) flushHigh();
  return text && !t.Text.empty();
}

}  // namespace zt::rtf
