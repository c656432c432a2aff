// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/dapiengine.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "controls/common/callchannel.h"
#include "controls/speech/engines/enginevolume.h"
#include "controls/speech/engines/hardware/dectalkdll.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/devicelink.h"
#include "controls/speech/engines/hardware/speechlibraries.h"
#include "controls/speech/voice.h"
#include "platform/audio/soundfile.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace vocalon {
namespace {

// Drives a DECtalk library instance, either to the sound device or through memory buffers into a
// WAV file. SendCurrent hands over one text framed by two section marks; the library answers on
// its own threads through Callback, which only posts to the engine's loop, where OnReport sorts
// the reports. Without a file, OnStart, OnStop and the index reports tell the voice of progress;
// with one, OnBuffer writes the samples and takes starts, stops and bookmarks from the buffer's
// index entries. started_ is shared by both sides, so that StopDevice can wait for a start while
// it blocks the loop.
constexpr int32_t kMaxLevel = 99;
constexpr int kRate = 11025;
// 22050 bytes hold 11025 two-byte samples, one second of sound at kRate.
constexpr uint32_t kBufferBytes = 22050;
constexpr uint32_t kBufferIndexes = 5;
constexpr int kBufferCount = 4;
// A bookmark of the text numbered like a section mark travels as this
// plus its number.
constexpr long kMarkAlias = 1L << 30;
constexpr int32_t kFileError = 75;

std::string Title() { return SpeechLibraryTitle(SpeechLibrary::kSoftwareDectalk); }

zt::EventLoop& EngineThreadLoop() {
  zt::EventLoop* loop = ctlcommon::CurrentThreadLoop();
  return loop != nullptr ? *loop : zt::EventLoop::Ui();
}

// The record is untyped bytes, so the value is copied out and no alignment is assumed.
int16_t PitchOf(const void* record) {
  int16_t pitch;
  std::memcpy(&pitch, static_cast<const char*>(record) + kSpeakerPitchOffset, sizeof pitch);
  return pitch;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

// The major number is in bits 8 to 15 and the minor in bits 0 to 7: 0x0106 is accepted as 1.6,
// 0x0200 is refused as 2.0, and 0x0300 passes with any minor number.
bool AcceptDectalkVersion(unsigned int version) {
  const unsigned major = (version >> 8) & 0xFF;
  const unsigned minor = version & 0xFF;
  return (major == 1 && minor >= 6) || (major == 2 && minor >= 1) || major >= 3;
}

// What the library's threads reach: the engine's loop and a pointer the
// engine clears (on its own thread) before it goes.
struct CDAPIEngine::Target {
  zt::EventLoop* loop = nullptr;
  std::atomic<bool>* started = nullptr;
  struct Alive {
    CDAPIEngine* engine;
  };
  // Posted reports share this object, so they can run after the engine and its Target are gone.
  // They read the pointer on the engine's thread, where it is also cleared, so no lock is needed.
  std::shared_ptr<Alive> alive;
  // Tells a stop waiting on the engine's thread that the section started.
  std::mutex startMutex;
  std::condition_variable startCv;
};

// For entries the engine cannot do without: a missing one raises an error here instead of a call
// through null. Optional entries are fetched with dll_->Get and tested where they are used.
template <class Fn>
Fn CDAPIEngine::Require(int entry) {
  Fn fn = dll_->Get<Fn>(entry);
  if (fn == nullptr) RaiseDeviceError(kErrLibraryIncomplete, Title());
  return fn;
}

CDAPIEngine::CDAPIEngine(CVoice& owner, const CVocalonInfo& info, int32_t outputMode,
                         const SpeechLibraries& libraries)
    : CEmbeddedCommandEngine(owner, info), loop_(EngineThreadLoop()), outputMode_(outputMode) {
  dll_ = std::make_unique<CDECTalkDLL>(libraries);
  if (!dll_->IsLoaded()) RaiseDeviceError(kErrLibraryMissing, Title());
  // Complete before the startup call, because the library receives its address there and may
  // report from then on.
  target_ = std::make_shared<Target>();
  target_->loop = &loop_;
  target_->started = &started_;
  target_->alive = std::make_shared<Target::Alive>(Target::Alive{this});
  const unsigned int options = outputMode == 1 ? kDectalkDeviceOptions | kDectalkNoSoundDevice : kDectalkDeviceOptions;
  const auto startup = Require<TtsStartupEx>(CDECTalkDLL::kStartupEx);
  if (startup(&handle_, kDectalkAnyDevice, options, &CDAPIEngine::Callback,
              reinterpret_cast<unsigned long>(target_.get())) != 0)
    RaiseDeviceError(kErrLibraryRefused, Title());
  // From here a failure shuts the instance down first.
  try {
    const auto setSpeaker = Require<TtsSetSpeaker>(CDECTalkDLL::kSetSpeaker);
    if (setSpeaker(handle_, static_cast<unsigned int>(info.nVoiceNumber)) != 0)
      RaiseDeviceError(kErrLibraryRefused, Title());
    // Libraries that have this entry are asked for the voice's own pitch range; others get the
    // fixed range below.
    if (const auto params = dll_->Get<TtsGetSpeakerParams>(CDECTalkDLL::kGetSpeakerParams)) {
      Require<TtsHandleOnly>(CDECTalkDLL::kSync)(handle_);
      const auto versionEx = Require<TtsVersionEx>(CDECTalkDLL::kVersionEx);
      void* records[4] = {};
      if (params(handle_, static_cast<unsigned int>(info.nVoiceNumber), &records[0], &records[1], &records[2],
                 &records[3]) != 0)
        RaiseDeviceError(kErrLibraryRefused, Title());
      // The first record gives the voice's present values, the second its minimum and the third
      // its maximum. The fourth is requested with them but only freed.
      if (records[0] != nullptr && records[1] != nullptr && records[2] != nullptr) {
        MinPitch = PitchOf(records[1]);
        MaxPitch = PitchOf(records[2]);
        pitch_ = PitchOf(records[0]);
        void* version = nullptr;
        versionEx(&version);
        // DECtalk 4.61 needs its g4 gain stated before the first text.
        const auto* v = static_cast<const unsigned char*>(version);
        if (v != nullptr && v[11] == 4 && v[10] == 61) {
          int16_t g4;
          std::memcpy(&g4, static_cast<const char*>(records[0]) + kSpeakerG4Offset, sizeof g4);
          prefix_.push_back(std::make_unique<CDAPISpeakInfo>("dv g4 " + std::to_string(g4 + 5)));
        }
      }
      for (void* r : records) std::free(r);
    } else {
      MinPitch = 50;
      MaxPitch = 500;
      // A negative pitch in the record counts as not set and becomes 122.
      pitch_ = static_cast<int16_t>(info.nPitch >= 0 ? info.nPitch : 122);
    }
  } catch (...) {
    // The destructor does not run when a constructor throws, so the started instance has to be
    // shut down here.
    if (auto shutdown = dll_->Get<TtsShutdown>(CDECTalkDLL::kShutdown)) shutdown(handle_);
    throw;
  }
  MinVolume = 0;
  MaxVolume = kMaxLevel;
  MinSpeed = 75;
  MaxSpeed = 600;
  // The record's volume is a level of 0..99; as a voice volume it maps
  // back to the same level.
  volume_ = VolumeFromLevel(std::clamp(info.nVolume >= 0 ? info.nVolume : kMaxLevel, 0, kMaxLevel), 0, kMaxLevel);
  for (int i = 0; i < kBufferCount; ++i) {
    // Each buffer has its own allocation, so its address stays the same as the list grows. The
    // record points into the two vectors, which must not be resized afterwards, as the library
    // writes through those pointers.
    auto b = std::make_unique<Buffer>();
    b->data.resize(kBufferBytes);
    b->indexes.resize(kBufferIndexes);
    b->record.data = b->data.data();
    b->record.indexes = b->indexes.data();
    b->record.maxBufferLength = kBufferBytes;
    b->record.maxIndexes = kBufferIndexes;
    buffers_.push_back(std::move(b));
  }
}

// The library is shut down (its threads stop calling back) before the
// buffers and the binding go; calls it posted meanwhile find no engine.
CDAPIEngine::~CDAPIEngine() {
  CloseFile();
  if (auto shutdown = dll_->Get<TtsShutdown>(CDECTalkDLL::kShutdown)) shutdown(handle_);
  target_->alive->engine = nullptr;
}

// Runs on the library's threads, and on the engine's own when SendCurrent or StopDevice make a
// report themselves. Both kinds pass through the same loop, so they are handled in the order they
// were posted.
void CDAPIEngine::Callback(long value1, long value2, unsigned long parameter, unsigned int code) {
  (void)value1;
  auto* target = reinterpret_cast<Target*>(parameter);
  if (target == nullptr) return;
  if (code == kDectalkStartReport) {
    {
      // Setting the flag under the mutex keeps StopDevice from missing the wake-up between its
      // test of the flag and its wait.
      std::lock_guard<std::mutex> lock(target->startMutex);
      target->started->store(true);
    }
    target->startCv.notify_all();
  }
  target->loop->Post(
      [alive = target->alive, code, value2] {
        if (alive->engine != nullptr) alive->engine->OnReport(code, value2);
      },
      "CDAPIEngine::Report");
}

int32_t CDAPIEngine::Now() const { return static_cast<int32_t>(loop_.GetClock().NowMs()); }

// The caller's text passes through NeutraliseCommands before the base engine gets it; the section
// marks are added later, in SendCurrent, and do not.
void CDAPIEngine::Speak(const std::string& text) {
  CEmbeddedCommandEngine::Speak(NeutraliseCommands(text, CommandSyntax::kBracket));
}

void CDAPIEngine::OnReport(unsigned int code, long value2) {
  switch (code) {
    case kDectalkIndexReport: {
      if (file_ != nullptr) return;  // in file output the buffers carry the marks
      long index = value2;
      // In output mode 1 the section marks themselves give the start and the stop.
      if (outputMode_ == 1 && index == kSectionStart) return OnStart();
      if (outputMode_ == 1 && index == kSectionStop) return OnStop(Now() - static_cast<int32_t>(sectionStart_));
      if (index == kSectionStart || index == kSectionStop) return;  // the section's own marks
      // Undoes the renumbering of SendCurrent, so the voice sees the bookmark's own number:
      // kMarkAlias + 5 is reported as 5.
      if (index >= kMarkAlias) index -= kMarkAlias;
      Owner().NotifyBookMark(Now() - static_cast<int32_t>(sectionStart_), static_cast<int32_t>(index));
      return;
    }
    case kDectalkStartReport:
      if (file_ == nullptr) OnStart();
      return;
    case kDectalkStopReport:
      if (file_ == nullptr) OnStop(Now() - static_cast<int32_t>(sectionStart_));
      return;
    case kDectalkBufferReport:
      OnBuffer(reinterpret_cast<DectalkBuffer*>(value2));
      return;
    default:
      return;  // error reports have no effect
  }
}

void CDAPIEngine::OnStart() {
  sectionStart_ = Now();
  started_ = true;
  OnDeviceProgress(0, 0);
}

// A second stop for the same section is ignored.
void CDAPIEngine::OnStop(int32_t time) {
  // StopDevice posts a stop of its own and the library may report one as well; the exchange lets
  // just the first through to OnDeviceProgress.
  if (!started_.exchange(false)) return;
  paused_ = false;
  OnDeviceProgress(time, -1);
}

void CDAPIEngine::OnBuffer(DectalkBuffer* buffer) {
  if (buffer == nullptr || file_ == nullptr) return;
  // The length is held to the buffer's size and made even, so no half sample is written: 4411
  // bytes become 4410, or 2205 samples.
  const uint32_t length = std::min(buffer->bufferLength, buffer->maxBufferLength) & ~1u;
  // One channel: a frame is a sample.
  if (length > 0 && file_->WriteFrames(reinterpret_cast<const int16_t*>(buffer->data), length / 2) != length / 2)
    zt::Guard("CDAPIEngine::OnBuffer", [&] {
      zt::Raise(kFileError, "The sound file \"" + filePath_ + "\" could not be written (" + file_->Error() + ").");
    });
  const uint32_t count = std::min(buffer->indexCount, buffer->maxIndexes);
  for (uint32_t i = 0; i < count; ++i) {
    const DectalkIndex& entry = buffer->indexes[i];
    // Milliseconds from the start of the file, with the entry's sample number counted from the
    // start of this buffer. After 22050 bytes, sample 2205 lies at (11025 + 2205) * 1000 / 11025 =
    // 1200 ms.
    const auto time = static_cast<int32_t>((dataBytes_ / 2 + entry.sampleNumber) * 1000 / kRate);
    long index = entry.index;
    if (index == kSectionStart) {
      started_ = true;
      sectionStart_ = time;
      OnDeviceProgress(0, 0);
    } else if (index == kSectionStop) {
      started_ = false;
      paused_ = false;
      OnDeviceProgress(time, -1);
    } else {
      if (index >= kMarkAlias) index -= kMarkAlias;
      Owner().NotifyBookMark(time, static_cast<int32_t>(index));
    }
  }
  // Added only after the index entries, whose times need the bytes written before this buffer.
  dataBytes_ += length;
  buffer->bufferLength = 0;
  buffer->indexCount = 0;
  // Tested again because a notification above may have closed the file. While it is open, the
  // emptied buffer goes back to the library to be filled again.
  if (file_ != nullptr)
    if (auto add = dll_->Get<TtsAddBuffer>(CDECTalkDLL::kAddBuffer)) add(handle_, buffer);
}

// With no current text only the flag is set, and AudioResume then starts the next one.
void CDAPIEngine::AudioPause() {
  if (current_) Require<TtsHandleOnly>(CDECTalkDLL::kPause)(handle_);
  paused_ = true;
}

// Audio held by the library goes on; a text queued while paused with
// nothing sounding is started.
void CDAPIEngine::AudioResume() {
  if (!paused_) return;
  paused_ = false;
  if (current_)
    Require<TtsHandleOnly>(CDECTalkDLL::kResume)(handle_);
  else
    StartNext();
}

int16_t CDAPIEngine::GetPitch() { return pitch_; }

void CDAPIEngine::SetPitch(int32_t pitch) {
  // The value is cut to 16 bits first, so 65535 counts as -1. With a range of 50 to 500, -1 and
  // 600 give 500, while 0, 30 and -2 give 50.
  int32_t p = static_cast<int16_t>(pitch);
  if (p == -1 || p > MaxPitch)
    p = MaxPitch;
  else if (p == 0 || p < MinPitch)
    p = MinPitch;
  pitch_ = static_cast<int16_t>(p);
  QueueSettingCommand("dv ap " + std::to_string(p), "dv ap ");
}

int32_t CDAPIEngine::GetVolume() { return volume_; }

void CDAPIEngine::SetVolume(int32_t volume) {
  volume_ = DeviceVolumeArgument(volume);
  QueueSettingCommand("volu set " + std::to_string(LevelFromVolume(volume_, 0, kMaxLevel)), "volu set ");
}

// The rate is kept in the library and not in a field, so each reading asks for it.
int32_t CDAPIEngine::GetSpeed() {
  unsigned int rate = 0;
  Require<TtsGetRate>(CDECTalkDLL::kGetRate)(handle_, &rate);
  return static_cast<int32_t>(rate);
}

void CDAPIEngine::SetSpeed(int32_t speed) {
  Require<TtsSetRate>(CDECTalkDLL::kSetRate)(handle_, static_cast<unsigned int>(speed));
}

std::string CDAPIEngine::GetEmphasisEndTag() {
  std::string tag = CSpeechEngine::GetEmphasisEndTag();
  // An end tag that sets no pitch gets the current one added, such as [:dv ap 122], so that a
  // pitch raised for the emphasis does not last beyond it.
  if (tag.find(" ap ") == std::string::npos) tag += "[:dv ap " + std::to_string(pitch_) + "]";
  return tag;
}

// Needs a current text. The reset comes first, before anything of the new text is handed over.
void CDAPIEngine::SendCurrent() {
  Require<TtsReset>(CDECTalkDLL::kReset)(handle_, 0);
  std::string text = DeviceBytes(current_->GetTextToSend());
  if (!HasSpeakableByte(text)) {
    // Nothing to say: the voice still sees the section begin and end.
    Callback(0, 0, reinterpret_cast<unsigned long>(target_.get()), kDectalkStartReport);
    Callback(0, 0, reinterpret_cast<unsigned long>(target_.get()), kDectalkStopReport);
    return;
  }
  // The library reports bare numbers, so a bookmark numbered like a section mark would pass for
  // the section's start or end. Moving it up by kMarkAlias keeps the two apart.
  for (int section : {kSectionStart, kSectionStop})
    ReplaceAll(text, "[:index mark " + std::to_string(section) + "]",
               "[:index mark " + std::to_string(kMarkAlias + section) + "]");
  const std::string spoken = "[:index start " + std::to_string(kSectionStart) + "] " + text + " [:index stop " +
                             std::to_string(kSectionStop) + "]";
  Require<TtsSpeak>(CDECTalkDLL::kSpeak)(handle_, spoken.c_str(), kDectalkForceSpeak);
}

// Bounded: waits at most 250 ms for the section to have started.
void CDAPIEngine::StopDevice() {
  if (current_) {
    {
      // The wait blocks the engine's loop, so OnStart cannot run meanwhile; the flag is set by
      // Callback on a library thread. With the start already posted, the stop posted below is
      // handled after it.
      std::unique_lock<std::mutex> lock(target_->startMutex);
      zt::WaitFor(lock, target_->startCv, 250, [this] { return started_.load(); });
    }
    Require<TtsReset>(CDECTalkDLL::kReset)(handle_, 0);
    Callback(0, 0, reinterpret_cast<unsigned long>(target_.get()), kDectalkStopReport);
  }
  paused_ = false;
}

void CDAPIEngine::SetDestinationFile(const std::string& path) {
  // Output mode 0 has no file output, and even an empty path is refused there. In the other modes
  // an empty path just closes the present file.
  if (outputMode_ == 0) RaiseVoiceError(kErrNoFileOutput);
  CloseFile();
  if (path.empty()) return;
  if (Require<TtsOpenInMemory>(CDECTalkDLL::kOpenInMemory)(handle_, kDectalkMemoryFormat) != 0)
    zt::Raise(kFileError, "The speech synthesizer cannot write to memory, so \"" + path + "\" was not made.");
  std::string why;
  file_ = zt::audio::SoundFile::CreateWav(path, kRate, 1, why);
  // The library is already in memory mode here, so that is undone before the error leaves.
  if (file_ == nullptr) {
    if (auto close = dll_->Get<TtsHandleOnly>(CDECTalkDLL::kCloseInMemory)) close(handle_);
    zt::Raise(kFileError, "The sound file \"" + path + "\" could not be created (" + why + ").");
  }
  // The header is kept valid as the file grows.
  file_->UpdateHeaderOnEveryWrite();
  filePath_ = path;
  dataBytes_ = 0;
  const auto add = Require<TtsAddBuffer>(CDECTalkDLL::kAddBuffer);
  // The library holds all the buffers from here on; each comes back filled through OnBuffer, which
  // empties it and hands it over again.
  for (auto& b : buffers_) {
    b->record.bufferLength = 0;
    b->record.indexCount = 0;
    add(handle_, &b->record);
  }
}

// Does nothing without an open file. Memory output is closed before the file, and a buffer report
// that arrives while no file is open is ignored by OnBuffer.
void CDAPIEngine::CloseFile() {
  if (file_ == nullptr) return;
  if (auto close = dll_->Get<TtsHandleOnly>(CDECTalkDLL::kCloseInMemory)) close(handle_);
  file_.reset();
}

// The destination device becomes the output mode: 1 starts the library without a sound device, and
// 0 rules out file output.
std::unique_ptr<CSpeechEngine> MakeDAPIEngine(CVoice& voice, const CVocalonInfo& info, int32_t destinationDevice,
                                             const SpeechLibraries& libraries) {
  return std::make_unique<CDAPIEngine>(voice, info, destinationDevice, libraries);
}

}  // namespace vocalon
