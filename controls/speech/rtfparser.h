// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_RTFPARSER_H
#define CONTROLS_SPEECH_RTFPARSER_H

// Pulls tokens from CRTFTokenizer, keeps the group nesting and each
// group's destination, and hands every token to a virtual operation.  A
// derived class looks control words up in its own keyword table in
// DispatchControlWord and falls back to the base for the rest.  A
// parser is opened on one input, parsed and destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

class CRTFTokenizer;

class CRTFParser {
 public:
  CRTFParser();
  virtual ~CRTFParser();
  CRTFParser(const CRTFParser&) = delete;
  CRTFParser& operator=(const CRTFParser&) = delete;

  // Makes the tokenizer over data, which must outlive the parser; false
  // when the parser is already open.
  bool Open(std::string_view data);
  // Reads and dispatches up to count tokens (-1: to the end); false as
  // soon as a handler returns false.
  bool Parse(int64_t count);

  // Whether name is one of the control words that start a destination.
  static bool IsDestinationWord(std::string_view name);

 protected:
  virtual bool OnControlSymbol(std::string_view symbol);
  virtual bool OnControlWord(std::string_view name, bool hasParameter, int32_t parameter);
  virtual bool OnGroupStart();
  virtual bool OnGroupEnd();
  virtual void OnDestinationChange(std::string_view name);
  virtual bool DispatchControlSymbol(std::string_view symbol);
  virtual bool DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter);
  virtual bool OnText(std::string_view text);
  virtual bool OnBinary(std::string_view bytes);
  virtual bool OnBadToken();

  int32_t Depth() const { return depth_; }
  const std::string& Destination() const { return groups_.back().destination; }
  // The name being dispatched through a keyword table.
  const std::string& Keyword() const { return keyword_; }
  void SetKeyword(std::string_view k) { keyword_ = k; }
  const CRTFTokenizer* Tokenizer() const { return tokenizer_.get(); }

 private:
  struct RTFGroupState {
    bool destinationPending = false;
    std::string destination;
  };
  std::unique_ptr<CRTFTokenizer> tokenizer_;
  int32_t depth_ = 0;
  std::string keyword_;
  std::vector<RTFGroupState> groups_{RTFGroupState{}};
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_RTFPARSER_H
