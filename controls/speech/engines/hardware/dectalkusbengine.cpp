// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/dectalkusbengine.h"

#include <cctype>

#include "controls/speech/emphasis.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/devicelink.h"
#include "controls/speech/engines/hardware/devicesession.h"
#include "controls/speech/engines/hardware/dectalkusblink.h"
#include "controls/speech/engines/hardware/embeddedcommandengine.h"
#include "controls/speech/voice.h"

namespace vocalon {
namespace {

// Speaks through a DECtalk on USB by formatting the commands that its base class asks for and
// sending each text between index marks -2 and -1. The link may be shared with other engines,
// while the session belongs to this one and tracks whether a section is running and how long it
// may take. Device replies and the end posted by a stop meet in OnReply; a failure ends the
// section by itself. All three ends close the session's section before telling the base class.
constexpr int kSectionBaseMs = 5000;
constexpr int kSectionPerCharMs = 200;

}  // namespace

CDECTalkUSBEngine::CDECTalkUSBEngine(CVoice& owner, const CVocalonInfo& info,
                                     const SpeechLibraries& libraries)
    : CEmbeddedCommandEngine2(owner, info) {
  link_ = CDectalkUsbLink::Acquire(libraries);
  session_ = std::make_unique<CDeviceSession>(
      link_,
      [this](const DeviceReply& r) {
        // Other kinds of reply are ignored; the end of a section is known from index -1.
        if (r.kind == DeviceReply::Kind::kIndex) OnReply(r.value);
      },
      [this](int32_t code) { OnFailure(code); });
  SetPitchRange(89, 306, info.nPitch >= 0 ? info.nPitch : 122);
  SetVolumeRange(10, 110, info.nVolume >= 0 ? info.nVolume : 86);
  SetSpeedRange(75, 650, info.nSpeed >= 0 ? info.nSpeed : 180);
}

CDECTalkUSBEngine::~CDECTalkUSBEngine() {
  // Only a section of this engine's own is silenced, because the shared link may be speaking for
  // another. The session goes next, since its callbacks hold this object.
  if (session_ && session_->InSection()) link_->Abort();
  session_.reset();
}

void CDECTalkUSBEngine::Speak(const std::string& text) {
  CEmbeddedCommandEngine2::Speak(NeutraliseCommands(text, CommandSyntax::kBracket));
}

std::string CDECTalkUSBEngine::GetEmphasisEndTag() {
  std::string tag = CSpeechEngine::GetEmphasisEndTag();
  // In pitch emphasis mode the base tag is left as it is; in the others the current pitch is
  // appended.
  if (Owner().EmphasisModeValue() != kEmphasisPitch) tag += GetPitchCommand(GetPitch());
  return tag;
}

std::string CDECTalkUSBEngine::GetPitchCommand(int32_t pitch) {
  return "[:dv ap " + std::to_string(static_cast<int16_t>(pitch)) + "]";
}

std::string CDECTalkUSBEngine::GetSpeedCommand(int32_t speed) { return "[:ra " + std::to_string(speed) + "]"; }

std::string CDECTalkUSBEngine::GetVolumeCommand(int32_t deviceVolume) {
  return "[:vol att " + std::to_string(deviceVolume) + "]";
}

std::string CDECTalkUSBEngine::GetCommandPrefix() {
  const std::string& speaker = Info().ModeInfo.szSpeaker;
  const char first = speaker.empty() ? 'p' : speaker[0];
  return std::string("[:n") + static_cast<char>(std::tolower(static_cast<unsigned char>(first))) + "]";
}

void CDECTalkUSBEngine::SendText(const std::string& text) {
  const std::string bytes = "[:index mark -2]" + DeviceBytes(text) + "[:index mark -1][:sync]\r\n";
  // Ten characters allow 7000 ms. The length is capped at 100000 before the cast, which keeps the
  // product within an int at 20,005,000 ms at most.
  session_->SendSection(bytes, kSectionBaseMs + kSectionPerCharMs * static_cast<int>(std::min<std::size_t>(text.size(), 100000)));
}

// The section ends here even when the synthesizer never answers the stop.
void CDECTalkUSBEngine::StopDevice() {
  link_->Abort();
  // Posted, not called, so the end does not run inside the stop itself. The second check is needed
  // because the device's own -1 may have ended the section meanwhile.
  if (session_->InSection()) session_->PostLocal([this] {
      if (session_->InSection()) OnReply(-1);
    });
}

void CDECTalkUSBEngine::OnReply(int64_t n) {
  if (n == -1) {
    // Closed before OnIndex runs: if that starts the next section, closing afterwards would end
    // the new one.
    session_->EndSection();
    OnIndex(-1);
    return;
  }
  // Each mark short of the end allows another 45000 ms, so a long text does not time out while
  // marks keep coming.
  session_->Arm(kSectionBaseMs + kSectionPerCharMs * 200);
  OnIndex(n);
}

void CDECTalkUSBEngine::OnFailure(int32_t code) {
  ReportDeviceError("CDECTalkUSBEngine", code, link_->Name());
  link_->Abort();
  // Ends the section as if -1 had arrived, so the engine does not wait for a reply that may never
  // come.
  if (session_->InSection()) {
    session_->EndSection();
    OnIndex(-1);
  }
}

std::unique_ptr<CSpeechEngine> MakeDECTalkUSBEngine(CVoice& voice, const CVocalonInfo& info,
                                                    int32_t destinationDevice,
                                                    const SpeechLibraries& libraries) {
  (void)destinationDevice;  // the synthesizer speaks on its own loudspeaker
  return std::make_unique<CDECTalkUSBEngine>(voice, info, libraries);
}

}  // namespace vocalon
