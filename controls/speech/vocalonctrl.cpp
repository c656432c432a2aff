// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/vocalonctrl.h"

#include <algorithm>

#include "controls/common/functioncallinfo.h"
#include "controls/speech/emphasis.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/hardwaredevice.h"
#include "controls/speech/speechmessages.h"
#include "platform/core/errors.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "controls/speech/voicethread.h"

namespace vocalon {
namespace {

// Voices of this engine are dropped from the list: the first speech
// interface offers them, but they do not work through it.
constexpr std::string_view kBrokenEngineId = "{ED737300-8FCB-11CE-AB5D-00AA00590F2B}";

void RunProbe(EngineKind kind, std::vector<CVocalonInfo>& list) {
  if (auto probe = FindVoiceProbe(kind)) probe(list);
}

}  // namespace

CVocalonCtrl::CVocalonCtrl() = default;

CVocalonCtrl::~CVocalonCtrl() {
  if (CVoice::LiveVoices() != 0)
    ShowMessage(
        "Zandrel has encountered a problem with one of the speech engines. The speech engine did "
        "not shut down properly.");
  StopVoiceThreads();
  hardwareDevices_.clear();
  voiceList_.clear();
}

void CVocalonCtrl::BuildVoiceList() {
  if (!voiceList_.empty()) return;
  // A probe that fails ends discovery; what was found so far is kept.
  try {
    RunProbe(EngineKind::kSoftwareDectalk, voiceList_);
    RunProbe(EngineKind::kSapi4, voiceList_);
    voiceList_.erase(std::remove_if(voiceList_.begin(), voiceList_.end(),
                                    [](const CVocalonInfo& r) {
                                      return r.ModeInfo.gEngineID == kBrokenEngineId;
                                    }),
                     voiceList_.end());
    RunProbe(EngineKind::kSynth, voiceList_);
    AddInstalledDeviceVoices(hardwareDevices_, voiceList_);
    RunProbe(EngineKind::kDectalkUsb, voiceList_);
    RunProbe(EngineKind::kSsilDriver, voiceList_);
    RunProbe(EngineKind::kScripted, voiceList_);
  } catch (...) {
    zt::ReportCurrentException("CVocalonCtrl::BuildVoiceList");
  }
}

std::shared_ptr<CVoiceCollection> CVocalonCtrl::Voices() {
  BuildVoiceList();
  std::vector<CVocalonInfo> usable = voiceList_;
  for (std::size_t i = usable.size(); i-- > 0;)
    if (IsVoiceIgnored(usable[i])) usable.erase(usable.begin() + static_cast<std::ptrdiff_t>(i));
  return std::make_shared<CVoiceCollection>(this, std::move(usable));
}

std::shared_ptr<CVoiceCollection> CVocalonCtrl::AllVoices() {
  BuildVoiceList();
  return std::make_shared<CVoiceCollection>(this, voiceList_);
}

std::shared_ptr<CHardwareDeviceCollection> CVocalonCtrl::HardwareDevices() {
  EnsureHardwareDevices(hardwareDevices_);
  return std::make_shared<CHardwareDeviceCollection>(hardwareDevices_);
}

std::shared_ptr<CVoice> CVocalonCtrl::AudioFileVoice() {
  CVocalonInfo record;
  record.engineKind = EngineKind::kAudioFile;
  record.nVolume = 65535;
  record.nSpeed = 150;
  record.nPitch = 1;
  record.bUseVoiceThread = true;
  return CreateVoice(this, record);
}

std::shared_ptr<CVoiceCollection> CVocalonCtrl::VoicesForEmphasis(const CVoice& voice) {
  std::vector<CVocalonInfo> choices;
  const CVocalonInfo& self = voice.Info();
  if (!self.szVoiceBegin.empty()) {
    BuildVoiceList();
    for (const auto& record : voiceList_) {
      const bool sameEngine =
          (record.engineKind == EngineKind::kSynth && self.engineKind == EngineKind::kSynth) ||
          record.ModeInfo.szProductName == self.ModeInfo.szProductName;
      const bool other = record.ModeInfo.szSpeaker != self.ModeInfo.szSpeaker ||
                         record.ModeInfo.szProductName != self.ModeInfo.szProductName;
      const bool sameLanguage =
          (record.ModeInfo.languageId & 0x3ff) == (static_cast<uint16_t>(voice.Language()) & 0x3ff);
      if (sameEngine && other && sameLanguage) choices.push_back(record);
    }
  }
  return std::make_shared<CVoiceCollection>(this, std::move(choices));
}

// ---- Events ----

template <class F>
void CVocalonCtrl::Fire(CVoice& voice, F&& raise) {
  std::shared_ptr<CVoice> self = voice.weak_from_this().lock();
  if (!self) return;  // a voice being destroyed raises nothing
  auto call = ctlcommon::MakeFuncCall([this, self, raise = std::forward<F>(raise)] {
    if (sink_ != nullptr) raise(*sink_, self);
  });
  if (!eventsFrozen_)
    call->Invoke();
  else
    eventQueue_.Add(std::move(call));
}

void CVocalonCtrl::OnFreezeEvents(bool freeze) {
  eventsFrozen_ = freeze;
  if (draining_) return;
  draining_ = true;
  while (!eventsFrozen_ && eventQueue_.RunNext(false)) {
  }
  draining_ = false;
}

void CVocalonCtrl::FireSpeechStarted(CVoice& voice) {
  Fire(voice, [](VocalonEvents& s, const std::shared_ptr<CVoice>& v) { s.SpeechStarted(v); });
}

void CVocalonCtrl::FireSpeechStopped(CVoice& voice) {
  Fire(voice, [](VocalonEvents& s, const std::shared_ptr<CVoice>& v) { s.SpeechStopped(v); });
}

void CVocalonCtrl::FireBookMark(CVoice& voice, int32_t markNum) {
  Fire(voice, [markNum](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.BookMark(v, markNum);
  });
}

void CVocalonCtrl::FireWordPosition(CVoice& voice, int32_t position) {
  Fire(voice, [position](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.WordPosition(v, position);
  });
}

void CVocalonCtrl::FireMp3Conversion(CVoice& voice, const std::string& src,
                                     const std::string& dest, double progress, int32_t status) {
  Fire(voice, [src, dest, progress, status](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.Mp3Conversion(v, src, dest, progress, status);
  });
}

void CVocalonCtrl::FireViseme(CVoice& voice, int32_t duration, int32_t currentViseme,
                              int32_t feature, int32_t nextViseme) {
  Fire(voice, [=](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.Viseme(v, duration, currentViseme, feature, nextViseme);
  });
}

}  // namespace vocalon
