// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_RTFMASSAGER_H
#define CONTROLS_SPEECH_RTFMASSAGER_H

// Writes RTF out again while doubling (insert mode) or halving (remove
// mode) the blanks between words, and carries a selection across: plain-
// text positions are counted on both sides ("\par" counts two).  Example,
// insert mode: "{\rtf1 one two\par three}" -> "{\rtf1 one  two\par three}",
// with SelStart 4 mapped to 5.
//
// Characters beyond ASCII are written as "\'hh" (Windows-1252) or "\uN"
// escapes, so the result is plain ASCII RTF whatever the input held.
// Names in the font table and the stylesheet are copied and not counted.

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/speech/rtfparser.h"

namespace vocalon {

class CInsertMarksRTFMassager : public CRTFParser {
 public:
  // output is appended to and must outlive the massager.
  CInsertMarksRTFMassager(std::string& output, bool insert, int32_t selStart, int32_t selEnd);

  int32_t SelStart() const { return selStart_; }
  int32_t SelEnd() const { return selEnd_; }

 protected:
  bool OnControlSymbol(std::string_view symbol) override;
  bool OnControlWord(std::string_view name, bool hasParameter, int32_t parameter) override;
  bool DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter) override;
  bool OnGroupStart() override;
  bool OnGroupEnd() override;
  bool OnText(std::string_view text) override;
  bool OnBinary(std::string_view bytes) override;
  bool OnBadToken() override;

 private:
  bool OnColorTable(bool hasParameter, int32_t parameter);
  bool OnFontTable(bool hasParameter, int32_t parameter);
  bool OnFont(bool hasParameter, int32_t parameter);
  bool OnStylesheet(bool hasParameter, int32_t parameter);
  bool OnPar(bool hasParameter, int32_t parameter);

  void WriteWord(std::string_view name, bool hasParameter, int32_t parameter);
  void WriteChar(char32_t c);
  void Step(int32_t in, int32_t out);

  std::string& out_;
  bool insert_;
  char32_t prev_ = 0;
  bool seenNonSpace_ = false;
  int32_t fontTableDepth_ = 0;
  int32_t fontEntryDepth_ = 0;
  bool colorTable_ = false;
  int32_t stylesheetDepth_ = 0;
  int32_t inCount_ = 0;
  int32_t outCount_ = 0;
  int32_t selStart_;
  int32_t selEnd_;
  const int32_t selStartIn_;  // the positions as given, in the input
  const int32_t selEndIn_;
  bool startMapped_ = false;
  bool endMapped_ = false;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_RTFMASSAGER_H
