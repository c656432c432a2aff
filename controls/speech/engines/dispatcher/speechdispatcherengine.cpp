// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/dispatcher/speechdispatcherengine.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "controls/common/callchannel.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/dispatcher/speechserviceclient.h"
#include "controls/speech/engines/enginevolume.h"
#include "controls/speech/engines/espeakparameters.h"
#include "controls/speech/ssmltranslator.h"
#include "controls/speech/vocaloninfo.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicefilesettings.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/packagedcall.h"
#include "platform/core/workerthread.h"

namespace vocalon {
namespace {

constexpr int32_t kErrServiceUnavailable = 140;
constexpr int32_t kErrServiceRefused = 141;
constexpr int32_t kMinSpeed = 80;
constexpr int32_t kMaxSpeed = 450;
constexpr int32_t kOwnSpeed = 180;  // the service's rate 0
constexpr int32_t kMiddlePitch = 11;

std::mutex& ProblemMutex() {
  static std::mutex m;
  return m;
}
std::string& Problem() {
  static std::string problem;
  return problem;
}

std::string UnavailableText(const std::string& why) {
  return "The desktop speech service cannot be reached (" + why + "); its voices are not listed.";
}

int32_t ServiceRate(int32_t speed) {
  speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
  return speed <= kOwnSpeed ? (speed - kOwnSpeed) * 100 / (kOwnSpeed - kMinSpeed)
                            : (speed - kOwnSpeed) * 100 / (kMaxSpeed - kOwnSpeed);
}

zt::EventLoop& EngineThreadLoop() {
  zt::EventLoop* loop = ctlcommon::CurrentThreadLoop();
  return loop != nullptr ? *loop : zt::EventLoop::Ui();
}

// Every voice of every module: (module, voice).  A service that names no
// modules (its dummy module is never named) still offers the voices of its
// default one, under no module name.
using ModuleVoices = std::vector<std::pair<std::string, ServiceVoice>>;
ModuleVoices ListVoices(CSpeechServiceClient& client) {
  ModuleVoices voices;
  std::vector<std::string> modules = client.Modules();
  const bool named = !modules.empty();
  if (!named) modules.emplace_back();
  for (const std::string& module : modules) {
    if (named && !client.SetModule(module)) continue;
    for (ServiceVoice& v : client.Voices()) voices.emplace_back(module, std::move(v));
  }
  return voices;
}

// Starting the user's service takes a second or more, so the voice list
// never waits for it: the connection that may start it is made on a
// thread of its own, once per process, and when it is done the probe is
// asked to run again.
class ServiceStart {
 public:
  enum class State { kNotTried, kStarting, kDone };

  // kDone: why holds what the start ran into ("" when a service answered),
  // voices what that service offered.
  State Get(std::string* why, ModuleVoices* voices) {
    std::lock_guard lock(shared_->mutex);
    *why = shared_->why;
    *voices = shared_->voices;
    return shared_->state;
  }

  // Held: a probe starts nothing until the program asks (Release).
  void Hold(bool held) {
    std::lock_guard lock(shared_->mutex);
    held_ = held;
  }
  bool Held() {
    std::lock_guard lock(shared_->mutex);
    return held_ && shared_->state == State::kNotTried;
  }
  bool Begun() {
    std::lock_guard lock(shared_->mutex);
    return shared_->state != State::kNotTried;
  }
  // Lets a held start go: begun at once, when nothing was tried yet.
  void Release(const SpeechServiceRoute& route) {
    {
      std::lock_guard lock(shared_->mutex);
      if (!held_) return;
      held_ = false;
    }
    Begin(route);
  }

  // False when no thread could be had: the caller says so at once.
  bool Begin(const SpeechServiceRoute& route) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->state != State::kNotTried) return true;
    worker_ = std::make_unique<zt::WorkerThread>(&owner_);
    auto run = [shared = shared_, route] { Run(*shared, route); };
    if (!worker_->Start() || !worker_->PostToThread(zt::MakeFuncCall(std::move(run)))) {
      worker_.reset();
      return false;
    }
    worker_->KeepForTheProcess();  // the process's one start, kept until its end
    shared_->state = State::kStarting;
    return true;
  }

 private:
  // Shared with the worker, which may outlive this object at the end of
  // the process.
  struct Shared {
    std::mutex mutex;
    State state = State::kNotTried;
    std::string why;
    ModuleVoices voices;
  };

