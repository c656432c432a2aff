// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/rtftokenizer.h"

#include <limits>

#include "platform/core/text.h"

namespace vocalon {
namespace {

// Splits RTF input into groups, control words, text runs and binary data. Next runs a small state
// machine from pos_ and stops before the byte that begins the next token. Text gathers across
// escapes and line breaks until a brace or a control word ends it. What must outlast a call sits
// in members: the position, a high surrogate waiting for its low half, and two stacks of group
// settings that follow the braces.
bool IsAsciiLetter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool IsAsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }
int HexValue(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return -1;
}

// Clamps instead of overflowing: a digit is taken only while v still fits 32 bits, so the 64-bit
// product cannot overflow. "99999999999" stops growing at 9999999999 and comes out as 2147483647;
// "-12" gives -12.
int32_t ToParameter(const std::string& digits) {
  int64_t v = 0;
  bool negative = false;
  for (char ch : digits) {
    if (ch == '-') {
      negative = true;
      continue;
    }
    if (v <= std::numeric_limits<int32_t>::max()) v = v * 10 + (ch - '0');
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

CRTFTokenizer::CRTFTokenizer(std::string_view input) : in_(input) {}

// One character of raw input: a UTF-8 sequence when the bytes form one,
// else a Windows-1252 byte.
char32_t CRTFTokenizer::ReadRawChar() {
  const auto b0 = static_cast<unsigned char>(in_[pos_]);
  if (b0 >= 0x80) {
    // The lead byte gives the expected length, 0 when it cannot start a sequence. A cut or
    // malformed sequence falls through and gives up only its first byte, so 0xE9 before a space is
    // read as one Windows-1252 character.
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
  return b0 < 0x80 ? char32_t{b0} : zt::text::Cp1252Char(b0);
}

// "\'hh": up to two hexadecimal digits; none gives no character.
bool CRTFTokenizer::ReadHex(char32_t& c) {
  int value = 0;
  int digits = 0;
  while (digits < 2 && pos_ < in_.size()) {
    const int h = HexValue(static_cast<unsigned char>(in_[pos_]));
    // A byte that is no hexadecimal digit stays unread: "\'4z" gives the character with code 4 and
    // leaves the z as text.
    if (h < 0) break;
    value = value * 16 + h;
    ++digits;
    ++pos_;
  }
  if (digits == 0) return false;
  // Only the Western code page is known; other code pages read as it.
  c = value < 0x80 ? char32_t(value) : zt::text::Cp1252Char(static_cast<unsigned char>(value));
  return true;
}

bool CRTFTokenizer::TakeText(RTFToken& token, char32_t c, int& skip) {
  if (skip > 0) {
    --skip;
    return false;
  }
  zt::text::AppendUtf8(token.Text, c);
  return true;
}

bool CRTFTokenizer::Next(RTFToken& t) {
  t = RTFToken{};
  State state = State::Start;
  std::string name, param;
  int skip = 0;

  // Ends a control word; false when it was a "\u" escape and reading goes
  // on (in the text state when it gave a character).
  auto finishWord = [&]() -> bool {
    t.Type = RTFTokenType::ControlWord;
    t.Text = name;
    t.HasParameter = param.find_first_of("0123456789") != std::string::npos;
    t.Parameter = t.HasParameter ? ToParameter(param) : 0;
    if (name == "u" && t.HasParameter) {
      const char32_t unit = static_cast<uint16_t>(t.Parameter);
      t = RTFToken{};
      if (skip > 0) {
        --skip;
        state = State::Start;
        return false;
      }
      char32_t c = unit;
      // Negative parameters were brought back to code units by the cast: -10179 is 0xD83D. A high
      // surrogate gives no character yet and waits for its low half: 0xD83D and then 0xDE00 give
      // 0x10000 + 0xF400 + 0x200 = 0x1F600. A low half with nothing waiting gives U+FFFD.
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHigh_ = unit;
        c = 0;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        c = pendingHigh_ != 0 ? 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00)
                              : char32_t{0xFFFD};
        pendingHigh_ = 0;
      } else {
        pendingHigh_ = 0;
      }
      if (c != 0) zt::text::AppendUtf8(t.Text, c);
      t.Type = RTFTokenType::Text;
      skip = static_cast<int>(std::min<uint32_t>(FallbackCount(), 1'000'000));
      state = State::Text;
      name.clear();
      param.clear();
      return false;
    }
    if (name == "bin") {
      const int64_t n = t.HasParameter ? t.Parameter : 0;
      // The delimiter is already consumed, so the length is checked against the bytes that are
      // left. Those bytes are then taken raw, without reading braces or backslashes: "\bin3 a}b"
      // gives the data "a}b".
      if (n < 0 || static_cast<uint64_t>(n) > in_.size() - pos_) {
        t.Type = RTFTokenType::BadToken;
        return true;
      }
      t.Type = RTFTokenType::Binary;
      t.Text.clear();
      t.Data = std::string(in_.substr(pos_, static_cast<std::size_t>(n)));
      t.HasParameter = true;
      t.Parameter = static_cast<int32_t>(n);
      pos_ += static_cast<std::size_t>(n);
      return true;
    }
    // Holds until the group closes, when its entry is popped; a negative or absent count becomes
    // 0.
    if (name == "uc") fallback_.back() = t.Parameter < 0 ? 0 : static_cast<uint32_t>(t.Parameter);
    if (name == "ansicpg") codePage_.back() = static_cast<uint32_t>(t.Parameter);
    return true;
  };
  // An empty run is not reported; the state returns to Start with the current byte still unread.
  auto endText = [&]() -> bool {
    if (t.Text.empty()) {
      state = State::Start;
      return false;
    }
    t.Type = RTFTokenType::Text;
    return true;
  };

  for (;;) {
    if (pos_ >= in_.size()) {
      switch (state) {
        case State::Start: return false;
        case State::AfterBackslash:
        case State::Parameter:
          if (finishWord()) return true;
          return endText();
        case State::Text: return endText();
      }
    }
    const auto b = static_cast<unsigned char>(in_[pos_]);
    switch (state) {
      case State::Start:
        if (b == '\\') {
          ++pos_;
          state = State::AfterBackslash;
        } else if (b == '{' || b == '}') {
          ++pos_;
          t.Type = RTFTokenType::Group;
          t.Text = std::string(1, static_cast<char>(b));
          // A group starts with copies of both settings and drops them at its end. The last entry
          // is not popped, so back() stays valid after a surplus closing brace.
          if (b == '{') {
            fallback_.push_back(fallback_.back());
            codePage_.push_back(codePage_.back());
          } else if (fallback_.size() > 1) {
            fallback_.pop_back();
            codePage_.pop_back();
          }
          return true;
        } else {
          t.Type = RTFTokenType::Text;
          state = State::Text;
        }
        break;

      case State::AfterBackslash: {
        if ((b == '\r' || b == '\n') && name.empty()) {
          ++pos_;
          t.Type = RTFTokenType::ControlWord;
          t.Text = std::string(1, static_cast<char>(b));
          return true;
        }
        // One space belongs to the word it ends: "\par text" gives the word, then "text" without a
        // leading space.
        if (b == ' ') {
          ++pos_;
          if (finishWord()) return true;
          break;
        }
        if ((b == '-' && !name.empty()) || IsAsciiDigit(b)) {
          state = State::Parameter;
          break;
        }
        if (IsAsciiLetter(b)) {
          name.push_back(static_cast<char>(b));
          ++pos_;
          break;
        }
        // Another byte ends the word but is not consumed: in "\b{" the brace is left for the next
        // call.
        if (!name.empty()) {
          if (finishWord()) return true;
          break;
        }
        char32_t c = 0;
        bool hasChar = true;
        if (b == '\\' || b == '{' || b == '}') {
          c = b;
          ++pos_;
        } else if (b == '\'') {
          ++pos_;
          hasChar = ReadHex(c);
        } else if (b == '~') {
          c = ' ';
          ++pos_;
        } else if (b == '_') {
          c = '-';
          ++pos_;
        } else {
          t.Type = RTFTokenType::ControlWord;
          zt::text::AppendUtf8(t.Text, ReadRawChar());
          return true;
        }
        t.Type = RTFTokenType::Text;
        if (hasChar) TakeText(t, c, skip);
        state = State::Text;
        break;
      }

      case State::Parameter:
        if (IsAsciiDigit(b)) {
          param.push_back(static_cast<char>(b));
          ++pos_;
        } else if (b == '-' && param.empty()) {
          param.push_back('-');
          // A letter right after the digits spoils the word: "\fs24x" gives a BadToken holding
          // "fs".
          ++pos_;
        } else if (IsAsciiLetter(b) && param.find_first_of("0123456789") != std::string::npos) {
          t.Type = RTFTokenType::BadToken;
          t.Text = name;
          return true;
        } else {
          if (b == ' ' || b == '\t' || b == '\r' || b == '\n') ++pos_;
          if (finishWord()) return true;
        }
        break;

      case State::Text:
        if (b == '\\') {
          const unsigned char n = pos_ + 1 < in_.size() ? in_[pos_ + 1] : 0;
          // These escapes stand for text and extend the run, so "a\{b" is one token. Other control
          // words and symbols end it.
          if (n == '\\' || n == '{' || n == '}') {
            pos_ += 2;
            TakeText(t, n, skip);
          } else if (n == '\'') {
            pos_ += 2;
            char32_t c = 0;
            if (ReadHex(c)) TakeText(t, c, skip);
          } else if (endText()) {
            return true;
          }
        } else if (b == '{' || b == '}') {
          if (endText()) return true;
        } else if (b == '\r' || b == '\n') {
          // Line breaks in the input are not text, but one still uses up a fallback character.
          ++pos_;
          if (skip > 0) --skip;
        } else {
          TakeText(t, ReadRawChar(), skip);
        }
        break;
    }
  }
}

}  // namespace vocalon
