// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_RICHTEXTREADER_H
#define PLATFORM_RTF_RICHTEXTREADER_H

// Formatted text out of RTF, through the one RTF reader: the text with its
// character formats, paragraph ends with their paragraph formats, pictures
// (PNG, JPEG, device-independent bitmaps) and the program's hidden groups
// ("{\*\zndr ...}", handed over whole, to stay in front of the character
// that follows them).  "\htagN" and "\ntagN" are the program's own control
// words for the two hidden numbers of a character; other readers ignore
// them.
//
// A complete document ("{\rtf1 ...}") and a fragment without header or
// closing brace (" \par", "\fs20 ", "\'e9") are both read; a fragment's
// text starts in the format it is given (the format at the caret).
//
//   {\rtf1{\fonttbl{\f0 Arial;}}\qc Hi\par {\b there}}
//   -> Text("Hi", plain), ParagraphEnd(centred), Text("there", bold),
//      End(centred)
//
// Damaged input is read as far as it goes: groups nested deeper than
// kMaxDepth are skipped, unknown groups are skipped, bad tokens dropped;
// Damaged() then says what was wrong.  Nothing is read past the input.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtf/parser.h"
#include "platform/rtf/richtextformat.h"

namespace zt::rtf {

// Receives what the reader finds, in document order.
class ContentSink {
 public:
  virtual ~ContentSink() = default;
  // Text in one format; never a paragraph end.  '\t' is a tab, '\n' a
  // line break within the paragraph.
  virtual void Text(std::string_view utf8, const CharFormat& format) = 0;
  // The paragraph ends.  specified: the input set paragraph formats, so
  // format applies; otherwise only its pageBreakBefore does.
  virtual void ParagraphEnd(const ParaFormat& format, bool specified) = 0;
  virtual void Image(const Picture& picture, const CharFormat& format) = 0;
  // A hidden group, whole; it belongs in front of the next character.
  virtual void HiddenGroup(std::string_view rtf) = 0;
  // The document's page (complete documents only, before any text).
  virtual void Document(const DocFormat& format) { (void)format; }
  // The input ends inside the last paragraph, which has this format.
  // specified: the input named paragraph formats after its last paragraph
  // end (or had none), so format applies to the paragraph the input ends
  // in; otherwise that paragraph keeps its own.
  virtual void End(const ParaFormat& format, bool specified) = 0;
};

class RichTextReader : public Parser {
 public:
  static constexpr int32_t kMaxDepth = 256;

  explicit RichTextReader(ContentSink& sink);
  ~RichTextReader() override;

  // The format a fragment's text starts in; a complete document starts
  // plain.
  void SetInitialFormat(const CharFormat& format);
  // Reads the whole input (once per reader); the input must outlive the
  // call.  False when the input was damaged.
  bool Read(std::string_view rtf);

  // The input began as a complete document.
  bool IsDocument() const { return document_; }
  bool Damaged() const { return !damage_.empty(); }
  // What was wrong, in words (the first fault found).
  const std::string& Damage() const { return damage_; }
  const DocFormat& Page() const { return page_; }

  // Whether data starts (after blanks) as a complete RTF document.
  static bool LooksLikeRtf(std::string_view data);

 protected:
  bool OnGroupStart() override;
  bool OnGroupEnd() override;
  bool DispatchControlSymbol(std::string_view symbol) override;
  bool DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter) override;
  bool OnText(std::string_view text) override;
  bool OnBinary(std::string_view bytes) override;
  bool OnBadToken() override;

 private:
  enum class Dest : uint8_t { kText, kSkip, kFontTable, kColourTable, kPicture, kFieldInst, kHidden };
  struct State {
    CharFormat chr;
    ParaFormat para;
    Dest dest = Dest::kText;
    bool hiddenText = false;  // "\v"
    bool objectSkip = false;  // skipping an object, whose result is text
    bool captureRoot = false;
    int32_t font = -1;
    std::size_t groupStart = 0;
    std::string fieldLink;
  };
  struct FontEntry {
    std::string name;
    int32_t charset = -1;
  };
  struct PictureState;

  State& Top() { return stack_.back(); }
  bool Skipping() const;
  void NoteDamage(std::string text);
  void EnterDestination(std::string_view name, bool starred, bool hasParameter, int32_t parameter);
  void CharWord(int kw, bool hasParameter, int32_t parameter);
  void ParaWord(int kw, bool hasParameter, int32_t parameter);
  void EmitText(std::string_view utf8);
  void EndParagraph(bool pageBreak);
  void SelectFont(int32_t number);
  void FinishFontEntry();
  void FinishPicture();
  void FinishFieldInstruction();
  uint32_t Colour(int32_t index) const;
  CharFormat PlainFormat() const;
  void SendPage();

  ContentSink& sink_;
  std::string_view input_;
  std::size_t skipped_ = 0;  // a byte-order mark in front
  bool read_ = false;
  bool document_ = false;
  bool finished_ = false;
  bool starred_ = false;
  bool specified_ = false;      // paragraph words met so far
  bool specifiedHere_ = false;  // ... since the last paragraph end
  bool pendingPageBreak_ = false;
  bool textHere_ = false;       // text since the last paragraph end
  bool paragraphEnded_ = false; // a paragraph has ended in this input
  bool pageSent_ = false;
  int32_t overflow_ = 0;  // groups beyond kMaxDepth, being skipped
  int32_t defaultFont_ = -1;
  std::string damage_;
  CharFormat initial_;
  DocFormat page_;
  std::vector<State> stack_;
  std::map<int32_t, FontEntry> fonts_;
  int32_t fontEntry_ = -1;
  std::string fontName_;
  std::vector<uint32_t> colours_;
  bool colourPart_ = false;
  uint32_t colourValue_ = 0;
  std::string fieldInst_;
  std::unique_ptr<PictureState> picture_;
};

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_RICHTEXTREADER_H
