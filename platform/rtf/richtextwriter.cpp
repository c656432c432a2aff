// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/richtextwriter.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/rtf/escape.h"

namespace zt::rtf {
namespace {

// Builds an RTF document in two halves that are joined only at the end. Paragraph, text, picture
// and hidden-group calls append to one body string, while the fonts and colours they name are
// collected in two tables and referred to by index. The last written character format and the open
// link are remembered between calls, so runs that share them add only their text. Finish then puts
// the header and the completed tables in front of the body, so it has to come after the content
// calls.
constexpr char kHex[] = "0123456789abcdef";

// Appends text as RTF: tabs and line breaks as control words (in a font
// name, left out, with ';'), the rest escaped (escape.h).
void AppendText(std::string& out, std::string_view utf8, bool name) {
  for (const char32_t c : zt::text::Decode(utf8)) {
    // Inside this switch, continue moves on to the next character, while break leaves only the
    // switch and goes on to the escaping call below.
    switch (c) {
      case 0xFFFC: continue;
      case ';':
        if (name) continue;
        break;
      case '\t':
        if (name) break;
        out += "\\tab ";
        continue;
      case '\n': case '\r': case 0x2028: case 0x2029:
        if (name) break;
        out += "\\line ";
        continue;
      default: break;
    }
    AppendEscaped(out, c);
  }
}

// A font's name as a font table holds it: a ';' would end the entry and
// blanks at either end are not part of a name, so neither is written.
std::string TableName(std::string_view name) {
  std::string out;
  for (char ch : name)
    if (ch != ';') out += ch;
  // Trimming comes after the semicolons are dropped, because dropping one can expose a blank:
  // "Arial ;" becomes "Arial " and then "Arial".
  return zt::text::Trim(out);
}

// Everything of a character format that RTF carries as character
// properties (a link is a field around the text).
bool SameProperties(const CharFormat& a, const CharFormat& b) {
  CharFormat x = a;
  x.link = b.link;
  return x == b;
}

}  // namespace

RichTextWriter::RichTextWriter(const DocFormat& page, std::string defaultFont)
    : page_(page) {
  defaultFont = TableName(defaultFont);
  // This entry is font 0, which the header's \deff0 names and FontIndex falls back to.
  fonts_.push_back(defaultFont.empty() ? std::string("Arial") : std::move(defaultFont));
  colours_.push_back(kNoColour);  // entry 0: the automatic colour
}

int32_t RichTextWriter::FontIndex(const std::string& given) {
  // A name with nothing a table can hold is the default font: an entry
  // without a name would read back as no font at all.
  const std::string name = TableName(given);
  if (name.empty()) return 0;
  // Entries are only appended, never moved or removed, since the body already holds their indices.
  const auto it = std::find(fonts_.begin(), fonts_.end(), name);
  if (it != fonts_.end()) return static_cast<int32_t>(it - fonts_.begin());
  fonts_.push_back(name);
  return static_cast<int32_t>(fonts_.size() - 1);
}

int32_t RichTextWriter::ColourIndex(uint32_t colour) {
  // The search starts after entry 0, so the first real colour gets index 1.
  const auto it = std::find(colours_.begin() + 1, colours_.end(), colour);
  if (it != colours_.end()) return static_cast<int32_t>(it - colours_.begin());
  colours_.push_back(colour);
  return static_cast<int32_t>(colours_.size() - 1);
}

// Writes no delimiter after the word. The caller must follow it with another control word, a
// blank, a line end or a brace, or text after it would be read as part of the word.
void RichTextWriter::Word(std::string_view name) {
  body_ += '\\';
  body_ += name;
}

void RichTextWriter::Word(std::string_view name, int64_t value) {
  Word(name);
  body_ += std::to_string(value);
}

void RichTextWriter::BeginParagraph(const ParaFormat& f) {
  // An open link is closed first, so that the paragraph words don't land inside the field's groups
  // and end with them.
  SetLink({});
  inParagraph_ = true;
  // \pard resets the paragraph properties, so only values that differ from the defaults need to
  // follow.
  Word("pard");
  switch (f.align) {
    case Alignment::Right: Word("qr"); break;
    case Alignment::Centre: Word("qc"); break;
    case Alignment::Justify: Word("qj"); break;
    case Alignment::Left: break;
  }
  if (f.leftIndent != 0) Word("li", f.leftIndent);
  if (f.rightIndent != 0) Word("ri", f.rightIndent);
  if (f.firstIndent != 0) Word("fi", f.firstIndent);
  if (f.spaceBefore != 0) Word("sb", f.spaceBefore);
  if (f.spaceAfter != 0) Word("sa", f.spaceAfter);
  if (f.lineSpacing != 0) {
    Word("sl", f.lineSpacing);
    Word("slmult", f.lineMultiple ? 1 : 0);
  }
  for (const TabStop& t : f.tabs) {
    // The kind of a tab stop applies to the next \tx, so it must be written before the position.
    if (t.kind == TabKind::Right) Word("tqr");
    if (t.kind == TabKind::Centre) Word("tqc");
    if (t.kind == TabKind::Decimal) Word("tqdec");
    Word("tx", t.position);
  }
  if (f.pageBreakBefore) Word("pagebb");
  if (f.bits != 0) Word("zparbits", static_cast<int32_t>(f.bits));
  if (f.border != 0) Word("zborder", f.border);
  // This blank ends the last control word and is not text. Without it, "5" after \li720 would read
  // as \li7205.
  body_ += ' ';
}

void RichTextWriter::EndParagraph() {
  SetLink({});
  body_ += "\\par \r\n";
  inParagraph_ = false;
}

void RichTextWriter::SetLink(const std::string& link) {
  if (link == link_) return;
  // Closes the three groups left open below: the field, its result and the inner group around the
  // text.
  if (!link_.empty()) body_ += "}}}";
  link_ = link;
  if (!link.empty()) {
    body_ += "{\\field{\\*\\fldinst{HYPERLINK \"";
    for (char ch : link) {
      // The target is a word of its own in the instruction: quotes and the
      // RTF specials cannot stand in it as they are.
      const auto b = static_cast<unsigned char>(ch);
      if (ch == '"' || ch == '\\' || ch == '{' || ch == '}' || b < 0x20 || b >= 0x80) {
        // Each byte becomes a percent sign and two hex digits: a quote gives %22, and an é, two
        // bytes in UTF-8, gives %c3%a9.
        body_ += '%';
        body_ += kHex[b >> 4];
        body_ += kHex[b & 15];
      } else {
        body_ += ch;
      }
    }
    body_ += "\"}}{\\fldrslt{";
    haveCurrent_ = false;  // the result's group starts plain
  }
}

void RichTextWriter::SetFormat(const CharFormat& c) {
  // The link goes first because opening one clears haveCurrent_, which makes the check below write
  // the format again inside the new group.
  SetLink(c.link);
  if (haveCurrent_ && SameProperties(c, current_)) return;
  current_ = c;
  haveCurrent_ = true;
  // \plain clears the character properties, so those that are off need no word of their own.
  Word("plain");
  Word("f", FontIndex(c.font));
  Word("fs", c.halfPoints);
  if (c.bold) Word("b");
  if (c.italic) Word("i");
  if (c.strike) Word("strike");
  if (c.underline) {
    Word("ul");
    if (c.underlineColour != kNoColour) Word("ulc", ColourIndex(c.underlineColour));
  }
  if (c.colour != kNoColour) Word("cf", ColourIndex(c.colour));
  if (c.background != kNoColour) Word("highlight", ColourIndex(c.background));
  if (c.offset > 0) {
    if (c.offset == c.halfPoints) Word("super");
    else Word("up", c.offset);
  } else if (c.offset < 0) {
    if (-c.offset == c.halfPoints) Word("sub");
    else Word("dn", -c.offset);
  }
  // The cast keeps the number within the signed 32 bits that the reader's parameters have.
  if (c.htag != 0) Word("htag", static_cast<int32_t>(c.htag));
  if (c.ntag != 0) Word("ntag", static_cast<int32_t>(c.ntag));
  body_ += ' ';
}

void RichTextWriter::Text(std::string_view utf8, const CharFormat& format) {
  if (!inParagraph_) BeginParagraph(ParaFormat{});
  SetFormat(format);
  AppendText(body_, utf8, false);
}

void RichTextWriter::Image(const Picture& p, const CharFormat& format) {
  // Other formats are dropped before anything is written, so no paragraph is opened for them.
  if (p.format != "png" && p.format != "jpeg") return;
  if (!inParagraph_) BeginParagraph(ParaFormat{});
  SetFormat(format);
  body_ += "{\\pict";
  Word(p.format == "png" ? "pngblip" : "jpegblip");
  if (p.widthTwips > 0) {
    // Converts twips to pixels at 15 twips each (96 per inch), rounded to the nearest: 100 twips
    // give 107 / 15 = 7. The goal size keeps the exact twips.
    Word("picw", (p.widthTwips + 7) / 15);
    Word("picwgoal", p.widthTwips);
  }
  if (p.heightTwips > 0) {
    Word("pich", (p.heightTwips + 7) / 15);
    Word("pichgoal", p.heightTwips);
  }
  if (p.baselineDescent != 0) Word("zpicdescent", p.baselineDescent);
  if (p.frame != 0) Word("zpicframe", p.frame);
  // The line end also separates the last control word from the hex digits, which could otherwise
  // be read as part of it.
  body_ += "\r\n";
  for (std::size_t k = 0; k < p.bytes.size(); ++k) {
    const auto b = static_cast<unsigned char>(p.bytes[k]);
    body_ += kHex[b >> 4];
    body_ += kHex[b & 15];
    // Breaks the line after every 64 bytes, or 128 digits.
    if (k % 64 == 63) body_ += "\r\n";
  }
  body_ += "}";
}

void RichTextWriter::HiddenGroup(std::string_view rtf, const CharFormat* format) {
  if (!inParagraph_) BeginParagraph(ParaFormat{});
  // With the format already written, a following Text call in that format adds no control words
  // between the group and its text. Without one, the current format and any open link stay as they
  // are.
  if (format) SetFormat(*format);
  body_.append(rtf);
}

std::string RichTextWriter::Finish(bool closed) {
  // A link still open would leave three groups unclosed in the body.
  SetLink({});
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
  out += "{\\fonttbl";
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset0 ";
    AppendText(out, fonts_[k], true);
    out += ";}";
  }
  // The lone semicolon is the empty entry 0, the automatic colour, so the loop starts at 1.
  out += "}{\\colortbl;";
  for (std::size_t k = 1; k < colours_.size(); ++k) {
    const uint32_t c = colours_[k];
    // Red is in the lowest byte: 0x0000FF gives \red255\green0\blue0.
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
           "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
  }
  out += "}\r\n";
  out += "\\paperw" + std::to_string(page_.paperWidth) + "\\paperh" +
         std::to_string(page_.paperHeight) + "\\margl" + std::to_string(page_.marginLeft) +
         "\\margr" + std::to_string(page_.marginRight) + "\\margt" +
         std::to_string(page_.marginTop) + "\\margb" + std::to_string(page_.marginBottom) +
         "\\viewkind4\r\n";
  out += body_;
  if (closed) out += "}";
  return out;
}

}  // namespace zt::rtf
