// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_COMMON_CHARCODES_H
#define APP_COMMON_CHARCODES_H

// The reading module's character tests.  They classify a character by its
// code in the Western 8-bit code page (Windows-1252), where a character the
// code page lacks has code 63 ("?").  The *Char forms take a character and
// also accept the letters and digits of other scripts, which the code page
// cannot hold: a Greek or Cyrillic word is a word too.

namespace Reading {

bool IsLetterCode(int code);     // 65-90, 97-122, 192-255, 140 and 156
bool IsDigitCode(int code);      // 48-57
bool IsLowerCaseCode(int code);  // 97-122, 224-255 and 156
bool IsSpaceCode(int code);      // 32 and below

// The code of a character in the Western code page (63 when it lacks it).
int AnsiCode(char32_t c);

bool IsLetterChar(char32_t c);
bool IsDigitChar(char32_t c);
bool IsLowerCaseChar(char32_t c);

}  // namespace Reading

#endif  // APP_COMMON_CHARCODES_H
