// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/rtfparser.h"

namespace Docuvant {
namespace {

// Finds the handler of a control word or symbol by walking from the most derived class's table
// along the base links to an empty table, and calls it. What no table knows goes to the OnUnknown
// methods, which here accept it, so unknown words do not stop parsing.
const std::unordered_map<std::string_view, RtfHandler>* EmptyTable() {
  static const std::unordered_map<std::string_view, RtfHandler> table;
  return &table;
}

const RtfControlWordMap kBaseMap = {&EmptyTable, nullptr};

}  // namespace

CRTFParser::CRTFParser() = default;
CRTFParser::~CRTFParser() = default;

const RtfControlWordMap* CRTFParser::GetControlWordMap() const { return &kBaseMap; }
const RtfControlWordMap* CRTFParser::GetBaseControlWordMap() const { return nullptr; }
bool CRTFParser::OnUnknownSymbol(std::string_view) { return true; }
bool CRTFParser::OnUnknownControlWord(std::string_view, bool, int32_t) { return true; }
bool CRTFParser::OnError() { return true; }

bool CRTFParser::DispatchControlSymbol(std::string_view symbol) {
  bool found = false;
  const bool ok = LookUp(symbol, false, 0, found);
  return found ? ok : OnUnknownSymbol(symbol);
}

bool CRTFParser::DispatchControlWord(std::string_view name, bool hasParameter,
                                     int32_t parameter) {
  bool found = false;
  const bool ok = LookUp(name, hasParameter, parameter, found);
  return found ? ok : OnUnknownControlWord(name, hasParameter, parameter);
}

// The first table with the name wins, so a derived class can replace a base handler. The found
// flag tells a handler's own false from a missing entry, and the keyword is set before the call so
// that the handler can read it.
bool CRTFParser::LookUp(std::string_view name, bool hasParameter, int32_t parameter,
                        bool& found) {
  for (const RtfControlWordMap* map = GetControlWordMap(); map != nullptr; map = map->base) {
    const auto* table = map->table();
    const auto it = table->find(name);
    if (it != table->end()) {
      found = true;
      SetKeyword(name);
      return it->second(*this, hasParameter, parameter);
    }
  }
  found = false;
  return true;
}

}  // namespace Docuvant
