// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/speechrenderer.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "controls/mp3/mp3encoder.h"
#include "controls/mp3/mp3stream.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "outside/audiospooler/audiojob.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"

namespace audiospooler {
namespace {

// Turns a job into speech in a private work file and from there into the WAV or MP3 asked for.
// Render picks the way by the output's ending, and both ways begin with StartSpeaking, which finds
// the voice and sets it going. The end of speech arrives as an event that sets stopped_, so the
// loop must keep running while a job waits. For MP3, GrowingWav follows the work file as it grows
// and feeds the stream encoder, with EncodeMp3 as the fallback once the file is finished. Failures
// found here are raised with kErrRender.
constexpr int32_t kErrRender = 75;  // path/file access, as file failures are
constexpr int64_t kPollMs = 5;

bool EndsWithNoCase(const std::string& text, const char* ending) {
  const std::string e(ending);
  // The length is tested first, since the subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= e.size() &&
         zt::text::EqualsNoCase(std::string_view(text).substr(text.size() - e.size()), e);
}

// Work files are "<pid>-<hex digits>.wav"; those of a spooler that is gone
// go.
void RemoveOrphanedWork(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> gone;
  while (dirent* e = ::readdir(dir)) {
    // atol stops at the first character that is no digit, so "4711-3fa.wav" gives 4711, while "."
    // and ".." give 0 and are passed over.
    const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
    // Signal 0 only asks whether the process exists. Just ESRCH means it is gone; a process of
    // another user answers EPERM, and its file stays.
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
      gone.push_back(folder + e->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : gone) ::unlink(path.c_str());
}

// The status of an MP3 job, as its last notice left it.
struct Mp3Outcome : sonavra::CMp3EncoderNotifySink {
  void Notify(const std::string&, const std::string&, double, sonavra::MP3STATUS s) const override {
    if (s == sonavra::MP3S_PROGRESS) return;
    status = s;
    ended = true;
  }
  // Mutable because Notify is const. The status starts as done, so it means something only once
  // ended is set.
  mutable sonavra::MP3STATUS status = sonavra::MP3S_DONE;
  mutable bool ended = false;
};

const char* Mp3StatusText(sonavra::MP3STATUS s) {
  switch (s) {
    case sonavra::MP3S_TARGET_FAILED:
      return "the MP3 file cannot be created";
    case sonavra::MP3S_WRITE_FAILED:
    case sonavra::MP3S_ENCODE_FAILED:
      return "the MP3 file cannot be written (is the disk full?)";
    case sonavra::MP3S_NO_ENCODER:
      return "no MP3 encoder (LAME) is installed";
    case sonavra::MP3S_SOURCE_FAILED:
    case sonavra::MP3S_READ_FAILED:
      return "the spoken audio cannot be read back";
    default:
      return "the MP3 encoder failed";
  }
}

// The samples of the WAV file a voice is writing, read as its blocks
// reach the file: 16-bit PCM from the data chunk on.  Once the file is
// closed its header tells how much the data chunk holds, and no more is
// read.
class GrowingWav {
 public:
  // The file may fail to open; ReadHeader then keeps answering false, and SpeakToMp3 falls back to
  // the finished WAV.
  explicit GrowingWav(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
  ~GrowingWav() {
    if (file_) std::fclose(file_);
  }
  GrowingWav(const GrowingWav&) = delete;
  GrowingWav& operator=(const GrowingWav&) = delete;

  // False while the header is not all there (or the file cannot be read).
  bool ReadHeader() {
    if (!file_) return false;
    // Each call starts over from the top, as an earlier one may have met half a header.
    std::rewind(file_);
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, file_) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
      return false;
    bool format = false;
    for (;;) {
      unsigned char chunk[8];
      if (std::fread(chunk, 1, 8, file_) != 8) return false;
      const uint32_t size = Le32(chunk + 4);
      if (std::memcmp(chunk, "data", 4) == 0) {
        if (!format) return false;
        dataStart_ = std::ftell(file_);
        dataSize_ = size;
        // Closed reads the header again after samples were taken; the reading place must then stay
        // where it is.
        if (read_ == 0) next_ = dataStart_;
        return true;
      }
      if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
        unsigned char f[16];
        if (std::fread(f, 1, 16, file_) != 16) return false;
        pcm16_ = Le16(f) == 1 && Le16(f + 14) == 16;
        channels_ = Le16(f + 2);
        rate_ = Le32(f + 4);
        format = true;
        // Chunks are padded to an even length: a format chunk of 18 bytes has 2 left to skip, one
        // of 17 has 1 and a pad byte.
        if (std::fseek(file_, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0)
          return false;
      } else if (std::fseek(file_, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
        return false;
      }
    }
  }
  bool Pcm16() const { return pcm16_ && (channels_ == 1 || channels_ == 2) && rate_ > 0; }
  uint32_t Rate() const { return rate_; }
  int Channels() const { return channels_; }

  // The writer closed the file: its header now holds the data's size.
  void Closed() { closed_ = ReadHeader(); }

  // Hands on the whole frames written since the last call.
  void ReadNew(const std::function<void(const int16_t*, uint32_t)>& take) {
    const size_t frameBytes = 2 * static_cast<size_t>(channels_);
    for (;;) {
      // Bytes kept from the last round stay at the front of the buffer, and new ones are read in
      // behind them.
      size_t want = buffer_.size() - kept_;
      // Keeps chunks after the samples from being taken as sound. With 100000 data bytes and 65536
      // read, at most 34464 are wanted; the inner min stops the subtraction from wrapping.
      if (closed_)
        want = static_cast<size_t>(
            std::min<uint64_t>(want, dataSize_ - std::min<uint64_t>(dataSize_, read_)));
      if (want == 0 && kept_ < frameBytes) return;
      // ReadHeader moves the file position, so the reading place is sought anew each time.
      std::fseek(file_, next_, SEEK_SET);
      const size_t got = want > 0 ? std::fread(buffer_.data() + kept_, 1, want, file_) : 0;
      // While the voice still writes, the end of the file is only the end for now, so the mark is
      // cleared.
      std::clearerr(file_);
      next_ += static_cast<long>(got);
      read_ += got;
      const size_t have = kept_ + got;
      // The voice may have written part of a frame. In stereo a frame is 4 bytes, so of 10 bytes 8
      // are handed on as 2 frames and 2 are kept.
      const size_t whole = have / frameBytes * frameBytes;
      if (whole == 0) {
        kept_ = have;
        return;
      }
      samples_.resize(whole / 2);
      std::memcpy(samples_.data(), buffer_.data(), whole);  // little-endian, as the machine
      take(samples_.data(), static_cast<uint32_t>(whole / frameBytes));
      kept_ = have - whole;
      std::memmove(buffer_.data(), buffer_.data() + whole, kept_);
      // A short read means nothing more is there yet; a full one may have left more behind.
      if (got < want) return;
    }
  }

 private:
  static uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
  static uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }

  std::FILE* file_;
  long dataStart_ = 0, next_ = 0;
  // read_ counts the data bytes taken so far, while next_ is a position in the file.
  uint64_t dataSize_ = 0, read_ = 0;
  bool closed_ = false, pcm16_ = false;
  int channels_ = 1;
  uint32_t rate_ = 0;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(1 << 16);
  size_t kept_ = 0;
  std::vector<int16_t> samples_;
};

}  // namespace

SpeechRenderer::SpeechRenderer(zt::EventLoop& loop) : loop_(loop) {}

SpeechRenderer::~SpeechRenderer() {
  // The control is destroyed only after this body, so it must not be left with a sink that is
  // going away.
  if (control_) control_->SetEventSink(nullptr);
}

std::string SpeechRenderer::WorkFolder() { return zt::roots::TempDir() + "/audiospooler/"; }

void SpeechRenderer::SpeechStopped(const std::shared_ptr<vocalon::CVoice>&) { stopped_ = true; }

void SpeechRenderer::RunLoopUntil(const std::function<bool()>& done) {
  while (!done()) {
    loop_.WaitForWork(kPollMs, done);
    loop_.RunPending();
  }
}

std::shared_ptr<vocalon::CVoice> SpeechRenderer::StartSpeaking(const AudioJob& job,
                                                               const std::string& wav) {
  // The control is made for the first job and kept for later ones.
  if (!control_) {
    control_ = std::make_unique<vocalon::CVocalonCtrl>();
    control_->SetEventSink(this);
  }
  const AudioJobHeader& h = job.header;
  const auto voices = control_->Voices();
  const auto& records = voices->Records();
  // Items count from 1, so 0 can stand for no match; the first record that fits wins.
  int32_t index = 0;
  for (std::size_t i = 0; i < records.size() && index == 0; ++i) {
    // Only the low ten bits of the language are compared: 0x0409 and 0x0809 both give 0x009 and so
    // match.
    const vocalon::TtsModeInfo& m = records[i].ModeInfo;
    if (m.szMfgName == h.manufacturer && m.szProductName == h.productName &&
        m.szModeName == h.modeName && m.szSpeaker == h.speakerName &&
        (m.languageId & 0x3FF) == (h.language & 0x3FF))
      index = static_cast<int32_t>(i) + 1;
  }
  if (index == 0) {
    zt::Raise(kErrRender,
              "the voice \"" + h.speakerName + "\" of " + h.manufacturer + " is not installed");
  }
  std::shared_ptr<vocalon::CVoice> voice = voices->Item(index);
  if (!voice || !voice->Activate()) {
    zt::Raise(kErrRender, "the voice \"" + h.speakerName + "\" cannot be started" +
                              (voice ? ": " + voice->LastActivationError() : std::string()));
  }
  voice->SetSpeed(h.speed);
  voice->SetFileFormat(vocalon::FFT_WAV);
  voice->SetDestinationFile(wav);
  // Cleared before Speak, so that the end of a very short speech is not wiped out and then waited
  // for.
  stopped_ = false;
  // The job's text is the document's own: a backslash in it stays a
  // backslash, never a speech tag.
  voice->Speak(zt::text::ReplaceAll(job.text, "\\", "\\\\"));
  return voice;
}

void SpeechRenderer::SpeakToWav(const AudioJob& job, const std::string& wav) {
  std::shared_ptr<vocalon::CVoice> voice = StartSpeaking(job, wav);
  RunLoopUntil([this] { return stopped_; });
  // Closes the file; throws when the speech could not all be written.
  voice->SetDestinationFile("");
}

void SpeechRenderer::SpeakToMp3(const AudioJob& job, const std::string& wav,
                                const std::string& output) {
  std::shared_ptr<vocalon::CVoice> voice = StartSpeaking(job, wav);
  GrowingWav source(wav);
  sonavra::Mp3Stream mp3;
  // Settled once, when the header is first complete, and not changed afterwards.
  enum class Road { kUndecided, kStream, kFinishedWav } road = Road::kUndecided;
  const auto pump = [&] {
    if (road == Road::kUndecided && source.ReadHeader()) {
      road =
          source.Pcm16() && mp3.Open(output, source.Rate(), source.Channels(), job.header.quality)
              ? Road::kStream
              : Road::kFinishedWav;
    }
    // After a failed write no more samples are fed; the speech runs to its end and the status is
    // raised below.
    if (road != Road::kStream || mp3.Status() != sonavra::MP3S_DONE) return;
    source.ReadNew([&](const int16_t* samples, uint32_t frames) { mp3.Write(samples, frames); });
  };
  // RunLoopUntil would not do here, as the samples must be pumped on every round, at most about
  // kPollMs apart while idle.
  while (!stopped_) {
    loop_.WaitForWork(kPollMs, [this] { return stopped_; });
    loop_.RunPending();
    pump();
  }
  // Closes the file; throws when the speech could not all be written.
  voice->SetDestinationFile("");
  // The sizes in the header are final only after the file is closed above. The last pump then
  // takes the rest, or makes the choice of road if no header was seen before.
  source.Closed();
  pump();
  if (road != Road::kStream) {
    EncodeMp3(wav, output, job.header.quality);
    return;
  }
  // Finish is called only on a stream without errors, so an earlier failure keeps its own status.
  const sonavra::MP3STATUS status =
      mp3.Status() == sonavra::MP3S_DONE ? mp3.Finish() : mp3.Status();
  if (status != sonavra::MP3S_DONE) zt::Raise(kErrRender, Mp3StatusText(status));
}

void SpeechRenderer::EncodeMp3(const std::string& wav, const std::string& output, int quality) {
  auto encoder = sonavra::CMp3Encoder::Begin(&loop_);
  // The wait also ends when the encoder gives up, hence the test of Initialized after it.
  RunLoopUntil([&] { return encoder->IsReady() || encoder->HasEnded(); });
  if (!encoder->Initialized()) zt::Raise(kErrRender, Mp3StatusText(sonavra::MP3S_NO_ENCODER));
  // The encoder is given a pointer to this local, so the function must not return before the last
  // notice has come.
  Mp3Outcome outcome;
  encoder->Encode(wav, output, quality, &outcome);
  RunLoopUntil([&] { return outcome.ended; });
  if (outcome.status != sonavra::MP3S_DONE) zt::Raise(kErrRender, Mp3StatusText(outcome.status));
}

void SpeechRenderer::Render(const AudioJob& job, const std::string& output) {
  const bool mp3 = EndsWithNoCase(output, ".mp3");
  if (!mp3 && !EndsWithNoCase(output, ".wav"))
    zt::Raise(kErrRender, "the output file must end in .mp3 or .wav");
  const std::string folder = WorkFolder();
  if (!zt::roots::EnsureDir(folder))
    zt::Raise(kErrRender, "the work folder " + folder + " cannot be made");
  RemoveOrphanedWork(folder);
  // The process id at the front lets RemoveOrphanedWork of a later spooler tell whose file it is.
  const std::string wav = zt::temp::NewFile(std::to_string(::getpid()) + "-", ".wav", folder);
  if (wav.empty()) zt::Raise(kErrRender, "no work file can be made in " + folder);
  // Removes the work file on every way out of Render, exceptions included.
  struct Cleanup {
    std::string path;
    ~Cleanup() { ::unlink(path.c_str()); }
  } cleanup{wav};
  if (mp3) {
    SpeakToMp3(job, wav, output);
    return;
  }
  SpeakToWav(job, wav);
  int error = 0;
  // The work file is private; the user's WAV gets the user's umask, as the MP3 does.
  if (!zt::files::CopyFile(wav, output, &error, 0666))
    zt::Raise(kErrRender, "the WAV file cannot be written (" + zt::files::ErrorText(error) + ")");
}

}  // namespace audiospooler
