// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/pagewriter.h"

#include <cstdio>

#include "outside/lexical/htmlpage.h"
#include "platform/rtf/richtextreader.h"

namespace LexicalModule {
namespace {

std::string Css(uint32_t bgr) {
  char buf[16];
  // Red is the low byte, so the bytes come out in reverse order: 0x000080FF gives "#ff8000". The
  // top byte is ignored.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return buf;
}

// A font family in a style attribute: only characters that cannot end it.
std::string FontFamily(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != '\'' && c != '"' && c != ';' && c != '<' && c != '>' && c != '&' && c != '\\') out += c;
  return out;
}

// Turns the callbacks of the RTF reader into runs of the writer. It keeps only a reference, so the
// writer must outlive it. Pictures and hidden groups are dropped.
class HtmlSink : public zt::rtf::ContentSink {
 public:
  explicit HtmlSink(HtmlRunWriter& w) : w_(w) {}
  void Text(std::string_view utf8, const zt::rtf::CharFormat& f) override {
    RunFormat r;
    r.font = f.font;
    // RTF counts sizes in half points: 21 becomes 10.5.
    r.points = f.halfPoints / 2.0;
    // The reader's mark for "no colour" is mapped to the writer's own, which makes Text leave the
    // property out.
    r.colour = f.colour == zt::rtf::kNoColour ? kDefaultColour : f.colour;
    r.background = f.background == zt::rtf::kNoColour ? kDefaultColour : f.background;
    r.bold = f.bold;
    r.italic = f.italic;
    r.underline = f.underline;
    r.strike = f.strike;
    r.raise = f.offset > 0 ? 1 : f.offset < 0 ? -1 : 0;
    // Tags in this range carry a language id in their low 16 bits: 0x50000007 gives 7. Other tags
    // leave the language at 0, and the run gets no link.
    if (f.ntag >= 0x50000000u && f.ntag <= 0x5000FFFFu) r.language = static_cast<int32_t>(f.ntag - 0x50000000u);
    w_.Text(utf8, r);
  }
  void ParagraphEnd(const zt::rtf::ParaFormat&, bool) override { w_.ParagraphEnd(); }
  void Image(const zt::rtf::Picture&, const zt::rtf::CharFormat&) override {}
  void HiddenGroup(std::string_view) override {}
  void End(const zt::rtf::ParaFormat&, bool) override {}

 private:
  HtmlRunWriter& w_;
};

}  // namespace

void HtmlRunWriter::Text(std::string_view text, const RunFormat& f) {
  // An empty run must add nothing, or Empty() would turn false without any text.
  if (text.empty()) return;
  std::string style;
  // The name stands in single quotes because the style attribute around it uses double ones.
  if (!f.font.empty()) style += "font-family:'" + FontFamily(f.font) + "';";
  if (f.points > 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "font-size:%gpt;", f.points);
    style += buf;
  }
  if (f.colour != kDefaultColour) style += "color:" + Css(f.colour) + ";";
  if (f.background != kDefaultColour) style += "background-color:" + Css(f.background) + ";";
  // Weight and slant are written even when off, so the run does not inherit them from the page.
  style += f.bold ? "font-weight:bold;" : "font-weight:normal;";
  style += f.italic ? "font-style:italic;" : "font-style:normal;";
  if (f.underline || f.strike)
    style += std::string("text-decoration:") + (f.underline ? "underline " : "") + (f.strike ? "line-through" : "") + ";";
  if (f.raise != 0) style += f.raise > 0 ? "vertical-align:super;" : "vertical-align:sub;";
  std::string escaped;
  std::size_t start = 0;
  // Runs one step past the end so that the last piece is written too. Each piece is escaped by
  // itself, which keeps the "<br>" tags as markup; "a", CR LF, "b" gives "a<br>b" with a single
  // break.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    escaped += zt::lexical::HtmlEscape(text.substr(start, i - start));
    if (i < text.size()) {
      escaped += "<br>";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    start = i + 1;
  }
  std::string span = "<span style=\"" + style + "\">" + escaped + "</span>";
  // The link's own underline is switched off here; one the run asks for sits on the inner span and
  // stays.
  if (f.language != 0)
    span = "<a href=\"lang:" + std::to_string(f.language) + "\" style=\"text-decoration:none\">" + span + "</a>";
  body_ += span;
}

void HtmlRunWriter::ParagraphEnd() { body_ += "<br>\n"; }

std::string HtmlRunWriter::Html(std::string_view title) const {
  // Only the title is escaped, since body_ is already markup.
  return "<html><head><meta charset=\"utf-8\"><title>" + zt::lexical::HtmlEscape(title) +
         "</title></head>\n<body>" + body_ + "</body></html>";
}

std::string RtfToHtml(std::string_view rtf, std::string_view title, bool* damaged) {
  HtmlRunWriter w;
  HtmlSink sink(w);
  zt::rtf::RichTextReader reader(sink);
  const bool ok = reader.Read(rtf);
  // Damage is only reported: whatever was read before or around it still becomes the page.
  if (damaged) *damaged = !ok;
  return w.Empty() ? std::string() : w.Html(title);
}

}  // namespace LexicalModule
