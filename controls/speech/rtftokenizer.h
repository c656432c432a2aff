// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_RTFTOKENIZER_H
#define CONTROLS_SPEECH_RTFTOKENIZER_H

// Cuts RTF into tokens: control words and symbols, group braces, runs of
// text and "\bin" data.  Escapes are decoded on the way: "\'hh" through
// the current code page (Windows-1252), "\uN" as the Unicode character
// with its fallback characters dropped, "\~" as a blank, "\_" as "-".
// Text tokens are UTF-8; raw bytes of the input that are not UTF-8 are
// read as Windows-1252.  The input is not copied and must outlive the
// tokenizer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

enum class RTFTokenType { ControlWord = 0, Group = 1, Text = 2, Binary = 3, BadToken = 4 };

struct RTFToken {
  RTFTokenType Type = RTFTokenType::Text;
  // Control word or symbol name; "{" or "}"; the decoded text.
  std::string Text;
  std::string Data;  // the bytes of a binary token
  bool HasParameter = false;
  int32_t Parameter = 0;
};

class CRTFTokenizer {
 public:
  explicit CRTFTokenizer(std::string_view input);

  bool AtEnd() const { return pos_ >= in_.size(); }
  // Reads the next token; false at the end of the input (no token).
  bool Next(RTFToken& token);

  // The current Unicode fallback count ("\ucN") and code page.
  uint32_t FallbackCount() const { return fallback_.back(); }
  uint32_t CodePage() const { return codePage_.back(); }

 private:
  enum class State { Start, AfterBackslash, Parameter, Text };
  bool Finish(RTFToken& token, State state, std::string& name, std::string& param);
  bool ReadHex(char32_t& c);
  char32_t ReadRawChar();
  bool TakeText(RTFToken& token, char32_t c, int& skip);

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<uint32_t> fallback_{1};
  std::vector<uint32_t> codePage_{0};
  char32_t pendingHigh_ = 0;  // first half of a UTF-16 pair from "\u"
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_RTFTOKENIZER_H
