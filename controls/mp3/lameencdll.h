// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_LAMEENCDLL_H
#define CONTROLS_MP3_LAMEENCDLL_H

// The LAME encoder library, bound at run time by its fixed name, with its
// entry points mapped onto the stream interface the encoder drives:
// beVersion, beInitStream, beEncodeChunk, beDeinitStream, beCloseStream.
// Every call returns 0 on success and non-zero on failure.  The library is
// optional: without it IsLoaded is false and the encoder reports that MP3
// is not available.

#include <cstdint>
#include <string>

#include "controls/common/dynamicdll.h"
#include "controls/mp3/mp3types.h"

namespace sonavra {

struct BeVersion {
  uint8_t dllMajorVersion = 0;
  uint8_t dllMinorVersion = 0;
  uint8_t majorVersion = 0;  // of the LAME engine
  uint8_t minorVersion = 0;
};

enum BeMode : uint8_t { BE_MP3_MODE_STEREO = 0, BE_MP3_MODE_MONO = 3 };

// The MP3 form of the stream configuration.
struct BeConfig {
  uint32_t sampleRate = 0;     // of the 16-bit source
  uint32_t outSampleRate = 0;  // of the MP3; 0 lets the library choose
  uint8_t mode = BE_MP3_MODE_MONO;
  uint16_t bitrate = 32;  // kbit/s
  bool privateBit = false;
  bool crc = false;
  bool copyright = false;
  bool original = false;
};

// An open encoder stream (the library's own state).
using BeStream = void*;

class CLameEncDLL : public ctlcommon::CDynamicDLL {
 public:
  explicit CLameEncDLL(std::string libraryName = kLameLibraryName);

  uint32_t beVersion(BeVersion& version);
  // samples: source frames per chunk; bufferSize: the MP3 buffer a chunk needs.
  uint32_t beInitStream(const BeConfig& config, uint32_t& samples, uint32_t& bufferSize,
                        BeStream& stream);
  // frames of 16-bit PCM, interleaved when the stream is stereo.
  uint32_t beEncodeChunk(BeStream stream, uint32_t frames, const int16_t* pcm, uint8_t* mp3,
                         uint32_t& written);
  uint32_t beDeinitStream(BeStream stream, uint8_t* mp3, uint32_t& written);
  uint32_t beCloseStream(BeStream stream);

 private:
  struct Stream;
  ctlcommon::CDllFunction getVersion_, init_, setChannels_, setInRate_, setOutRate_, setMode_,
      setBrate_, setVbrTag_, setExtension_, setErrorProtection_, setCopyright_, setOriginal_,
      initParams_, frameSize_, encode_, encodeInterleaved_, flush_, close_;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_LAMEENCDLL_H
