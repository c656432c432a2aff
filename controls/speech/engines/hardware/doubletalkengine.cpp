// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/doubletalkengine.h"

#include "controls/speech/engines/enginevolume.h"
#include "controls/speech/engines/hardware/serialdevicelink.h"
#include "controls/speech/engines/hardware/tripletalklink.h"
#include "controls/speech/voice.h"

namespace vocalon {
namespace {

// Drives a DoubleTalk or TripleTalk by commands mixed into the spoken text. The constructor picks
// the link by KindOf and opens the session; setters store a value and queue its command, and
// SendCurrent frames each section between index 0 and index 99. The index replies come back
// through OnIndex, which turns them into progress, bookmarks and the end of the section.
constexpr char kCommand = '\x01';
constexpr int kProbeTotalMs = 3000;
constexpr int kProbeIntervalMs = 100;
constexpr int kByteWriteMs = 200;

std::string Command(const std::string& text) { return std::string(1, kCommand) + text; }

bool Probe(zt::serial::SerialPort& port) {
  // After a short write no reply is awaited.
  if (port.Write("\x01\x3F", 2, kByteWriteMs) != 2) return false;
  char reply[30];
  const std::size_t n = port.Read(reply, sizeof reply, kProbeTotalMs, kProbeIntervalMs);
  port.Write("\x18", 1, kByteWriteMs);
  return AcceptDoubleTalkReply(std::string(reply, n));
}

CSerialDeviceLink::Options SerialOptions() {
  CSerialDeviceLink::Options o;
  o.settings.baud = 9600;
  o.settings.xonXoff = true;
  o.settings.xonChar = 0x11;
  o.settings.xoffChar = 0x13;
  o.settings.rtsCts = true;
  o.syntax = CommandSyntax::kControlA;
  o.waitForClearToSend = true;
  // 0x01 and "99i" are separate literals because a hex escape takes in every hex digit that
  // follows it: "\x0199" would be read as a single escape.
  o.abortTail = {std::string("\x18\x0D\x0A", 3), std::string("\x1E\x01", 2) + "99i \r\n"};
  o.probe = Probe;
  o.parse = ParseDoubleTalkReplies;
  return o;
}

}  // namespace

bool AcceptDoubleTalkReply(const std::string& reply) {
  if (reply.find("\x0D\x1A") != std::string::npos) return true;
  // The size test comes first, so back() is not called on an empty reply; 11 bytes ending in 0x7F
  // pass, 10 do not.
  return reply.size() > 10 && static_cast<unsigned char>(reply.back()) == 0x7F;
}

CDoubleTalkEngine::Kind CDoubleTalkEngine::KindOf(const CVocalonInfo& info) {
  // A port decides alone: when there is one, the product name is not looked at.
  if (!info.szPort.empty()) return Kind::kSerial;
  return info.ModeInfo.szProductName.find("USB") != std::string::npos ? Kind::kTripleTalkUsb
                                                                      : Kind::kTripleTalkPci;
}

CDoubleTalkEngine::CDoubleTalkEngine(CVoice& owner, const CVocalonInfo& info,
                                     const SpeechLibraries& libraries)
    : CSessionCommandEngine(owner, info, "CDoubleTalkEngine"), kind_(KindOf(info)) {
  std::shared_ptr<CDeviceLink> link;
  switch (kind_) {
    case Kind::kSerial:
      link = CSerialDeviceLink::Acquire("doubletalk:" + info.szPort, info.szPort, SerialOptions());
      break;
    case Kind::kTripleTalkUsb:
      link = CTripleTalkLink::Acquire(CTripleTalkDLL::Kind::kUsb, libraries);
      break;
    case Kind::kTripleTalkPci:
      link = CTripleTalkLink::Acquire(CTripleTalkDLL::Kind::kPci, libraries);
      break;
  }
  OpenSession(std::move(link), [this](const DeviceReply& r) {
    if (r.kind == DeviceReply::Kind::kIndex) OnIndex(r.value);
  });
  MinPitch = 0;
  MaxPitch = 99;
  MinVolume = 0;
  MaxVolume = 9;
  MinSpeed = 0;
  MaxSpeed = 9;
  // A negative value selects the default: -1 gives 5, while 12 is cut to 9.
  speed_ = std::clamp(info.nSpeed >= 0 ? info.nSpeed : 5, 0, 9);
  pitch_ = static_cast<int16_t>(std::clamp(info.nPitch >= 0 ? info.nPitch : 50, 0, 99));
  volume_ = VolumeFromLevel(std::clamp(info.nVolume >= 0 ? info.nVolume : 5, 0, 9), 0, 9);
  voicePrefix_ = Command(std::to_string(info.nVoiceNumber) + "O");
}

CDoubleTalkEngine::~CDoubleTalkEngine() = default;

void CDoubleTalkEngine::Speak(const std::string& text) {
  // Byte 1 in the text would open a command, so it becomes a blank; brackets stay, as they mean
  // nothing in this syntax.
  CEmbeddedCommandEngine::Speak(NeutraliseCommands(text, CommandSyntax::kControlA));
}

int16_t CDoubleTalkEngine::GetPitch() { return pitch_; }

void CDoubleTalkEngine::SetPitch(int32_t pitch) {
  // Cut to 16 bits before the range check, so 65586 is taken as 50.
  int32_t p = static_cast<int16_t>(pitch);
  if (!TakeSetting(p, MinPitch, MaxPitch)) return;
  pitch_ = static_cast<int16_t>(p);
  // Every setting of a kind is sent, in order: no keyword.
  QueueSettingCommand(std::to_string(p) + "P", {});
}

int32_t CDoubleTalkEngine::GetVolume() { return volume_; }

void CDoubleTalkEngine::SetVolume(int32_t volume) {
  volume_ = DeviceVolumeArgument(volume);
  // volume_ keeps its own scale for GetVolume; only the command carries the device level 0..9.
  QueueSettingCommand(std::to_string(LevelFromVolume(volume_, 0, 9)) + "V", {});
}

int32_t CDoubleTalkEngine::GetSpeed() { return speed_; }

void CDoubleTalkEngine::SetSpeed(int32_t speed) {
  if (!TakeSetting(speed, MinSpeed, MaxSpeed)) return;
  speed_ = speed;
  QueueSettingCommand(std::to_string(speed) + "S", {});
}

void CDoubleTalkEngine::SendCurrent() {
  const std::string text = DeviceBytes(current_->GetTextToSend());
  SendSection(text, [&] {
    // Voice 3 and pitch 50 give 0x1E, 0x01 "3O", 0x01 "50P", 0x01 "0i", the text, 0x01 "99i \r\n".
    // Speed and volume are not part of this frame; their setters queue them.
    return "\x1E" + voicePrefix_ + Command(std::to_string(pitch_) + "P") + Command("0i") + text +
           Command("99i \r\n");
  });
}

void CDoubleTalkEngine::OnIndex(int64_t v) {
  if (v == 99) {
    OnEnd();
    return;
  }
  RenewAllowance();
  if (v == 0) {
    OnDeviceProgress(0, 0);
    return;
  }
  // With no current item there is nothing to match the number against, so the reply ends here.
  if (!current_) return;
  // Replies come back in the order the marks were sent.
  const int64_t mark = current_->TakeRingIndex(v);
  const int64_t at = current_->LookUpMark(mark);
  // A mark at 120 in a section starting at 100 gives progress 20, and one before the start gives
  // 0. A looked-up position of 0 reports no progress, but the bookmark is still notified.
  if (at != 0) OnDeviceProgress(0, std::max<int64_t>(0, at - current_->SendStart()));
  Owner().NotifyBookMark(0, static_cast<int32_t>(mark));
}

std::unique_ptr<CSpeechEngine> MakeDoubleTalkEngine(CVoice& voice, const CVocalonInfo& info,
                                                    int32_t destinationDevice,
                                                    const SpeechLibraries& libraries) {
  (void)destinationDevice;  // the device speaks on its own loudspeaker
  return std::make_unique<CDoubleTalkEngine>(voice, info, libraries);
}

}  // namespace vocalon
