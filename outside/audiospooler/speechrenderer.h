// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_AUDIOSPOOLER_SPEECHRENDERER_H
#define OUTSIDE_AUDIOSPOOLER_SPEECHRENDERER_H

// Renders a job with the speech control: the job's voice (found by its
// manufacturer, product, mode, speaker and language) at the job's speed
// speaks the text into a WAV file in the spooler's work folder, which
// becomes the WAV file, or is encoded into the MP3 file as it is spoken
// (the encoding keeps pace on this thread while the voice speaks on its
// own; where the LAME library cannot stream, the MP3 encoder encodes the
// finished WAV file).
// The output appears only whole.  The voices' and the encoder's events
// arrive on the loop given, which Render runs while it waits.

#include <functional>
#include <memory>
#include <string>

#include "controls/speech/vocalonctrl.h"
#include "outside/audiospooler/audiospooler.h"

namespace zt {
class EventLoop;
}

namespace audiospooler {

class SpeechRenderer : public JobRenderer, private vocalon::VocalonEvents {
 public:
  // The engines must be registered before the first Render.
  explicit SpeechRenderer(zt::EventLoop& loop);
  ~SpeechRenderer() override;

  void Render(const AudioJob& job, const std::string& output) override;

  // Where the speech goes before it is encoded: a folder of the user's
  // private temp folder.
  static std::string WorkFolder();

 private:
  void SpeechStopped(const std::shared_ptr<vocalon::CVoice>& voice) override;
  void RunLoopUntil(const std::function<bool()>& done);
  std::shared_ptr<vocalon::CVoice> StartSpeaking(const AudioJob& job, const std::string& wav);
  void SpeakToWav(const AudioJob& job, const std::string& wav);
  void SpeakToMp3(const AudioJob& job, const std::string& wav, const std::string& output);
  void EncodeMp3(const std::string& wav, const std::string& output, int quality);

  zt::EventLoop& loop_;
  std::unique_ptr<vocalon::CVocalonCtrl> control_;
  bool stopped_ = false;
};

}  // namespace audiospooler

#endif  // OUTSIDE_AUDIOSPOOLER_SPEECHRENDERER_H
