// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_TEXT_H
#define PLATFORM_CORE_TEXT_H

// Text is UTF-8 std::string everywhere.  Positions and lengths that the
// program shows or stores count characters (code points), never bytes, so
// that offsets agree for any language.  Positions are 1-based where the
// original procedures were (Mid, InStr), as their names say.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::text {

// --- UTF-8 ----------------------------------------------------------------
// Malformed bytes decode as U+FFFD one byte at a time, so nothing stops a
// scan and every byte is accounted for.
std::u32string Decode(std::string_view utf8);
// The same into out, whose memory is kept: a long text decoded again and
// again is not given fresh memory each time.
void DecodeInto(std::string_view utf8, std::u32string& out);
std::string Encode(std::u32string_view chars);
void AppendUtf8(std::string& out, char32_t c);
bool IsValidUtf8(std::string_view bytes);

// Number of characters.
std::size_t Length(std::string_view utf8);

// At most maxBytes bytes of the start of utf8, never cutting a character
// (a name kept within a file system's limit).
std::string_view LeftBytes(std::string_view utf8, std::size_t maxBytes);

// VB-style Mid, Left, Right in characters (start is 1-based; out-of-range
// parts are clipped, never an error).
std::string Mid(std::string_view s, std::size_t start1);
std::string Mid(std::string_view s, std::size_t start1, std::size_t count);
std::string Left(std::string_view s, std::size_t count);
std::string Right(std::string_view s, std::size_t count);

// --- Character classes (Unicode) -------------------------------------------
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);  // decimal digits of any script
bool IsLower(char32_t c);
bool IsUpper(char32_t c);
char32_t ToLower(char32_t c);
char32_t ToUpper(char32_t c);

// --- Case -----------------------------------------------------------------
std::string LCase(std::string_view s);
std::string UCase(std::string_view s);
// Key for comparing without regard to case (simple case folding).
std::string Fold(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// InStr: 1-based character position of find in s at or after start1, or 0.
// An empty find is found at start1 (when start1 <= Length(s) + 1).
std::size_t InStr(std::string_view s, std::string_view find,
                  bool ignoreCase = false, std::size_t start1 = 1);
// InStrRev: 1-based position of the last occurrence, or 0.
std::size_t InStrRev(std::string_view s, std::string_view find,
                     bool ignoreCase = false);

// VB Trim family: blanks (U+0020) only.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// The ASCII white space of text formats and protocols: blank, tab, CR, LF.
inline constexpr std::string_view kAsciiWhite = " \t\r\n";
// s without the leading and trailing bytes of set (ASCII characters), as
// a view into s.
std::string_view TrimAny(std::string_view s, std::string_view set = kAsciiWhite);
std::string_view LTrimAny(std::string_view s, std::string_view set = kAsciiWhite);
std::string_view RTrimAny(std::string_view s, std::string_view set = kAsciiWhite);

// Replace every occurrence of find (case-sensitive unless asked).
std::string ReplaceAll(std::string_view s, std::string_view find,
                       std::string_view with, bool ignoreCase = false);

// Splits at every occurrence of sep (case-sensitive); an empty s gives one
// empty field.
std::vector<std::string> Split(std::string_view s, std::string_view sep);

// --- Windows-1252 ------------------------------------------------------------
// The 8-bit formats of the program are Windows-1252 at the file's edge.
// A character the code page lacks becomes "?" (63), as the platform did.
int Cp1252Code(char32_t c);
char32_t Cp1252Char(unsigned char code);
std::string ToCp1252(std::string_view utf8);
std::string FromCp1252(std::string_view bytes);

}  // namespace zt::text

#endif  // PLATFORM_CORE_TEXT_H
