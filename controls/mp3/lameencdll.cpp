// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/lameencdll.h"

#include <cstdlib>
#include <new>

namespace sonavra {

namespace {
// The library's C entry points; its state is an opaque pointer.
using GetVersionFn = const char* (*)();
using InitFn = void* (*)();
using SetIntFn = int (*)(void*, int);
using ParamsFn = int (*)(void*);
using EncodeFn = int (*)(void*, const short*, const short*, int, unsigned char*, int);
using EncodeInterleavedFn = int (*)(void*, short*, int, unsigned char*, int);
using FlushFn = int (*)(void*, unsigned char*, int);
using CloseFn = int (*)(void*);

// These are LAME's own mode numbers, handed to lame_set_mode; they equal the BeMode values, yet
// beInitStream maps one to the other explicitly.
constexpr int kLameMono = 3;
constexpr int kLameStereo = 0;
}  // namespace

// What a chunk may produce, as the library documents it.
struct CLameEncDLL::Stream {
  // The library state from lame_init. The Stream owns it, and beCloseStream releases both
  // together.
  void* gfp;
  int channels;
  // The size in bytes that the caller's MP3 buffer must have. Encoding and flushing pass it to the
  // library as the limit, so a smaller buffer would be overrun.
  int bufferSize;
};

// Results of the binding are not looked at here. beVersion tests its own function and beInitStream
// tests the rest, so a library that lacks an entry point shows up as a failed call there.
CLameEncDLL::CLameEncDLL(std::string libraryName) : CDynamicDLL(std::move(libraryName)) {
  if (!Load()) return;
  getVersion_.Bind(this, "get_lame_version");
  init_.Bind(this, "lame_init");
  setChannels_.Bind(this, "lame_set_num_channels");
  setInRate_.Bind(this, "lame_set_in_samplerate");
  setOutRate_.Bind(this, "lame_set_out_samplerate");
  setMode_.Bind(this, "lame_set_mode");
  setBrate_.Bind(this, "lame_set_brate");
  setVbrTag_.Bind(this, "lame_set_bWriteVbrTag");
  setExtension_.Bind(this, "lame_set_extension");
  setErrorProtection_.Bind(this, "lame_set_error_protection");
  setCopyright_.Bind(this, "lame_set_copyright");
  setOriginal_.Bind(this, "lame_set_original");
  initParams_.Bind(this, "lame_init_params");
  frameSize_.Bind(this, "lame_get_framesize");
  encode_.Bind(this, "lame_encode_buffer");
  encodeInterleaved_.Bind(this, "lame_encode_buffer_interleaved");
  flush_.Bind(this, "lame_encode_flush");
  close_.Bind(this, "lame_close");
}

// Takes the minor number as a whole number, so "3.100" gives 3 and 100, above 3.99. Text after the
// minor number is ignored: "3.99.5" gives 3 and 99. On failure the record stays zeroed.
uint32_t CLameEncDLL::beVersion(BeVersion& version) {
  version = BeVersion();
  auto fn = getVersion_.As<GetVersionFn>();
  const char* text = fn ? fn() : nullptr;
  if (!text) return 1;
  // "3.100" and the like: major point minor.
  char* end = nullptr;
  const long major = std::strtol(text, &end, 10);
  if (end == text || *end != '.') return 1;
  const char* minorText = end + 1;
  const long minor = std::strtol(minorText, &end, 10);
  if (end == minorText) return 1;
  version.dllMajorVersion = 1;
  // The fields hold 8 bits, so larger numbers are capped; 300 becomes 255 instead of wrapping to
  // 44.
  version.majorVersion = uint8_t(major > 255 ? 255 : major);
  version.minorVersion = uint8_t(minor > 255 ? 255 : minor);
  return 0;
}

// The outputs are cleared first, so a failed call leaves a null stream and zero sizes. After a
// success the caller owns the stream and must end it with beCloseStream.
uint32_t CLameEncDLL::beInitStream(const BeConfig& config, uint32_t& samples, uint32_t& bufferSize,
                                   BeStream& stream) {
  samples = 0;
  bufferSize = 0;
  stream = nullptr;
  auto init = init_.As<InitFn>();
  auto setChannels = setChannels_.As<SetIntFn>();
  auto setInRate = setInRate_.As<SetIntFn>();
  auto setOutRate = setOutRate_.As<SetIntFn>();
  auto setMode = setMode_.As<SetIntFn>();
  auto setBrate = setBrate_.As<SetIntFn>();
  auto setVbrTag = setVbrTag_.As<SetIntFn>();
  auto setExtension = setExtension_.As<SetIntFn>();
  auto setErrorProtection = setErrorProtection_.As<SetIntFn>();
  auto setCopyright = setCopyright_.As<SetIntFn>();
  auto setOriginal = setOriginal_.As<SetIntFn>();
  auto initParams = initParams_.As<ParamsFn>();
  auto frameSize = frameSize_.As<ParamsFn>();
  auto close = close_.As<CloseFn>();
  // The encode and flush functions are checked here too, because the later calls use them without
  // a test. Failing before lame_init also means there is nothing to release.
  if (!init || !setChannels || !setInRate || !setOutRate || !setMode || !setBrate || !setVbrTag ||
      !setExtension || !setErrorProtection || !setCopyright || !setOriginal || !initParams ||
      !frameSize || !close || !encode_.Resolve() || !encodeInterleaved_.Resolve() ||
      !flush_.Resolve()) {
    return 1;
  }
  if (config.sampleRate == 0 || config.bitrate == 0) return 1;
  void* gfp = init();
  if (!gfp) return 1;
  const int channels = config.mode == BE_MP3_MODE_STEREO ? 2 : 1;
  // The chain stops at the first setting refused. lame_init_params has to come last, since it
  // works out the encoder's state from the settings made before it.
  bool ok = setChannels(gfp, channels) == 0 && setInRate(gfp, int(config.sampleRate)) == 0 &&
            (config.outSampleRate == 0 || setOutRate(gfp, int(config.outSampleRate)) == 0) &&
            setMode(gfp, channels == 2 ? kLameStereo : kLameMono) == 0 &&
            setBrate(gfp, config.bitrate) == 0 &&
            // Raw frames only: no placeholder frame for a tag never filled in.
            setVbrTag(gfp, 0) == 0 && setExtension(gfp, config.privateBit) == 0 &&
            setErrorProtection(gfp, config.crc) == 0 && setCopyright(gfp, config.copyright) == 0 &&
            setOriginal(gfp, config.original) == 0 && initParams(gfp) >= 0;
  // Asked only after lame_init_params, because the frame size depends on the MPEG version: 1152
  // samples for MPEG-1 Layer III, 576 for the lower rates.
  const int frames = ok ? frameSize(gfp) : 0;
  // The non-throwing new lets a failed allocation reach the branch below, which closes gfp; an
  // exception would leak it.
  Stream* s = ok && frames > 0 ? new (std::nothrow) Stream{gfp, channels, 0} : nullptr;
  if (!s) {
    close(gfp);
    return 1;
  }
  // For 1152 frames this is 1152 + 288 + 7200 = 8640 bytes, for 576 it is 7920.
  s->bufferSize = frames + frames / 4 + 7200;
  samples = uint32_t(frames);
  bufferSize = uint32_t(s->bufferSize);
  stream = s;
  return 0;
}

uint32_t CLameEncDLL::beEncodeChunk(BeStream stream, uint32_t frames, const int16_t* pcm,
                                    uint8_t* mp3, uint32_t& written) {
  written = 0;
  auto* s = static_cast<Stream*>(stream);
  if (!s || (frames && !pcm) || !mp3) return 1;
  if (frames == 0) return 0;
  // The buffer is sized for one chunk of the frame size beInitStream gave.
  const int bound = int(frames) + int(frames) / 4 + 7200;
  // A shorter last chunk passes, a longer one is refused: 1152 frames on a stream opened for 576
  // would need 8640 bytes where the buffer has 7920.
  if (bound > s->bufferSize) return 1;
  int n;
  if (s->channels == 2) {
    // The count is per channel, so 1152 frames stand for 2304 samples in pcm. The cast is there
    // only because the C signature takes a non-const pointer.
    n = encodeInterleaved_.As<EncodeInterleavedFn>()(s->gfp, const_cast<short*>(pcm), int(frames),
                                                     mp3, s->bufferSize);
  } else {
    // This entry point wants a left and a right buffer; a mono stream passes the same samples as
    // both.
    n = encode_.As<EncodeFn>()(s->gfp, pcm, pcm, int(frames), mp3, s->bufferSize);
  }
  // A negative result is a library error. Zero is normal, as the library may hold samples back
  // until it can complete a frame.
  if (n < 0) return 1;
  written = uint32_t(n);
  return 0;
}

// Writes out what the library still holds, into a buffer of the size beInitStream gave. The stream
// stays allocated, so beCloseStream must follow even when this fails.
uint32_t CLameEncDLL::beDeinitStream(BeStream stream, uint8_t* mp3, uint32_t& written) {
  written = 0;
  auto* s = static_cast<Stream*>(stream);
  if (!s || !mp3) return 1;
  const int n = flush_.As<FlushFn>()(s->gfp, mp3, s->bufferSize);
  if (n < 0) return 1;
  written = uint32_t(n);
  return 0;
}

uint32_t CLameEncDLL::beCloseStream(BeStream stream) {
  auto* s = static_cast<Stream*>(stream);
  if (!s) return 1;
  close_.As<CloseFn>()(s->gfp);
  delete s;
  return 0;
}

}  // namespace sonavra
