// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_MP3STREAM_H
#define CONTROLS_MP3_MP3STREAM_H

// An MP3 file made from 16-bit samples as they come, in one LAME stream on
// the caller's thread: the same file CMp3Encoder makes of the finished WAV
// file (the same library, settings and frames), while the WAV is still
// being spoken.  Like the encoder's, the file appears under its name only
// once Finish succeeds.
//
//   Mp3Stream mp3;
//   if (!mp3.Open("speech.mp3", 22050, 1, 2)) -> encode the finished WAV instead
//   mp3.Write(samples, frames) ...;   // MP3S_DONE, or why it failed
//   mp3.Finish();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/mp3/mp3types.h"

namespace sonavra {

class CLameEncDLL;
class TargetFile;

class Mp3Stream {
 public:
  // lameLibrary: the library the stream encodes with.
  explicit Mp3Stream(std::string lameLibrary = kLameLibraryName);
  ~Mp3Stream();  // an unfinished file is discarded
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // False when the LAME library cannot be used: the caller encodes its
  // finished WAV file as before.  Else Status tells whether the target and
  // stream opened.  quality as CMp3Encoder::Encode's.
  bool Open(const std::string& target, uint32_t sampleRate, int channels, long quality);
  // Frames of 16-bit samples, interleaved when stereo.
  MP3STATUS Write(const int16_t* samples, uint32_t frames);
  // The stream's last frames, then the file under its name.
  MP3STATUS Finish();
  MP3STATUS Status() const { return status_; }

 private:
  MP3STATUS EncodeChunk(const int16_t* samples, uint32_t frames);

  const std::string library_;
  std::unique_ptr<CLameEncDLL> lame_;
  std::unique_ptr<TargetFile> out_;
  void* stream_ = nullptr;
  int channels_ = 1;
  uint32_t chunkFrames_ = 0;
  std::vector<int16_t> pending_;  // less than a chunk, kept for the next
  std::vector<uint8_t> mp3_;
  MP3STATUS status_ = MP3S_INIT_FAILED;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_MP3STREAM_H
