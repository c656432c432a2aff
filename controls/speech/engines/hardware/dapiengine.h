// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DAPIENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DAPIENGINE_H

// Software DECtalk through its library (dectalkabi.h), bound at run time.
// Each section is spoken as "[:index start 9999] text [:index stop 9998]",
// with "[:index mark N]" at each bookmark; the library reports start, stop
// and index marks on its own threads, and the engine turns each report
// into a posted call on its own loop, where the voice hears it.  The
// section marks 9999 and 9998 never reach the voice as bookmarks; a
// bookmark of the text numbered 9999 or 9998 travels under another index
// and comes back as itself.
//
// With a destination file (an output mode other than 0) the audio comes
// back in memory buffers, 11,025 Hz 16-bit mono, written to a WAV file;
// bookmark times then follow the samples, not the clock.
//
// Speeds 75..600, pitch from the speaker's limits (50..500 without them),
// volume 0..99.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/speech/engines/hardware/dectalkabi.h"
#include "controls/speech/engines/hardware/embeddedcommandengine.h"
#include "controls/speech/speakinfo.h"

namespace zt {
class EventLoop;
namespace audio {
class SoundFile;
}
}  // namespace zt

namespace vocalon {

class CDECTalkDLL;
class SpeechLibraries;

class CDAPIEngine : public CEmbeddedCommandEngine<CDAPISpeakInfo> {
 public:
  // outputMode: the voice's destination device; 0 the sound device only,
  // 1 no sound device, others the sound device and file output.
  // zt::Error (DeviceError) when the library (from where libraries say) or
  // the speaker cannot start.
  CDAPIEngine(CVoice& owner, const CVocalonInfo& info, int32_t outputMode,
              const SpeechLibraries& libraries);
  ~CDAPIEngine() override;

  void Speak(const std::string& text) override;
  void AudioPause() override;
  void AudioResume() override;
  int16_t GetPitch() override;
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override;
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t speed) override;
  void SetDestinationFile(const std::string& path) override;
  std::string GetEmphasisEndTag() override;

  static constexpr int kSectionStart = 9999;
  static constexpr int kSectionStop = 9998;

 protected:
  void StopDevice() override;
  void SendCurrent() override;

 private:
  struct Target;
  struct Buffer {
    std::vector<char> data;
    std::vector<DectalkIndex> indexes;
    DectalkBuffer record{};
  };
  static void Callback(long value1, long value2, unsigned long parameter, unsigned int code);
  void OnReport(unsigned int code, long value2);
  void OnStart();
  void OnStop(int32_t time);
  void OnBuffer(DectalkBuffer* buffer);
  void CloseFile();
  int32_t Now() const;
  template <class Fn>
  Fn Require(int entry);

  zt::EventLoop& loop_;
  std::unique_ptr<CDECTalkDLL> dll_;
  std::shared_ptr<Target> target_;
  DectalkHandle handle_ = nullptr;
  int32_t outputMode_;
  int32_t volume_;
  int16_t pitch_;
  std::atomic<bool> started_{false};
  int64_t sectionStart_ = 0;
  std::unique_ptr<zt::audio::SoundFile> file_;
  std::string filePath_;
  uint64_t dataBytes_ = 0;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

// Whether a library of this version (TextToSpeechVersion's low 16 bits)
// is taken: 1.6 and up, 2.1 and up, any later major version.
bool AcceptDectalkVersion(unsigned int version);

std::unique_ptr<CSpeechEngine> MakeDAPIEngine(CVoice& voice, const CVocalonInfo& info, int32_t destinationDevice,
                                             const SpeechLibraries& libraries);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DAPIENGINE_H
