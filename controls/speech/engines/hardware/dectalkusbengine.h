// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKUSBENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKUSBENGINE_H

// A DECtalk on USB through its driver library (dectalkusblink.h): texts
// go out as "[:index mark -2]" text "[:index mark -1][:sync]" CR LF with
// an index mark before every word, behind the voice, pitch, speed and
// volume commands; the device's "[:index N]" replies reach the bookmarks.
// Stopping shuts the synthesizer up and ends the section at once, whether
// or not the device answers.
//
// Pitch 89..306, speed 75..650, volume 10..110 in the device's units.

#include <memory>
#include <string>

#include "controls/speech/engines/hardware/commandqueueengine.h"

namespace vocalon {

class CDectalkUsbLink;
class CDeviceSession;
class SpeechLibraries;

class CDECTalkUSBEngine : public CEmbeddedCommandEngine2 {
 public:
  // zt::Error when the library (from where libraries say) or the
  // synthesizer is missing or does not answer the handshake.
  CDECTalkUSBEngine(CVoice& owner, const CVocalonInfo& info, const SpeechLibraries& libraries);
  ~CDECTalkUSBEngine() override;

  void Speak(const std::string& text) override;
  std::string GetEmphasisEndTag() override;

 protected:
  void StopDevice() override;
  void SendText(const std::string& text) override;
  std::string GetIndexMarkFormat() override { return "[:index mark %d]"; }
  std::string GetPitchCommand(int32_t pitch) override;
  std::string GetSpeedCommand(int32_t speed) override;
  std::string GetVolumeCommand(int32_t deviceVolume) override;
  std::string GetCommandPrefix() override;

 private:
  void OnReply(int64_t n);
  void OnFailure(int32_t code);

  std::shared_ptr<CDectalkUsbLink> link_;
  std::unique_ptr<CDeviceSession> session_;
};

std::unique_ptr<CSpeechEngine> MakeDECTalkUSBEngine(CVoice& voice, const CVocalonInfo& info,
                                                    int32_t destinationDevice,
                                                    const SpeechLibraries& libraries);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKUSBENGINE_H
