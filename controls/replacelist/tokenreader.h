// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_TOKENREADER_H
#define CONTROLS_REPLACELIST_TOKENREADER_H

// Cuts a searched text into tokens: runs of at most 128 characters between
// white space (space, tab, line feed, carriage return).  A longer run is
// read as several tokens of 128 characters and a remainder.
//
// With speech tags on, the text is in the tag language of the speech
// engine: a backslash followed by anything but a backslash opens a tag that
// runs up to and including the next backslash (or to the end of the text),
// and two backslashes stand for one literal backslash.  Tags are skipped
// like white space, and a tag that opens right after a word ends the
// word, so that a word is matched whatever marks stand around it.  A pair
// of backslashes is never split between two tokens.
//
// Offsets count characters of the UTF-8 text (malformed bytes count one
// each, as everywhere in the program).  The reader keeps views of the text:
// the text must outlive it.

#include <cstddef>
#include <string>
#include <string_view>

namespace swaplex {

class TokenReader {
 public:
  static constexpr std::size_t kMaxToken = 128;

  TokenReader(std::string_view text, bool speechTags);

  // Reads the next token; false when only white space and tags remain.
  bool Next();

  // The characters of the token as they stand in the text.
  std::u32string_view Chars() const {
    return std::u32string_view(run_).substr(tokenStart_, tokenLength_);
  }
  // Character offset of the token in the text.
  std::size_t Offset() const { return runOffset_ + tokenStart_; }
  // The bytes skipped before this token (empty inside a long run); after
  // Next has returned false, the rest of the text.
  std::string_view Gap() const { return text_.substr(gapBegin_, gapEnd_ - gapBegin_); }

 private:
  std::size_t TokenLength(std::size_t from) const;

  std::string_view text_;
  bool tags_;
  std::size_t byte_ = 0;   // first byte after the current run
  std::size_t chars_ = 0;  // character offset of byte_
  std::u32string run_;     // the current run, decoded
  std::size_t runOffset_ = 0;
  std::size_t next_ = 0;  // start of the next token within run_
  std::size_t tokenStart_ = 0;
  std::size_t tokenLength_ = 0;
  std::size_t gapBegin_ = 0;
  std::size_t gapEnd_ = 0;
};

// In the tag language a token's doubled backslashes are one character.
// Undoubled holds the token as the list sees it; Position(k) gives the
// index in the token of its character k (Position(size) the token length).
class UndoubledToken {
 public:
  UndoubledToken(std::u32string_view token, bool speechTags);
  std::u32string_view Text() const { return tags_ ? std::u32string_view(text_) : raw_; }
  std::size_t Position(std::size_t k) const;

 private:
  std::u32string_view raw_;
  bool tags_;
  std::u32string text_;
  std::u32string positions_;  // only with tags: raw index of each character
};

inline bool IsWhiteSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_TOKENREADER_H
