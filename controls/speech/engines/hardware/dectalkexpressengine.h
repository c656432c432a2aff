// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKEXPRESSENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKEXPRESSENGINE_H

// The DECtalk Express, and a DECtalk USB unit on its serial attachment, on
// the serial port of the voice's record (9600 8N1, XON/XOFF and RTS/CTS).
// Each section goes out as
//
//   [:np][:ra 180][:dv ap 122][:dv g5 86][:index reply -2] text
//   [:index reply -1][:sync] CR LF
//
// with "[:index reply N]" at each bookmark; the device answers "[:index N]"
// as it reaches them (-2 the start, -1 the end) and byte 1 when output is
// finished.  A stop aborts what is being sent at the next byte outside a
// command and sends 0x03 0x03.  Times are always 0.
//
// Speed 75..650, pitch 89..306, volume as gain 60..86.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/speech/engines/hardware/sessioncommandengine.h"
#include "controls/speech/speakinfo.h"

namespace vocalon {

struct DeviceReply;

class CDECTalkExpressEngine : public CSessionCommandEngine<CDECTalkExpressSpeakInfo> {
 public:
  // Opens and probes the port, or shares it with the engines already on
  // it.  zt::Error when the port cannot be opened or the device does not
  // answer as a DECtalk does.
  CDECTalkExpressEngine(CVoice& owner, const CVocalonInfo& info);
  ~CDECTalkExpressEngine() override;

  void Speak(const std::string& text) override;
  int16_t GetPitch() override;
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override;
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t speed) override;
  std::string GetEmphasisEndTag() override;

 protected:
  void SendCurrent() override;

 private:
  void OnReply(const DeviceReply& reply);
  void OnIndex(int64_t n);

  int32_t speed_;
  int16_t pitch_;
  int32_t volume_;
  int32_t gain_;
  std::string voicePrefix_;
};

// The probe replies the engine accepts: a DECtalk Express answers its
// version ("[:ver..."); a DECtalk USB on its serial attachment six bytes
// whose last two give a version of at least 2.3 (compared signed).
bool AcceptDectalkExpressReply(const std::string& reply);
bool AcceptDectalkUsbHandshake(const std::string& reply);

std::unique_ptr<CSpeechEngine> MakeDECTalkExpressEngine(CVoice& voice, const CVocalonInfo& info,
                                                        int32_t destinationDevice);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKEXPRESSENGINE_H
