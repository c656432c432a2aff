// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_LEXICALMODULE_H
#define APP_CORE_LEXICALMODULE_H

// Small text procedures that clean up words before a look-up, a log entry
// or a spoken name, recognise words hyphenated at a line end, and test or
// count text.  Lengths and positions count characters.  Letters and digits
// are those of the Western code page, and those of other scripts too.

#include <cstdint>
#include <string>
#include <string_view>

namespace LexicalModule {

// The text from its first letter or digit on; for a text with none, its
// last character; "" for "".
std::string StripLeadingNonAlphanumerics(std::string_view text);
// The text up to and including its last letter or digit; "" for none.
std::string StripTrailingNonAlphanumerics(std::string_view text);
// The last character is "-" or the not sign, which recognised text uses
// for a hyphen at a line end.
bool EndsWithHyphen(std::string_view text);
// At least 3 characters and the next-to-last one is a small letter.
bool LowerCaseBeforeHyphen(std::string_view text);
// Replaces the first piece of text that matches find without regard to
// case; an empty find puts the replacement in front.
std::string ReplaceFirst(std::string_view text, std::string_view find,
                         std::string_view replacement);
// No character above code 32.
bool IsBlankText(std::string_view text);
// 1 plus the number of carriage returns.
int16_t CountLines(std::string_view text);

}  // namespace LexicalModule

#endif  // APP_CORE_LEXICALMODULE_H
