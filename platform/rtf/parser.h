// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_PARSER_H
#define PLATFORM_RTF_PARSER_H

// The one RTF reader: pulls tokens from the Tokenizer, keeps the group
// nesting and each group's destination, and hands every token to a
// virtual operation.  A derived class looks control words up in its own
// keyword table in DispatchControlWord and falls back to the base for the
// rest.  The page text layer, the speech control's RTF massager and the
// rich-text box all read RTF through it.  A parser is opened on one input,
// parsed and destroyed.
//
//   {\rtf1\ansi{\fonttbl{\f0 Arial;}}caf\'e9\par}
//   -> OnGroupStart, "rtf" (destination "rtf"), "ansi", OnGroupStart,
//      "fonttbl" (destination "fonttbl"), ..., OnGroupEnd (destination
//      back to "rtf"), OnText("café"), "par", OnGroupEnd

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::rtf {

class Tokenizer;

class Parser {
 public:
  Parser();
  virtual ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Makes the tokenizer over data, which must outlive the parser; false
  // when the parser is already open.
  bool Open(std::string_view data);
  // Reads and dispatches up to count tokens (-1: to the end); false as
  // soon as a handler returns false, or at a group end without a start.
  bool Parse(int64_t count);

  // Whether name is one of the control words that start a destination.
  static bool IsDestinationWord(std::string_view name);

  int32_t Depth() const { return depth_; }
  const std::string& Destination() const { return groups_.back().destination; }
  // The destination of the group around the innermost one.
  const std::string& EnclosingDestination() const;
  // The name being dispatched through a keyword table.
  const std::string& Keyword() const { return keyword_; }
  void SetKeyword(std::string_view k) { keyword_ = k; }
  const Tokenizer* GetTokenizer() const { return tokenizer_.get(); }
  // Byte position of the next token in the input.
  std::size_t Position() const;

 protected:
  virtual bool OnControlSymbol(std::string_view symbol);
  virtual bool OnControlWord(std::string_view name, bool hasParameter, int32_t parameter);
  virtual bool OnGroupStart();
  virtual bool OnGroupEnd();
  virtual bool OnDestinationChange(std::string_view name);
  virtual bool DispatchControlSymbol(std::string_view symbol);
  virtual bool DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter);
  virtual bool OnText(std::string_view text);
  virtual bool OnBinary(std::string_view bytes);
  virtual bool OnBadToken();
  // The code page of the text that follows (a font's character set); 0
  // goes back to the document's.
  void SetTextCodePage(uint32_t page);

 private:
  struct GroupState {
    bool destinationPending = false;  // after "\*"
    std::string destination;
  };
  std::unique_ptr<Tokenizer> tokenizer_;
  int32_t depth_ = 0;
  std::string keyword_;
  std::vector<GroupState> groups_{GroupState{}};
};

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_PARSER_H
