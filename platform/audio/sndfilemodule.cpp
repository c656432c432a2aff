// Zandrel Tessaly - GPL-3.0-or-later
// The libsndfile module behind the sound files: it links libsndfile and
// nothing of the program's libraries, and hands over libsndfile's calls in
// one table.
#include "platform/audio/sndfilefunctions.h"

extern "C" __attribute__((visibility("default"))) const zt::audio::SndfileFunctions*
zt_sndfile_functions() {
  static const zt::audio::SndfileFunctions functions = {
      sf_open,    sf_open_virtual, sf_close,        sf_strerror,
      sf_command, sf_readf_short,  sf_writef_short, sf_seek,
      sf_error,
  };
  return &functions;
}
