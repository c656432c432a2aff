// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_CODEPAGE_H
#define PLATFORM_RTF_CODEPAGE_H

// The Windows code pages an RTF document names (\ansicpg, \ansi, \mac,
// \pc, \pca), decoded through the C library's converters.  Single-byte
// pages are one table lookup; the East Asian pages (932, 936, 949, 950)
// take a lead byte and a trail byte.  A page the system cannot convert
// reads as Windows-1252, so no byte is ever lost.

#include <cstdint>
#include <memory>

namespace zt::rtf {

class CodePage {
 public:
  // The page for a code-page number (0: Windows-1252).  Shared and
  // thread-safe; lives as long as the process.
  static const CodePage& For(uint32_t number);

  uint32_t Number() const { return number_; }
  bool IsLeadByte(unsigned char b) const;
  // The character of one byte (U+FFFD for a byte the page leaves
  // undefined, except that Windows-1252 keeps its five holes as C1
  // controls, as the rest of the program does).
  char32_t Decode(unsigned char b) const { return single_[b]; }
  char32_t Decode(unsigned char lead, unsigned char trail) const;

 private:
  explicit CodePage(uint32_t number);
  uint32_t number_;
  char32_t single_[256];
  bool lead_[256] = {};
  bool doubleByte_ = false;
  const char* iconvName_ = nullptr;
};

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_CODEPAGE_H
