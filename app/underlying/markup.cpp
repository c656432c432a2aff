// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/markup.h"

#include <charconv>

#include "platform/core/text.h"
#include "platform/rtf/escape.h"

namespace EditOCR {

namespace {
// Turns a page's words into rich text for the edit box and leads back from that text to the words.
// BuildUnderlyingTextMarkup writes a group with the word's number before each word;
// WordNumFromMarkup reads it from the markup of a selection, and WordStartPos turns a number into
// a caret position by counting blanks. That count holds only while no word contains a plain blank,
// which FixOCRSpaces sees to.
constexpr const char* kCrLf = "\r\n";
}

std::string FixOCRSpaces(std::string_view text) {
  // A word without text still needs a character in the box, or the count of blanks would slip by
  // one word.
  if (text.empty()) return std::string(kNbsp);
  return zt::text::ReplaceAll(text, " ", kNbsp);
}

std::string ReplaceNonBreakingSpaces(std::string_view text) {
  return zt::text::ReplaceAll(text, kNbsp, " ");
}

std::string EscapeBraceCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

std::string RtfText(std::string_view text) {
  std::string out;
  zt::rtf::AppendEscaped(out, text, {.codePage = false});
  return out;
}

// Steps by the length of kNbsp, which may be several bytes. Empty text counts as blank, so a word
// without text is highlighted too.
bool IsAllBlanks(std::string_view text) {
  while (!text.empty()) {
    if (text.substr(0, kNbsp.size()) != kNbsp) return false;
    text.remove_prefix(kNbsp.size());
  }
  return true;
}

int32_t WordNumFromMarkup(std::string_view rtf) {
  static constexpr std::string_view kGroup = "{\\*\\zndr ";
  const std::size_t at = zt::text::Fold(rtf).find(zt::text::Fold(kGroup));
  if (at == std::string::npos) return -1;
  const std::size_t start = at + kGroup.size();
  // The search starts one character on, so at least one stands before the comma; "12,0,0,0" gives
  // 12.
  const std::size_t comma = rtf.find(',', start + 1);
  if (comma == std::string_view::npos) return -1;
  const std::string_view digits = zt::text::LTrimAny(rtf.substr(start, comma - start), " ");
  int32_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole piece must be a number: "12x" gives -1, not 12.
  if (ec != std::errc() || end != digits.data() + digits.size()) return -1;
  return n;
}

int32_t WordStartPos(std::string_view plainText, int32_t n) {
  const std::u32string t = zt::text::Decode(plainText);
  const int32_t len = static_cast<int32_t>(t.size());
  if (n <= 1) return 0;
  // q is 1-based, as the caret position it gives lies just after the
  // blank before word n.
  auto at = [&](int32_t q) { return static_cast<uint32_t>(t[static_cast<std::size_t>(q - 1)]); };
  int32_t q = 1, k = 1;
  // For "ab cd" and n = 2, the blank at q = 3 starts word 2 and 3 is returned, the caret just
  // before "c". A run of blanks counts once.
  while (q < len) {
    if (at(q) > 32) {
      ++q;
      continue;
    }
    ++k;
    if (k == n) return q;
    while (q < len && at(q) <= 32) ++q;
  }
  // A number beyond the last word gives the end of the text.
  return len;
}

Markup BuildUnderlyingTextMarkup(const MarkupInput& in) {
  Markup out;
  out.words.resize(1);
  // Entries count from 0 in this order: cf11 below is 0,255,255 and highlight9 is 0,0,255, the
  // colours the editor sets while typing. An entry put in between would shift them.
  std::string body = "{\\colortbl ";
  body += kCrLf;
  body +=
      "\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;"
      "\\red0\\green128\\blue128;";
  body += kCrLf;
  body +=
      "\\red128\\green0\\blue0;\\red128\\green0\\blue128;\\red128\\green128\\blue0;"
      "\\red192\\green192\\blue192;";
  body += kCrLf;
  body +=
      "\\red128\\green128\\blue128;\\red0\\green0\\blue255;\\red0\\green255\\blue0;"
      "\\red0\\green255\\blue255;";
  body += kCrLf;
  body +=
      "\\red255\\green0\\blue0;\\red255\\green0\\blue255;\\red255\\green255\\blue0;"
      "\\red255\\green255\\blue255;";
  body += kCrLf;
  body += "}";
  body += kCrLf;
  body += kCrLf;

  // p counts the page's reading text: one character per change of line,
  // the word's characters, one separator after each word.
  int32_t p = 0, line = 1;
  std::size_t k = 0;
  // The last end gets no break, as no paragraph follows it. The test for empty keeps the
  // subtraction from wrapping round.
  const std::size_t lastUsable = in.paragraphEnds.empty() ? 0 : in.paragraphEnds.size() - 1;
  for (std::size_t i = 0; i < in.words.size(); ++i) {
    const LayerWord& lw = in.words[i];
    out.words.push_back(lw.word);
    if (lw.lineIndex != line) {
      line = lw.lineIndex;
      ++p;
    }
    p += static_cast<int32_t>(zt::text::Length(lw.word.Text));
    // The break goes before the word with which p reaches the end. With ends 3 and 9 and the words
    // "ab" and "cd" on one line, p is 2, then 5, so it precedes "cd".
    if (k < lastUsable && in.paragraphEnds[k] <= p) {
      body += " \\line \\line ";
      ++k;
    }
    ++p;
    const std::string shown = FixOCRSpaces(lw.word.Text);
    std::string end;
    if (lw.word.Kind == kInvisibleNoteKind) {
      body += "\\cf11\\b";
      end = "\\cf0\\b0";
    } else if (IsAllBlanks(lw.word.Text)) {
      body += "\\highlight9";
      end = "\\highlight-1";
    }
    body += "{\\*\\zndr " + std::to_string(i + 1) + ",0,0,0}";
    body += RtfText(shown);
    // This plain blank is the separator that WordStartPos counts.
    body += " ";
    body += end;
  }

  std::string& r = out.rtf;
  r = "{\\rtf1\\ansi\\deff0\\deflang1033 {\\fonttbl";
  r += kCrLf;
  r += "{\\f0\\fnil\\fcharset0 SYSTEM;}";
  r += kCrLf;
  r += "{\\f1\\fnil\\fcharset0 " + in.fontName + ";}";
  r += kCrLf;
  r += "}";
  r += kCrLf;
  r += kCrLf;
  // RTF gives font sizes in half points, so size 12 is written as 24.
  r += "\\margt0\\ATXph0 \\plain \\fs" + std::to_string(in.fontSize * 2) + " \\f1";
  r += kCrLf;
  r += body;
  r += kCrLf;
  r += "}";
  return out;
}

}  // namespace EditOCR
