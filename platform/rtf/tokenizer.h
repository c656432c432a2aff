// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_TOKENIZER_H
#define PLATFORM_RTF_TOKENIZER_H

// The one RTF reader's tokens: control words and symbols, group braces,
// runs of text and "\bin" data.  Text arrives decoded as UTF-8:
//
//   - "\'hh" is a byte of the document's code page (\ansicpg, or \ansi,
//     \mac, \pc, \pca; Windows-1252 when none is named), two of them for a
//     lead and trail byte of the East Asian pages;
//   - "\uN" is the UTF-16 unit N (negative N counts from 65536; a pair
//     makes one character), followed by the "\ucN" fallback characters of
//     the group, which are skipped: each byte, escape or control word
//     counts one, and a brace ends the skipping;
//   - raw bytes are the code page's, except that a well-formed UTF-8
//     sequence in a Western document is read as UTF-8 (text the program
//     itself once stored that way);
//   - "\~" is a blank, "\_" a hyphen; line ends in the text are dropped.
//
// Escapes continue the text they stand in, so "caf\'e9" and "caf\u233?"
// are one text token "café"; "\~" and "\_" begin a text token of their
// own, so "a\~b" is "a" and " b" (a blank at the start of a token is no
// blank between words to a writer that doubles those).  A letter glued to
// a control word's parameter ("\fs24x") makes a bad token with the
// letter.  The input is not copied and must outlive
// the tokenizer.  Nothing is read past the input's end, and nesting costs
// no stack.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::rtf {

enum class TokenType { ControlWord = 0, Group = 1, Text = 2, Binary = 3, BadToken = 4 };

struct Token {
  TokenType Type = TokenType::Text;
  // Control word or symbol name; "{" or "}"; the decoded text.
  std::string Text;
  std::string Data;  // the bytes of a binary token
  bool HasParameter = false;
  int32_t Parameter = 0;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input);

  bool AtEnd() const { return pos_ >= in_.size(); }
  // Reads the next token; false at the end of the input (no token).
  bool Next(Token& token);

  // The current group's Unicode fallback count ("\ucN") and the
  // document's code page.
  uint32_t FallbackCount() const { return fallback_.back(); }
  uint32_t CodePage() const { return codePage_; }
  // The code page of the text from here on, for a font with a character
  // set of its own; 0 goes back to the document's page.
  void SetTextCodePage(uint32_t page) { textCodePage_ = page; }
  // Byte position of the next token.
  std::size_t Position() const { return pos_; }

 private:
  enum class Kind { kEnd, kWord, kSymbol, kBrace, kChar, kSkippable };
  // One lexical item at pos_: a control word (name, parameter), a symbol,
  // a brace, or one character of text (c, 0 for none).
  struct Item {
    Kind kind = Kind::kEnd;
    std::string name;
    bool hasParameter = false;
    int32_t parameter = 0;
    bool bad = false;
    bool startsText = false;  // "\~" and "\_"
    char32_t c = 0;
  };
  Item Read();
  char32_t ReadRawChar();
  char32_t ReadHexChar();
  int ReadHexByte();
  void Apply(const Item& word);

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<uint32_t> fallback_{1};
  uint32_t codePage_ = 1252;
  uint32_t textCodePage_ = 0;
  uint32_t Page() const { return textCodePage_ != 0 ? textCodePage_ : codePage_; }
  char32_t pendingHigh_ = 0;  // first half of a UTF-16 pair from "\u"
  int skip_ = 0;              // fallback characters still to drop
};

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_TOKENIZER_H
