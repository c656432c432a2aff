// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ENGINEVOLUME_H
#define CONTROLS_SPEECH_ENGINES_ENGINEVOLUME_H

// The voice speaks of volume as 0..65535; each engine has its own range of
// levels.  These two maps stay inside both ranges at both ends (65535 is
// the top level, never one past it), and a level read back as a volume and
// written again gives the same level: the way down truncates, the way up
// rounds up, so LevelFromVolume(VolumeFromLevel(l)) == l for every level.

#include <algorithm>
#include <cstdint>

namespace vocalon {

inline constexpr int32_t kMaxVoiceVolume = 65535;

inline int32_t LevelFromVolume(int32_t volume, int32_t minLevel, int32_t maxLevel) {
  const int64_t v = std::clamp<int64_t>(volume, 0, kMaxVoiceVolume);
  return minLevel + static_cast<int32_t>((int64_t{maxLevel} - minLevel) * v / kMaxVoiceVolume);
}

inline int32_t VolumeFromLevel(int32_t level, int32_t minLevel, int32_t maxLevel) {
  if (maxLevel == minLevel) return kMaxVoiceVolume;
  const int64_t span = int64_t{maxLevel} - minLevel;
  const int64_t l = std::clamp<int64_t>(int64_t{level} - minLevel, 0, span);
  return static_cast<int32_t>((l * kMaxVoiceVolume + span - 1) / span);
}

// A volume as the device engines take it: 0 stays 0, -1 is the top, any
// other value keeps its low 16 bits (the width the interface once had).
inline int32_t DeviceVolumeArgument(int32_t volume) {
  if (volume == -1) return kMaxVoiceVolume;
  return static_cast<int32_t>(static_cast<uint32_t>(volume) & 0xFFFFu);
}

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ENGINEVOLUME_H
