// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_VOICE_H
#define CONTROLS_SPEECH_VOICE_H

// CVoice: one speaker of one engine, as the program sees it.  It owns its
// engine (made by Activate), runs every engine call on the engine's thread
// (the voice thread, when the record asks for one), rewrites numbers and
// pound amounts, applies the voice's conversion rules and the pauses of
// slowed speech before a text reaches the engine, writes speech to WAV or
// MP3 files, and turns the engine's notifications into the control's
// events on the thread that made the voice.
//
// Voices live in shared_ptr (the count of holders is the reference count):
// the control's collections hand them out, and a notification posted to
// the creating thread holds the voice only weakly.  Errors are zt::Error
// with the codes 101-116 (VoiceErrorText).

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <functional>
#include <thread>
#include <variant>

#include "controls/speech/conversion.h"
#include "controls/speech/speeds.h"
#include "controls/speech/vocaloninfo.h"

namespace zt {
class EventLoop;
}
namespace sonavra {
class CMp3Encoder;
}

namespace vocalon {

class CSpeechEngine;
class CVocalonCtrl;
class CVoiceCollection;
class CRefereedVoice;
class CVoiceThread;

enum VoiceError : int32_t {
  kErrNotActive = 101,
  kErrUnableToSpeak = 102,
  kErrUnableToStop = 103,
  kErrStillSpeaking = 104,
  kErrThreadHung = 107,
  kErrNotACollection = 108,
  kErrBitRate = 109,
  kErrNoFileOutput = 110,
  kErrWriteProtected = 111,
  kErrFileFormat = 112,
  kErrSpeechInProgress = 113,
  kErrEmphasisUnsupported = 114,
  kErrNotAVoice = 115,
  kErrNotANumber = 116,
};
// The text of an error code of the control ("" for an unknown one).
const char* VoiceErrorText(int32_t code);
[[noreturn]] void RaiseVoiceError(int32_t code);

// The client's notification sinks (the speech interface's AudioStart and
// AudioStop; BookMark and WordPosition of the text being spoken).  Called
// on the voice's creating thread.
class TtsNotifySink {
 public:
  virtual ~TtsNotifySink() = default;
  virtual void AudioStart(uint64_t time) { (void)time; }
  virtual void AudioStop(uint64_t time) { (void)time; }
};
class TtsBufNotifySink {
 public:
  virtual ~TtsBufNotifySink() = default;
  virtual void BookMark(uint64_t time, int32_t mark) { (void)time, (void)mark; }
  virtual void WordPosition(uint64_t time, int32_t position) { (void)time, (void)position; }
};

enum FILEFORMATTYPE : int32_t { FFT_UNKNOWN = 0, FFT_MP3 = 1, FFT_WAV = 2 };

// The argument of SetEmphasisMode / GetEmphasisMode: nothing, a number
// (a pitch), a text (converted to a number when it is one), or a voice.
using EmphasisArg = std::variant<std::monostate, int32_t, std::string, std::shared_ptr<CVoice>>;

class CVoice : public std::enable_shared_from_this<CVoice> {
 public:
  // The factory's share of construction (voicecollection.h CreateVoice):
  // the voice copies the record and remembers the calling thread as the
  // one its events are raised on.
  // voiceThread: where the engine runs when the record asks for a voice
  // thread (null: on the calling thread).
  static std::shared_ptr<CVoice> Create(CVocalonCtrl* control, const CVocalonInfo& info,
                                        std::shared_ptr<CVoiceThread> voiceThread = nullptr);
  ~CVoice();
  CVoice(const CVoice&) = delete;
  CVoice& operator=(const CVoice&) = delete;

  // Makes the engine when there is none; whether an engine exists.
  bool Activate();
  bool IsActive() const;
  // Why the last Activate found no engine ("" when it did, or never ran).
  std::string LastActivationError() const;

  // tag: who asked (the host's own numbers); the events of this text are
  // raised with it (CVocalonCtrl::EventTag).
  void Speak(const std::string& text, int32_t tag = 0);
  void ShutUp();
  void AudioPause();
  void AudioResume();

  std::string Spelling(std::string_view text) const;
  std::string PhoneticSpelling(std::string_view text) const;
  std::string Proofread(std::string_view text) const;
  std::string ConvertPunctuation(std::string_view text, int32_t expandFlags,
                                 int32_t eliminateFlags) const;

  // Replaces the held sinks (null: none).
  void SetExtraNotifySinks(std::shared_ptr<TtsNotifySink> notifySink,
                           std::shared_ptr<TtsBufNotifySink> bufNotifySink);

  // A new refereed voice for this voice at a priority (refereedvoice.h).
  std::shared_ptr<CRefereedVoice> Referee(int32_t priority);
  // A live view of this voice's conversion rules.
  CConversionCollection Conversions() const;

  // File output.
  std::string DestinationFile() const;
  void SetDestinationFile(const std::string& path);
  int32_t DestinationFileQuality() const;  // kbit/s
  void SetDestinationFileQuality(int32_t bitRate);
  int32_t DestinationDevice() const;
  void SetDestinationDevice(int32_t device);
  int32_t SupportsAudioDestinationFile();
  void Mp3Cancel(int32_t cancelFlag);
  FILEFORMATTYPE FileFormat() const;
  void SetFileFormat(int32_t format);

  bool SupportsPhoTag() const;

  // Slowed speech.
  int32_t MinSpeechRate();
  void SetMinSpeechRate(int32_t rate);
  int32_t RecommendedMinSpeechRate() const;
  // Null while inactive.
  std::shared_ptr<CSpeeds> Speeds();