  // Listed while connected: a service started for nobody may end soon
  // after this connection does.
  static void Run(Shared& shared, const SpeechServiceRoute& route) {
    std::string why;
    ModuleVoices voices;
    if (auto client = OpenSpeechService(route, &why)) {
      voices = ListVoices(*client);
      why.clear();
    } else if (why.empty()) {
      why = "it does not answer";
    }
    {
      std::lock_guard lock(shared.mutex);
      shared.why = std::move(why);
      shared.voices = std::move(voices);
      shared.state = State::kDone;
    }
    RequestProbeAgain(EngineKind::kSapi4);
  }

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool held_ = false;
  zt::EventLoop owner_;  // never run: the worker posts nothing back
  std::unique_ptr<zt::WorkerThread> worker_;
};

ServiceStart& Starting() {
  static ServiceStart start;
  return start;
}

}  // namespace

// Lets the service's posted events find out that the engine is gone.
struct CSpeechDispatcherEngine::Alive {
  CSpeechDispatcherEngine* engine;
};

CSpeechDispatcherEngine::CSpeechDispatcherEngine(CVoice& owner, const CVocalonInfo& info,
                                                 const SpeechServiceRoute& route)
    : CSpeechEngine(owner), loop_(EngineThreadLoop()), alive_(std::make_shared<Alive>(Alive{this})) {
  std::string why;
  client_ = OpenSpeechService(route, &why);
  if (!client_) zt::Raise(kErrServiceUnavailable, UnavailableText(why));
  const std::string& module = info.ModeInfo.szProductName;
  if ((!module.empty() && !client_->SetModule(module)) || !client_->SetVoice(info.ModeInfo.szModeName))
    zt::Raise(kErrServiceRefused, "The desktop speech service has no voice " + info.ModeInfo.szModeName + " of " +
                                      info.ModeInfo.szProductName + ".");
  client_->SetEventHandler([alive = alive_, loop = &loop_](CSpeechServiceClient::Event e, uint64_t message,
                                                           const std::string& mark) {
    loop->Post(
        [alive, e, message, mark] {
          if (alive->engine != nullptr) alive->engine->OnEvent(static_cast<int>(e), message, mark);
        },
        "CSpeechDispatcherEngine::Event");
  });
  MinPitch = 1;
  MaxPitch = 21;
  MinVolume = 0;
  MaxVolume = kMaxVoiceVolume;
  FillSpeedTable(*speedTable_);
  MinSpeed = kMinSpeed;
  MaxSpeed = kMaxSpeed;
  client_->SetRate(0);
  client_->SetPitch(0);
  client_->SetVolume(100);
}

// The connection goes first, which ends its event thread.
CSpeechDispatcherEngine::~CSpeechDispatcherEngine() {
  if (!open_.empty()) client_->Cancel();
  client_.reset();
  alive_->engine = nullptr;
}

int32_t CSpeechDispatcherEngine::SinceBegin() const {
  return static_cast<int32_t>(loop_.GetClock().NowMs() - beganAt_);
}

void CSpeechDispatcherEngine::Speak(const std::string& text) {
  SsmlOptions options;
  options.emphasisBegin = GetEmphasisBeginTag();
  options.emphasisEnd = GetEmphasisEndTag();
  const SsmlText ssml = TranslateToSsml(text, options);
  const uint64_t message = client_->SaySsml(ssml.Ssml());
  if (message == 0) zt::Raise(kErrServiceRefused, "The desktop speech service refused the text.");
  open_.insert(message);
}

void CSpeechDispatcherEngine::OnEvent(int event, uint64_t message, const std::string& mark) {
  if (open_.count(message) == 0) return;  // ended here already, or not ours
  switch (static_cast<CSpeechServiceClient::Event>(event)) {
    case CSpeechServiceClient::Event::kBegin:
      beganAt_ = loop_.GetClock().NowMs();
      Owner().NotifySpeechStarted();
      break;
    case CSpeechServiceClient::Event::kIndexMark: {
      // Mark names are the bookmark numbers the text gave them.
      char* end = nullptr;
      const long long number = std::strtoll(mark.c_str(), &end, 10);
      if (end != mark.c_str() && *end == '\0' && number >= INT32_MIN && number <= INT32_MAX)
        Owner().NotifyBookMark(SinceBegin(), static_cast<int32_t>(number));
      break;
    }
    case CSpeechServiceClient::Event::kEnd:
    case CSpeechServiceClient::Event::kCancel:
      open_.erase(message);
      Owner().NotifySpeechStopped(SinceBegin());
      break;
    case CSpeechServiceClient::Event::kPause:
    case CSpeechServiceClient::Event::kResume:
      break;
  }
}

