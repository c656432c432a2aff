// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/wavreader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/files.h"

namespace sonavra {

namespace {

// Opens a WAV file, checks its header and hands out the bytes of its data chunk. Open goes through
// the RIFF header, the format chunk and the chunks after it, testing each claimed size against the
// real length of the file before relying on it. On success the file stands at the first data byte,
// and Read continues from there while remaining_ counts down. Failures in Open go through Fail,
// which closes the file, so a later Read returns -1.
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint32_t kMaxSampleRate = 768000;
constexpr uint16_t kMaxChannels = 8;

}  // namespace

WavReader::~WavReader() { Close(); }

// Can be called repeatedly, since file_ is null afterwards. The format, data size and error text
// are kept for the caller.
void WavReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  remaining_ = 0;
}

WavError WavReader::Fail(WavError error, std::string text) {
  Close();
  errorText_ = std::move(text);
  return error;
}

// The same reader can be used for one file after another, so the results of the last one are
// cleared first. After a failure past the format chunk, Format() keeps the values that were read.
WavError WavReader::Open(const std::string& path) {
  Close();
  format_ = WavFormat();
  dataSize_ = 0;
  errorText_.clear();
  // Only a regular file: opening a FIFO would wait for a writer forever.
  int err = 0;
  const int fd = zt::files::OpenRegular(path, &err);
  if (fd < 0) {
    return Fail(WavError::kCannotOpen,
                err == EINVAL ? path + " is not a regular file"
                              : "cannot open " + path + ": " + zt::files::ErrorText(err));
  }
  // From here the stream owns the descriptor and fclose closes it. If fdopen fails, the descriptor
  // still has to be closed by hand.
  file_ = fdopen(fd, "rb");
  if (!file_) {
    ::close(fd);
    return Fail(WavError::kCannotOpen, "cannot open " + path + ": " + std::strerror(errno));
  }
  std::setvbuf(file_, nullptr, _IOFBF, 64 * 1024);
  struct stat st;
  // Asks the open file and not the path, so the size belongs to the very file being read.
  if (fstat(fileno(file_), &st) != 0) {
    return Fail(WavError::kCannotOpen, "cannot open " + path + ": " + std::strerror(errno));
  }
  const uint64_t fileSize = uint64_t(st.st_size);

  unsigned char head[12];
  if (std::fread(head, 1, 12, file_) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    return Fail(WavError::kNotRiff, path + " is not a RIFF WAVE file");
  }
  // Computed in 64 bits, as a claimed size near 4 GB plus 8 would wrap around in 32. Bytes after
  // riffEnd are allowed and ignored.
  const uint64_t riffEnd = 8 + uint64_t(Le32(head + 4));
  if (riffEnd > fileSize) {
    return Fail(WavError::kTruncated, path + " is truncated: its header claims " +
                                          std::to_string(riffEnd) + " bytes, the file holds " +
                                          std::to_string(fileSize));
  }

  // The format chunk must be the first sub-chunk.
  unsigned char chunk[8];
  // 20 is the 12-byte RIFF header plus one chunk header.
  if (riffEnd < 20 || std::fread(chunk, 1, 8, file_) != 8 || std::memcmp(chunk, "fmt ", 4) != 0) {
    return Fail(WavError::kFormatNotFirst, path + ": the first chunk is not the format chunk");
  }
  const uint64_t fmtSize = Le32(chunk + 4);
  // The chunk may be longer than the 16 bytes used here; the rest is skipped when the search below
  // starts.
  if (fmtSize < 16 || 20 + fmtSize > riffEnd) {
    return Fail(WavError::kTruncated, path + ": the format chunk's size is wrong");
  }
  unsigned char fmt[16];
  if (std::fread(fmt, 1, 16, file_) != 16) {
    return Fail(WavError::kTruncated, path + ": the format chunk is cut short");
  }
  format_.formatTag = Le16(fmt);
  format_.channels = Le16(fmt + 2);
  format_.samplesPerSec = Le32(fmt + 4);
  format_.avgBytesPerSec = Le32(fmt + 8);
  format_.blockAlign = Le16(fmt + 12);
  format_.bitsPerSample = Le16(fmt + 14);
  if (format_.formatTag != kWaveFormatPcm) {
    return Fail(WavError::kNotPcm, path + " is not uncompressed PCM (format tag " +
                                       std::to_string(format_.formatTag) + ")");
  }
  const uint16_t bits = format_.bitsPerSample;
  // The block size must agree with channels and bits, because callers divide byte counts by it.
  // Two channels of 16 bits need exactly 4. The average byte rate is read but not compared.
  if (format_.channels == 0 || format_.channels > kMaxChannels ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
      format_.blockAlign != format_.channels * (bits / 8) || format_.samplesPerSec == 0 ||
      format_.samplesPerSec > kMaxSampleRate) {
    return Fail(WavError::kBadFormat, path + ": unsupported PCM layout (" +
                                          std::to_string(format_.channels) + " channels, " +
                                          std::to_string(bits) + " bits, " +
                                          std::to_string(format_.samplesPerSec) + " Hz)");
  }

  // Search the chunks after it for "data"; chunks are padded to even sizes.
  uint64_t pos = 20 + fmtSize + (fmtSize & 1);
  // With a 16-byte format chunk the search starts at 36. Each turn needs room for a full chunk
  // header before riffEnd.
  while (pos + 8 <= riffEnd) {
    if (fseeko(file_, off_t(pos), SEEK_SET) != 0 || std::fread(chunk, 1, 8, file_) != 8) break;
    const uint64_t size = Le32(chunk + 4);
    // Since riffEnd lies within the file, a chunk that passes this test does too, so Read can
    // count on the promised bytes being there.
    if (pos + 8 + size > riffEnd) {
      return Fail(WavError::kTruncated,
                  path + " is truncated: chunk '" + std::string(reinterpret_cast<char*>(chunk), 4) +
                      "' claims " + std::to_string(size) + " bytes beyond the end of the file");
    }
    // The first data chunk is taken, even when its size is 0. No seek is needed, as the file
    // already stands behind the chunk header.
    if (std::memcmp(chunk, "data", 4) == 0) {
      dataSize_ = size;
      remaining_ = size;
      return WavError::kNone;
    }
    // A chunk of 3 bytes at 36 puts the next one at 36 + 8 + 3 + 1 = 48.
    pos += 8 + size + (size & 1);
  }
  return Fail(WavError::kNoData, path + " holds no data chunk");
}

// Returns the bytes read, 0 at the end of the data chunk and -1 when no file is open or fewer
// bytes come than expected. The request is cut to what is left, so chunks behind the data are
// never returned as audio: with 50 bytes left, asking for 150 gives 50.
int64_t WavReader::Read(void* buffer, size_t n) {
  if (!file_) return -1;
  if (n > remaining_) n = size_t(remaining_);
  if (n == 0) return 0;
  const size_t got = std::fread(buffer, 1, n, file_);
  if (got != n) return -1;
  remaining_ -= got;
  return int64_t(got);
}

}  // namespace sonavra
