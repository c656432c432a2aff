// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/tokenreader.h"

#include "platform/core/text.h"

namespace swaplex {
namespace {

// Cuts a text into tokens lazily: Next skips white space and tags, decodes one whole run into
// run_, and hands out its first piece. While run_ holds more, later calls take pieces from it and
// leave the byte position alone. TokenLength sets the size of each piece, and UndoubledToken maps
// a piece with doubled backslashes to its plain form and back.
bool IsWhiteByte(char b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }

}  // namespace

TokenReader::TokenReader(std::string_view text, bool speechTags) : text_(text), tags_(speechTags) {}

// A pair that would begin at the 128th character is left whole for the next token, so this one
// ends at 127.
std::size_t TokenReader::TokenLength(std::size_t from) const {
  std::size_t i = from;
  while (i < run_.size() && i - from < kMaxToken) {
    if (tags_ && run_[i] == U'\\') {
      // Inside a run every backslash is the first of a pair.
      if (i - from + 2 > kMaxToken) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i - from;
}

bool TokenReader::Next() {
  if (next_ < run_.size()) {
    tokenStart_ = next_;
    tokenLength_ = TokenLength(next_);
    next_ += tokenLength_;
    gapBegin_ = gapEnd_ = byte_;
    return true;
  }
  const std::size_t n = text_.size();
  std::size_t pos = byte_;
  gapBegin_ = pos;
  // White space and tags between tokens.  All delimiters are ASCII, which
  // never occurs inside a multi-byte character, so bytes can be scanned.
  while (pos < n) {
    if (IsWhiteByte(text_[pos])) {
      ++pos;
      ++chars_;
      continue;
    }
    // A lone backslash as the last byte also counts as a tag; the search then finds no close and
    // the gap runs to the end.
    if (tags_ && text_[pos] == '\\' && !(pos + 1 < n && text_[pos + 1] == '\\')) {
      const std::size_t close = text_.find('\\', pos + 1);
      const std::size_t end = close == std::string_view::npos ? n : close + 1;
      chars_ += zt::text::Length(text_.substr(pos, end - pos));
      pos = end;
      continue;
    }
    break;
  }
  gapEnd_ = pos;
  if (pos >= n) {
    byte_ = pos;
    run_.clear();
    next_ = 0;
    return false;
  }
  std::size_t end = pos;
  while (end < n && !IsWhiteByte(text_[end])) {
    if (tags_ && text_[end] == '\\') {
      if (end + 1 < n && text_[end + 1] == '\\') {
        end += 2;
        continue;
      }
      break;  // a tag opens: the word ends here
    }
    ++end;
  }
  run_ = zt::text::Decode(text_.substr(pos, end - pos));
  runOffset_ = chars_;
  chars_ += run_.size();
  byte_ = end;
  tokenStart_ = 0;
  tokenLength_ = TokenLength(0);
  next_ = tokenLength_;
  return true;
}

UndoubledToken::UndoubledToken(std::u32string_view token, bool speechTags)
    : raw_(token), tags_(speechTags && token.find(U'\\') != std::u32string_view::npos) {
  if (!tags_) return;
  text_.reserve(token.size());
  positions_.reserve(token.size());
  for (std::size_t i = 0; i < token.size(); ++i) {
    // For a, backslash, backslash, b the positions are 0, 1, 3, and Position(3) gives the length,
    // 4.
    positions_.push_back(static_cast<char32_t>(i));
    text_.push_back(token[i]);
    if (token[i] == U'\\' && i + 1 < token.size() && token[i + 1] == U'\\') ++i;
  }
}

std::size_t UndoubledToken::Position(std::size_t k) const {
  if (!tags_) return k;
  return k < positions_.size() ? positions_[k] : raw_.size();
}

}  // namespace swaplex
