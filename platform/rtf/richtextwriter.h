// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_RICHTEXTWRITER_H
#define PLATFORM_RTF_RICHTEXTWRITER_H

// Writes formatted text as RTF that RichTextReader reads back whole and
// word processors open: fonts, sizes, colours, bold, italic, coloured
// underline, strike, raised and lowered text, backgrounds, paragraph
// formats, page breaks, the page, PNG and JPEG pictures, hyperlinks as
// fields, the hidden groups as they came, and the two hidden numbers as
// "\htagN" and "\ntagN".  The output is plain ASCII: characters of
// Windows-1252 as "\'hh", all others as "\uN?".
//
//   RichTextWriter w(DocFormat{}, "Arial");
//   w.BeginParagraph(centred);
//   w.Text("Hi", plain);
//   w.EndParagraph();
//   w.BeginParagraph(left);
//   w.Text("there", bold);
//   std::string rtf = w.Finish(true);

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtf/richtextformat.h"

namespace zt::rtf {

class RichTextWriter {
 public:
  RichTextWriter(const DocFormat& page, std::string defaultFont);

  // Every paragraph's content stands between BeginParagraph and
  // EndParagraph (EndParagraph is left out after the last one when the
  // text does not end with a paragraph end).
  void BeginParagraph(const ParaFormat& format);
  // '\t' is a tab, '\n' and '\r' line breaks; U+FFFC (a picture's place)
  // is left out.
  void Text(std::string_view utf8, const CharFormat& format);
  void Image(const Picture& picture, const CharFormat& format);
  // A hidden group, written as it is (it must be balanced RTF); with the
  // format of the text it stands in front of, that format comes first.
  void HiddenGroup(std::string_view rtf, const CharFormat* format = nullptr);
  void EndParagraph();

  // The document.  closed false leaves the final brace off, so that the
  // text ends with its last paragraph end ("\par " and a line end), as a
  // fragment to be inserted elsewhere.
  std::string Finish(bool closed = true);

 private:
  int32_t FontIndex(const std::string& name);
  int32_t ColourIndex(uint32_t colour);
  void SetFormat(const CharFormat& format);
  void SetLink(const std::string& link);
  void Word(std::string_view name);
  void Word(std::string_view name, int64_t value);

  DocFormat page_;
  std::vector<std::string> fonts_;
  std::vector<uint32_t> colours_;
  std::string body_;
  CharFormat current_;
  bool haveCurrent_ = false;
  bool inParagraph_ = false;
  std::string link_;
  bool finished_ = false;
};

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_RICHTEXTWRITER_H
