// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakparameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "controls/speech/ssmltranslator.h"

namespace vocalon {
namespace {

// Converts the speech control's pitch, speed, volume, emphasis and language values into espeak-ng
// numbers, SSML fragments and language identifiers, and turns volume back again. The functions
// share only constant tables, so each result depends on its arguments alone and no call order is
// needed. Out-of-range pitch and volume are clamped rather than rejected, while an unknown
// emphasis mode gives empty tags and an unknown language gives 0.
constexpr int kEspeakDefaultRate = 175;
constexpr int kEspeakSlowestRate = 80;

// Lower-case language names (espeak-ng's, BCP 47 style) and their
// identifiers (primary language in the low 10 bits).
constexpr std::pair<std::string_view, uint16_t> kLanguages[] = {
    {"af", 0x0436},     {"am", 0x045e},    {"ar", 0x0401},     {"as", 0x044d},
    {"az", 0x042c},     {"ba", 0x046d},    {"be", 0x0423},     {"bg", 0x0402},
    {"bn", 0x0445},     {"bs", 0x141a},    {"ca", 0x0403},     {"cmn", 0x0804},
    {"cs", 0x0405},     {"cy", 0x0452},    {"da", 0x0406},     {"de", 0x0407},
    {"de-at", 0x0c07},  {"de-ch", 0x0807}, {"el", 0x0408},     {"en", 0x0409},
    {"en-029", 0x2409}, {"en-au", 0x0c09}, {"en-ca", 0x1009},  {"en-gb", 0x0809},
    {"en-ie", 0x1809},  {"en-in", 0x4009}, {"en-nz", 0x1409},  {"en-us", 0x0409},
    {"en-za", 0x1c09},  {"es", 0x0c0a},    {"es-419", 0x580a}, {"es-es", 0x0c0a},
    {"es-mx", 0x080a},  {"et", 0x0425},    {"eu", 0x042d},     {"fa", 0x0429},
    {"fi", 0x040b},     {"fr", 0x040c},    {"fr-be", 0x080c},  {"fr-ca", 0x0c0c},
    {"fr-ch", 0x100c},  {"fr-fr", 0x040c}, {"ga", 0x083c},     {"gd", 0x0491},
    {"gu", 0x0447},     {"he", 0x040d},    {"hi", 0x0439},     {"hr", 0x041a},
    {"hu", 0x040e},     {"hy", 0x042b},    {"id", 0x0421},     {"is", 0x040f},
    {"it", 0x0410},     {"ja", 0x0411},    {"ka", 0x0437},     {"kk", 0x043f},
    {"kl", 0x046f},     {"kn", 0x044b},    {"ko", 0x0412},     {"kok", 0x0457},
    {"ky", 0x0440},     {"lb", 0x046e},    {"lt", 0x0427},     {"lv", 0x0426},
    {"mi", 0x0481},     {"mk", 0x042f},    {"ml", 0x044c},     {"mr", 0x044e},
    {"ms", 0x043e},     {"mt", 0x043a},    {"my", 0x0455},     {"nb", 0x0414},
    {"ne", 0x0461},     {"nl", 0x0413},    {"nl-be", 0x0813},  {"no", 0x0414},
    {"or", 0x0448},     {"pa", 0x0446},    {"pl", 0x0415},     {"pt", 0x0816},
    {"pt-br", 0x0416},  {"pt-pt", 0x0816}, {"qu", 0x046b},     {"ro", 0x0418},
    {"ru", 0x0419},     {"sd", 0x0859},    {"si", 0x045b},     {"sk", 0x041b},
    {"sl", 0x0424},     {"sq", 0x041c},    {"sr", 0x081a},     {"sv", 0x041d},
    {"sw", 0x0441},     {"ta", 0x0449},    {"te", 0x044a},     {"th", 0x041e},
    {"tk", 0x0442},     {"tn", 0x0432},    {"tr", 0x041f},     {"tt", 0x0444},
    {"ug", 0x0480},     {"uk", 0x0422},    {"ur", 0x0420},     {"uz", 0x0443},
    {"vi", 0x042a},     {"yue", 0x0c04},   {"zh", 0x0804},     {"zh-cmn", 0x0804},
    {"zh-yue", 0x0c04},
};

uint16_t FindLanguage(std::string_view name) {
  // The binary search needs kLanguages in byte order, so "en-029" stands before "en-au"; an entry
  // out of place may never be found.
  auto it = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), name,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  // lower_bound stops at the first entry not below the name, so "en-ab" lands on "en-au" and only
  // the equality test rejects it.
  return it != std::end(kLanguages) && it->first == name ? it->second : 0;
}

}  // namespace

