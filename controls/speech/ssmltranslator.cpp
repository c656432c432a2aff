// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/ssmltranslator.h"

#include <algorithm>

#include "controls/speech/speechtags.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// Characters XML 1.0 cannot carry in a document.
bool IsXmlChar(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

const char* Entity(char32_t c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return nullptr;
  }
}

// Keeps a code point count beside the UTF-8 bytes, because anchors are measured in characters and
// out.size() counts bytes. The last character lives here too, so a check against it also works
// across tag boundaries.
class Writer {
 public:
  std::string out;
  std::size_t chars = 0;  // code points written
  char32_t last = 0;      // last character written

  void Markup(std::string_view s) {
    out += s;
    chars += zt::text::Length(s);
    // This is a byte, not a code point; a trailing UTF-8 byte is 0x80 or higher and so cannot be
    // mistaken for '['.
    if (!s.empty()) last = static_cast<unsigned char>(s.back());
  }
  void Char(char32_t c) {
    zt::text::AppendUtf8(out, c);
    ++chars;
    last = c;
  }
};

}  // namespace

void AppendXmlEscaped(std::string& out, std::string_view text) {
  for (char32_t c : zt::text::Decode(text)) {
    if (!IsXmlChar(c)) c = ' ';
    if (const char* e = Entity(c)) out += e;
    else zt::text::AppendUtf8(out, c);
  }
}

std::size_t SsmlText::SourceOffset(std::size_t ssmlOffset) const {
  // Finds the first anchor beyond the offset; the one before it covers the offset. This relies on
  // anchors_ being in ascending SSML order, which holds because they are added as output grows.
  auto it = std::upper_bound(anchors_.begin(), anchors_.end(), ssmlOffset,
                             [](std::size_t v, const Anchor& a) { return v < a.ssml; });
  if (it == anchors_.begin()) return 0;
  --it;
  // For "a&b" wrapped in <speak>, the letter a is at 7, the entity fills 8 to 12 and b is at 13.
  // Offset 10 falls in the entity and gives source 1, while 13 gives 2.
  return it->linear ? it->source + (ssmlOffset - it->ssml) : it->source;
}

SsmlText TranslateToSsml(std::string_view taggedText, const SsmlOptions& options) {
  SsmlText result;
  Writer w;
  // From here on SSML characters map to source; linear: one for one.
  auto anchor = [&](std::size_t source, bool linear = false) {
    // Two anchors at one position would be ambiguous, so the later one replaces the earlier.
    if (!result.anchors_.empty() && result.anchors_.back().ssml == w.chars)
      result.anchors_.back() = {w.chars, source, linear};
    else
      result.anchors_.push_back({w.chars, source, linear});
  };
  if (options.wrapInSpeak) w.Markup("<speak>");
  bool emphasis = false;
  for (const TagItem& p : ParseEmbeddedCommandText(taggedText)) {
    const std::size_t after = p.offset + p.length;
    switch (p.kind) {
      case TagKind::Text: {
        std::size_t src = p.offset;
        anchor(src, true);
        for (char32_t c : zt::text::Decode(p.text)) {
          // "\\" stood for the backslash: two source characters.
          const std::size_t width = (c == '\\') ? 2 : 1;
          if (!IsXmlChar(c)) c = ' ';
          // The last character survives tags that write nothing, so two brackets separated only by
          // a speed tag are split as well. The added blank maps to the second bracket.
          if (c == '[' && w.last == '[') {
            anchor(src);
            w.Char(' ');
            anchor(src, true);
          }
          if (const char* e = Entity(c)) {
            anchor(src);
            w.Markup(e);
            anchor(src + width, true);
          } else {
            // A backslash took two source characters but writes one, so the linear run stops
            // before it and restarts after it. In a\\b the letter b maps to source 3, not 2.
            if (width != 1) anchor(src);
            w.Char(c);
            if (width != 1) anchor(src + width, true);
          }
          src += width;
        }
        break;
      }
      case TagKind::Bookmark:
        if (p.value != 0) {
          anchor(after);
          // The mark alone: any character after it (a zero-width space)
          // is spoken as a short pause before every word.
          w.Markup("<mark name=\"" + std::to_string(p.value) + "\"/>");
          result.marks_.push_back({p.value, p.offset, after});
        }
        break;
      case TagKind::Pause:
        if (p.value != 0) {
          anchor(after);
          w.Markup("<break time=\"" + std::to_string(p.value) + "ms\"/>");
        }
        break;
      case TagKind::Phonemes: {
        std::string ph;
        // Brackets are dropped so that the phoneme string cannot close its own [[ ]] early.
        for (char ch : p.text)
          if (ch != '[' && ch != ']') ph.push_back(ch);
        if (!ph.empty()) {
          anchor(after);
          std::string escaped;
          AppendXmlEscaped(escaped, ph);
          w.Markup(" [[" + escaped + "]] ");
        }
        break;
      }
      case TagKind::Emphasis:
        // A repeated tag changes nothing and writes nothing, which keeps begin and end texts in
        // pairs.
        if ((p.value == 1) != emphasis) {
          emphasis = p.value == 1;
          anchor(after);
          w.Markup(emphasis ? options.emphasisBegin : options.emphasisEnd);
        }
        break;
      case TagKind::Other:
        // The parser hands over \Emp= as Other when its value is not 0 or 1.
        if (p.text.size() >= 4 && zt::text::StartsWithNoCase(p.text, "emp=")) {
          result.emphasisSyntaxError_ = true;
          if (emphasis) {
            emphasis = false;
            anchor(after);
            w.Markup(options.emphasisEnd);
          }
        }
        break;
      case TagKind::Speed:
      case TagKind::Volume:
      case TagKind::Pitch:
      case TagKind::Voice:
        break;
    }
    // An unclosed item of this kind already holds the rest of the text, so no later item is
    // skipped.
    if (!p.closed && p.kind == TagKind::Other) break;
  }
  // Markup that was opened is closed, so the document stays well formed.
  if (emphasis) w.Markup(options.emphasisEnd);
  if (options.wrapInSpeak) w.Markup("</speak>");
  // Offsets at or past the end of the SSML map to the end of the tagged text.
  anchor(zt::text::Length(taggedText));
  result.ssml_ = std::move(w.out);
  return result;
}

}  // namespace vocalon
