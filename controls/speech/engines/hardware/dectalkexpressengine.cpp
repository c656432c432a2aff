// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/dectalkexpressengine.h"

#include <cctype>

#include "controls/speech/engines/enginevolume.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/serialdevicelink.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"

namespace vocalon {
namespace {

// Drives a DECtalk on a serial port by turning settings and sections into bracketed commands and
// the device's replies into progress, bookmarks and section ends. The constructor acquires the
// link for the port, with a probe suited to the device, and opens a session on it. Setters keep
// the value in a field and queue a command; SendCurrent writes the same fields in front of the
// text, so a section carries its settings with it. Replies enter at OnReply and go on to OnIndex
// or straight to OnEnd.
constexpr int32_t kMinGain = 60;
constexpr int32_t kMaxGain = 86;
constexpr const char* kUsbSerialProduct = "DECtalk USB (RS232)";
// The probe waits up to 30 bytes' time for its reply.
constexpr int kProbeTotalMs = 3000;
constexpr int kProbeIntervalMs = 100;
constexpr int kByteWriteMs = 200;

std::string Bracketed(const std::string& command) { return "[:" + command + "]"; }

// A short write fails at once. An empty reply needs no test here, since both accept functions
// refuse it.
bool Probe(zt::serial::SerialPort& port, bool usbSerial) {
  const std::string ask = usbSerial ? std::string("\x01\x02\x3F", 3) : std::string("[:ver st]\r\n");
  if (port.Write(ask.data(), ask.size(), kByteWriteMs) != ask.size()) return false;
  char reply[30];
  const std::size_t n = port.Read(reply, sizeof reply, kProbeTotalMs, kProbeIntervalMs);
  const std::string got(reply, n);
  return usbSerial ? AcceptDectalkUsbHandshake(got) : AcceptDectalkExpressReply(got);
}

CSerialDeviceLink::Options LinkOptions(bool usbSerial) {
  CSerialDeviceLink::Options o;
  o.settings.baud = 9600;
  o.settings.xonXoff = true;
  o.settings.rtsCts = true;
  o.syntax = CommandSyntax::kBracket;
  o.abortTail = {std::string("\x03\x03", 2)};
  o.probe = [usbSerial](zt::serial::SerialPort& port) { return Probe(port, usbSerial); };
  // Held through a shared pointer so that copies of the callback feed one parser, and a reply
  // split over two reads meets the same object.
  auto parser = std::make_shared<CDectalkReplyParser>();
  o.parse = [parser](const uint8_t* b, std::size_t n, std::vector<DeviceReply>& out) {
    parser->Feed(b, n, out);
  };
  return o;
}

}  // namespace

// Searching backwards from position 0 tests the prefix only, so a reply with anything in front of
// "[:ver" is refused.
bool AcceptDectalkExpressReply(const std::string& reply) { return reply.rfind("[:ver", 0) == 0; }

// The last byte is the major version and the one before it the minor. Ending in 3, 2 is version
// 2.3 and passes; 2, 2 fails; 0, 3 passes as 3.0. A last byte of 128 or more turns negative and
// fails.
bool AcceptDectalkUsbHandshake(const std::string& reply) {
  if (reply.size() != 6) return false;
  const auto b4 = static_cast<int8_t>(reply[4]);
  const auto b5 = static_cast<int8_t>(reply[5]);
  return b5 > 2 || (b5 == 2 && b4 >= 3);
}

CDECTalkExpressEngine::CDECTalkExpressEngine(CVoice& owner, const CVocalonInfo& info)
    : CSessionCommandEngine(owner, info, "CDECTalkExpressEngine") {
  if (info.szPort.empty()) RaiseDeviceError(kErrDeviceNoAnswer, "(no port)");
  // Decides only which probe is used; the commands and ranges below are the same for both devices.
  const bool usbSerial = info.ModeInfo.szProductName == kUsbSerialProduct;
  // One link per port: two devices never share a port or their replies.
  OpenSession(
      CSerialDeviceLink::Acquire("dectalk:" + info.szPort, info.szPort, LinkOptions(usbSerial)),
      [this](const DeviceReply& r) { OnReply(r); });
  MinPitch = 89;
  MaxPitch = 306;
  MinVolume = kMinGain;
  MaxVolume = kMaxGain;
  MinSpeed = 75;
  MaxSpeed = 650;
  // A negative value in the record means that none was given, and the default applies.
  speed_ = info.nSpeed >= 0 ? info.nSpeed : 180;
  pitch_ = static_cast<int16_t>(info.nPitch >= 0 ? info.nPitch : 122);
  // Held to the gain range whatever the record says: 100 becomes 86 and 40 becomes 60.
  gain_ = info.nVolume >= 0 ? std::clamp(info.nVolume, kMinGain, kMaxGain) : kMaxGain;
  // The record's volume is a gain; as a voice volume it must map back to
  // the same gain (65535 is the top, never one past it).
  volume_ = VolumeFromLevel(gain_, kMinGain, kMaxGain);
  // The first letter of the speaker's name selects the voice, so "Harry" gives "[:nh]" and an
  // empty name "[:np]". The cast to unsigned char is needed because tolower is undefined for
  // negative characters.
  const char first = info.ModeInfo.szSpeaker.empty() ? 'p' : info.ModeInfo.szSpeaker[0];
  voicePrefix_ = std::string("[:n") + static_cast<char>(std::tolower(static_cast<unsigned char>(first))) + "]";
}

CDECTalkExpressEngine::~CDECTalkExpressEngine() = default;

void CDECTalkExpressEngine::Speak(const std::string& text) {
  CEmbeddedCommandEngine::Speak(NeutraliseCommands(text, CommandSyntax::kBracket));
}

int16_t CDECTalkExpressEngine::GetPitch() { return pitch_; }

void CDECTalkExpressEngine::SetPitch(int32_t pitch) {
  // Narrowed to 16 bits before the range check, so the check sees the wrapped value: 65658 is
  // taken as 122.
  int32_t p = static_cast<int16_t>(pitch);
  if (!TakeSetting(p, MinPitch, MaxPitch)) return;
  pitch_ = static_cast<int16_t>(p);
  QueueSettingCommand("dv ap " + std::to_string(p), "dv ap ");
}

int32_t CDECTalkExpressEngine::GetVolume() { return volume_; }

void CDECTalkExpressEngine::SetVolume(int32_t volume) {
  // Two values are kept: volume_ is what GetVolume reports, gain_ is the device's level derived
  // from it.
  volume_ = DeviceVolumeArgument(volume);
  gain_ = LevelFromVolume(volume_, kMinGain, kMaxGain);
  QueueSettingCommand("dv g5 " + std::to_string(gain_), "dv g5 ");
}

int32_t CDECTalkExpressEngine::GetSpeed() { return speed_; }

void CDECTalkExpressEngine::SetSpeed(int32_t speed) {
  if (!TakeSetting(speed, MinSpeed, MaxSpeed)) return;
  speed_ = speed;
  QueueSettingCommand("ra " + std::to_string(speed), "ra ");
}

std::string CDECTalkExpressEngine::GetEmphasisEndTag() {
  std::string tag = CSpeechEngine::GetEmphasisEndTag();
  // A base tag that already holds an " ap " command sets the pitch itself; otherwise the current
  // pitch is put back here.
  if (tag.find(" ap ") == std::string::npos) tag += Bracketed("dv ap " + std::to_string(pitch_));
  return tag;
}

void CDECTalkExpressEngine::SendCurrent() {
  const std::string text = DeviceBytes(current_->GetTextToSend());
  // The lambda refers to the local text, so SendSection must be done with it before it returns.
  SendSection(text, [&] {
    return voicePrefix_ + Bracketed("ra " + std::to_string(speed_)) +
           Bracketed("dv ap " + std::to_string(pitch_)) +
           Bracketed("dv g5 " + std::to_string(gain_)) + "[:index reply -2]" + text +
           "[:index reply -1][:sync]\r\n";
  });
}

void CDECTalkExpressEngine::OnReply(const DeviceReply& reply) {
  // Both this report and index -1 lead to OnEnd, so one section can reach it twice.
  if (reply.kind == DeviceReply::Kind::kDone)
    OnEnd();
  else
    OnIndex(reply.value);
}

void CDECTalkExpressEngine::OnIndex(int64_t n) {
  // Handled before the allowance is renewed, as a finished section needs no more time.
  if (n == -1) {
    OnEnd();
    return;
  }
  RenewAllowance();
  if (n == -2) {
    OnDeviceProgress(0, 0);
    return;
  }
  if (current_) {
    // Mark positions count from the start of the text; the device counts
    // from where this send began.
    const int64_t at = current_->LookUpMark(n);
    // A mark at 120 in a send that began at 100 is reported as 20, and one before the start as 0.
    // A lookup of 0 reports no progress, but the bookmark below still goes out.
    if (at != 0) OnDeviceProgress(0, std::max<int64_t>(0, at - current_->SendStart()));
  }
  Owner().NotifyBookMark(0, static_cast<int32_t>(n));
}

std::unique_ptr<CSpeechEngine> MakeDECTalkExpressEngine(CVoice& voice, const CVocalonInfo& info,
                                                        int32_t destinationDevice) {
  (void)destinationDevice;  // the device speaks on its own loudspeaker
  return std::make_unique<CDECTalkExpressEngine>(voice, info);
}

}  // namespace vocalon
