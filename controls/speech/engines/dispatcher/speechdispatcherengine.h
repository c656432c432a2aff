// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_DISPATCHER_SPEECHDISPATCHERENGINE_H
#define CONTROLS_SPEECH_ENGINES_DISPATCHER_SPEECHDISPATCHERENGINE_H

// The voices of the desktop speech service (speech-dispatcher): every
// voice of every output module is a voice of this engine (the second
// system speech interface of the voice list).  Each voice has its own
// connection, set to its module and voice; a text goes as one SSML message
// with a <mark/> at each bookmark, and the service's events become the
// voice's: begin is started, an index mark a bookmark (where the module
// reports marks; some do not), end or cancel the one stop.  Times are the
// milliseconds since the message began.
//
// Pitch 1..21 (11 the module's own), volume 0..65535 onto -100..100,
// speeds 80..450 words a minute onto the service's rate, 180 its own.
// No file output.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/speech/engines/dispatcher/speechserviceclient.h"
#include "controls/speech/speechengine.h"

namespace zt {
class EventLoop;
}

namespace vocalon {

struct CVocalonInfo;

inline constexpr const char* kSpeechServiceMaker = "Speech Dispatcher";

class CSpeechDispatcherEngine : public CSpeechEngine {
 public:
  // zt::Error when the service does not answer along route or lacks the
  // voice.
  CSpeechDispatcherEngine(CVoice& owner, const CVocalonInfo& info,
                          const SpeechServiceRoute& route);
  ~CSpeechDispatcherEngine() override;

  void Speak(const std::string& text) override;
  // Every message not yet ended gets its stop at once.
  void ShutUp() override;
  void AudioPause() override;
  void AudioResume() override;
  int16_t GetPitch() override;
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override;
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t speed) override;
  // Word pauses of slowed speech: the text's pause tag, sent as a break.
  std::string GetPauseTag(int32_t ms) override;
  void FillSpeedTable(SpeedTable& table) override;

 private:
  struct Alive;
  void OnEvent(int event, uint64_t message, const std::string& mark);
  int32_t SinceBegin() const;

  zt::EventLoop& loop_;
  std::shared_ptr<Alive> alive_;
  std::unique_ptr<CSpeechServiceClient> client_;
  std::set<uint64_t> open_;  // messages sent and not yet ended
  int64_t beganAt_ = 0;
  int16_t pitch_ = 11;
  int32_t volume_ = 65535;
  int32_t speed_ = 180;
};

// The voice list's probe: a record per voice of every module; none, with
// the reason reported once, when the service cannot be reached along
// route.  It never waits for a service to start: when none runs (and the
// options let the program start one), the start goes on in the background
// and the probe asks to run again once it is done.
void AddSpeechServiceVoices(const SpeechServiceRoute& route, std::vector<CVocalonInfo>& list);
// Why the last probe found no service ("" when it found one).
std::string SpeechServiceProblem();

// When a service that does not run is started: at the first probe, or
// only once a voice first speaks (StartEnginesForSpeech begins the held
// start; its voices come with the probe that follows it): a program's
// start lists its voices before its window shows and speaks none, so it
// starts no service.  A probe before that lists the voices of a service
// that runs already and starts none.
enum class ServiceStartTime { kAtFirstProbe, kWhenAsked };

// Registers the engine, its probe and its start under EngineKind::kSapi4,
// each reaching the service along route (the program's: the default).
void RegisterSpeechDispatcherEngine(ServiceStartTime start = ServiceStartTime::kAtFirstProbe,
                                    SpeechServiceRoute route = {});
// Whether a start of the service has begun in this process.
bool SpeechServiceStartBegun();

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_DISPATCHER_SPEECHDISPATCHERENGINE_H
