// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_TEXTCONVERTERS_H
#define CONTROLS_CONVERSION_TEXTCONVERTERS_H

// The text converters behind the conversion control: each is numbered as
// the control's identifiers name it, lists its formats, and converts.
//
//   number  formats                         by
//   19      Rich Text Format (rtf)          the office suite
//   49      MS Word 97-2003 (doc)           the office suite
//   50      MS Word 2007 (docx)             the office suite
//   51      OpenDocument Text (odt)         the office suite
//   52      Text (txt, UTF-8)               the office suite
//   54      HTML Document (html)            the office suite
//   55      WordPerfect Document (wpd)      the office suite, input only
//   53      PDF Document (pdf)              poppler, both ways: its text
//                                           straight into the target
//
// The office suite is LibreOffice, run by platform/shell's one office
// converter (a fresh profile with macros off, a time limit); its
// converters are there only when it is installed.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/conversion/documentkind.h"
#include "platform/shell/office.h"

namespace transmuto {

// The office suite's RTF export by its name: the short "rtf" finds no
// filter for a web page, which the suite opens in its web editor.
inline constexpr const char* kOfficeRtfFilter = "rtf:Rich Text Format";

struct TextConverterFormat {
  uint16_t number;
  uint16_t index;
  char direction;  // 'F' input, 'T' output, 'B' both ways (listed as input)
  std::string description;
  std::string extension;
  std::string filter;  // the office suite's export filter ("" for input only)
};

class TextConverters {
 public:
  // The installed converters' formats of one direction: inputs are F and
  // B formats, outputs T formats.
  static std::vector<TextConverterFormat> List(bool input);
  // The format of a converter, or null.
  static const TextConverterFormat* Find(uint16_t number, uint16_t index, char direction);
  // The input converter and index for what a file holds, or false.
  static bool Recognise(const std::string& path, uint16_t* number, uint16_t* index);

  // Whether the office suite is installed.
  static bool OfficeAvailable();
  // Converts source into target with the office suite's export filter,
  // waiting with wait when given (zt::shell::OfficeConvert).  False unless
  // the target was written, with the reason for the log in error and in
  // words for the user in reason; cancelled says the user gave up.
  static bool ConvertWithOffice(const std::string& source, const std::string& target,
                                const std::string& filter, std::string* error,
                                std::string* reason = nullptr,
                                const zt::shell::OfficeWait& wait = nullptr,
                                bool* cancelled = nullptr);
  // The text of a PDF in reading order, pages apart by an empty line;
  // false for a damaged or locked file, with the reasons as above.
  static bool PdfText(const std::string& source, std::string* text, std::string* error,
                      std::string* reason = nullptr);
  // Writes text as an RTF document (paragraphs per line).
  static std::string RtfOfText(const std::string& utf8);

  // Longest time one office run may take.
  static int OfficeTimeoutMs();
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_TEXTCONVERTERS_H
