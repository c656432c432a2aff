// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_PAGEWRITER_H
#define APP_WORDREF_PAGEWRITER_H

// Formatted runs written as the program's own HTML: each run a span with
// its font, size, colour and attributes, its text escaped; a run in a
// language of its own is marked as the definition view reads language
// runs.  RTF (the answer of an outside definition program, the
// pronunciation key) is read through the one RTF reader into such runs.

#include <cstdint>
#include <string>
#include <string_view>

namespace LexicalModule {

inline constexpr uint32_t kDefaultColour = 0xFFFFFFFF;

struct RunFormat {
  std::string font;          // "" the page's
  double points = 0;         // 0 the page's
  uint32_t colour = kDefaultColour;      // 0x00BBGGRR
  uint32_t background = kDefaultColour;
  bool bold = false, italic = false, underline = false, strike = false;
  int raise = 0;             // 1 superscript, -1 subscript
  int32_t language = 0;      // primary language id; 0 none

  bool operator==(const RunFormat&) const = default;
};

class HtmlRunWriter {
 public:
  // Text in a format; "\r" and "\n" end lines.
  void Text(std::string_view text, const RunFormat& format);
  void ParagraphEnd();
  bool Empty() const { return body_.empty(); }
  // The whole page.
  std::string Html(std::string_view title) const;

 private:
  std::string body_;
};

// The HTML page of an RTF text; "" when it holds no text.  damaged (when
// given) tells whether part of it could not be read.
std::string RtfToHtml(std::string_view rtf, std::string_view title, bool* damaged = nullptr);

}  // namespace LexicalModule

#endif  // APP_WORDREF_PAGEWRITER_H