SpeedTable EspeakSpeedTable() {
  SpeedTable table;
  const double base = std::pow(3.0, 0.1);
  for (int r = -10; r <= 10; ++r) {
    // Rounds to the nearest multiple of five: rate 1 gives 200.9, then 200, and lists 200. This
    // also absorbs floating-point error at the ends, where 539 or 540 both list 540.
    double listed = 5 * std::floor((std::floor(180 * std::pow(base, r)) + 2) / 5);
    // Below zero the ratio is 80/175 over ten steps, because dividing by 3 would end near 58,
    // under the slowest rate. Rate -5 gives 118 words per minute, listed as 105.
    double rate = r >= 0 ? kEspeakDefaultRate * std::pow(base, r)
                         : kEspeakDefaultRate *
                               std::pow(double(kEspeakSlowestRate) / kEspeakDefaultRate, -r / 10.0);
    // Steps go in slowest first; the speech engine reads its minimum and maximum speed from the
    // front and back.
    table.push_back({static_cast<uint32_t>(listed), static_cast<int32_t>(std::lround(rate))});
  }
  return table;
}

int32_t ClampEspeakPitch(int32_t pitch) {
  // Dropping the high bits comes before clamping, so 0x10005 becomes 5, and 65535 becomes -1 and
  // ends at 1, not 21.
  auto low = static_cast<int16_t>(static_cast<uint16_t>(pitch & 0xFFFF));
  return std::clamp<int32_t>(low, kEspeakMinPitch, kEspeakMaxPitch);
}

int32_t EspeakPitchValue(int32_t pitch) {
  return (std::clamp(pitch, kEspeakMinPitch, kEspeakMaxPitch) - kEspeakMinPitch) * 5;
}

int32_t ToEspeakVolume(int32_t volume) {
  int64_t v = std::clamp<int64_t>(volume, 0, 65535);
  // Adding half the divisor rounds to nearest. Engine values survive a trip through
  // FromEspeakVolume and back (50, 32768, 50), but control values don't: 1000 becomes 2, which
  // reads back as 1311.
  return static_cast<int32_t>((v * kEspeakMaxVolume + 32768) / 65535);
}

int32_t FromEspeakVolume(int32_t engineVolume) {
  int64_t v = std::clamp<int64_t>(engineVolume, 0, kEspeakMaxVolume);
  return static_cast<int32_t>((v * 65535 + kEspeakMaxVolume / 2) / kEspeakMaxVolume);
}

std::string EspeakPitchElement(int32_t pitch) {
  return "<prosody pitch=\"" + std::to_string(EspeakPitchValue(pitch)) + "\">";
}

EspeakEmphasisTags MakeEspeakEmphasisTags(int32_t mode, const std::string& begin,
                                          const std::string& end, int32_t emphasisPitch) {
  switch (mode) {
    case 1:
      return {begin, end};
    case 2:
      return {EspeakPitchElement(emphasisPitch), "</prosody>"};
    case 4:
      // The other voice at its own middle pitch, whatever this one's is;
      // closing the prosody brings this voice's pitch back.
      return {begin + EspeakPitchElement(kEspeakMiddlePitch), "</prosody>" + end};
    default:
      return {};
  }
}

std::string EspeakVoiceSelectText(std::string_view voiceName) {
  std::string out = "<voice name=\"";
  // The name lands inside a quoted attribute, so it is escaped to keep the markup well formed.
  AppendXmlEscaped(out, voiceName);
  out += "\">";
  return out;
}

uint16_t LanguageIdForEspeak(const std::vector<std::string>& languages) {
  // The order of languages wins over exactness: each is shortened fully before the next is tried,
  // so "en-xx" followed by "en-gb" yields the identifier of "en".
  for (const std::string& language : languages) {
    std::string name = language;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (;;) {
      if (uint16_t id = FindLanguage(name)) return id;
      std::size_t dash = name.rfind('-');
      if (dash == std::string::npos) break;
      name.resize(dash);
    }
  }
  return 0;
}

}  // namespace vocalon
