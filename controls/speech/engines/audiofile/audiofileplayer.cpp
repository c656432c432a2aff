// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/audiofileplayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "controls/speech/engines/audiofile/timeshift.h"
#include "platform/audio/audiooutput.h"
#include "platform/audio/soundfile.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"

namespace vocalon {
namespace {

// Runs one worker thread per segment, which reads the file in chunks, mixes them to mono,
// stretches them through the shift and writes them to the output. Play and Stop both go through
// Halt, which joins the old worker before anything it uses is replaced. The shift and the current
// Playback are shared under shiftMutex, the stop flag under wakeMutex. The atomic ended flag
// decides who reports the end of a segment, the worker through its handler or Halt through its
// return value.
constexpr std::size_t kChunkFrames = 4096;
// The output is kept at most this far ahead of the listener, so a change
// of speed or volume is heard soon and a stop drops little.
constexpr int kLeadMs = 100;
// How often the worker looks at the played position while it waits; bounds
// the lag of the end behind the last sample heard.
constexpr int64_t kTickMs = 2;

// Copies the view because strtod needs a terminated string. Text without a leading number,
// infinities and NaN give 0; trailing characters are ignored, so "1.5x" gives 1.5.
double ParseSeconds(std::string_view s) {
  std::string text(s);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}

}  // namespace

// For "a.wav\r\n1.5\r\n3" the path is "a.wav", the start 1.5 and the stop 3. A missing stop keeps
// -1, but a stop that is present and unreadable becomes 0, which Play refuses as an empty segment.
AudioSegment ParseAudioSegment(std::string_view text) {
  AudioSegment segment;
  const std::size_t first = text.find("\r\n");
  segment.path = std::string(text.substr(0, first));
  if (first == std::string_view::npos) return segment;
  std::string_view rest = text.substr(first + 2);
  const std::size_t second = rest.find("\r\n");
  segment.startSeconds = std::max(0.0, ParseSeconds(rest.substr(0, second)));
  if (second != std::string_view::npos) segment.stopSeconds = ParseSeconds(rest.substr(second + 2));
  return segment;
}

namespace {

// One segment's state, shared by the worker and Impl::current so that it outlives whichever lets
// go first. Frames count in the recording, except outputBase, which counts in the output.
struct Playback {
  std::unique_ptr<zt::audio::SoundFile> file;
  int channels = 1;
  int64_t startFrame = 0;
  int64_t endFrame = 0;
  int64_t readFrame = 0;
  int64_t outputBase = 0;  // output frames written before this segment
  // Whoever changes this from false to true reports the end; the other side stays quiet.
  std::atomic<bool> ended{false};
  CAudioFilePlayer::EndHandler onEnd;
};

}  // namespace

struct CAudioFilePlayer::Impl {
  OutputFactory factory;
  std::unique_ptr<zt::audio::AudioOutput> output;
  int outputRate = 0;

  // The shift and the playback's frame counters, shared by the worker and
  // the position queries.
  mutable std::mutex shiftMutex;
  CTimeShift shift;
  std::shared_ptr<Playback> current;

  // Atomic because the worker reads it for each chunk without taking a lock.
  std::atomic<double> gain{1.0};

  zt::Thread worker;
  std::mutex wakeMutex;
  std::condition_variable wake;
  bool stop = false;

  // The caller holds shiftMutex. Played runs on across segments, so the base is taken off first:
  // played 27050 with base 5000 means 22050 output frames of this segment, which the shift maps
  // back to recording frames.
  int64_t HeardInputFrame(const Playback& p) const {
    const int64_t heard = std::max<int64_t>(0, output->Played() - p.outputBase);
    return p.startFrame + shift.InputFrameAt(heard);
  }
  int32_t ToMs(int64_t frame) const {
    // The output runs at the recording's rate, so this serves recording frames: 33075 at 22,050 Hz
    // is 1500 ms. The rate is 0 until an output has been opened, hence the lower bound of 1.
    return static_cast<int32_t>(frame * 1000 / std::max(1, outputRate));
  }

  bool Stopping() {
    std::lock_guard lock(wakeMutex);
    return stop;
  }
  // On the process clock, which also paces a silent output.
  void Pause(int64_t tickMs) {
    std::unique_lock lock(wakeMutex);
    // Waiting on the stop flag lets Halt wake the worker at once instead of after the tick.
    zt::WaitFor(lock, wake, tickMs, [this] { return stop; });
  }

