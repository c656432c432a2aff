// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/rtfparser.h"

#include "controls/pageimage/numberreader.h"
#include "platform/core/text.h"

#include <algorithm>
#include <array>

namespace Docuvant {

namespace {

// Control words that open a destination of their own, sorted for a binary
// search with a plain byte comparison.
constexpr std::array<std::string_view, 74> kDestinations = {
    "aftncn",   "aftnsep",  "aftnsepc",   "annotation", "atnauthor",
    "atnicn",   "atnid",    "atnref",     "atntime",    "atrfend",
    "atrfstart", "author",  "bkmkend",    "bkmkstart",  "buptim",
    "colortbl", "comment",  "creatim",    "datafield",  "do",
    "doccomm",  "dptxbxtext", "falt",     "field",      "file",
    "filetbl",  "fldinst",  "fldrslt",    "fontemb",    "fontfile",
    "fonttbl",  "footer",   "footerf",    "footerl",    "footerr",
    "footnote", "ftncn",    "ftnsep",     "ftnsepc",    "header",
    "headerf",  "headerl",  "headerr",    "info",       "keycode",
    "keywords", "nextfile", "objalias",   "objclass",   "objdata",
    "object",   "objname",  "objsect",    "objtime",    "operator",
    "pict",     "pn",       "pnseclvl",   "pntext",     "pntxta",
    "pntxtb",   "printim",  "result",     "revtbl",     "revtim",
    "rtf",      "rxe",      "stylesheet", "subject",    "tc",
    "template", "title",    "txe",        "xe"};

bool IsDestination(std::string_view name) {
  return std::binary_search(kDestinations.begin(), kDestinations.end(), name);
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letter test of the Western code page, byte by byte.
bool IsAnsiLetter(unsigned char c) {
  if (c < 0x80) return IsAsciiLetter(c);
  return zt::text::IsLetter(zt::text::Cp1252Char(c));
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsWhite(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const std::unordered_map<std::string_view, RtfHandler>* EmptyTable() {
  static const std::unordered_map<std::string_view, RtfHandler> table;
  return &table;
}

const RtfControlWordMap kBaseMap = {&EmptyTable, nullptr};

}  // namespace

CRTFParser::CRTFParser() { groups_.push_back({}); }
CRTFParser::~CRTFParser() = default;

bool CRTFParser::SetInput(std::string_view rtf) {
  if (inputSet_) return false;
  inputSet_ = true;
  input_ = rtf;
  pos_ = 0;
  return true;
}

const RtfControlWordMap* CRTFParser::GetControlWordMap() const {
  return &kBaseMap;
}
const RtfControlWordMap* CRTFParser::GetBaseControlWordMap() const {
  return nullptr;
}
bool CRTFParser::OnUnknownSymbol(char) { return true; }
bool CRTFParser::OnUnknownControlWord(const std::string&, bool, int32_t) {
  return true;
}
bool CRTFParser::OnGroupStart() { return true; }
bool CRTFParser::OnGroupEnd() { return true; }
bool CRTFParser::OnDestinationChange(const std::string&) { return true; }
bool CRTFParser::OnText(const std::string&) { return true; }
bool CRTFParser::OnBinary(std::string_view) { return true; }
bool CRTFParser::OnError() { return true; }

bool CRTFParser::OnControlSymbol(char symbol) {
  bool found = false;
  const bool ok = LookUp(std::string(1, symbol), false, 0, found);
  return found ? ok : OnUnknownSymbol(symbol);
}

bool CRTFParser::OnControlWord(const std::string& name, bool hasParameter,
                               int32_t parameter) {
  bool found = false;
  const bool ok = LookUp(name, hasParameter, parameter, found);
  return found ? ok : OnUnknownControlWord(name, hasParameter, parameter);
}

bool CRTFParser::LookUp(const std::string& name, bool hasParameter,
                        int32_t parameter, bool& found) {
  for (const RtfControlWordMap* map = GetControlWordMap(); map != nullptr;
       map = map->base) {
    const auto* table = map->table();
    const auto it = table->find(std::string_view(name));
    if (it != table->end()) {
      found = true;
      currentWord_ = name;
      return it->second(*this, hasParameter, parameter);
    }
  }
  found = false;
  return true;
}

const std::string& CRTFParser::Destination() const {
  return groups_.back().destination;
}

const std::string& CRTFParser::EnclosingDestination() const {
  static const std::string kNone;
  return groups_.size() >= 2 ? groups_[groups_.size() - 2].destination : kNone;
}

void CRTFParser::AppendText(std::string& text, unsigned char byte) {
  if (skip_ > 0) {
    --skip_;
    return;
  }
  // Code pages other than the Western one have no table here; their bytes
  // are read as Windows-1252.
  if (byte < 0x80) {
    text += static_cast<char>(byte);
  } else {
    zt::text::AppendUtf8(text, zt::text::Cp1252Char(byte));
  }
}

void CRTFParser::AppendUnicode(std::string& text, int32_t parameter) {
  const auto unit = static_cast<char16_t>(static_cast<uint32_t>(parameter) &
                                          0xFFFFu);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (highSurrogate_ == 0) return;  // a lone half converts to nothing
    const char32_t c = 0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10) +
                       (char32_t{unit} - 0xDC00);
    highSurrogate_ = 0;
    zt::text::AppendUtf8(text, c);
  } else {
    highSurrogate_ = 0;
    if (unit != 0) zt::text::AppendUtf8(text, unit);
  }
  skip_ = std::max(0, skipCounts_.back());
}

int CRTFParser::ReadHexByte() {
  int value = 0;
  int digits = 0;
  while (digits < 2 && pos_ < input_.size()) {
    const int h = HexValue(static_cast<unsigned char>(input_[pos_]));
    if (h < 0) break;
    value = value * 16 + h;
    ++digits;
    ++pos_;
  }
  return digits > 0 ? value : -1;
}

void CRTFParser::FinishToken(RtfToken& t) {
  if (t.kind == RtfToken::Kind::ControlWord) {
    if (t.text == "bin" && t.hasParameter) {
      const std::size_t left = input_.size() - pos_;
      if (t.parameter < 0 || static_cast<std::size_t>(t.parameter) > left) {
        t.kind = RtfToken::Kind::Error;
      } else {
        t.kind = RtfToken::Kind::Binary;
        t.data = input_.substr(pos_, static_cast<std::size_t>(t.parameter));
        pos_ += static_cast<std::size_t>(t.parameter);
      }
    } else if (t.text == "uc") {
      skipCounts_.back() = t.parameter;
    } else if (t.text == "ansicpg") {
      codePages_.back() = t.parameter;
    }
  } else if (t.kind == RtfToken::Kind::Group) {
    if (t.text == "{") {
      skipCounts_.push_back(skipCounts_.back());
      codePages_.push_back(codePages_.back());
    } else if (skipCounts_.size() > 1) {
      skipCounts_.pop_back();
      codePages_.pop_back();
    }
  }
}

bool CRTFParser::NextToken(RtfToken& t) {
  enum class State { Start, Name, Parameter, Text };
  State state = State::Start;
  t.kind = RtfToken::Kind::Text;
  t.text.clear();
  t.hasParameter = false;
  t.parameter = 0;
  t.data = {};
  std::string digits;
  const std::size_t n = input_.size();

  // Ends a numeric parameter; true when the token is complete.
  auto endParameter = [&]() {
    std::size_t p = 0;
    t.hasParameter = true;
    t.parameter = ReadDecimal(digits, p);
    digits.clear();
    if (t.text != "u") return true;
    t.kind = RtfToken::Kind::Text;
    t.text.clear();
    if (skip_ > 0) {
      --skip_;  // the \u itself counts as one skipped character
    } else {
      AppendUnicode(t.text, t.parameter);
    }
    t.hasParameter = false;
    t.parameter = 0;
    state = State::Text;
    return false;
  };

  while (true) {
    if (pos_ >= n) {
      if (state == State::Start) return false;
      if (state == State::Parameter && !endParameter()) continue;
      if (state == State::Text && t.text.empty()) return false;
      FinishToken(t);
      return true;
    }
    const auto c = static_cast<unsigned char>(input_[pos_]);
    switch (state) {
      case State::Start:
        ++pos_;
        if (c == '\\') {
          t.kind = RtfToken::Kind::ControlWord;
          state = State::Name;
        } else if (c == '{' || c == '}') {
          t.kind = RtfToken::Kind::Group;
          t.text = static_cast<char>(c);
          FinishToken(t);
          return true;
        } else {
          --pos_;
          t.kind = RtfToken::Kind::Text;
          state = State::Text;
        }
        break;

      case State::Name:
        ++pos_;
        if ((c == '\r' || c == '\n') && t.text.empty()) {
          t.text = static_cast<char>(c);
          FinishToken(t);
          return true;
        }
        if (c == ' ') {
          FinishToken(t);
          return true;
        }
        if (IsDigit(c) || (c == '-' && !t.text.empty())) {
          --pos_;
          state = State::Parameter;
          break;
        }
        if (IsAnsiLetter(c)) {
          t.text += static_cast<char>(c);
          break;
        }
        if (!t.text.empty()) {
          --pos_;
          FinishToken(t);
          return true;
        }
        // A control symbol.
        if (c == '\'' || c == '\\' || c == '{' || c == '}' || c == '_' ||
            c == '~') {
          t.kind = RtfToken::Kind::Text;
          if (c == '\'') {
            const int b = ReadHexByte();
            if (b >= 0) AppendText(t.text, static_cast<unsigned char>(b));
          } else {
            AppendText(t.text, c == '_' ? '-' : c == '~' ? ' ' : c);
          }
          state = State::Text;
          break;
        }
        t.text = static_cast<char>(c);
        FinishToken(t);
        return true;

      case State::Parameter:
        if (c == '-' && digits.empty()) {
          digits += '-';
          ++pos_;
        } else if (IsDigit(c)) {
          if (digits.size() < 16) digits += static_cast<char>(c);
          ++pos_;
        } else if (IsAnsiLetter(c)) {
          ++pos_;
          t.kind = RtfToken::Kind::Error;
          return true;
        } else {
          if (IsWhite(c)) ++pos_;
          if (endParameter()) {
            FinishToken(t);
            return true;
          }
        }
        break;

      case State::Text: {
        if (c == '\\' && pos_ + 1 < n) {
          const auto next = static_cast<unsigned char>(input_[pos_ + 1]);
          if (next == '\\' || next == '{' || next == '}') {
            pos_ += 2;
            AppendText(t.text, next);
            break;
          }
          if (next == '\'') {
            pos_ += 2;
            const int b = ReadHexByte();
            if (b >= 0) AppendText(t.text, static_cast<unsigned char>(b));
            break;
          }
        }
        if (c == '\\' || c == '{' || c == '}') {
          if (t.text.empty()) {
            state = State::Start;
            break;
          }
          FinishToken(t);
          return true;
        }
        ++pos_;
        if (c == '\r' || c == '\n') {
          if (skip_ > 0) --skip_;
          break;
        }
        AppendText(t.text, c);
        break;
      }
    }
  }
}

bool CRTFParser::ParseTokens(int64_t count) {
  bool ok = true;
  RtfToken t;
  for (int64_t i = 0; ok && (count < 0 || i < count); ++i) {
    if (!NextToken(t)) break;
    switch (t.kind) {
      case RtfToken::Kind::ControlWord: {
        const std::string& name = t.text;
        if (name.empty() || IsAsciiLetter(static_cast<unsigned char>(name[0]))) {
          GroupState& top = groups_.back();
          if (top.ignorable || IsDestination(name)) {
            top.ignorable = false;
            top.destination = name;
            ok = OnDestinationChange(name);
          }
          ok = OnControlWord(name, t.hasParameter, t.parameter) && ok;
        } else {
          const char symbol = name[0];
          if (symbol == '*') groups_.back().ignorable = true;
          if (symbol == '\r' || symbol == '\n') {
            ok = OnControlWord("par", false, 0);
          } else {
            ok = OnControlSymbol(symbol);
          }
        }
        break;
      }
      case RtfToken::Kind::Group:
        if (t.text == "{") {
          groups_.push_back(groups_.back());
          ++depth_;
          ok = OnGroupStart();
        } else {
          --depth_;
          ok = OnGroupEnd();
          if (groups_.size() >= 2) {
            GroupState popped = std::move(groups_.back());
            groups_.pop_back();
            if (groups_.back().destination != popped.destination) {
              ok = OnDestinationChange(groups_.back().destination) && ok;
            }
          }
          if (depth_ < 0) ok = false;
        }
        break;
      case RtfToken::Kind::Text:
        ok = OnText(t.text);
        break;
      case RtfToken::Kind::Binary:
        ok = OnBinary(t.data);
        break;
      case RtfToken::Kind::Error:
        ok = OnError();
        break;
    }
  }
  return ok;
}

}  // namespace Docuvant
