// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_TEXTUTILITIES_H
#define CONTROLS_ONLINEBOOKS_TEXTUTILITIES_H

// Text helpers of the book sites.  Inside the control, texts cut from pages
// and catalogues are 8-bit Windows-1252 text (the "ANSI" texts of the
// services); they become UTF-8 only where they leave the control.

#include <string>
#include <string_view>

namespace bibliant {

// One entity, ampersand to semicolon ("&eacute;", "&#233;", "&#xE9;"):
// the Windows-1252 byte it stands for, or 0 when it cannot be decoded.
// Names are case-sensitive; a numeric value keeps its low 16 bits, and one
// above 255 is the code page's byte for that character ("?" when it has
// none).
unsigned char DecodeEntity(std::string_view entity);

// Replaces, in place, every ampersand-to-semicolon stretch that decodes by
// its byte and removes every other such stretch.  A decoded ampersand is
// not decoded again.
void ReplaceEntities(std::string& text);

// UTF-8 to Windows-1252; characters the code page lacks become "?".
std::string Utf8ToAnsi(std::string_view utf8);

// Trims both ends, deletes every line feed, carriage return and tab, and
// makes each run of blanks one blank.
void CleanText(std::string& text);

// Lower case of an 8-bit text, letters of the code page included.
std::string LowerAnsi(std::string_view text);
char LowerAnsiChar(char c);

// Whether the lower case of text holds lowered (already lower case).
bool ContainsNoCase(std::string_view text, std::string_view lowered);

// The case-insensitive, locale-ordered comparison of 8-bit texts (letters
// with accents sort with their base letter, case is ignored): negative,
// zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);

// Byte-wise comparison as unsigned characters; a proper prefix is smaller.
int CompareBytes(std::string_view a, std::string_view b);

// application/x-www-form-urlencoded: letters, digits and "-_.*" stay,
// a blank becomes "+", every other byte "%XX".
std::string FormEncode(std::string_view text);

// The services' search-text encoding: blank, / ? : ; & @ = # % > < { } [ ]
// " ' ` ^ ~ \ | each become "%" and two lower-case hex digits; every other
// byte, also those above 127, stays.
std::string EncodeSearchText(std::string_view text);

// Every occurrence of find replaced (case-sensitive, byte-wise).
std::string ReplaceBytes(std::string_view text, std::string_view find, std::string_view with);

// The text after the last slash (and, with backslashes too, after the last
// backslash); the whole text when it has none.
std::string AfterLastSlash(std::string_view text, bool backslashToo = false);

// Contains, case-sensitive.
inline bool Contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// The decimal number at the start (blanks skipped, as atol); 0 when none.
long long ParseDecimal(std::string_view text);
// The hexadecimal number at the start; 0 when none.
unsigned long ParseHex(std::string_view text);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_TEXTUTILITIES_H
