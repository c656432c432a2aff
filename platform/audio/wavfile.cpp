// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/wavfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/audio/sndfilefunctions.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace zt::audio {
namespace {

// Converts between WAV bytes and interleaved 16-bit samples. DecodeWav checks the size, lets
// CheckRiff walk the chunks, and then has libsndfile read the bytes through the Mem callbacks,
// which share one WavMemory as their read position. That holds only a view, so the bytes must stay
// alive until the handle is closed. ReadWav loads a file and passes it to DecodeWav, while
// WriteWav hands the output of EncodeWav to the file layer. Reading reports refusals by throwing
// Error; writing returns false.
struct WavMemory {
  std::string_view bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* m) { return static_cast<sf_count_t>(static_cast<WavMemory*>(m)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* p) {
  auto* m = static_cast<WavMemory*>(p);
  const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : size + offset;
  // Keeps the position within the bytes, so MemRead never starts outside them: seeking to 15 in 10
  // bytes stops at 10.
  m->at = std::clamp<sf_count_t>(to, 0, size);
  return m->at;
}
sf_count_t MemRead(void* out, sf_count_t count, void* p) {
  auto* m = static_cast<WavMemory*>(p);
  const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  // Near the end fewer bytes are given: with 100 bytes and the position at 90, a request for 20
  // gets 10. The lower bound of 0 keeps a negative count from becoming a huge size in memcpy.
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m->at));
  std::memcpy(out, m->bytes.data() + m->at, static_cast<std::size_t>(n));
  m->at += n;
  return n;
}
// Fills the write slot of the callback table; the handle is opened for reading only.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* p) { return static_cast<WavMemory*>(p)->at; }

// The caller must make sure four bytes exist at this offset. Going through unsigned char stops
// bytes above 0x7F from spreading their sign into the higher bits. The bytes 22 56 00 00 (hex)
// give 0x5622, which is 22050.
uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// libsndfile reads a cut-short data chunk as far as it goes; a voice note
// stored from it would lose its end without a word, so the chunk sizes
// are checked first.
void CheckRiff(std::string_view b, const std::string& name) {
  // The length test comes first, because substr throws its own exception when it starts past the
  // end.
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    throw Error(kErrNotWav, "The file '" + name + "' is not a WAV sound file.");
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    // Held in 64 bits so that the sum with the offset below cannot wrap around, even for a size
    // near 4 GB.
    const uint64_t size = Le32(b, at + 4);
    if (at + 8 + size > b.size())
      throw Error(kErrWavTruncated, "The sound file '" + name + "' is damaged: its sound data is cut short.");
    // A header without a rate or channels is refused here: libsndfile
    // would refuse it in words of its own internals.
    if (id == "fmt ") {
      // Sixteen bytes of content ensure that the channel count at offset 10 and the rate at 12 to
      // 15, counted from the chunk's start, can be read.
      if (size < 16)
        throw Error(kErrWavUnreadable, "The sound file '" + name + "' is damaged: its sound format is cut short.");
      const auto channels = static_cast<unsigned char>(b[at + 10]) | static_cast<unsigned char>(b[at + 11]) << 8;
      if (Le32(b, at + 12) == 0)
        throw Error(kErrWavUnreadable, "The sound file '" + name + "' is damaged: it gives no sample rate.");
      if (channels == 0)
        throw Error(kErrWavUnreadable, "The sound file '" + name + "' is damaged: it gives no channels.");
    }
    // The walk ends at the first data chunk, so chunks after it are not checked, and a missing
    // format chunk is left for libsndfile to refuse.
    if (id == "data") return;
    // RIFF pads chunks to an even length: a chunk of 3 bytes takes 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  throw Error(kErrWavTruncated, "The sound file '" + name + "' is damaged: it holds no sound data.");
}

}  // namespace

Pcm16 DecodeWav(std::string_view bytes, const std::string& name) {
  if (static_cast<int64_t>(bytes.size()) > kMaxWavBytes)
    throw Error(kErrWavTooLarge, "The sound file '" + name + "' is too large to be used as a voice note.");
  CheckRiff(bytes, name);
  std::string why;
  const SndfileFunctions* sf = Sndfile(why);
  if (sf == nullptr) throw Error(kErrWavUnreadable, "The sound file '" + name + "' cannot be read: " + why);
  WavMemory m{bytes};
  // The order is fixed by libsndfile's struct: length, seek, read, write, tell.
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  // Zeroed because libsndfile expects a format of 0 when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* f = sf->openVirtual(&io, SFM_READ, &info, &m);
  if (f == nullptr)
    throw Error(kErrWavUnreadable, "The sound file '" + name + "' cannot be read: " + OpenFailure(*sf) + ".");
  Pcm16 out;
  out.sampleRate = info.samplerate;
  out.channels = info.channels;
  // Checked before the buffer is sized from these numbers. The handle is a plain pointer, so it
  // has to be closed before the throw.
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 192000) {
    sf->close(f);
    throw Error(kErrWavUnreadable, "The sound file '" + name + "' has a sound format that cannot be played.");
  }
  out.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  // Counts are in frames here, while the buffer holds frames times channels.
  const sf_count_t got = sf->readfShort(f, out.samples.data(), info.frames);
  sf->close(f);
  if (got < info.frames)
    throw Error(kErrWavTruncated, "The sound file '" + name + "' is damaged: its sound data is cut short.");
  return out;
}

Pcm16 ReadWav(const std::string& path) {
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the
  // name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  int error = 0;
  // Refused before the read, so a huge file is never loaded.
  if (std::optional<std::string> bytes = files::ReadFile(path, &error, kMaxWavBytes + 1))
    return DecodeWav(*bytes, name);
  if (error == EFBIG)
    throw Error(kErrWavTooLarge, "The sound file '" + name + "' is too large to be used as a voice note.");
  throw Error(kErrWavUnreadable, "The sound file '" + name + "' cannot be read: " + files::ErrorText(error));
}

std::string EncodeWav(const Pcm16& s) {
  const uint32_t data = static_cast<uint32_t>(s.samples.size() * 2);
  std::string out;
  out.reserve(44 + data);
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  out += "RIFF";
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint32_t>(s.channels));
  u32(static_cast<uint32_t>(s.sampleRate));
  // Bytes per second: 16000 Hz stereo gives 16000 * 2 * 2 = 64000.
  u32(static_cast<uint32_t>(s.sampleRate * s.channels * 2));
  u16(static_cast<uint32_t>(s.channels * 2));
  u16(16);
  out += "data";
  u32(data);
  // The cast keeps the bit pattern, so -1 is written as FF FF.
  for (int16_t v : s.samples) u16(static_cast<uint16_t>(v));
  return out;
}

bool WriteWav(const std::string& path, const Pcm16& sound, int* error) {
  return files::ReplaceFile(path, EncodeWav(sound), error) == files::ReplaceResult::kOk;
}

}  // namespace zt::audio
