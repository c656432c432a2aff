// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/scriptedengine.h"

#include <cstdio>
#include <cstring>

#include "controls/common/callchannel.h"
#include "controls/speech/speechtags.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace vocalon {
namespace {

// Plays speech requests as queued events instead of sound. Speak turns a text into a request, and
// Step sends the front request's next event to the owning voice, either from a posted turn of the
// event loop or by a direct call. Schedule keeps at most one such turn posted and does nothing
// while paused. The shared script decides which calls fail and logs what was asked; its mutex
// guards those logs. With a destination file set, each finished request also adds samples to a WAV
// file.
constexpr int32_t kRate = 22050;
constexpr int32_t kFramesPerSpeak = kRate / 10;

// Writes the lowest byte first whatever the machine's own order: 22050 is 0x5622 and becomes 22
// 56.
void PutLe(unsigned char* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 16-bit mono WAV header for frames samples.
void WriteWavHeader(std::FILE* f, int64_t frames) {
  unsigned char h[44] = {};
  const uint32_t data = static_cast<uint32_t>(frames * 2);
  std::memcpy(h, "RIFF", 4);
  // The RIFF size counts the 36 header bytes after this field plus the samples: 2205 frames give
  // 4410 data bytes and 4446 here.
  PutLe(h + 4, 36 + data, 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe(h + 16, 16, 4);
  PutLe(h + 20, 1, 2);
  PutLe(h + 22, 1, 2);
  PutLe(h + 24, kRate, 4);
  PutLe(h + 28, kRate * 2, 4);
  PutLe(h + 32, 2, 2);
  PutLe(h + 34, 16, 2);
  std::memcpy(h + 36, "data", 4);
  PutLe(h + 40, data, 4);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, f);
}

}  // namespace

std::vector<std::string> ScriptedEngineScript::Spoken() {
  std::lock_guard lock(mutex);
  return spoken;
}

std::vector<std::string> ScriptedEngineScript::Calls() {
  std::lock_guard lock(mutex);
  return calls;
}

CScriptedEngine::CScriptedEngine(CVoice& owner, std::shared_ptr<ScriptedEngineScript> script)
    : CSpeechEngine(owner), script_(std::move(script)), loop_(ctlcommon::CurrentThreadLoop()) {
  // A thread without a loop of its own plays its events on the UI loop.
  if (loop_ == nullptr) loop_ = &zt::EventLoop::Ui();
  {
    std::lock_guard lock(script_->mutex);
    if (script_->failCreate) zt::Raise(kErrNotActive, "The scripted engine refused to start.");
    ++script_->enginesMade;
  }
  MinPitch = script_->minPitch;
  MaxPitch = script_->maxPitch;
  MinVolume = 0;
  MaxVolume = 100;
  MinSpeed = script_->minSpeed;
  MaxSpeed = script_->maxSpeed;
}

// A turn already posted may run after the engine is gone; it checks alive_ before it touches any
// member.
CScriptedEngine::~CScriptedEngine() {
  *alive_ = false;
  CloseFile();
}

// Takes the mutex itself, so a caller must not hold it: std::mutex cannot be locked twice by one
// thread.
void CScriptedEngine::Log(std::string call) {
  std::lock_guard lock(script_->mutex);
  script_->calls.push_back(std::move(call));
}

void CScriptedEngine::Speak(const std::string& text) {
  {
    std::lock_guard lock(script_->mutex);
    if (script_->failSpeak) zt::Raise(kErrUnableToSpeak, "The scripted engine failed to speak.");
    script_->spoken.push_back(text);
  }
  // Times are made up in steps of 10: bookmarks 7 and 9 give started at 0, the marks at 10 and 20,
  // and stopped at 30. Bookmarks with value 0 are left out.
  Request request;
  request.events.push_back({Event::kStarted, 0, 0});
  int32_t time = 0;
  for (const TagItem& item : ParseEmbeddedCommandText(text))
    if (item.kind == TagKind::Bookmark && item.value != 0)
      request.events.push_back({Event::kBookMark, static_cast<int32_t>(item.value), time += 10});
  request.events.push_back({Event::kStopped, 0, time + 10});
  request.samples = file_.empty() ? 0 : kFramesPerSpeak;
  requests_.push_back(std::move(request));
  Schedule();
}

void CScriptedEngine::ShutUp() {
  Log("ShutUp");
  {
    std::lock_guard lock(script_->mutex);
    if (script_->failShutUp) zt::Raise(kErrUnableToStop, "The scripted engine cannot stop.");
    if (!script_->answerShutUp) {
      requests_.clear();
      return;
    }
  }
  // Keeps the events already sent and puts one stop after them, at the time of the last one sent.
  // A request stopped after its bookmark at 10 reports 10, and one not yet begun reports 0. With
  // samples at 0 it writes no audio.
  for (auto& r : requests_) {
    const Event stop{Event::kStopped, 0, r.next > 0 ? r.events[r.next - 1].time : 0};
    r.events.resize(r.next);
    r.events.push_back(stop);
    r.samples = 0;
  }
  Schedule();
}

void CScriptedEngine::AudioPause() {
  Log("AudioPause");
  paused_ = true;
}

void CScriptedEngine::AudioResume() {
  Log("AudioResume");
  // A turn that ran during the pause sent nothing and posted no other, so playing has to be
  // started again here.
  paused_ = false;
  Schedule();
}

void CScriptedEngine::SetPitch(int32_t pitch) {
  pitch_ = pitch < MinPitch ? MinPitch : pitch > MaxPitch ? MaxPitch : pitch;
}

void CScriptedEngine::SetVolume(int32_t volume) {
  // Goes to the engine's scale and back, so GetVolume reports what the two conversions leave.
  volume_ = FromEngineVolume(ToEngineVolume(volume));
}

void CScriptedEngine::SetSpeed(int32_t speed) {
  // Logs the value as asked, before clamping: 400 is logged as 400 but kept as 300 with the
  // default range.
  Log("SetSpeed:" + std::to_string(speed));
  speed_ = speed < MinSpeed ? MinSpeed : speed > MaxSpeed ? MaxSpeed : speed;
}

void CScriptedEngine::SetDestinationFile(const std::string& path) {
  Log("SetDestinationFile:" + path);
  {
    std::lock_guard lock(script_->mutex);
    if (!script_->fileOutput) RaiseVoiceError(kErrNoFileOutput);
  }
  CloseFile();
  if (path.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) zt::Raise(75, "Cannot create the file " + path + ".");
  // The file is a complete WAV with no samples from the start. It is closed again at once; Step
  // reopens it by name for each request.
  WriteWavHeader(f, 0);
  std::fclose(f);
  file_ = path;
  fileFrames_ = 0;
}

void CScriptedEngine::CloseFile() { file_.clear(); }

std::string CScriptedEngine::GetPauseTag(int32_t ms) {
  std::string tag;
  {
    std::lock_guard lock(script_->mutex);
    tag = script_->pauseTag;
  }
  const auto at = tag.find("%d");
  if (at != std::string::npos) tag.replace(at, 2, std::to_string(ms));
  return tag;
}

void CScriptedEngine::Schedule() {
  bool autoPlay;
  {
    std::lock_guard lock(script_->mutex);
    autoPlay = script_->autoPlay;
  }
  // With autoPlay off nothing is posted, and events move only through Step or PlayAll.
  if (!autoPlay || scheduled_ || paused_ || requests_.empty()) return;
  scheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  loop_->Post(
      [this, alive] {
        auto live = alive.lock();
        if (!live || !*live) return;
        // Cleared before Step, so a Speak made from a notification can post the next turn; the
        // Schedule after Step then sees scheduled_ set and posts no second one.
        scheduled_ = false;
        if (!paused_ && Step()) Schedule();
      },
      "CScriptedEngine::Step");
}

bool CScriptedEngine::Step() {
  if (requests_.empty()) return false;
  Request& r = requests_.front();
  // Copied, because the request may be erased before the event is reported. Erasing first also
  // lets a notification queue or cut requests on an up-to-date list.
  const Event e = r.events[r.next++];
  if (e.kind == Event::kStopped && r.samples > 0 && !file_.empty()) {
    // The audio of the request goes to the file before it reports stopping.
    if (std::FILE* f = std::fopen(file_.c_str(), "r+b")) {
      std::fseek(f, 0, SEEK_END);
      std::vector<int16_t> samples(static_cast<std::size_t>(r.samples));
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
      std::fwrite(samples.data(), sizeof(int16_t), samples.size(), f);
      fileFrames_ += r.samples;
      // The header is rewritten with the total so far, so the sizes match after each request.
      WriteWavHeader(f, fileFrames_);
      std::fclose(f);
    }
  }
  if (r.next >= r.events.size()) requests_.erase(requests_.begin());
  switch (e.kind) {
    case Event::kStarted: Owner().NotifySpeechStarted(); break;
    case Event::kBookMark: Owner().NotifyBookMark(e.time, e.value); break;
    case Event::kStopped: Owner().NotifySpeechStopped(e.time); break;
  }
  return !requests_.empty();
}

void CScriptedEngine::PlayAll() {
  while (Step()) {
  }
}

CVocalonInfo ScriptedVoiceInfo(const std::string& speaker,
                               std::shared_ptr<ScriptedEngineScript> script, bool voiceThread) {
  CVocalonInfo info;
  info.ModeInfo.szMfgName = "Zandrel";
  info.ModeInfo.szProductName = "Scripted";
  info.ModeInfo.szModeName = speaker;
  info.ModeInfo.szSpeaker = speaker;
  info.ModeInfo.languageId = 0x0409;
  info.engineKind = EngineKind::kScripted;
  info.bUseVoiceThread = voiceThread;
  info.nAudioFileSupport = kAudioFilesAvailable;
  info.bRecommendedMinRate = true;
  info.szPitchFormat = "\\pit=%d\\";
  info.szVoiceBegin = "\\Vce=Speaker=" + speaker + "\\";
  info.szVoiceEnd = "\\Vce=Speaker=" + speaker + "\\";
  info.szEmphasisOn = "\\Emp=1\\";
  // The lambda holds the script, so every engine made from this record shares its switches and
  // logs.
  info.CreateEngine = [script](CVoice& voice, const CVocalonInfo&, int32_t) {
    return std::make_unique<CScriptedEngine>(voice, script);
  };
  return info;
}

}  // namespace vocalon
