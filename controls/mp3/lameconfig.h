// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_LAMECONFIG_H
#define CONTROLS_MP3_LAMECONFIG_H

// The LAME stream settings of a job, the same whether its samples come
// from a finished WAV file or as they are spoken: the bit rate of its
// quality, the source's rate kept where that bit rate allows it.

#include <cstdint>

#include "controls/mp3/lameencdll.h"

namespace sonavra {

// Releases of the engine at or above 3.70 are taken; the minor number is
// compared by itself, as the version record carries it.
inline bool RecentEnough(const BeVersion& v) { return v.majorVersion >= 3 && v.minorVersion >= 70; }

// quality 0, 1, other: 16, 24, 32 kbit/s.
inline uint16_t BitrateForQuality(long quality) {
  return quality == 0 ? 16 : quality == 1 ? 24 : 32;
}

// MPEG-1 rates take 32 kbit/s and more; the half and quarter rates of
// MPEG-2 and 2.5 take 8 to 160.
inline bool KeepsRate(uint32_t rate, uint16_t kbps) {
  switch (rate) {
    case 32000:
    case 44100:
    case 48000:
      return kbps >= 32 && kbps <= 320;
    case 8000:
    case 11025:
    case 12000:
    case 16000:
    case 22050:
    case 24000:
      return kbps >= 8 && kbps <= 160;
    default:
      return false;
  }
}

// Two channels stay stereo; one, or more than two, become mono.
inline BeConfig JobConfig(uint32_t sampleRate, int channels, long quality) {
  BeConfig config;
  config.sampleRate = sampleRate;
  config.mode = channels == 2 ? BE_MP3_MODE_STEREO : BE_MP3_MODE_MONO;
  config.bitrate = BitrateForQuality(quality);
  // The library picks a rate where the bit rate does not allow the source's.
  config.outSampleRate = KeepsRate(sampleRate, config.bitrate) ? sampleRate : 0;
  return config;
}

}  // namespace sonavra

#endif  // CONTROLS_MP3_LAMECONFIG_H
