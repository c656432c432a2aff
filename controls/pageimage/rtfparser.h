// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_RTFPARSER_H
#define CONTROLS_PAGEIMAGE_RTFPARSER_H

// A general RTF tokenizer and dispatcher.  Derived classes override the
// handlers and declare a control-word table chained to their base's, in
// the manner of message maps.  Text reaches the handlers as UTF-8: bytes
// and hexadecimal escapes are decoded through the code page in force
// (Windows-1252), \u characters directly.
//
// The parser never reads past its input and keeps no recursion: deep
// nesting costs a few bytes of stack per group.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Docuvant {

struct RtfToken {
  enum class Kind { ControlWord, Group, Text, Binary, Error };
  Kind kind = Kind::Error;
  std::string text;  // control word name, "{" or "}", or the text run
  bool hasParameter = false;
  int32_t parameter = 0;
  std::string_view data;  // Binary: the bytes after \binN
};

class CRTFParser;
using RtfHandler = bool (*)(CRTFParser& parser, bool hasParameter,
                            int32_t parameter);

// One class's control-word table and the link to its base class's.
struct RtfControlWordMap {
  const std::unordered_map<std::string_view, RtfHandler>* (*table)();
  const RtfControlWordMap* base;
};

class CRTFParser {
 public:
  CRTFParser();
  virtual ~CRTFParser();
  CRTFParser(const CRTFParser&) = delete;
  CRTFParser& operator=(const CRTFParser&) = delete;

  // Input is set once per parser; a second call is refused.
  bool SetInput(std::string_view rtf);
  // Reads and dispatches up to count tokens (-1: no limit) until the input
  // ends or a handler fails.  True only if every handler succeeded.
  bool ParseTokens(int64_t count);

  // Depth of open groups (0 when balanced).
  int Depth() const { return depth_; }
  // Byte position of the next token in the input.
  std::size_t Position() const { return pos_; }
  // The control word whose handler is running.
  const std::string& CurrentControlWord() const { return currentWord_; }

 protected:
  virtual const RtfControlWordMap* GetControlWordMap() const;
  virtual const RtfControlWordMap* GetBaseControlWordMap() const;
  virtual bool OnUnknownSymbol(char symbol);
  virtual bool OnUnknownControlWord(const std::string& name, bool hasParameter,
                                    int32_t parameter);
  virtual bool OnGroupStart();
  virtual bool OnGroupEnd();
  virtual bool OnDestinationChange(const std::string& destination);
  virtual bool OnControlSymbol(char symbol);
  virtual bool OnControlWord(const std::string& name, bool hasParameter,
                             int32_t parameter);
  virtual bool OnText(const std::string& text);
  virtual bool OnBinary(std::string_view data);
  virtual bool OnError();

  // Destination of the innermost group, and of the group around it.
  const std::string& Destination() const;
  const std::string& EnclosingDestination() const;

 private:
  struct GroupState {
    bool ignorable = false;
    std::string destination;
  };

  bool NextToken(RtfToken& token);
  void FinishToken(RtfToken& token);
  bool LookUp(const std::string& name, bool hasParameter, int32_t parameter,
              bool& found);
  void AppendText(std::string& text, unsigned char byte);
  void AppendUnicode(std::string& text, int32_t parameter);
  int ReadHexByte();

  std::string_view input_;
  std::size_t pos_ = 0;
  bool inputSet_ = false;
  int skip_ = 0;             // characters still to skip after a \u
  char16_t highSurrogate_ = 0;
  std::vector<int32_t> skipCounts_{1};
  std::vector<int32_t> codePages_{0};
  std::vector<GroupState> groups_;
  int depth_ = 0;
  std::string currentWord_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_RTFPARSER_H
