// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKPARAMETERS_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKPARAMETERS_H

// How the speech control's values become espeak-ng's: the speeds offered
// and the rate in words per minute for each, pitch 1..21, volume, the SSML
// of emphasis and voice switches, and Windows language identifiers for
// espeak-ng's language names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/speech/speeds.h"

namespace vocalon {

inline constexpr int32_t kEspeakMinPitch = 1;
inline constexpr int32_t kEspeakMaxPitch = 21;
inline constexpr int32_t kEspeakMiddlePitch = 11;
inline constexpr int32_t kEspeakMaxVolume = 100;
inline constexpr int32_t kEspeakDefaultSpeed = 170;

// 21 steps for the rates -10..10: the listed speed of rate r is
// 5 * floor((floor(180 * 3^(r/10)) + 2) / 5) (60 .. 540, 180 at 0).  The
// engine value is espeak-ng's rate: 175 words per minute (its default) at
// rate 0, the same factor 3^(1/10) per step above it (up to 525), and the
// slower half spread geometrically down to 80, espeak-ng's slowest.
SpeedTable EspeakSpeedTable();

// The pitch as stored: the low 16 bits taken as signed, clamped to 1..21.
int32_t ClampEspeakPitch(int32_t pitch);
// 1..21 onto espeak-ng's 0..100, 11 on its default 50.
int32_t EspeakPitchValue(int32_t pitch);

// Volume 0..65535 onto the engine's 0..100 and back.
int32_t ToEspeakVolume(int32_t volume);
int32_t FromEspeakVolume(int32_t engineVolume);

// <prosody pitch="N"> (left open) with N espeak-ng's absolute pitch
// (0..100) for the pitch 1..21.
std::string EspeakPitchElement(int32_t pitch);

struct EspeakEmphasisTags {
  std::string begin;
  std::string end;
};
// The SSML of "\Emp=1\" and "\Emp=0\" by emphasis mode, from the
// voice's emphasis texts (begin, end): 1 those texts; 2 a pitch change to
// the emphasis pitch; 4 the begin text (the other voice's select text)
// with that voice at its middle pitch, then the end text (this voice's
// end text); otherwise nothing.  Every tag opened is closed by the end
// text, so the SSML nests.
EspeakEmphasisTags MakeEspeakEmphasisTags(int32_t mode, const std::string& begin,
                                          const std::string& end, int32_t emphasisPitch);

// The SSML that switches to an installed voice, and back.
std::string EspeakVoiceSelectText(std::string_view voiceName);
inline constexpr const char* kEspeakVoiceEndText = "</voice>";
// The pitch command of the voice records: absolute espeak-ng pitch.
inline constexpr const char* kEspeakPitchFormat = "<prosody pitch=\"%d\">";
inline constexpr const char* kEspeakEmphasisOn = "<emphasis>";
inline constexpr const char* kEspeakEmphasisOff = "</emphasis>";

// The Windows language identifier of the first of the languages that the
// table knows ("en-gb-scotland" is looked up as itself, then "en-gb",
// then "en"); 0 when none is known.  Case does not matter.
uint16_t LanguageIdForEspeak(const std::vector<std::string>& languages);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKPARAMETERS_H
