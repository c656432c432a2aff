// Zandrel Tessaly - GPL-3.0-or-later
// One job through the LAME library: WAV samples in chunks of the encoder's
// frame size, raw MP3 frames out.
#include <new>
#include <vector>

#include "controls/mp3/diagnosticlog.h"
#include "controls/mp3/lameconfig.h"
#include "controls/mp3/lameencdll.h"
#include "controls/mp3/mp3encoderimpl.h"
#include "controls/mp3/pcmconverter.h"
#include "controls/mp3/targetfile.h"
#include "controls/mp3/wavreader.h"

namespace sonavra {

namespace {
// Encodes one WAV file into an MP3 file through a LAME stream. The stream dictates the chunk size;
// each chunk is read, converted to 16-bit samples if needed, encoded and written to a TargetFile,
// and a final flush and Commit complete the job. The paths are copied under pathMutex, and cancel
// is looked at between chunks. Errors leave through Fail, before the Commit.
constexpr uint32_t kProgressEvery = 100;  // chunks

// Closes the stream however the job ends.
struct StreamCloser {
  CLameEncDLL* dll;
  BeStream stream = nullptr;
  ~StreamCloser() {
    if (stream) dll->beCloseStream(stream);
  }
};
}  // namespace

CMp3Encoder::Impl::Outcome CMp3Encoder::Impl::ConvertWithDLL(long quality) {
  DiagnosticLogScope scope(log, "ConvertWithDLL()");
  std::string source, target;
  {
    std::lock_guard<std::mutex> lock(pathMutex);
    source = currentSource;
    target = currentTarget;
  }
  WavReader wav;
  if (wav.Open(source) != WavError::kNone) {
    return Fail(MP3S_SOURCE_FAILED, "OpenWave failed: " + wav.ErrorText());
  }
  // Writing over the source, then deleting it, would lose both.
  if (SameFile(source, target)) {
    return Fail(MP3S_TARGET_FAILED, "OpenMP3 failed: the target is the source file");
  }
  TargetFile out;
  if (!out.Create(target)) return Fail(MP3S_TARGET_FAILED, "OpenMP3 failed: " + out.ErrorText());

  const WavFormat& format = wav.Format();
  const BeConfig config = JobConfig(format.samplesPerSec, format.channels, quality);
  StreamCloser stream{lame.get()};
  uint32_t samples = 0, mp3Size = 0;
  if (lame->beInitStream(config, samples, mp3Size, stream.stream) != 0) {
    // A stream that did not open must not be closed, and a null keeps StreamCloser from trying.
    stream.stream = nullptr;
    return Fail(MP3S_INIT_FAILED, "beInitStream failed");
  }

  std::vector<uint8_t> mp3Buffer;
  std::vector<unsigned char> waveBuffer;
  std::vector<int16_t> pcm;
  try {
    mp3Buffer.resize(mp3Size);
    // One chunk in source bytes: 16-bit stereo has a blockAlign of 4, so 1152 samples need 4608
    // bytes.
    waveBuffer.resize(size_t(format.blockAlign) * samples);
    pcm.reserve(size_t(samples) * 2);
  } catch (const std::bad_alloc&) {
    return Fail(MP3S_NO_MEMORY, "Allocating pMp3Buffer or pWaveBuffer failed");
  }
  // The rate stays that of the source; anything but stereo becomes mono.
  PcmConverter converter16(format, format.channels == 2 ? 2 : 1, format.samplesPerSec);
  const bool direct = converter16.IsIdentity();

  const uint64_t total = wav.DataSize();
  uint64_t done = 0;
  uint32_t chunk = 0;
  while (done < total && cancel == CANCEL_NONE) {
    const size_t n = size_t(std::min<uint64_t>(waveBuffer.size(), total - done));
    // The size was fixed when the file was opened, so a short read counts as a failure and not as
    // the end.
    if (wav.Read(waveBuffer.data(), n) != int64_t(n)) {
      return Fail(MP3S_READ_FAILED, "reading the source failed: the file changed while encoding");
    }
    const uint32_t frames = uint32_t(n / format.blockAlign);
    const int16_t* samples16;
    if (direct) {
      samples16 = reinterpret_cast<const int16_t*>(waveBuffer.data());
    } else {
      pcm.clear();
      converter16.Convert(waveBuffer.data(), frames, pcm);
      samples16 = pcm.data();
    }
    uint32_t written = 0;
    if (lame->beEncodeChunk(stream.stream, frames, samples16, mp3Buffer.data(), written) != 0) {
      return Fail(MP3S_ENCODE_FAILED, "beEncodeChunk failed");
    }
    if (written && !out.Write(mp3Buffer.data(), written)) {
      return Fail(MP3S_ENCODE_FAILED, "WriteFile failed: " + out.ErrorText());
    }
    done += n;
    // Tested before chunk is increased, so reports come after the first chunk, the 101st and so
    // on; 4608 of 460800 bytes gives 1.0 percent. An empty source skips the loop, so total is not
    // zero here.
    if (chunk % kProgressEvery == 0 && currentSink) {
      percent = double(done) * 100.0 / double(total);
      Notify(currentSink, MP3S_PROGRESS);
    }
    ++chunk;
  }
  // A cancelled job keeps nothing: the partial file is not the user's MP3.
  if (cancel != CANCEL_NONE) return Outcome::kCancelled;

  uint32_t written = 0;
  // Fetches the frames the encoder still holds; without them the end of the sound would be
  // missing.
  if (lame->beDeinitStream(stream.stream, mp3Buffer.data(), written) != 0) {
    return Fail(MP3S_ENCODE_FAILED, "beDeinitStream failed");
  }
  if (written && !out.Write(mp3Buffer.data(), written)) {
    return Fail(MP3S_ENCODE_FAILED, "WriteFile failed: " + out.ErrorText());
  }
  if (!out.Commit()) return Fail(MP3S_ENCODE_FAILED, "WriteFile failed: " + out.ErrorText());
  return Outcome::kDone;
}

}  // namespace sonavra