  void Write(std::vector<int16_t>& samples) {
    if (samples.empty()) return;
    const double g = gain.load();
    if (g < 1.0) {
      // SetGain keeps the gain within 0..1, so a scaled sample still fits 16 bits.
      for (auto& s : samples) s = static_cast<int16_t>(std::lround(s * g));
    }
    output->Write(samples.data(), samples.size());
  }

  void Run(std::shared_ptr<Playback> p) {
    std::vector<int16_t> frames(kChunkFrames * static_cast<std::size_t>(p->channels));
    std::vector<int16_t> mono(kChunkFrames);
    std::vector<int16_t> out;
    const int64_t lead = static_cast<int64_t>(outputRate) * kLeadMs / 1000;
    while (!Stopping()) {
      // At 22,050 Hz the lead is 2205 frames; while more than that is queued, nothing further is
      // decoded.
      if (output->Queued() > lead) {
        Pause(kTickMs);
        continue;
      }
      if (p->readFrame >= p->endFrame) break;
      // The last read is cut to the segment: 10000 frames are read as 4096, 4096 and 1808.
      const int64_t want = std::min<int64_t>(static_cast<int64_t>(kChunkFrames), p->endFrame - p->readFrame);
      const int64_t got = p->file->ReadFrames(frames.data(), want);
      if (got <= 0) {  // a file shorter than its header said
        std::lock_guard lock(shiftMutex);
        // The end handler reports endFrame, so it must be the last frame really read.
        p->endFrame = p->readFrame;
        break;
      }
      for (int64_t i = 0; i < got; ++i) {
        int32_t sum = 0;
        for (int c = 0; c < p->channels; ++c) sum += frames[static_cast<std::size_t>(i * p->channels + c)];
        // Averaged in 32 bits, as the sum can pass the 16-bit range: 30000 and 20000 give 25000.
        mono[static_cast<std::size_t>(i)] = static_cast<int16_t>(sum / p->channels);
      }
      out.clear();
      {
        std::lock_guard lock(shiftMutex);
        shift.Process(mono.data(), static_cast<std::size_t>(got), out);
        // Advanced under the same lock as the shift, and the lock is released before the output is
        // written to.
        p->readFrame += got;
      }
      Write(out);
    }
    // A halted segment is left unclaimed, so that Halt can work out the heard position after the
    // join.
    if (Stopping()) return;
    out.clear();
    {
      std::lock_guard lock(shiftMutex);
      shift.Finish(out);
    }
    Write(out);
    // Heard to the last sample (a pause holds this wait, a stop ends it).
    while (!Stopping() && output->Played() < output->Written()) Pause(kTickMs);
    if (Stopping() || p->ended.exchange(true)) return;
    // Runs on the worker with no lock held. The handler must not call Play or Stop, since both
    // reach Halt, which joins this thread.
    if (p->onEnd) p->onEnd(ToMs(p->endFrame));
  }

