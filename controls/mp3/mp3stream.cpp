// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/mp3stream.h"

#include <algorithm>

#include "controls/mp3/lameconfig.h"
#include "controls/mp3/lameencdll.h"
#include "controls/mp3/targetfile.h"

namespace sonavra {

// Encodes PCM samples into an MP3 file as they arrive. Open must come first; Write then cuts the
// samples into chunks of the size the library asked for and keeps the rest in pending_, and Finish
// encodes that rest, flushes the library and commits the target. After a failure status_ keeps the
// reason, and later calls to Write and Finish return it without working.
Mp3Stream::Mp3Stream(std::string lameLibrary) : library_(std::move(lameLibrary)) {}

Mp3Stream::~Mp3Stream() {
  if (stream_) lame_->beCloseStream(stream_);
}

// False means only that no usable library was found. Other failures return true and leave their
// reason in status_ for the next Write or Finish.
bool Mp3Stream::Open(const std::string& target, uint32_t sampleRate, int channels, long quality) {
  auto lame = std::make_unique<CLameEncDLL>(library_);
  BeVersion version;
  if (!lame->IsLoaded() || lame->beVersion(version) != 0 || !RecentEnough(version)) return false;
  lame_ = std::move(lame);
  out_ = std::make_unique<TargetFile>();
  if (!out_->Create(target)) {
    status_ = MP3S_TARGET_FAILED;
    return true;
  }
  channels_ = channels == 2 ? 2 : 1;
  uint32_t samples = 0, mp3Size = 0;
  if (lame_->beInitStream(JobConfig(sampleRate, channels_, quality), samples, mp3Size, stream_) !=
      0) {
    stream_ = nullptr;
    status_ = MP3S_INIT_FAILED;
    return true;
  }
  // The chunks of the encoder's own job, so the frames come out the same.
  chunkFrames_ = samples;
  mp3_.resize(mp3Size);
  pending_.reserve(static_cast<size_t>(samples) * static_cast<size_t>(channels_));
  status_ = MP3S_DONE;
  return true;
}

MP3STATUS Mp3Stream::EncodeChunk(const int16_t* samples, uint32_t frames) {
  uint32_t written = 0;
  if (lame_->beEncodeChunk(stream_, frames, samples, mp3_.data(), written) != 0)
    return MP3S_ENCODE_FAILED;
  if (written && !out_->Write(mp3_.data(), written)) return MP3S_ENCODE_FAILED;
  return MP3S_DONE;
}

MP3STATUS Mp3Stream::Write(const int16_t* samples, uint32_t frames) {
  if (status_ != MP3S_DONE) return status_;
  const size_t chunk = static_cast<size_t>(chunkFrames_) * static_cast<size_t>(channels_);
  size_t left = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  while (left > 0 && status_ == MP3S_DONE) {
    // Whole chunks skip the copy, but only while nothing is pending, or samples would be encoded
    // out of order.
    if (pending_.empty() && left >= chunk) {
      status_ = EncodeChunk(samples, chunkFrames_);
      samples += chunk;
      left -= chunk;
      continue;
    }
    // With mono chunks of 1152, writes of 1000 and 2000 frames go like this: 1000 wait, 152
    // complete them, 1152 are encoded directly and 696 wait.
    const size_t take = std::min(left, chunk - pending_.size());
    pending_.insert(pending_.end(), samples, samples + take);
    samples += take;
    left -= take;
    if (pending_.size() == chunk) {
      status_ = EncodeChunk(pending_.data(), chunkFrames_);
      pending_.clear();
    }
  }
  return status_;
}

MP3STATUS Mp3Stream::Finish() {
  if (status_ != MP3S_DONE) return status_;
  if (!pending_.empty()) {
    // pending_ counts samples, not frames: 600 stereo samples are 300 frames.
    status_ = EncodeChunk(
        pending_.data(), static_cast<uint32_t>(pending_.size()) / static_cast<uint32_t>(channels_));
    pending_.clear();
    if (status_ != MP3S_DONE) return status_;
  }
  uint32_t written = 0;
  const bool flushed = lame_->beDeinitStream(stream_, mp3_.data(), written) == 0;
  // The order matters: Commit is reached only when the flush and its write succeeded.
  if (!flushed || (written && !out_->Write(mp3_.data(), written)) || !out_->Commit()) {
    status_ = MP3S_ENCODE_FAILED;
  }
  return status_;
}

}  // namespace sonavra
