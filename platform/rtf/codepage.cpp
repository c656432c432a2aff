// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/codepage.h"

#include <iconv.h>

#include <map>
#include <mutex>

#include "platform/core/text.h"

namespace zt::rtf {
namespace {

// Decodes bytes of a named code page to Unicode through iconv. CodePage::For builds the page for a
// number once, under a lock, and hands out that shared object from then on. The constructor tries
// each byte from 0x80 up on its own and stores the answer in a table; in a double-byte page, a
// byte that does not convert alone is marked as a lead byte. Decode reads that table and calls
// iconv again only for a lead and trail pair.
const char* IconvName(uint32_t number) {
  switch (number) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 852: return "CP852";
    case 866: return "CP866";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 10000: return "MACINTOSH";
    default: return nullptr;
  }
}

bool IsDoubleByte(uint32_t number) {
  return number == 932 || number == 936 || number == 949 || number == 950;
}

// One conversion of bytes to a single UTF-32 character; 0 when the bytes
// are no character of the page.
char32_t Convert(const char* name, const unsigned char* bytes, std::size_t n) {
  // Naming the byte order keeps a byte-order mark out of the result, so one character is exactly
  // four bytes, lowest first, as the shifts below expect.
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[4] = {};
  for (std::size_t i = 0; i < n; ++i) in[i] = static_cast<char>(bytes[i]);
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = n, outLeft = sizeof out;
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  // Four bytes of the eight must stay free: bytes that convert to two characters are refused like
  // bytes that convert to none.
  if (r == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != 4) return 0;
  return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
         char32_t(out[3]) << 24;
}

}  // namespace

CodePage::CodePage(uint32_t number) : number_(number) {
  // The loop below starts at 0x80, so ASCII keeps these values, and an unknown number returns with
  // the whole Windows-1252 table in place.
  for (int b = 0; b < 256; ++b) single_[b] = zt::text::Cp1252Char(static_cast<unsigned char>(b));
  const char* name = IconvName(number);
  if (!name) {
    number_ = 1252;
    return;
  }
  iconvName_ = name;
  doubleByte_ = IsDoubleByte(number);
  for (int b = 0x80; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t c = Convert(name, &byte, 1);
    if (c != 0) {
      single_[b] = c;
    } else if (doubleByte_) {
      lead_[b] = true;
      single_[b] = 0xFFFD;
    } else {
      single_[b] = 0xFFFD;
    }
  }
}

const CodePage& CodePage::For(uint32_t number) {
  static std::mutex mutex;
  static std::map<uint32_t, std::unique_ptr<CodePage>> pages;
  if (number == 0) number = 1252;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = pages[number];
  // Pages are not erased from the map, so the reference outlives the lock.
  if (!slot) slot.reset(new CodePage(number));
  return *slot;
}

bool CodePage::IsLeadByte(unsigned char b) const { return lead_[b]; }

char32_t CodePage::Decode(unsigned char lead, unsigned char trail) const {
  // For a byte that is no lead byte the trail is ignored.
  if (!doubleByte_ || !lead_[lead]) return single_[lead];
  const unsigned char bytes[2] = {lead, trail};
  const char32_t c = Convert(iconvName_, bytes, 2);
  return c != 0 ? c : 0xFFFD;
}

}  // namespace zt::rtf
