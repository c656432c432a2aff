// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SCRIPTEDENGINE_H
#define CONTROLS_SPEECH_SCRIPTEDENGINE_H

// An engine without a synthesiser, for tests of the voice, the referee and
// the control: it records what it is asked and plays each Speak as a
// timeline of notifications (started, one bookmark per "\mrk=N\" tag in
// order, stopped), one event per turn of its thread's event loop, or one
// per Step when autoPlay is off.  ShutUp cuts every request to its stopped
// event, so each Speak still ends with exactly one.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/speech/speechengine.h"
#include "controls/speech/vocaloninfo.h"

namespace zt {
class EventLoop;
}

namespace vocalon {

struct ScriptedEngineScript {
  std::mutex mutex;                // guards the logs when a voice thread runs the engine
  std::vector<std::string> spoken;  // the texts Speak received
  std::vector<std::string> calls;   // "ShutUp", "AudioPause", "SetDestinationFile:p", ...
  bool failCreate = false;
  bool failSpeak = false;
  bool failShutUp = false;
  bool autoPlay = true;
  bool answerShutUp = true;  // false: a ShutUp is never followed by a stop
  bool fileOutput = true;    // false: SetDestinationFile refuses (error 110)
  std::string pauseTag = "\\Pau=%d\\";
  int32_t minSpeed = 50, maxSpeed = 300;
  int32_t minPitch = 1, maxPitch = 21;
  int32_t enginesMade = 0;

  std::vector<std::string> Spoken();
  std::vector<std::string> Calls();
};

class CScriptedEngine : public CSpeechEngine {
 public:
  CScriptedEngine(CVoice& owner, std::shared_ptr<ScriptedEngineScript> script);
  ~CScriptedEngine() override;

  void Speak(const std::string& text) override;
  void ShutUp() override;
  void AudioPause() override;
  void AudioResume() override;
  int16_t GetPitch() override { return static_cast<int16_t>(pitch_); }
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override { return volume_; }
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override { return speed_; }
  void SetSpeed(int32_t speed) override;
  void SetDestinationFile(const std::string& path) override;
  std::string GetPauseTag(int32_t ms) override;

  // Sends the next event; false when nothing is left to send.
  bool Step();
  // Sends every event left.
  void PlayAll();
  bool Busy() const { return !requests_.empty(); }

 private:
  struct Event {
    enum Kind { kStarted, kBookMark, kStopped } kind;
    int32_t value;
    int32_t time;
  };
  struct Request {
    std::vector<Event> events;
    std::size_t next = 0;
    int32_t samples = 0;
  };
  void Log(std::string call);
  void Schedule();
  void CloseFile();

  std::shared_ptr<ScriptedEngineScript> script_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  zt::EventLoop* loop_;
  std::vector<Request> requests_;
  bool paused_ = false;
  bool scheduled_ = false;
  int32_t pitch_ = 11;
  int32_t volume_ = 65535;
  int32_t speed_ = 150;
  std::string file_;
  int64_t fileFrames_ = 0;
};

// A record of a scripted voice (no voice thread unless voiceThread).
CVocalonInfo ScriptedVoiceInfo(const std::string& speaker,
                               std::shared_ptr<ScriptedEngineScript> script,
                               bool voiceThread = false);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SCRIPTEDENGINE_H
