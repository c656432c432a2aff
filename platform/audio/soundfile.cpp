// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/soundfile.h"

#include <cstdio>  // SEEK_SET

#include "platform/audio/sndfilefunctions.h"
#include "platform/core/errors.h"
#include "platform/core/module.h"

namespace zt::audio {

// Reads and writes sound files through a table of libsndfile calls fetched from a module at the
// first open. Both ways of opening go through Impl::Open, which gives back either a complete Impl
// or null with a reason. A SoundFile is built only from a complete one, so its methods use the
// table and the handle without checking them.
struct SoundFile::Impl {
  const SndfileFunctions* sf = nullptr;
  SNDFILE* file = nullptr;
  SF_INFO info{};

  static std::unique_ptr<Impl> Open(const std::string& path, int mode, const SF_INFO& asked, std::string& why);
};

const SndfileFunctions* Sndfile(std::string& why) {
  // A module that cannot be loaded raises, and the next call tries again.
  try {
    // A static whose initialiser throws stays uninitialised, which is what makes the retry work;
    // after a success the same table is returned and why is left alone.
    static const SndfileFunctions* const functions =
        ModuleTable<SndfileFunctions>(kSndfileModule, kSndfileFactory);
    return functions;
  } catch (const zt::Error& e) {
    why = e.Description();
    return nullptr;
  }
}

std::string OpenFailure(const SndfileFunctions& sf) {
  // A failed open leaves no handle to ask, so the null handle is used to get the error of the last
  // open.
  switch (sf.error(nullptr)) {
    case SF_ERR_UNRECOGNISED_FORMAT: return "it is not a sound file of a kind the program reads";
    case SF_ERR_SYSTEM: return "it cannot be read";
    case SF_ERR_UNSUPPORTED_ENCODING: return "its sound is stored in a way the program cannot play";
    default: return "it is damaged or incomplete";
  }
}

std::unique_ptr<SoundFile::Impl> SoundFile::Impl::Open(const std::string& path, int mode, const SF_INFO& asked,
                                                       std::string& why) {
  auto d = std::make_unique<Impl>();
  d->sf = Sndfile(why);
  if (d->sf == nullptr) return nullptr;
  d->info = asked;
  // The call gets this Impl's own copy of the request and fills it in, which is where the rate,
  // channels and frame count of a file being read come from.
  d->file = d->sf->open(path.c_str(), mode, &d->info);
  if (d->file == nullptr) {
    why = OpenFailure(*d->sf);
    return nullptr;
  }
  return d;
}

SoundFile::SoundFile(std::unique_ptr<Impl> d) : d_(std::move(d)) {}

SoundFile::~SoundFile() { d_->sf->close(d_->file); }

std::unique_ptr<SoundFile> SoundFile::Open(const std::string& path, std::string& why) {
  auto d = Impl::Open(path, SFM_READ, SF_INFO{}, why);
  // The constructor is private, so make_unique cannot reach it.
  return d ? std::unique_ptr<SoundFile>(new SoundFile(std::move(d))) : nullptr;
}

std::unique_ptr<SoundFile> SoundFile::CreateWav(const std::string& path, int sampleRate, int channels,
                                                std::string& why) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  auto d = Impl::Open(path, SFM_WRITE, info, why);
  return d ? std::unique_ptr<SoundFile>(new SoundFile(std::move(d))) : nullptr;
}

int SoundFile::SampleRate() const { return d_->info.samplerate; }
int SoundFile::Channels() const { return d_->info.channels; }
// This is the count from the time of opening; later writes do not change it.
int64_t SoundFile::Frames() const { return d_->info.frames; }

int64_t SoundFile::ReadFrames(int16_t* frames, int64_t count) {
  // Counts are in frames, so the buffer must hold count times Channels() samples: 2048 for 1024
  // stereo frames.
  return d_->sf->readfShort(d_->file, frames, count);
}

int64_t SoundFile::WriteFrames(const int16_t* frames, int64_t count) {
  return d_->sf->writefShort(d_->file, frames, count);
}

bool SoundFile::Seek(int64_t frame) { return d_->sf->seek(d_->file, frame, SEEK_SET) >= 0; }

void SoundFile::UpdateHeader() { d_->sf->command(d_->file, SFC_UPDATE_HEADER_NOW, nullptr, 0); }

void SoundFile::UpdateHeaderOnEveryWrite() {
  // This command takes its on/off flag in the size argument, with no data pointer.
  d_->sf->command(d_->file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

void SoundFile::ScaleFloatSamples() {
  d_->sf->command(d_->file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
}

std::string SoundFile::Error() const { return d_->sf->strerror(d_->file); }

}  // namespace zt::audio
