// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_SOUNDFILE_H
#define PLATFORM_AUDIO_SOUNDFILE_H

// One sound file read or written a block at a time, 16-bit samples with
// the channels interleaved.  libsndfile does the work from a module of
// its own, loaded with the first file opened: a module that cannot be
// loaded fails the open like a file that cannot be, its reason given.
//
// Threads: one file is used by one thread at a time; files may be opened
// on any thread.

#include <cstdint>
#include <memory>
#include <string>

namespace zt::audio {

class SoundFile {
 public:
  // Any sound file libsndfile decodes (WAV, AIFF, FLAC, Ogg...), for
  // reading.  Null, with the reason in why, when it cannot be opened.
  static std::unique_ptr<SoundFile> Open(const std::string& path, std::string& why);
  // A new 16-bit PCM WAV file at path, replacing one that is there.
  // Null, with the reason in why, when it cannot be created.
  static std::unique_ptr<SoundFile> CreateWav(const std::string& path, int sampleRate, int channels,
                                              std::string& why);
  ~SoundFile();  // closes the file, a written one with its header whole
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  int SampleRate() const;
  int Channels() const;
  // The frames an opened file holds, as its header says.
  int64_t Frames() const;

  // Frames read (fewer at the end of the file, 0 past it or on a failure).
  int64_t ReadFrames(int16_t* frames, int64_t count);
  // Frames written; fewer when the write failed (then see Error).
  int64_t WriteFrames(const int16_t* frames, int64_t count);
  // Moves reading to the frame; false when the file cannot go there.
  bool Seek(int64_t frame);
  // Brings a written file's header up to date with what was written.
  void UpdateHeader();
  // Keeps the header up to date after every write, so that the file is
  // valid while it grows.
  void UpdateHeaderOnEveryWrite();
  // Scales the samples of a floating-point file to the 16-bit range, its
  // loudest sample to full scale (without it they read as -1, 0 or 1).
  void ScaleFloatSamples();
  // libsndfile's reason for the last failure on this file.
  std::string Error() const;

 private:
  struct Impl;
  explicit SoundFile(std::unique_ptr<Impl> d);
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_SOUNDFILE_H
