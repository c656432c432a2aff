// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakspeechengine.h"

#include <algorithm>

#include "controls/common/callchannel.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakparameters.h"
#include "controls/speech/engines/espeakruntime.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace vocalon {
namespace {

zt::EventLoop& EngineThreadLoop() {
  zt::EventLoop* loop = ctlcommon::CurrentThreadLoop();
  return loop != nullptr ? *loop : zt::EventLoop::Ui();
}

// espeak-ng's rate for the listed speed step nearest to speed.
int32_t RateForSpeed(const std::shared_ptr<SpeedTable>& table, int32_t speed) {
  int32_t step = CSpeeds(table, nullptr).FindNearest(static_cast<uint32_t>(std::max(speed, 0)));
  return (*table)[static_cast<std::size_t>(step - 1)].engine;
}

}  // namespace

// Lets a stop notification posted by ShutUp find out that the engine is
// gone by the time it runs.
struct CEspeakSpeechEngine::Alive {
  CEspeakSpeechEngine* engine;
};

CEspeakSpeechEngine::CEspeakSpeechEngine(CVoice& owner, const CVocalonInfo& info)
    : CSpeechEngine(owner),
      loop_(EngineThreadLoop()),
      alive_(std::make_shared<Alive>(Alive{this})),
      pitch_(kEspeakMiddlePitch),
      speed_(kEspeakDefaultSpeed),
      volume_(kEspeakMaxVolume) {
  EspeakOptions options;
  options.voice = !info.ModeInfo.gModeID.empty() ? info.ModeInfo.gModeID : info.ModeInfo.szModeName;
  // Events come on this thread's loop, so the owner hears them here.
  engine_ = std::make_unique<EspeakEngine>(
      loop_,
      [this](const SpeechEvent& e) {
        switch (e.kind) {
          case SpeechEvent::Kind::kStarted:
            Owner().NotifySpeechStarted();
            break;
          case SpeechEvent::Kind::kBookmark:
            Owner().NotifyBookMark(e.timeMs, static_cast<int32_t>(e.value));
            break;
          case SpeechEvent::Kind::kStopped:
            Owner().NotifySpeechStopped(e.timeMs);
            break;
          case SpeechEvent::Kind::kWord:
            break;  // this engine gives no word positions
        }
      },
      options);
  MinPitch = kEspeakMinPitch;
  MaxPitch = kEspeakMaxPitch;
  MinVolume = 0;
  MaxVolume = kEspeakMaxVolume;
  FillSpeedTable(*speedTable_);
  MinSpeed = static_cast<int32_t>(speedTable_->front().listed);
  MaxSpeed = static_cast<int32_t>(speedTable_->back().listed);
  rate_ = RateForSpeed(speedTable_, speed_);
}

CEspeakSpeechEngine::~CEspeakSpeechEngine() {
  alive_->engine = nullptr;
  engine_.reset();
}

void CEspeakSpeechEngine::Speak(const std::string& text) {
  engine_->SetEmphasisTexts(GetEmphasisBeginTag(), GetEmphasisEndTag());
  EspeakProsody prosody;
  prosody.rate = rate_;
  prosody.pitch = EspeakPitchValue(pitch_);
  prosody.volume = volume_;
  engine_->SetProsody(prosody);
  engine_->Speak(text);
}

void CEspeakSpeechEngine::ShutUp() {
  // Requests in hand end with their own stopped event; with none, the
  // voice is still told that speech stopped.
  bool speaking = engine_->IsSpeaking();
  engine_->ShutUp();
  if (speaking) return;
  loop_.Post(
      [alive = alive_] {
        if (alive->engine != nullptr) alive->engine->Owner().NotifySpeechStopped(0);
      },
      "SpeechStopped");
}

void CEspeakSpeechEngine::AudioPause() { engine_->Pause(); }

void CEspeakSpeechEngine::AudioResume() { engine_->Resume(); }

int16_t CEspeakSpeechEngine::GetPitch() { return static_cast<int16_t>(pitch_); }

void CEspeakSpeechEngine::SetPitch(int32_t pitch) { pitch_ = ClampEspeakPitch(pitch); }

int32_t CEspeakSpeechEngine::GetVolume() { return FromEspeakVolume(volume_); }

void CEspeakSpeechEngine::SetVolume(int32_t volume) { volume_ = ToEspeakVolume(volume); }

int32_t CEspeakSpeechEngine::GetSpeed() { return speed_; }

void CEspeakSpeechEngine::SetSpeed(int32_t speed) {
  speed_ = std::clamp(speed, MinSpeed, MaxSpeed);
  rate_ = RateForSpeed(speedTable_, speed_);
}

void CEspeakSpeechEngine::SetDestinationFile(const std::string& path) {
  engine_->SetDestinationFile(path);
}

std::string CEspeakSpeechEngine::GetPauseTag(int32_t ms) {
  return "\\Pau=" + std::to_string(ms) + "\\";
}

void CEspeakSpeechEngine::FillSpeedTable(SpeedTable& table) { table = EspeakSpeedTable(); }

std::string CEspeakSpeechEngine::GetEmphasisBeginTag() {
  return MakeEspeakEmphasisTags(Owner().EmphasisModeValue(), Owner().EmphasisBeginText(),
                                Owner().EmphasisEndText(), Owner().EmphasisPitchValue())
      .begin;
}

std::string CEspeakSpeechEngine::GetEmphasisEndTag() {
  return MakeEspeakEmphasisTags(Owner().EmphasisModeValue(), Owner().EmphasisBeginText(),
                                Owner().EmphasisEndText(), Owner().EmphasisPitchValue())
      .end;
}

std::unique_ptr<CSpeechEngine> MakeEspeakSpeechEngine(CVoice& voice, const CVocalonInfo& info,
                                                      int32_t destinationDevice) {
  (void)destinationDevice;  // espeak-ng plays on the system's default output
  return std::make_unique<CEspeakSpeechEngine>(voice, info);
}

void RegisterEspeakEngine() {
  RegisterEngine(EngineKind::kSynth, &MakeEspeakSpeechEngine, &AddSynthVoices);
}

void PrepareEspeak() {
  try {
    // What the program asks for first, then next: the voice list (kept
    // for the process), then the synthesiser, on the data every engine of
    // the program uses.
    EspeakEngine::ListVoices();
    EspeakRuntime& runtime = EspeakRuntime::Get();
    auto espeak = runtime.Lock();
    runtime.Initialise({});
  } catch (const zt::Error&) {
  }
}

}  // namespace vocalon
