// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/rtfmassager.h"

#include <algorithm>
#include <unordered_map>

#include "controls/speech/rtftokenizer.h"
#include "platform/core/text.h"
#include "platform/rtf/escape.h"

namespace vocalon {
namespace {

using Handler = bool (CInsertMarksRTFMassager::*)(bool, int32_t);

}  // namespace

// The selection starts out as given, so a position the text never reaches is returned unchanged by
// SelStart() and SelEnd().
CInsertMarksRTFMassager::CInsertMarksRTFMassager(std::string& output, bool insert,
                                                 int32_t selStart, int32_t selEnd)
    : out_(output), insert_(insert), selStart_(selStart), selEnd_(selEnd),
      selStartIn_(selStart), selEndIn_(selEnd) {}

// Sends the five words that change state here to their handlers. Any other word takes the base
// route to OnControlWord, which copies it.
bool CInsertMarksRTFMassager::DispatchControlWord(std::string_view name, bool hasParameter,
                                                  int32_t parameter) {
  // The keyword table, built once.
  static const std::unordered_map<std::string_view, Handler> table = {
      {"colortbl", &CInsertMarksRTFMassager::OnColorTable},
      {"fonttbl", &CInsertMarksRTFMassager::OnFontTable},
      {"f", &CInsertMarksRTFMassager::OnFont},
      {"stylesheet", &CInsertMarksRTFMassager::OnStylesheet},
      {"par", &CInsertMarksRTFMassager::OnPar},
  };
  const auto it = table.find(name);
  if (it == table.end()) return CRTFParser::DispatchControlWord(name, hasParameter, parameter);
  // The handlers aren't passed the name; they write the word back from Keyword().
  SetKeyword(name);
  return (this->*(it->second))(hasParameter, parameter);
}

void CInsertMarksRTFMassager::WriteWord(std::string_view name, bool hasParameter,
                                        int32_t parameter) {
  // The closing blank is the delimiter a reader swallows. Without it "\par" followed by "three"
  // would read as the word "\parthree".
  out_ += '\\';
  out_ += name;
  if (hasParameter) out_ += std::to_string(parameter);
  out_ += ' ';
}

bool CInsertMarksRTFMassager::OnControlWord(std::string_view name, bool hasParameter,
                                            int32_t parameter) {
  WriteWord(name, hasParameter, parameter);
  return true;
}

bool CInsertMarksRTFMassager::OnControlSymbol(std::string_view symbol) {
  out_ += '\\';
  out_ += symbol;
  return true;
}

bool CInsertMarksRTFMassager::OnGroupStart() {
  out_ += '{';
  return true;
}

bool CInsertMarksRTFMassager::OnGroupEnd() {
  // The parser has already lowered the depth, so a table opened at depth 2 ends when this is 1. In
  // "{\rtf1{\fonttbl{\f0 Arial;}}}" the first brace gives 2, which clears the entry (3) but keeps
  // the table (2).
  const int32_t depth = Depth();
  if (depth < fontEntryDepth_) fontEntryDepth_ = 0;
  if (depth < fontTableDepth_) fontTableDepth_ = 0;
  if (depth < stylesheetDepth_) stylesheetDepth_ = 0;
  colorTable_ = false;
  out_ += '}';
  return true;
}

bool CInsertMarksRTFMassager::OnBinary(std::string_view bytes) {
  // The length is taken from the bytes themselves, and they follow unescaped. They move neither
  // position count.
  out_ += "\\bin" + std::to_string(bytes.size()) + " ";
  out_ += bytes;
  return true;
}

// Makes Parse stop and return false; what was written so far stays in the output.
bool CInsertMarksRTFMassager::OnBadToken() { return false; }

bool CInsertMarksRTFMassager::OnColorTable(bool hasParameter, int32_t parameter) {
  colorTable_ = true;
  WriteWord(Keyword(), hasParameter, parameter);
  return true;
}

bool CInsertMarksRTFMassager::OnFontTable(bool hasParameter, int32_t parameter) {
  fontTableDepth_ = Depth();
  WriteWord(Keyword(), hasParameter, parameter);
  return true;
}

bool CInsertMarksRTFMassager::OnFont(bool hasParameter, int32_t parameter) {
  // Outside the font table "\f" only selects a font, and the text after it is counted as usual.
  if (fontTableDepth_ != 0) fontEntryDepth_ = Depth();
  WriteWord(Keyword(), hasParameter, parameter);
  return true;
}

bool CInsertMarksRTFMassager::OnStylesheet(bool hasParameter, int32_t parameter) {
  stylesheetDepth_ = Depth();
  WriteWord(Keyword(), hasParameter, parameter);
  return true;
}

bool CInsertMarksRTFMassager::OnPar(bool hasParameter, int32_t parameter) {
  // Blanks that open the new paragraph are indentation, not gaps between words, and are left
  // alone.
  seenNonSpace_ = false;
  WriteWord(Keyword(), hasParameter, parameter);
  // Two single steps, because Step compares for equality: a selection between the two characters
  // would be missed by one step of 2.
  Step(1, 1);  // a paragraph end counts two characters
  Step(1, 1);
  return true;
}

void CInsertMarksRTFMassager::Step(int32_t in, int32_t out) {
  inCount_ += in;
  outCount_ += out;
  // Maps a position once, to the output count just after the character that reaches it. Position 0
  // needs no mapping and stays 0.
  if (!startMapped_ && selStartIn_ != 0 && inCount_ == selStartIn_) {
    selStart_ = outCount_;
    startMapped_ = true;
  }
  if (!endMapped_ && selEndIn_ != 0 && inCount_ == selEndIn_) {
    selEnd_ = outCount_;
    endMapped_ = true;
  }
}

// One character as RTF (escape.h), its "\uN" with as many fallbacks as
// the document's reader skips there.
void CInsertMarksRTFMassager::WriteChar(char32_t c) {
  const uint32_t fallbacks = GetTokenizer() != nullptr ? GetTokenizer()->FallbackCount() : 1;
  zt::rtf::AppendEscaped(out_, c, {.fallbackChars = static_cast<int>(std::min<uint32_t>(fallbacks, 8))});
}

bool CInsertMarksRTFMassager::OnText(std::string_view text) {
  const std::u32string chars = zt::text::Decode(text);
  if (fontEntryDepth_ != 0 || stylesheetDepth_ != 0) {
    // Font and style names are copied as they stand and take no position.
    for (char32_t c : chars) WriteChar(c);
    return true;
  }
  // Colour entries are copied uncounted, without control characters such as line breaks.
  if (colorTable_) {
    for (char32_t c : chars)
      if (c >= 32) WriteChar(c);
    return true;
  }
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const char32_t c = chars[k];
    // Only the first blank of a run after a word qualifies. A blank that opens a text token (k is
    // 0) is copied as it is.
    const bool between = c == ' ' && prev_ != ' ' && k != 0 && seenNonSpace_;
    int32_t written = 1;
    if (between && insert_) {
      WriteChar(' ');
      WriteChar(' ');
      // One blank becomes two and two become three, as only the first of a run is doubled.
      written = 2;
    } else if (between && !insert_ && k + 1 < chars.size() && chars[k + 1] == ' ') {
      // Drops one blank of a run and keeps a single one: "one  two" gives "one two", while "one
      // two" is unchanged.
      written = 0;
    } else {
      WriteChar(c);
    }
    // Holds the input character even when it was not written, so a run of three blanks loses one,
    // not two.
    prev_ = c;
    if (c != ' ') seenNonSpace_ = true;
    Step(1, written);
  }
  return true;
}

}  // namespace vocalon
