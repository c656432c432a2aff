// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/languages.h"

#include "controls/onlinebooks/textutilities.h"

namespace bibliant {
namespace {

// Windows primary language identifiers of the languages the services use.
struct Language {
  // Kept in lower case, because LcidFromTag compares it with a lowered tag.
  const char* tag;
  uint16_t primary;
};
// Row order matters to TagFromLcid, which returns the first match. The rows "nb", "nn", "iw" and
// "in" repeat the numbers of "no", "he" and "id" and must stay behind them, so that 0x14 gives
// "no".
constexpr Language kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"rm", 0x17}, {"ro", 0x18},
    {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E},
    {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24},
    {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B},
    {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"fo", 0x38}, {"hi", 0x39},
    {"mt", 0x3A}, {"ga", 0x3C}, {"ms", 0x3E}, {"kk", 0x3F}, {"sw", 0x41}, {"cy", 0x52},
    {"la", 0x76}, {"eo", 0x8F}, {"gl", 0x56}, {"nb", 0x14}, {"nn", 0x14}, {"iw", 0x0D},
    {"in", 0x21},
};

// Sub-languages of the countries the services name most.
struct Country {
  const char* tag;
  // The low ten bits hold the primary language and the bits above them the sub-language: 0x0809 is
  // 2 << 10 with primary 0x09.
  uint16_t lcid;
};
constexpr Country kCountries[] = {
    {"en-us", 0x0409}, {"en-gb", 0x0809}, {"en-au", 0x0C09}, {"en-ca", 0x1009},
    {"en-nz", 0x1409}, {"en-ie", 0x1809}, {"es-es", 0x0C0A}, {"es-mx", 0x080A},
    {"fr-fr", 0x040C}, {"fr-be", 0x080C}, {"fr-ca", 0x0C0C}, {"fr-ch", 0x100C},
    {"de-de", 0x0407}, {"de-ch", 0x0807}, {"de-at", 0x0C07}, {"it-it", 0x0410},
    {"it-ch", 0x0810}, {"pt-br", 0x0416}, {"pt-pt", 0x0816}, {"nl-be", 0x0813},
    {"zh-tw", 0x0404}, {"zh-cn", 0x0804}, {"sv-fi", 0x081D},
};

}  // namespace

// Tries the whole tag as a country first, then only the part before the first hyphen. "de-AT"
// gives 0x0C07 from the country table, while "de-lu" is not listed there and falls back to "de",
// 0x0407.
uint32_t LcidFromTag(std::string_view tag) {
  const std::string lower = LowerAnsi(tag);
  for (const Country& c : kCountries) {
    if (lower == c.tag) return c.lcid;
  }
  // With no hyphen, find gives npos and substr keeps the whole tag.
  const std::string primary = lower.substr(0, lower.find('-'));
  for (const Language& l : kLanguages) {
    if (primary == l.tag) return 0x0400u | l.primary;  // the default sub-language
  }
  return 0;
}

std::string TagFromLcid(uint32_t lcid) {
  // Masking drops the country: 0x0C0A becomes 0x0A and gives "es", so a tag with a country does
  // not survive the round trip.
  const uint32_t primary = lcid & 0x3FF;
  for (const Language& l : kLanguages) {
    if (l.primary == primary) return l.tag;
  }
  return std::string();
}

}  // namespace bibliant
