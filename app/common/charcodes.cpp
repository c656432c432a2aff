// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/charcodes.h"

#include "platform/core/text.h"

namespace Reading {

// Classifies characters by number: the character forms first map to a code page value, then apply
// the code range tests. Only a character that maps to 63 without being "?" goes to the Unicode
// tests instead.
bool IsLetterCode(int code) {
  return (code >= 65 && code <= 90) || (code >= 97 && code <= 122) ||
         (code >= 192 && code <= 255) || code == 140 || code == 156;
}

bool IsDigitCode(int code) { return code >= 48 && code <= 57; }

bool IsLowerCaseCode(int code) {
  return (code >= 97 && code <= 122) || (code >= 224 && code <= 255) || code == 156;
}

bool IsSpaceCode(int code) { return code <= 32; }

int AnsiCode(char32_t c) { return zt::text::Cp1252Code(c); }

namespace {
// A character outside the code page (code 63 but not "?" itself).
bool Foreign(char32_t c, int code) { return code == 63 && c != U'?'; }
}  // namespace

bool IsLetterChar(char32_t c) {
  // An em dash has a code of its own and fails the ranges, while a Cyrillic letter yields 63 and
  // is judged by Unicode.
  const int code = AnsiCode(c);
  return Foreign(c, code) ? zt::text::IsLetter(c) : IsLetterCode(code);
}

bool IsDigitChar(char32_t c) {
  const int code = AnsiCode(c);
  return Foreign(c, code) ? zt::text::IsDigit(c) : IsDigitCode(code);
}

bool IsLowerCaseChar(char32_t c) {
  const int code = AnsiCode(c);
  return Foreign(c, code) ? zt::text::IsLower(c) : IsLowerCaseCode(code);
}

}  // namespace Reading
