// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_WAVREADER_H
#define CONTROLS_MP3_WAVREADER_H

// Reads the sample data of an uncompressed PCM WAV file.  Open checks the
// whole layout before any sample is read: the format chunk must come first
// and be PCM, and no chunk may claim more bytes than the file holds, so a
// truncated or lying file is refused with a reason instead of being
// encoded short.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sonavra {

struct WavFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

enum class WavError {
  kNone,
  kCannotOpen,      // missing or unreadable
  kNotRiff,         // no RIFF/WAVE header
  kFormatNotFirst,  // the first chunk is not the format chunk
  kNotPcm,          // a compressed or unknown format tag
  kBadFormat,       // channels, sample size or block size impossible
  kNoData,          // no data chunk
  kTruncated,       // a size field claims more bytes than the file holds
};

class WavReader {
 public:
  WavReader() = default;
  ~WavReader();
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  // Leaves the file positioned at the first sample on success.
  WavError Open(const std::string& path);
  void Close();

  // Why Open failed, for the log.
  const std::string& ErrorText() const { return errorText_; }
  const WavFormat& Format() const { return format_; }
  uint64_t DataSize() const { return dataSize_; }

  // Reads up to n bytes of sample data; 0 at the end of the data, -1 when
  // the file fails or has shrunk since it was opened.
  int64_t Read(void* buffer, size_t n);

 private:
  WavError Fail(WavError error, std::string text);

  std::FILE* file_ = nullptr;
  WavFormat format_;
  uint64_t dataSize_ = 0;
  uint64_t remaining_ = 0;
  std::string errorText_;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_WAVREADER_H
