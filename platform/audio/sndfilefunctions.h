// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_SNDFILEFUNCTIONS_H
#define PLATFORM_AUDIO_SNDFILEFUNCTIONS_H

// The libsndfile calls the sound files make, as the libsndfile module
// hands them over: libsndfile and its codec libraries live in that module,
// loaded when the first sound file is opened, so the program starts
// without them.  Only this folder's .cpp files and the module include this
// (libsndfile's types come with it); the rest of the program reads and
// writes sound files through soundfile.h.

#include <sndfile.h>

#include <string>

namespace zt::audio {

struct SndfileFunctions {
  SNDFILE* (*open)(const char* path, int mode, SF_INFO* info);
  SNDFILE* (*openVirtual)(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user);
  int (*close)(SNDFILE* file);
  const char* (*strerror)(SNDFILE* file);
  int (*command)(SNDFILE* file, int command, void* data, int size);
  sf_count_t (*readfShort)(SNDFILE* file, short* frames, sf_count_t count);
  sf_count_t (*writefShort)(SNDFILE* file, const short* frames, sf_count_t count);
  sf_count_t (*seek)(SNDFILE* file, sf_count_t frames, int whence);
  int (*error)(SNDFILE* file);
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kSndfileModule = "libzt_audio_sndfile.so";
inline constexpr const char* kSndfileFactory = "zt_sndfile_functions";

// libsndfile's calls, or null with the reason in why when the module
// cannot be loaded (the next call tries again).
const SndfileFunctions* Sndfile(std::string& why);

// Why the last open failed, in the user's words: libsndfile's own texts
// ("SF_INFO struct incomplete") speak of its internals.
std::string OpenFailure(const SndfileFunctions& sf);

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_SNDFILEFUNCTIONS_H
