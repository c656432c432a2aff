// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/richtextparser.h"

#include "controls/pageimage/numberreader.h"
#include "platform/core/charclass.h"

namespace Docuvant {

namespace {

// Turns the tokens of the RTF body into words and separators for the segmenter w_. Text gathers in
// word_ or separator_, and at most one of them holds something, because starting either hands on
// the other. The handlers for paragraphs, rows and cells flush what is pending before they report.
// Boxes read from a zndr group wait in rects_ until CompleteWord gives them to the word. Damage is
// noted in error_ and reading goes on.
CRichTextParser& Self(CRTFParser& p) { return static_cast<CRichTextParser&>(p); }

bool IsWhite(unsigned char c) { return zt::chars::IsAsciiSpace(c); }

}  // namespace

CRichTextParser::CRichTextParser(int32_t firstWord, int32_t firstSentence,
                                 int32_t firstParagraph) {
  w_ = std::make_unique<CWordParser>(firstWord, firstSentence, firstParagraph);
}

CRichTextParser::~CRichTextParser() = default;

const std::unordered_map<std::string_view, RtfHandler>*
CRichTextParser::Table() {
  static const std::unordered_map<std::string_view, RtfHandler> table = {
      {"par", &OnPar},       {"softline", &OnSoftline},
      {"tab", &OnTab},       {"-", &OnOptionalHyphen},
      {"trowd", &OnTrowd},   {"row", &OnRow},
      {"cell", &OnCell},     {"bullet", &OnBullet}};
  return &table;
}

const RtfControlWordMap* CRichTextParser::GetControlWordMap() const {
  // Chained to the base class's table, looked up after this one.
  static const RtfControlWordMap chained = {&CRichTextParser::Table,
                                            CRTFParser::GetControlWordMap()};
  return &chained;
}

const RtfControlWordMap* CRichTextParser::GetBaseControlWordMap() const {
  return CRTFParser::GetControlWordMap();
}

bool CRichTextParser::Parse(std::string_view rtf) {
  const std::size_t zero = rtf.find('\0');
  if (zero != std::string_view::npos) rtf = rtf.substr(0, zero);
  if (!SetInput(rtf)) {
    error_ = "The text layer parser was given a second text layer.";
    return false;
  }
  bool ok = ParseTokens(-1);
  if (Depth() < 0) {
    error_ = "The text layer has a closing brace without its opening one "
             "at byte " + std::to_string(Position()) + ".";
  } else if (Depth() > 0) {
    // The body never closed: keep the word being read, leave the
    // paragraph open.
    Flush();
    if (error_.empty()) error_ = "The text layer ends inside an open group.";
  }
  // OnError lets parsing go on, so ParseTokens can succeed on a damaged layer; the noted error
  // turns the result to false.
  if (!error_.empty()) ok = false;
  return ok;
}

bool CRichTextParser::OnError() {
  if (error_.empty()) {
    error_ = "The text layer has a damaged control word before byte " +
             std::to_string(Position()) + ".";
  }
  return true;  // parsing goes on
}

void CRichTextParser::CompleteWord() {
  // A cell opens with its first word, so a cell without words is ended without having been
  // started.
  if (inRow_ && !cellStarted_) {
    w_->StartCell();
    cellStarted_ = true;
  }
  w_->AddWord(word_, rects_);
  rects_.clear();
  word_.clear();
}

void CRichTextParser::Flush() {
  if (!word_.empty()) {
    CompleteWord();
  } else if (!separator_.empty()) {
    w_->AddText(separator_);
    separator_.clear();
  }
}

bool CRichTextParser::OnDestinationChange(std::string_view destination) {
  if (destination.empty()) {  // the body group has closed
    Flush();
    w_->Finish();
  }
  return true;
}

// Reading "ab  cd" fills word_ with ab; the first blank completes it, both blanks gather in
// separator_, and c hands them on as one text before starting the next word.
bool CRichTextParser::OnText(std::string_view text) {
  const std::string& destination = Destination();
  if (destination == "rtf") {
    // An optional hyphen joins a word only when the soft line break follows without body text
    // between them.
    optionalHyphen_ = false;
    for (char ch : text) {
      if (IsWhite(static_cast<unsigned char>(ch))) {
        if (!word_.empty()) CompleteWord();
        separator_ += ch;
      } else {
        if (!separator_.empty()) {
          w_->AddText(separator_);
          separator_.clear();
        }
        word_ += ch;
      }
    }
  } else if (destination == "zndr" && EnclosingDestination() == "rtf") {
    std::size_t pos = 0;
    ReadRects(text, pos, rects_);
  }
  return true;
}

bool CRichTextParser::OnPar(CRTFParser& p, bool, int32_t) {
  Self(p).Flush();
  Self(p).w_->EndParagraph();
  return true;
}

bool CRichTextParser::OnSoftline(CRTFParser& p, bool, int32_t) {
  CRichTextParser& self = Self(p);
  if (!self.InBody()) return true;
  if (self.optionalHyphen_) {  // "exam\-\softline ple" is one word
    self.optionalHyphen_ = false;
    return true;
  }
  if (!self.word_.empty()) self.CompleteWord();
  self.separator_ += ' ';
  return true;
}

bool CRichTextParser::OnTab(CRTFParser& p, bool, int32_t) {
  CRichTextParser& self = Self(p);
  if (!self.InBody()) return true;
  if (!self.word_.empty()) self.CompleteWord();
  self.separator_ += ' ';
  return true;
}

// Adds no character and leaves the word open, so that OnSoftline can let it continue on the next
// line.
bool CRichTextParser::OnOptionalHyphen(CRTFParser& p, bool, int32_t) {
  Self(p).optionalHyphen_ = true;
  return true;
}

bool CRichTextParser::OnTrowd(CRTFParser& p, bool, int32_t) {
  CRichTextParser& self = Self(p);
  self.Flush();
  self.w_->StartRow();
  self.inRow_ = true;
  return true;
}

bool CRichTextParser::OnRow(CRTFParser& p, bool, int32_t) {
  CRichTextParser& self = Self(p);
  // Flushed while inRow_ is still set, since the last word may yet have to open its cell.
  self.Flush();
  self.w_->EndRow();
  self.cellStarted_ = false;
  self.inRow_ = false;
  return true;
}

bool CRichTextParser::OnCell(CRTFParser& p, bool, int32_t) {
  CRichTextParser& self = Self(p);
  self.Flush();
  self.w_->EndCell();
  // The row goes on, so only the cell flag falls and the next word opens a new cell.
  self.cellStarted_ = false;
  return true;
}

// Handled as text, so in the body the dot joins the word being read and is no separator.
bool CRichTextParser::OnBullet(CRTFParser& p, bool, int32_t) {
  return Self(p).OnText("\xC2\xB7");  // the middle dot
}

}  // namespace Docuvant