void CSpeechDispatcherEngine::ShutUp() {
  client_->Cancel();
  if (open_.empty()) {
    loop_.Post(
        [alive = alive_] {
          if (alive->engine != nullptr) alive->engine->Owner().NotifySpeechStopped(0);
        },
        "CSpeechDispatcherEngine::ShutUp");
    return;
  }
  // Messages cancelled before they began may never hear of it from the
  // service; each Speak still gets its one stop, now.
  const int32_t time = SinceBegin();
  for (std::size_t n = open_.size(); n > 0; --n) Owner().NotifySpeechStopped(time);
  open_.clear();
}

void CSpeechDispatcherEngine::AudioPause() { client_->Pause(); }

void CSpeechDispatcherEngine::AudioResume() { client_->Resume(); }

int16_t CSpeechDispatcherEngine::GetPitch() { return pitch_; }

void CSpeechDispatcherEngine::SetPitch(int32_t pitch) {
  pitch_ = static_cast<int16_t>(std::clamp(pitch, MinPitch, MaxPitch));
  client_->SetPitch((pitch_ - kMiddlePitch) * 10);
}

int32_t CSpeechDispatcherEngine::GetVolume() { return volume_; }

void CSpeechDispatcherEngine::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, kMaxVoiceVolume);
  client_->SetVolume(LevelFromVolume(volume_, -100, 100));
}

int32_t CSpeechDispatcherEngine::GetSpeed() { return speed_; }

void CSpeechDispatcherEngine::SetSpeed(int32_t speed) {
  speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
  client_->SetRate(ServiceRate(speed_));
}

std::string CSpeechDispatcherEngine::GetPauseTag(int32_t ms) {
  return "\\Pau=" + std::to_string(ms) + "\\";
}

void CSpeechDispatcherEngine::FillSpeedTable(SpeedTable& table) {
  table.clear();
  for (int32_t s = kMinSpeed; s <= kMaxSpeed; s += 5) table.push_back({static_cast<uint32_t>(s), ServiceRate(s)});
}

void AddSpeechServiceVoices(const SpeechServiceRoute& route, std::vector<CVocalonInfo>& list) {
  std::string why;
  ModuleVoices voices;
  bool found = false;
  if (auto client = OpenRunningSpeechService(route, &why)) {
    voices = ListVoices(*client);
    found = true;
  } else if (route.options.autospawn) {
    // None runs: it is started in the background, and its voices come
    // with the probe that follows.  Only a start that failed is told.
    std::string failed;
    if (Starting().Held()) return;  // the program starts it later
    switch (Starting().Get(&failed, &voices)) {
      case ServiceStart::State::kStarting: return;
      case ServiceStart::State::kNotTried:
        if (Starting().Begin(route)) return;
        break;
      case ServiceStart::State::kDone:
        found = failed.empty();
        if (!found) why = failed;
        break;
    }
  }
  {
    std::lock_guard lock(ProblemMutex());
    Problem() = found ? std::string() : why;
  }
  if (!found) {
    zt::Guard("AddSpeechServiceVoices", [&] { zt::Raise(kErrServiceUnavailable, UnavailableText(why)); });
    return;
  }
  for (const auto& [module, v] : voices) {
    CVocalonInfo info;
    TtsModeInfo& mode = info.ModeInfo;
    mode.szMfgName = kSpeechServiceMaker;
    mode.szProductName = module;
    mode.szModeName = v.name;
    mode.szSpeaker = v.name;
    mode.szDialect = v.variant == "none" ? std::string() : v.variant;
    mode.gModeID = module + "/" + v.name;
    mode.languageId = LanguageIdForEspeak({v.language});
    info.engineKind = EngineKind::kSapi4;
    info.bUseVoiceThread = true;
    info.bRecommendedMinRate = true;
    info.nAudioFileSupport = kNoAudioFiles;
    ReadVoiceFileSettings(info, nullptr);
    list.push_back(std::move(info));
  }
}

std::string SpeechServiceProblem() {
  std::lock_guard lock(ProblemMutex());
  return Problem();
}

void RegisterSpeechDispatcherEngine(ServiceStartTime start, SpeechServiceRoute route) {
  Starting().Hold(start == ServiceStartTime::kWhenAsked);
  RegisterEngine(
      EngineKind::kSapi4,
      [route](CVoice& voice, const CVocalonInfo& info, int32_t destinationDevice) {
        (void)destinationDevice;  // the service plays on the desktop's sound output
        return std::unique_ptr<CSpeechEngine>(
            std::make_unique<CSpeechDispatcherEngine>(voice, info, route));
      },
      [route](std::vector<CVocalonInfo>& list) { AddSpeechServiceVoices(route, list); },
      [route] { Starting().Release(route); });
}

bool SpeechServiceStartBegun() { return Starting().Begun(); }

}  // namespace vocalon
