// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/speechrenderer.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "controls/mp3/mp3encoder.h"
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

constexpr int32_t kErrRender = 75;  // path/file access, as file failures are
constexpr int64_t kPollMs = 5;

bool EndsWithNoCase(const std::string& text, const char* ending) {
  const std::string e(ending);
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
    const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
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

}  // namespace

SpeechRenderer::SpeechRenderer(zt::EventLoop& loop) : loop_(loop) {}

SpeechRenderer::~SpeechRenderer() {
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

void SpeechRenderer::SpeakToWav(const AudioJob& job, const std::string& wav) {
  if (!control_) {
    control_ = std::make_unique<vocalon::CVocalonCtrl>();
    control_->SetEventSink(this);
  }
  const AudioJobHeader& h = job.header;
  const auto voices = control_->Voices();
  const auto& records = voices->Records();
  int32_t index = 0;
  for (std::size_t i = 0; i < records.size() && index == 0; ++i) {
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
  stopped_ = false;
  // The job's text is the document's own: a backslash in it stays a
  // backslash, never a speech tag.
  voice->Speak(zt::text::ReplaceAll(job.text, "\\", "\\\\"));
  RunLoopUntil([this] { return stopped_; });
  // Closes the file; throws when the speech could not all be written.
  voice->SetDestinationFile("");
}

void SpeechRenderer::EncodeMp3(const std::string& wav, const std::string& output, int quality) {
  auto encoder = sonavra::CMp3Encoder::Begin(&loop_);
  RunLoopUntil([&] { return encoder->IsReady() || encoder->HasEnded(); });
  if (!encoder->Initialized()) zt::Raise(kErrRender, Mp3StatusText(sonavra::MP3S_NO_ENCODER));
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
  const std::string wav = zt::temp::NewFile(std::to_string(::getpid()) + "-", ".wav", folder);
  if (wav.empty()) zt::Raise(kErrRender, "no work file can be made in " + folder);
  struct Cleanup {
    std::string path;
    ~Cleanup() { ::unlink(path.c_str()); }
  } cleanup{wav};
  SpeakToWav(job, wav);
  if (mp3) {
    EncodeMp3(wav, output, job.header.quality);
    return;
  }
  int error = 0;
  // The work file is private; the user's WAV gets the user's umask, as the MP3 does.
  if (!zt::files::CopyFile(wav, output, &error, 0666))
    zt::Raise(kErrRender, "the WAV file cannot be written (" + zt::files::ErrorText(error) + ")");
}

}  // namespace audiospooler
