// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/richtextreader.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/charclass.h"
#include "platform/core/text.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtf/tokenizer.h"

namespace zt::rtf {
namespace {

// Turns RTF tokens into calls on a ContentSink: text, paragraph ends, pictures and hidden groups.
// Read pushes a root State and runs the parser; "{" pushes a copy of the top State and "}" pops
// it, so formats end with their group. The destination in the top State decides whether words and
// text are content, table entries, picture data, a field instruction or nothing. Words become
// numbers through one table, and ranges of those numbers choose the handler, so the order here
// matters. Damage is noted while reading goes on, and it makes Read return false.
enum Kw : int {
  // document
  kRtf, kDeff, kPaperW, kPaperH, kMargL, kMargR, kMargT, kMargB,
  // characters
  kPlain, kF, kFs, kB, kI, kStrike, kStriked, kUl, kUlNone, kUlc, kCf, kCb, kHighlight, kChcbpat,
  // kPlain to kNtag go to CharWord as one range, so a new character word belongs between them.
  kUp, kDn, kSuper, kSub, kNoSuperSub, kV, kHtag, kNtag,
  // paragraphs
  kPard, kQl, kQr, kQc, kQj, kLi, kRi, kFi, kSb, kSa, kSl, kSlMult, kTx, kTqr, kTqc, kTqDec,
  // kPard to kBorder go to ParaWord in the same way.
  kPageBb, kParBits, kBorder,
  // breaks and special characters
  kPar, kSect, kRow, kPage, kLine, kTab, kCell, kEmDash, kEnDash, kBullet, kLQuote, kRQuote,
  kLDblQuote, kRDblQuote, kSpace, kZwj, kZwnj,
  // pictures
  kPngBlip, kJpegBlip, kDibitmap, kOtherBlip, kPicW, kPicH, kPicWGoal, kPicHGoal, kPicScaleX,
  kPicScaleY, kPicDescent, kPicFrame,
  // font table
  kFCharset,
  // colour table
  kRed, kGreen, kBlue,
  // groups to skip that are no destination words
  kSkipGroup,
};

// Underline styles other than plain all count as underlined.
const std::unordered_map<std::string_view, int>& Keywords() {
  // The keys are views of string literals, which last as long as the program, so the table holds
  // no copies.
  static const std::unordered_map<std::string_view, int> k = {
      {"rtf", kRtf}, {"deff", kDeff}, {"paperw", kPaperW}, {"paperh", kPaperH},
      {"margl", kMargL}, {"margr", kMargR}, {"margt", kMargT}, {"margb", kMargB},
      {"plain", kPlain}, {"f", kF}, {"fs", kFs}, {"b", kB}, {"i", kI}, {"strike", kStrike},
      {"striked", kStriked}, {"ul", kUl}, {"uld", kUl}, {"uldb", kUl}, {"uldash", kUl},
      {"uldashd", kUl}, {"uldashdd", kUl}, {"ulth", kUl}, {"ulw", kUl}, {"ulwave", kUl},
      {"ulhwave", kUl}, {"ululdbwave", kUl}, {"ulthd", kUl}, {"ulthdash", kUl},
      {"ulldash", kUl}, {"ulnone", kUlNone}, {"ulc", kUlc}, {"cf", kCf}, {"cb", kCb},
      {"highlight", kHighlight}, {"chcbpat", kChcbpat}, {"up", kUp}, {"dn", kDn},
      {"super", kSuper}, {"sub", kSub}, {"nosupersub", kNoSuperSub}, {"v", kV},
      {"htag", kHtag}, {"ntag", kNtag},
      {"pard", kPard}, {"ql", kQl}, {"qr", kQr}, {"qc", kQc}, {"qj", kQj}, {"li", kLi},
      {"ri", kRi}, {"fi", kFi}, {"sb", kSb}, {"sa", kSa}, {"sl", kSl}, {"slmult", kSlMult},
      {"tx", kTx}, {"tqr", kTqr}, {"tqc", kTqc}, {"tqdec", kTqDec}, {"pagebb", kPageBb},
      {"zparbits", kParBits}, {"zborder", kBorder},
      {"par", kPar}, {"sect", kSect}, {"row", kRow}, {"nestrow", kRow}, {"page", kPage},
      {"line", kLine}, {"tab", kTab}, {"cell", kCell}, {"nestcell", kCell},
      {"emdash", kEmDash}, {"endash", kEnDash}, {"bullet", kBullet}, {"lquote", kLQuote},
      {"rquote", kRQuote}, {"ldblquote", kLDblQuote}, {"rdblquote", kRDblQuote},
      {"emspace", kSpace}, {"enspace", kSpace}, {"qmspace", kSpace}, {"zwj", kZwj},
      {"zwnj", kZwnj},
      {"pngblip", kPngBlip}, {"jpegblip", kJpegBlip}, {"dibitmap", kDibitmap},
      {"emfblip", kOtherBlip}, {"wmetafile", kOtherBlip}, {"macpict", kOtherBlip},
      {"pmmetafile", kOtherBlip}, {"wbitmap", kOtherBlip},
      {"picw", kPicW}, {"pich", kPicH}, {"picwgoal", kPicWGoal}, {"pichgoal", kPicHGoal},
      {"picscalex", kPicScaleX}, {"picscaley", kPicScaleY}, {"zpicdescent", kPicDescent},
      {"zpicframe", kPicFrame},
      {"fcharset", kFCharset}, {"red", kRed}, {"green", kGreen}, {"blue", kBlue},
      {"nonshppict", kSkipGroup}, {"upr", kSkipGroup}, {"shp", kSkipGroup},
  };
  return k;
}

// The Windows code page of a font's character set; 0: the document's.
uint32_t CharsetCodePage(int32_t charset) {
  switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
  }
}

// "HYPERLINK "target" \o "tip"" -> target.
std::string HyperlinkTarget(std::string_view inst) {
  std::size_t i = 0;
  while (i < inst.size() && zt::chars::IsAsciiSpace(static_cast<unsigned char>(inst[i]))) ++i;
  constexpr std::string_view kWord = "HYPERLINK";
  // The match is exact in case. A field of another type gives an empty target, and its result is
  // then read as ordinary text.
  if (inst.substr(i, kWord.size()) != kWord) return {};
  i += kWord.size();
  while (i < inst.size() && zt::chars::IsAsciiSpace(static_cast<unsigned char>(inst[i]))) ++i;
  if (i < inst.size() && inst[i] == '"') {
    const std::size_t end = inst.find('"', i + 1);
    // With the closing quote missing, npos serves as the length and the rest of the instruction is
    // the target.
    return std::string(inst.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
  }
  // A target without quotes ends at the next blank, so switches after it are left out.
  std::size_t end = i;
  while (end < inst.size() && !zt::chars::IsAsciiSpace(static_cast<unsigned char>(inst[end]))) ++end;
  return std::string(inst.substr(i, end - i));
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// A hidden group is kept as it came only when it is plain ASCII RTF of
// sound tokens, so that writing it out again cannot damage a document.
bool CleanGroup(std::string_view raw) {
  for (char ch : raw)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  Tokenizer tok(raw);
  Token t;
  while (tok.Next(t))
    if (t.Type == TokenType::BadToken || t.Type == TokenType::Binary) return false;
  return true;
}

}  // namespace

// What one \pict group has gathered so far. Size and format words may come in whatever order,
// since nothing is worked out before FinishPicture.
struct RichTextReader::PictureState {
  Picture picture;
  // Stays -1 when no format word is seen, and FinishPicture then drops the picture.
  int kind = -1;  // kPngBlip, kJpegBlip, kDibitmap, kOtherBlip
  int32_t picW = 0, picH = 0, goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
  std::string data;
  // The first hex digit of a byte whose second has not come yet; it is kept here so that a byte
  // may be split between two text tokens.
  int pendingNibble = -1;
  bool badHex = false;
};

RichTextReader::RichTextReader(ContentSink& sink) : sink_(sink) {}
RichTextReader::~RichTextReader() = default;

bool RichTextReader::LooksLikeRtf(std::string_view data) {
  std::size_t i = 0;
  if (data.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < data.size() && zt::chars::IsAsciiSpace(static_cast<unsigned char>(data[i]))) ++i;
  return data.substr(i, 5) == "{\\rtf";
}

void RichTextReader::SetInitialFormat(const CharFormat& format) { initial_ = format; }

void RichTextReader::NoteDamage(std::string text) {
  // The first fault is the one kept; later ones are often its consequences.
  if (damage_.empty()) damage_ = std::move(text);
}

CharFormat RichTextReader::PlainFormat() const {
  CharFormat c;
  // Looked up at the time of the call, since "\deff" usually stands before the font table. An
  // unknown number leaves the name empty, which means the default font.
  const auto it = fonts_.find(defaultFont_);
  if (it != fonts_.end()) c.font = it->second.name;
  return c;
}

bool RichTextReader::Read(std::string_view rtf) {
  // State such as the font table and the damage text is not reset, so a reader serves one input.
  if (read_) return false;
  read_ = true;
  input_ = rtf;
  document_ = LooksLikeRtf(rtf);
  stack_.clear();
  State root;
  root.chr = document_ ? CharFormat{} : initial_;
  stack_.push_back(std::move(root));
  // A fragment starts in the format of the text it goes into.
  if (rtf.substr(0, 3) == "\xEF\xBB\xBF") skipped_ = 3;
  // The parser sees the input without its byte-order mark. Its positions are therefore short by
  // skipped_, which is added back wherever input_ is indexed.
  Open(rtf.substr(skipped_));
  // The result is not used: parsing also stops with false at the document's proper closing brace.
  // finished_ and damage_ tell the cases apart.
  Parse(-1);
  if (document_ && !finished_) NoteDamage("the document ends inside a group");
  // A document without any content has not sent its page yet.
  if (!pageSent_) SendPage();
  // The last paragraph: the state of the text it ends in.
  const State* text = &stack_.front();
  // Input may break off inside a font table or a picture; the innermost state that holds text then
  // supplies the format.
  for (const State& s : stack_)
    if (s.dest == Dest::kText) text = &s;
  ParaFormat last = text->para;
  // A "\page" after the last paragraph's end still waits here and falls on this paragraph.
  last.pageBreakBefore = last.pageBreakBefore || pendingPageBreak_;
  // ParagraphEnd reports whether paragraph words came anywhere so far; this call reports whether
  // any came since the last paragraph end.
  sink_.End(last, specifiedHere_);
  return damage_.empty();
}

void RichTextReader::SendPage() {
  // The page goes out once, before the first content. Page words that come later change page_ but
  // are not sent; for a fragment just the flag is set.
  pageSent_ = true;
  if (document_) sink_.Document(page_);
}

bool RichTextReader::Skipping() const {
  if (overflow_ > 0) return true;
  const Dest d = stack_.back().dest;
  return d == Dest::kSkip || d == Dest::kHidden;
}

bool RichTextReader::OnGroupStart() {
  // The star applies to the word directly after it, so a brace cancels it.
  starred_ = false;
  if (overflow_ > 0 || static_cast<int32_t>(stack_.size()) > kMaxDepth) {
    if (overflow_ == 0) NoteDamage("groups are nested too deeply");
    // Groups past the limit are counted, not pushed. Everything in them is ignored until as many
    // closing braces have come, which keeps the stack in step with the text.
    ++overflow_;
    return true;
  }
  State s = stack_.back();
  // The copied flag must go, or each group nested in a hidden one would be reported as a hidden
  // group of its own.
  s.captureRoot = false;
  // Position() is just past the brace, counted from where parsing began.
  s.groupStart = skipped_ + Position() - 1;
  stack_.push_back(std::move(s));
  return true;
}

bool RichTextReader::OnGroupEnd() {
  starred_ = false;
  if (overflow_ > 0) {
    --overflow_;
    return true;
  }
  if (stack_.size() <= 1) return true;  // the parser stops at this brace
  // The document's closing brace ends the reading; its state holds the
  // last paragraph's format.
  if (document_ && stack_.size() == 2) {
    finished_ = true;
    // False ends the parse, so whatever follows the closing brace is not read. Two states are left
    // here, the root and the document's group.
    return false;
  }
  const State& top = stack_.back();
  if (top.captureRoot) {
    // The end is just past the closing brace, so the sink gets the group with both braces.
    const std::size_t end = skipped_ + Position();
    const std::string_view raw = input_.substr(top.groupStart, end - top.groupStart);
    if (CleanGroup(raw)) sink_.HiddenGroup(raw);
    else NoteDamage("a hidden group is damaged");
  } else if (top.dest == Dest::kPicture && stack_[stack_.size() - 2].dest != Dest::kPicture) {
    // Groups nested in a picture inherit its destination; the test on the state below lets the
    // outermost one finish it.
    FinishPicture();
  } else if (top.dest == Dest::kFontTable && fontEntry_ >= 0) {
    // Covers an entry whose name was not ended by a semicolon.
    FinishFontEntry();
  }
  // Worked out before the pop, because top refers to the state that is about to go.
  const bool fieldInst =
      top.dest == Dest::kFieldInst && stack_[stack_.size() - 2].dest != Dest::kFieldInst;
  stack_.pop_back();
  if (fieldInst) FinishFieldInstruction();
  // The tokenizer's code page is not part of the copied state, so it is set again from the font of
  // the group returned to.
  SelectFont(Top().font);
  return true;
}

void RichTextReader::SelectFont(int32_t number) {
  const auto it = fonts_.find(number);
  // A font not in the table gives 0, the document's own code page.
  SetTextCodePage(it == fonts_.end() ? 0 : CharsetCodePage(it->second.charset));
}

void RichTextReader::FinishFontEntry() {
  const std::string name(zt::text::LTrimAny(zt::text::RTrimAny(fontName_, "; "), " "));
  if (fontEntry_ >= 0) {
    FontEntry& e = fonts_[fontEntry_];
    // An empty name leaves the one already stored under this number.
    if (!name.empty()) e.name = name;
  }
  fontName_.clear();
  fontEntry_ = -1;
}

void RichTextReader::FinishFieldInstruction() {
  // The instruction's group is already popped, so this is the state of the enclosing field. A
  // "\fldrslt" group beside it reads the link from there.
  Top().fieldLink = HyperlinkTarget(fieldInst_);
  fieldInst_.clear();
}

void RichTextReader::FinishPicture() {
  // Taking the picture out leaves picture_ empty, and the data is freed on every return below.
  std::unique_ptr<PictureState> p = std::move(picture_);
  if (!p || Skipping()) return;
  if (p->badHex) NoteDamage("a picture holds data that is not hexadecimal");
  Picture& pic = p->picture;
  switch (p->kind) {
    case kPngBlip: pic.format = "png"; pic.bytes = std::move(p->data); break;
    case kJpegBlip: pic.format = "jpeg"; pic.bytes = std::move(p->data); break;
    case kDibitmap:
      pic.format = "bmp";
      // The data is a bitmap without its file header, so it is turned into a whole file first; an
      // empty result counts as damage.
      pic.bytes = zt::gdi::BmpFileOfDib(p->data);
      if (pic.bytes.empty()) NoteDamage("a bitmap's header does not fit its data");
      break;
    default: return;  // a format the program cannot show: dropped
  }
  if (pic.bytes.empty()) return;
  // A goal size in twips wins over the pixel size, which counts 15 twips a pixel: 200 pixels at 50
  // percent give 200 * 15 * 50 / 100 = 1500.
  const int32_t w = p->goalW > 0 ? p->goalW : p->picW * 15;
  const int32_t h = p->goalH > 0 ? p->goalH : p->picH * 15;
  // A goal of 1 << 24 times a scale of 10000 does not fit 32 bits; after the division it does.
  pic.widthTwips = static_cast<int32_t>(static_cast<int64_t>(w) * p->scaleX / 100);
  pic.heightTwips = static_cast<int32_t>(static_cast<int64_t>(h) * p->scaleY / 100);
  // The picture is a character of the text the \pict group stands in.
  sink_.Image(pic, stack_[stack_.size() - 2].chr);
}

uint32_t RichTextReader::Colour(int32_t index) const {
  // An index outside the table reads as no colour, just like an empty entry.
  if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) return kNoColour;
  return colours_[static_cast<std::size_t>(index)];
}

bool RichTextReader::DispatchControlSymbol(std::string_view symbol) {
  if (symbol == "*") {
    starred_ = true;
    return true;
  }
  starred_ = false;
  return true;  // "\-", "\:", "\|" and the rest carry no text
}

void RichTextReader::EnterDestination(std::string_view name, bool starred, bool hasParameter,
                                      int32_t parameter) {
  // This is the group's own copy, so a destination set here ends with the group.
  State& s = Top();
  if (s.dest == Dest::kSkip || s.dest == Dest::kHidden) {
    // An object's data is skipped, but its "\result" group holds what is shown in its place.
    // Nested groups inherit objectSkip, so the word is recognised at a deeper level too.
    if (s.objectSkip && name == "result") {
      s.dest = Dest::kText;
      s.objectSkip = false;
    }
    return;
  }
  if (s.dest == Dest::kPicture) {
    s.dest = Dest::kSkip;  // "\*\blipuid" and the like
    return;
  }
  if (name == "rtf") {
    (void)hasParameter, (void)parameter;
    s.dest = Dest::kText;
  } else if (name == "fonttbl") {
    s.dest = Dest::kFontTable;
  } else if (name == "colortbl") {
    s.dest = Dest::kColourTable;
    // A second colour table replaces the first instead of adding to it.
    colours_.clear();
    colourPart_ = false;
    colourValue_ = 0;
  } else if (name == "pict") {
    s.dest = Dest::kPicture;
    picture_ = std::make_unique<PictureState>();
  } else if (name == "fldinst") {
    s.dest = Dest::kFieldInst;
    fieldInst_.clear();
  } else if (name == "fldrslt") {
    s.dest = Dest::kText;
    // The link sits in the field's state, one below this one, where the finished instruction left
    // it. It is empty when the field is no hyperlink.
    if (stack_.size() >= 2) s.chr.link = stack_[stack_.size() - 2].fieldLink;
  } else if (name == "field" || name == "shppict" || name == "pntext" || name == "result") {
    s.dest = Dest::kText;
  } else if (name == "zndr" && starred && stack_.size() > 1 &&
             input_.substr(s.groupStart, 8) == "{\\*\\zndr") {
    // The group must begin with exactly these characters, because it is handed on as raw input
    // from its brace. Any other spelling falls through to the skipped groups.
    s.dest = Dest::kHidden;
    s.captureRoot = true;
  } else if (name == "object") {
    s.dest = Dest::kSkip;
    s.objectSkip = true;
  } else {
    // Takes in known destinations without a use here, such as "info" or "header", and unknown
    // words after "\*", which RTF tells readers to ignore.
    s.dest = Dest::kSkip;
  }
}

bool RichTextReader::DispatchControlWord(std::string_view name, bool hasParameter,
                                         int32_t parameter) {
  const bool starred = starred_;
  starred_ = false;
  if (overflow_ > 0) return true;
  // An unknown word after "\*" is a destination; without the star it is just ignored below and its
  // group's text is kept.
  if (starred || IsDestinationWord(name)) {
    EnterDestination(name, starred, hasParameter, parameter);
    return true;
  }
  const auto& table = Keywords();
  const auto it = table.find(name);
  if (it == table.end()) return true;  // unknown words are ignored
  const int kw = it->second;
  State& s = Top();
  if (kw == kSkipGroup) {
    // "\nonshppict" repeats a picture already given in "\shppict" for older readers, so reading
    // both would show it twice.
    if (s.dest != Dest::kHidden) s.dest = Dest::kSkip;
    return true;
  }
  const int32_t p = hasParameter ? parameter : 0;
  switch (s.dest) {
    case Dest::kSkip:
    case Dest::kHidden:
    case Dest::kFieldInst:
      return true;
    case Dest::kFontTable:
      if (kw == kF) {
        // A new "\f" also closes an entry whose name had no semicolon.
        if (fontEntry_ >= 0) FinishFontEntry();
        fontEntry_ = p;
        // Creates the entry at once, so the number is known even if no name follows.
        fonts_[p];
      } else if (kw == kFCharset && fontEntry_ >= 0) {
        fonts_[fontEntry_].charset = p;
      }
      return true;
    case Dest::kColourTable:
      if (kw == kRed || kw == kGreen || kw == kBlue) {
        const uint32_t v = static_cast<uint32_t>(Clamp(p, 0, 255));
        const int shift = kw == kRed ? 0 : kw == kGreen ? 8 : 16;
        // Replaces one byte of the value: red 255, green 128 and blue 0 give 0x000080FF.
        colourValue_ = (colourValue_ & ~(0xFFu << shift)) | (v << shift);
        // Tells black, given as three zeros, from an entry with no parts at all.
        colourPart_ = true;
      }
      return true;
    case Dest::kPicture: {
      PictureState& pic = *picture_;
      switch (kw) {
        case kPngBlip: case kJpegBlip: case kDibitmap: case kOtherBlip: pic.kind = kw; break;
        // The limit keeps the later multiplication by 15 within 32 bits.
        case kPicW: pic.picW = Clamp(p, 0, 1 << 20); break;
        case kPicH: pic.picH = Clamp(p, 0, 1 << 20); break;
        case kPicWGoal: pic.goalW = Clamp(p, 0, 1 << 24); break;
        case kPicHGoal: pic.goalH = Clamp(p, 0, 1 << 24); break;
        case kPicScaleX: pic.scaleX = Clamp(p, 1, 10000); break;
        case kPicScaleY: pic.scaleY = Clamp(p, 1, 10000); break;
        case kPicDescent: pic.picture.baselineDescent = Clamp(p, -10000, 10000); break;
        case kPicFrame: pic.picture.frame = Clamp(p, 0, 4); break;
        default: break;
      }
      return true;
    }
    case Dest::kText:
      break;
  }

  switch (kw) {
    case kRtf:
      return true;
    case kDeff:
      // Kept as a number, since the font table that names it usually comes later.
      defaultFont_ = p;
      return true;
    case kPaperW: page_.paperWidth = Clamp(p, 0, 1 << 20); return true;
    case kPaperH: page_.paperHeight = Clamp(p, 0, 1 << 20); return true;
    case kMargL: page_.marginLeft = Clamp(p, 0, 1 << 20); return true;
    case kMargR: page_.marginRight = Clamp(p, 0, 1 << 20); return true;
    case kMargT: page_.marginTop = Clamp(p, 0, 1 << 20); return true;
    case kMargB: page_.marginBottom = Clamp(p, 0, 1 << 20); return true;
    // Tables are flattened: a row ends a paragraph, and a cell becomes a tab below.
    case kPar: case kSect: case kRow:
      EndParagraph(false);
      return true;
    case kPage:
      // A break right after a paragraph's end (the usual "\par \page")
      // starts no paragraph of its own: the next one begins the page.  One
      // that opens the input (a fragment typed at the caret) breaks there.
      if (textHere_ || !paragraphEnded_) EndParagraph(true);
      else if (!Skipping() && Top().dest == Dest::kText) pendingPageBreak_ = true;
      return true;
    // A line break stays inside the paragraph as a newline character.
    case kLine: EmitText("\n"); return true;
    case kTab: case kCell: EmitText("\t"); return true;
    case kEmDash: EmitText("\u2014"); return true;
    case kEnDash: EmitText("\u2013"); return true;
    case kBullet: EmitText("\u2022"); return true;
    case kLQuote: EmitText("\u2018"); return true;
    case kRQuote: EmitText("\u2019"); return true;
    case kLDblQuote: EmitText("\u201C"); return true;
    case kRDblQuote: EmitText("\u201D"); return true;
    case kSpace: EmitText(" "); return true;
    case kZwj: EmitText("\u200D"); return true;
    case kZwnj: EmitText("\u200C"); return true;
    default:
      break;
  }
  if (kw >= kPard && kw <= kBorder) {
    ParaWord(kw, hasParameter, parameter);
  } else if (kw >= kPlain && kw <= kNtag) {
    CharWord(kw, hasParameter, parameter);
  }
  return true;
}

void RichTextReader::CharWord(int kw, bool hasParameter, int32_t parameter) {
  State& s = Top();
  CharFormat& c = s.chr;
  const int32_t p = hasParameter ? parameter : 0;
  // "\b" and "\b1" switch on, "\b0" off.
  const bool on = !hasParameter || parameter != 0;
  switch (kw) {
    case kPlain: {
      // Copied first, because the next line overwrites the whole format.
      const std::string link = c.link;
      c = PlainFormat();
      c.link = link;  // a field's result stays a link
      s.hiddenText = false;
      s.font = defaultFont_;
      SelectFont(s.font);
      break;
    }
    case kF: {
      // The number is kept even when the table lacks it, so that leaving an inner group can select
      // the code page again; the font name then stays as it was.
      s.font = p;
      const auto it = fonts_.find(p);
      if (it != fonts_.end()) c.font = it->second.name;
      SelectFont(p);
      break;
    }
    // Without a number the size is 24 half-points, 12 points.
    case kFs: c.halfPoints = hasParameter ? Clamp(p, 2, 3276) : 24; break;
    case kB: c.bold = on; break;
    case kI: c.italic = on; break;
    case kStrike: case kStriked: c.strike = on; break;
    case kUl: c.underline = on; break;
    case kUlNone: c.underline = false; break;
    case kUlc: c.underlineColour = Colour(p); break;
    case kCf: c.colour = Colour(p); break;
    case kCb: case kHighlight: case kChcbpat: c.background = Colour(p); break;
    case kUp: c.offset = hasParameter ? Clamp(p, 0, 3276) : 6; break;
    case kDn: c.offset = -(hasParameter ? Clamp(p, 0, 3276) : 6); break;
    // The offset is taken from the size in force now; a later "\fs" does not change it.
    case kSuper: c.offset = c.halfPoints; break;
    case kSub: c.offset = -c.halfPoints; break;
    case kNoSuperSub: c.offset = 0; break;
    case kV: s.hiddenText = on; break;
    case kHtag: c.htag = static_cast<uint32_t>(p); break;
    case kNtag: c.ntag = static_cast<uint32_t>(p); break;
    default: break;
  }
}

void RichTextReader::ParaWord(int kw, bool hasParameter, int32_t parameter) {
  ParaFormat& f = Top().para;
  const int32_t p = hasParameter ? parameter : 0;
  const int32_t twips = Clamp(p, -(1 << 22), 1 << 22);
  // This flag stays set for the rest of the input, while specifiedHere_ is cleared at each
  // paragraph end. "\pard" sets both as well.
  specified_ = true;
  specifiedHere_ = true;
  switch (kw) {
    case kPard: f = ParaFormat{}; break;
    case kQl: f.align = Alignment::Left; break;
    case kQr: f.align = Alignment::Right; break;
    case kQc: f.align = Alignment::Centre; break;
    case kQj: f.align = Alignment::Justify; break;
    case kLi: f.leftIndent = twips; break;
    case kRi: f.rightIndent = twips; break;
    case kFi: f.firstIndent = twips; break;
    case kSb: f.spaceBefore = std::max(0, twips); break;
    case kSa: f.spaceAfter = std::max(0, twips); break;
    // "\sl1000" and "\sl" without a number mean automatic spacing and are stored as 0. A negative
    // value keeps its sign, which marks exact spacing.
    case kSl: f.lineSpacing = hasParameter && p != 1000 ? twips : 0; break;
    case kSlMult: f.lineMultiple = hasParameter && p != 0; break;
    case kTx: {
      // The kind was named by the words just before it.
      TabKind kind = TabKind::Left;
      // A negative position marks a stop that has a kind but no place yet: "\tqr\tx720" first
      // stores -1 and Right, then becomes 720 and Right.
      if (!f.tabs.empty() && f.tabs.back().position < 0) {
        kind = f.tabs.back().kind;
        f.tabs.pop_back();
      }
      // Real stops are held at 0 or above so that they are not taken for a waiting one. Stops past
      // the 64th are dropped.
      if (f.tabs.size() < 64) f.tabs.push_back(TabStop{std::max(0, twips), kind});
      break;
    }
    case kTqr: case kTqc: case kTqDec: {
      const TabKind kind = kw == kTqr ? TabKind::Right : kw == kTqc ? TabKind::Centre : TabKind::Decimal;
      // Of two kind words in a row the later one counts, so at most one stop is waiting.
      if (!f.tabs.empty() && f.tabs.back().position < 0) f.tabs.pop_back();
      f.tabs.push_back(TabStop{-1, kind});  // waits for its "\tx"
      break;
    }
    case kPageBb: f.pageBreakBefore = !hasParameter || p != 0; break;
    case kParBits: f.bits = static_cast<uint32_t>(p); break;
    case kBorder: f.border = p; break;
    default: break;
  }
}

void RichTextReader::EmitText(std::string_view utf8) {
  // Hidden text is dropped here, whether it came as text or as a word such as "\tab".
  if (Skipping() || Top().dest != Dest::kText || Top().hiddenText) return;
  if (!pageSent_) SendPage();
  sink_.Text(utf8, Top().chr);
  textHere_ = true;
}

void RichTextReader::EndParagraph(bool pageBreak) {
  if (Skipping() || Top().dest != Dest::kText) return;
  if (!pageSent_) SendPage();
  // A copy, so that the changes below do not pass to the next paragraph, which inherits the
  // state's format.
  ParaFormat f = Top().para;
  std::erase_if(f.tabs, [](const TabStop& t) { return t.position < 0; });
  // The old break must be used before the new one is stored: in "a\page b\par" the first call
  // saves the break and the second gives it to the paragraph of "b".
  f.pageBreakBefore = f.pageBreakBefore || pendingPageBreak_;
  pendingPageBreak_ = pageBreak;
  specifiedHere_ = false;
  textHere_ = false;
  paragraphEnded_ = true;
  // Every flag is already set for the next paragraph when the sink is called.
  sink_.ParagraphEnd(f, specified_);
}

bool RichTextReader::OnText(std::string_view text) {
  if (overflow_ > 0) return true;
  switch (Top().dest) {
    case Dest::kText:
      EmitText(text);
      break;
    case Dest::kFontTable:
      for (char ch : text) {
        if (ch == ';') {
          fontName_ += ';';
          // The semicolon ends the name, and the number is forgotten; text up to the next "\f" is
          // then ignored.
          FinishFontEntry();
        } else if (fontEntry_ >= 0 && fontName_.size() < 256) {
          // Names are cut at 256 bytes, so damaged input cannot grow them without end.
          fontName_ += ch;
        }
      }
      break;
    case Dest::kColourTable:
      for (char ch : text) {
        if (ch != ';') continue;
        // The usual table starts with a bare semicolon, so index 0 becomes no colour and the first
        // real colour gets index 1. Entries past 4096 are dropped.
        if (colours_.size() < 4096) colours_.push_back(colourPart_ ? colourValue_ : kNoColour);
        colourPart_ = false;
        colourValue_ = 0;
      }
      break;
    case Dest::kPicture: {
      PictureState& p = *picture_;
      for (char ch : text) {
        const int h = zt::chars::HexValue(static_cast<unsigned char>(ch));
        if (h < 0) {
          // Blanks between hex digits are normal; anything else is passed over, but the picture is
          // noted as damaged when it is finished.
          if (!zt::chars::IsAsciiSpace(static_cast<unsigned char>(ch))) p.badHex = true;
          continue;
        }
        if (p.pendingNibble < 0) {
          p.pendingNibble = h;
        } else {
          // The digits "4" and "1" give 4 * 16 + 1 = 65.
          p.data.push_back(static_cast<char>(p.pendingNibble * 16 + h));
          p.pendingNibble = -1;
        }
      }
      break;
    }
    case Dest::kFieldInst:
      // The length is tested before the token is added, so the text may pass 4096 by the rest of
      // one token.
      if (fieldInst_.size() < 4096) fieldInst_.append(text);
      break;
    case Dest::kSkip:
    case Dest::kHidden:
      break;
  }
  return true;
}

bool RichTextReader::OnBinary(std::string_view bytes) {
  // Binary data is added to the same bytes as the hex digits; outside a picture it is dropped.
  if (overflow_ == 0 && Top().dest == Dest::kPicture) picture_->data.append(bytes);
  return true;
}

bool RichTextReader::OnBadToken() {
  NoteDamage("the document holds a damaged control word");
  // Reading goes on so that the remaining text is still delivered; the noted damage makes Read
  // return false at the end.
  return true;
}

}  // namespace zt::rtf
