// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_SESSIONCOMMANDENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_SESSIONCOMMANDENGINE_H

// CSessionCommandEngine<T> is a CEmbeddedCommandEngine<T> whose device
// answers over a shared link, through a CDeviceSession (a DECtalk Express,
// a DoubleTalk).  It keeps what those devices' sections have alike:
//
//   - a section with nothing to speak begins and ends at once, without
//     going to the device;
//   - the device has 5 s plus 200 ms a character for the rest of a
//     section, renewed at each of its replies (RenewAllowance);
//   - a stop aborts the link and waits kStopAnswerMs for the answer;
//   - a failure is reported under the engine's name and ends the speech,
//     except a stop that is never answered, which ends the section as its
//     answer would;
//   - destroying the engine cuts off a section still sounding, so the
//     device never speaks on for an engine that is gone.
//
// The derived engine opens the session, wraps the text in its device's
// commands and reads its device's replies.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/speech/engines/hardware/devicesession.h"
#include "controls/speech/engines/hardware/embeddedcommandengine.h"

namespace vocalon {

template <class T>
class CSessionCommandEngine : public CEmbeddedCommandEngine<T> {
 public:
  // How long a stopped device may take to say it stopped.
  static constexpr int kStopAnswerMs = 3000;

 protected:
  // engineName: the procedure failures are reported under.
  CSessionCommandEngine(CVoice& owner, const CVocalonInfo& info, const char* engineName);
  ~CSessionCommandEngine() override;

  // The device's replies go to onReply, on the engine's thread.
  void OpenSession(std::shared_ptr<CDeviceLink> link, CDeviceSession::ReplyHandler onReply);
  // Sends what the current text is as the device takes it (text, in
  // device bytes) wrapped in its commands (bytes, made only when there is
  // something to speak).
  template <class Wrap>
  void SendSection(const std::string& text, Wrap bytes) {
    if (!HasSpeakableByte(text)) {
      SkipSection();
      return;
    }
    session_->SendSection(bytes(), Allowance(static_cast<int64_t>(text.size())));
  }
  void RenewAllowance();
  void StopDevice() override;
  // The device has finished (or stopped) the section.
  void OnEnd();

  // A setting's argument: 0 is the lowest, -1 the highest; false for any
  // other value outside them.
  static bool TakeSetting(int32_t& value, int32_t minimum, int32_t maximum);

 private:
  static int Allowance(int64_t chars);
  void SkipSection();
  void OnFailure(int32_t code);

  const char* engineName_;
  std::shared_ptr<CDeviceLink> link_;
  std::unique_ptr<CDeviceSession> session_;
};

extern template class CSessionCommandEngine<CDECTalkExpressSpeakInfo>;
extern template class CSessionCommandEngine<CDoubleTalkSpeakInfo>;

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_SESSIONCOMMANDENGINE_H