  // Emphasis.  voices (may be null) receives the voices that can stand in
  // for this one when choice 4 is offered.
  int32_t GetEmphasisChoices(std::shared_ptr<CVoiceCollection>* voices);
  void SetEmphasisMode(int32_t choice, const EmphasisArg& arg);
  int32_t GetEmphasisMode(EmphasisArg* arg) const;

  const std::string& Manufacturer() const { return info_.ModeInfo.szMfgName; }
  const std::string& ProductName() const { return info_.ModeInfo.szProductName; }
  const std::string& ModeName() const { return info_.ModeInfo.szModeName; }
  const std::string& SpeakerName() const { return info_.ModeInfo.szSpeaker; }
  int16_t Language() const { return static_cast<int16_t>(info_.ModeInfo.languageId); }
  bool IsSpeaking() const { return speaking_.load(); }

  int32_t Pitch();
  void SetPitch(int32_t pitch);
  int32_t Volume();
  void SetVolume(int32_t volume);
  int32_t Speed();
  void SetSpeed(int32_t speed);
  int32_t MaxSpeed();
  int32_t MinSpeed();
  int32_t MinPitch();
  int32_t MaxPitch();

  // Distinct for every live voice.
  int32_t ID() const { return id_; }
  // The time of the last SpeechStopped or BookMark notification; 0 after
  // SpeechStarted.
  int32_t EventTime() const { return eventTime_.load(); }
  int32_t Ignore() const;
  void SetIgnore(int32_t ignore);

  // Notifications from the engine, callable from any thread.
  void NotifySpeechStarted();
  void NotifySpeechStopped(int32_t time);
  void NotifyBookMark(int32_t time, int32_t mark);
  void NotifyWordPosition(int32_t position);
  void NotifyViseme(int32_t duration, int32_t current, int32_t feature, int32_t next);
  void NotifyMp3Conversion(const std::string& source, const std::string& destination,
                           double progress, int32_t status);

  // What the engines read.
  const CVocalonInfo& Info() const { return info_; }
  const std::string& EmphasisBeginText() const { return emphasisBegin_; }
  const std::string& EmphasisEndText() const { return emphasisEnd_; }
  int32_t EmphasisModeValue() const { return emphasisMode_; }
  int32_t EmphasisPitchValue() const { return emphasisPitch_; }
  // The engine, for the engines' own tests; null while inactive.
  CSpeechEngine* Engine() const { return engine_.get(); }
  // The control that made the voice; null once it is gone.
  CVocalonCtrl* Control() const { return controlAlive_.expired() ? nullptr : control_; }
  // The loop of the thread that made the voice, where its events run.
  zt::EventLoop& CreatingLoop() const { return *creatingLoop_; }

  // How many voices are alive in the process.
  static int32_t LiveVoices();

  // The text Speak hands to the engine: numbers and pound amounts
  // rewritten with the given separators, the conversion rules applied
  // and the word pauses inserted.
  static std::string RewriteNumbers(std::string_view text, char32_t thousands,
                                    char32_t decimal);
  static std::string InsertWordPauses(std::string_view text, std::string_view pauseTag);

 private:
  CVoice(CVocalonCtrl* control, const CVocalonInfo& info,
         std::shared_ptr<CVoiceThread> voiceThread);

  struct Mp3Sink;
  // Runs fn on the engine's thread per the thread rule; error 107 when it
  // does not finish within timeoutMs (-1: no limit).
  template <class F>
  auto OnEngineThread(int timeoutMs, F&& fn) -> decltype(fn());
  bool UsesVoiceThread() const;
  bool OnVoiceThread() const;
  CSpeechEngine& RequireEngine() const;
  void SpeakHere(const std::string& text, int32_t textTag);
  // The tag of the text the engine speaks now: the oldest one it has not
  // ended (every Speak ends with exactly one stop); 0 when none.
  int32_t SpeakingTag();
  int32_t EndSpeakingTag();
  void SetSpeedHere(int32_t speed);
  int32_t SpeedHere();
  void DeliverOnCreatingThread(std::function<void(CVoice&)> fn);
  void StartMp3Encoding(const std::string& source, const std::string& destination);
  bool StartEncoder();
  void DeleteEngine();

  CVocalonInfo info_;
  std::unique_ptr<CSpeechEngine> engine_;
  std::atomic<bool> speaking_{false};
  CVocalonCtrl* control_;
  std::weak_ptr<void> controlAlive_;
  std::atomic<bool> speakFailed_{false};
  std::thread::id creatingThread_;
  zt::EventLoop* creatingLoop_;
  std::shared_ptr<ConversionArray> conversions_;
  std::shared_ptr<TtsNotifySink> extraNotifySink_;
  std::shared_ptr<TtsBufNotifySink> extraBufNotifySink_;
  FILEFORMATTYPE fileFormat_ = FFT_UNKNOWN;
  int32_t destinationDevice_ = 0;
  int32_t qualityIndex_ = 2;
  std::string destinationFile_;
  std::string tempWavFile_;
  std::unique_ptr<sonavra::CMp3Encoder> encoder_;
  std::unique_ptr<Mp3Sink> mp3Sink_;
  int32_t minSpeechRate_ = -1;
  int32_t wordPause_ = 0;
  std::string emphasisBegin_;
  std::string emphasisEnd_;
  int32_t emphasisMode_ = 0;
  std::shared_ptr<CVoice> emphasisVoice_;
  int32_t emphasisPitch_ = 0;
  std::atomic<int32_t> eventTime_{0};
  // The tags of the texts handed to the engine, oldest first; the engine
  // notifies from its own thread.
  std::mutex tagsMutex_;
  std::deque<int32_t> tags_;
  int32_t id_;
  std::shared_ptr<CVoiceThread> voiceThread_;
  std::string activationError_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_VOICE_H
