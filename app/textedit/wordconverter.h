// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_WORDCONVERTER_H
#define APP_TEXTEDIT_WORDCONVERTER_H

// Making a word-processor document (.docx, or .doc by the target's name)
// out of an RTF file, for the text documents saved in that format.  The
// program's converter is platform/shell's office converter (LibreOffice
// headless, a fresh profile with macros off, a time-out), its output
// checked before it replaces the target (whole, or not at all).  A save
// may be handed another (a test's).

#include <cstdint>
#include <functional>
#include <string>

namespace TextBoxModule {

// Answers 0 or more on success, below 0 on failure (flags: the UseWord
// setting, which LibreOffice has no use for).
using WordConverter =
    std::function<int32_t(const std::string& rtf, const std::string& target, int32_t flags)>;

// With converter, or LibreOffice when it is empty.
int32_t ConvertRtfToWord(const WordConverter& converter, const std::string& rtf,
                         const std::string& target, int32_t flags);

// The program's: LibreOffice.  timeoutMs on the process clock.
int32_t ConvertWithLibreOffice(const std::string& rtf, const std::string& target,
                               int64_t timeoutMs = 180000);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_WORDCONVERTER_H
