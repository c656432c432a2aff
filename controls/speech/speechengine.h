// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SPEECHENGINE_H
#define CONTROLS_SPEECH_SPEECHENGINE_H

// CSpeechEngine: what every engine class offers its voice.  A voice drives
// one engine, made by the factory of its record, and calls it only on the
// engine's thread (the voice thread where the voice has one).  The engine
// reports back through its owner voice's Notify* members, from any thread:
//
//   NotifySpeechStarted()            the audio of a Speak begins
//   NotifyBookMark(time, mark)       a "\mrk=N\" tag is heard
//   NotifyWordPosition(position)     a word begins
//   NotifySpeechStopped(time)        the audio ended, or ShutUp ended it
//
// Every Speak ends with exactly one NotifySpeechStopped.  Failures are
// thrown (zt::Error): from the factory they leave the voice inactive.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/speech/speeds.h"

namespace vocalon {

class CVoice;

class CSpeechEngine {
 public:
  explicit CSpeechEngine(CVoice& owner);
  virtual ~CSpeechEngine();
  CSpeechEngine(const CSpeechEngine&) = delete;
  CSpeechEngine& operator=(const CSpeechEngine&) = delete;

  // text: EmbeddedCommandText (speechtags.h), UTF-8.
  virtual void Speak(const std::string& text) = 0;
  virtual void ShutUp() = 0;
  virtual void AudioPause() = 0;
  virtual void AudioResume() = 0;
  virtual int16_t GetPitch() = 0;
  virtual void SetPitch(int32_t pitch) = 0;
  virtual int32_t GetVolume() = 0;  // 0..65535
  virtual void SetVolume(int32_t volume) = 0;
  virtual int32_t GetSpeed() = 0;  // a listed speed (words per minute)
  virtual void SetSpeed(int32_t speed) = 0;
  // A WAV file to write instead of playing; empty: the sound device again.
  // Only called while the voice is not speaking.  The base refuses: it
  // throws error 110.
  virtual void SetDestinationFile(const std::string& path);
  // The tag that makes a pause of ms milliseconds; empty (the base): this
  // engine gets no word pauses.
  virtual std::string GetPauseTag(int32_t ms);
  // The speeds the engine offers, ascending.  The base steps from
  // MinSpeed to MaxSpeed by 1 (a range of 30 or less) or by 5.
  virtual void FillSpeedTable(SpeedTable& table);
  // What "\Emp=1\" and "\Emp=0\" become: the base gives the owner voice's
  // emphasis texts.
  virtual std::string GetEmphasisBeginTag();
  virtual std::string GetEmphasisEndTag();

  CVoice& Owner() const { return owner_; }

  // The speeds view over the table, made once (CVoice::Activate or the
  // first read of the voice's Speeds).
  std::shared_ptr<CSpeeds> Speeds();
  bool HasSpeeds() const { return speeds_ != nullptr; }

  int32_t MinPitch = 0;
  int32_t MaxPitch = 0;
  int32_t MinVolume = 0;  // the engine's value for volume 0
  int32_t MaxVolume = 0;  // ... and for 65535
  int32_t MinSpeed = 0;
  int32_t MaxSpeed = 0;

 protected:
  // A volume 0..65535 in the engine's range and back, in integer
  // arithmetic.
  int32_t ToEngineVolume(int32_t volume) const;
  int32_t FromEngineVolume(int32_t engineVolume) const;

  std::shared_ptr<SpeedTable> speedTable_ = std::make_shared<SpeedTable>();

 private:
  CVoice& owner_;
  std::shared_ptr<CSpeeds> speeds_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SPEECHENGINE_H
