// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_RTFPARSER_H
#define CONTROLS_PAGEIMAGE_RTFPARSER_H

// The page image control's RTF parser: the program's one RTF reader
// (platform/rtf) with control-word tables that derived classes declare
// chained to their base's, in the manner of message maps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/rtf/parser.h"

namespace Docuvant {

class CRTFParser;
using RtfHandler = bool (*)(CRTFParser& parser, bool hasParameter, int32_t parameter);

// One class's control-word table and the link to its base class's.
struct RtfControlWordMap {
  const std::unordered_map<std::string_view, RtfHandler>* (*table)();
  const RtfControlWordMap* base;
};

class CRTFParser : public zt::rtf::Parser {
 public:
  CRTFParser();
  ~CRTFParser() override;

  // Input is set once per parser; a second call is refused.
  bool SetInput(std::string_view rtf) { return Open(rtf); }
  // Reads and dispatches up to count tokens (-1: no limit) until the input
  // ends or a handler fails.  True only if every handler succeeded.
  bool ParseTokens(int64_t count) { return zt::rtf::Parser::Parse(count); }
  // The control word whose handler is running.
  const std::string& CurrentControlWord() const { return Keyword(); }

 protected:
  virtual const RtfControlWordMap* GetControlWordMap() const;
  virtual const RtfControlWordMap* GetBaseControlWordMap() const;
  virtual bool OnUnknownSymbol(std::string_view symbol);
  virtual bool OnUnknownControlWord(std::string_view name, bool hasParameter, int32_t parameter);
  virtual bool OnError();

  bool DispatchControlSymbol(std::string_view symbol) override;
  bool DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter) override;
  bool OnBadToken() override { return OnError(); }

 private:
  bool LookUp(std::string_view name, bool hasParameter, int32_t parameter, bool& found);
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_RTFPARSER_H