  // Ends the worker and the segment; the heard position when the segment
  // was still unclaimed.
  std::optional<int32_t> Halt() {
    {
      std::lock_guard lock(wakeMutex);
      stop = true;
    }
    wake.notify_all();
    // The first Play gets here before any thread was started, so Join has to accept an empty
    // worker.
    worker.Join();
    std::optional<int32_t> position;
    std::shared_ptr<Playback> p;
    {
      std::lock_guard lock(shiftMutex);
      p = std::move(current);
      // Read before the Flush below, while the output's counters still show what the listener
      // heard.
      if (p && !p->ended.exchange(true)) position = ToMs(HeardInputFrame(*p));
    }
    if (output) output->Flush();
    std::lock_guard lock(wakeMutex);
    // Left set, the flag would end the next worker before its first chunk.
    stop = false;
    return position;
  }
};

CAudioFilePlayer::CAudioFilePlayer(OutputFactory factory) : d_(std::make_unique<Impl>()) {
  d_->factory = factory ? std::move(factory)
                        : OutputFactory([](int rate) { return zt::audio::AudioOutput::Open(rate, 1); });
}

// The worker uses Impl through a plain pointer, so it must be joined before d_ is destroyed.
CAudioFilePlayer::~CAudioFilePlayer() { d_->Halt(); }

bool CAudioFilePlayer::Play(const AudioSegment& segment, EndHandler onEnd, std::string* error) {
  // Done first, so even a failing Play ends the old segment. Its position is dropped here; a
  // caller that wants it calls Stop beforehand, as the engine's Speak does.
  d_->Halt();
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  auto p = std::make_shared<Playback>();
  std::string why;
  p->file = zt::audio::SoundFile::Open(segment.path, why);
  if (p->file == nullptr) return fail("The recording \"" + segment.path + "\" cannot be read (" + why + ").");
  const int sampleRate = p->file->SampleRate();
  const int64_t frames = p->file->Frames();
  if (p->file->Channels() < 1 || sampleRate < 8000 || sampleRate > 192000)
    return fail("The recording \"" + segment.path + "\" has no audio this voice can play.");
  // Samples of floating-point files are scaled into the 16-bit range.
  p->file->ScaleFloatSamples();
  p->channels = p->file->Channels();
  const double rate = sampleRate;
  // 1.5 seconds at 22,050 Hz is frame 33075; a start past the end is pulled back to the end and
  // refused below.
  p->startFrame = std::min<int64_t>(frames, std::llround(segment.startSeconds * rate));
  p->endFrame = segment.stopSeconds < 0 ? frames
                                        : std::clamp<int64_t>(std::llround(segment.stopSeconds * rate), 0, frames);
  // Also catches a stop before the start: 3 to 2 seconds at 22,050 Hz is 66150 to 44100.
  if (p->endFrame <= p->startFrame) return fail("The segment of \"" + segment.path + "\" is empty.");
  if (p->startFrame > 0 && !p->file->Seek(p->startFrame))
    return fail("The recording \"" + segment.path + "\" cannot be played from " +
                std::to_string(segment.startSeconds) + " seconds.");
  p->readFrame = p->startFrame;
  p->onEnd = std::move(onEnd);

  {
    std::lock_guard lock(d_->shiftMutex);
    // An output of the same rate is kept and its counters run on, which is why outputBase is taken
    // anew for each segment.
    if (!d_->output || d_->outputRate != sampleRate) {
      d_->output.reset();
      d_->output = d_->factory(sampleRate);
      d_->outputRate = sampleRate;
    }
    d_->output->Resume();  // a stop while paused leaves the output paused
    // The shift must begin afresh for each segment, because HeardInputFrame adds its result to
    // this segment's startFrame.
    if (d_->shift.SampleRate() != sampleRate)
      d_->shift.SetSampleRate(sampleRate);
    else
      d_->shift.Flush();
    p->outputBase = d_->output->Written();
    d_->current = p;
  }
  // Started last, when the output, the shift and p are all in place. The thread holds its own
  // share of p.
  d_->worker = zt::Thread([this, p] { d_->Run(p); });
  return true;
}

std::optional<int32_t> CAudioFilePlayer::Stop() { return d_->Halt(); }

bool CAudioFilePlayer::IsPlaying() const {
  std::lock_guard lock(d_->shiftMutex);
  // current stays set after a segment is heard out, so ended has to be checked too.
  return d_->current && !d_->current->ended.load();
}

void CAudioFilePlayer::Pause() {
  if (d_->output) d_->output->Pause();
}

void CAudioFilePlayer::Resume() {
  if (d_->output) d_->output->Resume();
}

bool CAudioFilePlayer::IsPaused() const { return d_->output && d_->output->IsPaused(); }

void CAudioFilePlayer::SetTimeFactor(double factor) { d_->shift.SetTimeFactor(factor); }

void CAudioFilePlayer::SetGain(double gain) { d_->gain = std::clamp(gain, 0.0, 1.0); }

int32_t CAudioFilePlayer::HeardPositionMs() const {
  std::lock_guard lock(d_->shiftMutex);
  // Gives 0 before the first segment and after a halt; a segment heard to its end still answers
  // until the next Play or Stop.
  if (!d_->current || !d_->output) return 0;
  return d_->ToMs(d_->HeardInputFrame(*d_->current));
}

}  // namespace vocalon
