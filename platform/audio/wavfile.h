// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_WAVFILE_H
#define PLATFORM_AUDIO_WAVFILE_H

// WAV files as 16-bit PCM in memory.  Reading takes any WAV that
// libsndfile decodes (8/24/32-bit, float, A-law...) and converts it to
// 16-bit; what is not a WAV, a file whose sound data is cut short, and a
// file beyond the size limit are refused with zt::Error and a message the
// user can read.  Writing goes through the file layer, so a failed write
// leaves no half file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::audio {

struct Pcm16 {
  int sampleRate = 22050;
  int channels = 1;
  std::vector<int16_t> samples;  // channels interleaved
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  int64_t LengthMs() const { return sampleRate > 0 ? Frames() * 1000 / sampleRate : 0; }
};

// Larger files are refused: an hour of CD-quality stereo.
inline constexpr int64_t kMaxWavBytes = int64_t{700} * 1024 * 1024;

// Error numbers of the refusals.
inline constexpr int32_t kErrNotWav = 32001;
inline constexpr int32_t kErrWavTruncated = 32002;
inline constexpr int32_t kErrWavTooLarge = 32003;
inline constexpr int32_t kErrWavUnreadable = 32004;

// The file's sound; name is what messages call it.
Pcm16 DecodeWav(std::string_view bytes, const std::string& name);
Pcm16 ReadWav(const std::string& path);
// A canonical 16-bit PCM WAV.
std::string EncodeWav(const Pcm16& sound);
// False (errno in *error) when the file could not be written whole.
bool WriteWav(const std::string& path, const Pcm16& sound, int* error = nullptr);

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_WAVFILE_H
