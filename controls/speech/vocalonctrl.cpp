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

// The probes in the order of the list.
constexpr EngineKind kProbeOrder[] = {EngineKind::kSoftwareDectalk, EngineKind::kSapi4,
                                      EngineKind::kSynth,           EngineKind::kDectalkUsb,
                                      EngineKind::kSsilDriver,      EngineKind::kScripted};

// Keeps the list of voices that the probes find, hands out collections made from it, and passes
// the voices' events to the sink. The list is built at the first request, and later requests only
// add what a probe finds when it was asked to run again. Collections are made from snapshots of
// the list, which are dropped when the list changes. Events go straight to the sink, or into a
// queue while they are frozen. An engine without a registered probe is passed over.
void RunProbe(EngineKind kind, std::vector<CVocalonInfo>& list) {
  if (auto probe = FindVoiceProbe(kind)) probe(list);
}

// Language and engine id are not compared, so a late record that differs from a listed one only in
// those counts as known and is left out.
bool SameVoice(const CVocalonInfo& a, const CVocalonInfo& b) {
  return a.engineKind == b.engineKind && a.ModeInfo.gModeID == b.ModeInfo.gModeID &&
         a.ModeInfo.szProductName == b.ModeInfo.szProductName &&
         a.ModeInfo.szModeName == b.ModeInfo.szModeName &&
         a.ModeInfo.szSpeaker == b.ModeInfo.szSpeaker;
}

}  // namespace

CVocalonCtrl::CVocalonCtrl() = default;

CVocalonCtrl::~CVocalonCtrl() {
  // The count is not tied to one control, so a voice still held anywhere brings up the warning.
  // Such a voice can outlive the control.
  if (CVoice::LiveVoices() != 0)
    ShowMessage(
        "Zandrel has encountered a problem with one of the speech engines. The speech engine did "
        "not shut down properly.");
  StopVoiceThreads();
  hardwareDevices_.clear();
  voiceList_.clear();
}

void CVocalonCtrl::BuildVoiceList() {
  // An empty list stands for one not built yet, so when the probes find nothing, all of them run
  // again at the next request.
  if (!voiceList_.empty()) return AddLateVoices();
  // Taken before the probes run: a request made meanwhile runs them again.
  for (EngineKind kind : kProbeOrder) probesSeen_[kind] = ProbeRequests(kind);
  // A probe that fails ends discovery; what was found so far is kept.
  try {
    RunProbe(EngineKind::kSoftwareDectalk, voiceList_);
    RunProbe(EngineKind::kSapi4, voiceList_);
    // Must come after the first two probes and before the others, since only the records of those
    // two are to be filtered. A later probe may list the same engine.
    voiceList_.erase(std::remove_if(voiceList_.begin(), voiceList_.end(),
                                    [](const CVocalonInfo& r) {
                                      return r.ModeInfo.gEngineID == kBrokenEngineId;
                                    }),
                     voiceList_.end());
    RunProbe(EngineKind::kSynth, voiceList_);
    // The place of each call fixes the order of the list, and with it the number under which a
    // caller finds a voice.
    AddInstalledDeviceVoices(hardwareDevices_, voiceList_);
    RunProbe(EngineKind::kDectalkUsb, voiceList_);
    RunProbe(EngineKind::kSsilDriver, voiceList_);
    RunProbe(EngineKind::kScripted, voiceList_);
  } catch (...) {
    zt::ReportCurrentException("CVocalonCtrl::BuildVoiceList");
  }
  allVoices_.reset();
  usableVoices_.reset();
}

void CVocalonCtrl::AddLateVoices() {
  for (EngineKind kind : kProbeOrder) {
    const uint64_t requests = ProbeRequests(kind);
    if (requests == probesSeen_[kind]) continue;
    // Stored before the probe runs. A request made during the run leaves a different number and
    // brings another run, and a probe that fails is not tried again until somebody asks.
    probesSeen_[kind] = requests;
    // A list of its own lets the new records be checked against the old ones. If the probe throws,
    // the records it had already added here are still merged.
    std::vector<CVocalonInfo> found;
    try {
      RunProbe(kind, found);
    } catch (...) {
      zt::ReportCurrentException("CVocalonCtrl::BuildVoiceList");
    }
    // The first two probes' list leaves the broken engine out.
    const bool early = kind == EngineKind::kSoftwareDectalk || kind == EngineKind::kSapi4;
    bool added = false;
    for (auto& record : found) {
      if (early && record.ModeInfo.gEngineID == kBrokenEngineId) continue;
      // Records accepted earlier in this loop are in voiceList_ too, so duplicates within one
      // answer are dropped as well. With Ann, Bob and Cy listed, an answer of Dee, Bob, Ann and Cy
      // adds only Dee, at the end.
      const bool known = std::any_of(voiceList_.begin(), voiceList_.end(),
                                     [&](const CVocalonInfo& r) { return SameVoice(r, record); });
      if (known) continue;
      voiceList_.push_back(std::move(record));
      added = true;
    }
    if (added) {
      // Only the control lets go of its snapshots here. Collections handed out earlier keep the
      // voices they had.
      allVoices_.reset();
      usableVoices_.reset();
    }
  }
}

std::shared_ptr<CVoiceCollection> CVocalonCtrl::Voices() {
  BuildVoiceList();
  // The count first: a mark written while the marks are read makes the
  // next call read them again.
  const uint64_t written = IgnoreMarksWritten();
  // The snapshot is made anew when the list has changed, which resets the pointer, or when a mark
  // was written since, which changes the count. Otherwise repeated calls share it.
  if (!usableVoices_ || usableAt_ != written) {
    // With no voices there is nothing to filter, so the marks are not read.
    const IgnoredVoices ignored = voiceList_.empty() ? IgnoredVoices() : ReadIgnoredVoices();
    auto usable = std::make_shared<std::vector<CVocalonInfo>>();
    for (const auto& record : voiceList_)
      if (!ignored.Has(record)) usable->push_back(record);
    usableVoices_ = std::move(usable);
    usableAt_ = written;
  }
  return std::make_shared<CVoiceCollection>(this, usableVoices_);
}

std::shared_ptr<CVoiceCollection> CVocalonCtrl::AllVoices() {
  BuildVoiceList();
  // Copies the list, so that voices added to voiceList_ later cannot change a collection that is
  // in use.
  if (!allVoices_) allVoices_ = std::make_shared<const std::vector<CVocalonInfo>>(voiceList_);
  return std::make_shared<CVoiceCollection>(this, allVoices_);
}

std::shared_ptr<CHardwareDeviceCollection> CVocalonCtrl::HardwareDevices() {
  // The devices are held by the control and filled in when needed, so each new collection refers
  // to the same ones.
  EnsureHardwareDevices(hardwareDevices_);
  return std::make_shared<CHardwareDeviceCollection>(hardwareDevices_);
}

std::shared_ptr<CVoice> CVocalonCtrl::AudioFileVoice() {
  // This record is never put into voiceList_, so the voice does not turn up in any collection of
  // voices.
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
  // A voice without a text that switches to it gets an empty collection, and the list is not even
  // built for it.
  if (!self.szVoiceBegin.empty()) {
    BuildVoiceList();
    for (const auto& record : voiceList_) {
      // Synth voices can stand in for one another whatever their product names are. For other
      // engines the product has to match.
      const bool sameEngine =
          (record.engineKind == EngineKind::kSynth && self.engineKind == EngineKind::kSynth) ||
          record.ModeInfo.szProductName == self.ModeInfo.szProductName;
      // The same speaker of the same product is the voice itself, even when it is listed twice.
      const bool other = record.ModeInfo.szSpeaker != self.ModeInfo.szSpeaker ||
                         record.ModeInfo.szProductName != self.ModeInfo.szProductName;
      // The low ten bits of a language id hold the primary language, so 0x0409 and 0x0809 match as
      // 0x009, and 0x040c does not, as 0x00c.
      const bool sameLanguage =
          (record.ModeInfo.languageId & 0x3ff) == (static_cast<uint16_t>(voice.Language()) & 0x3ff);
      if (sameEngine && other && sameLanguage) choices.push_back(record);
    }
  }
  return std::make_shared<CVoiceCollection>(this, std::move(choices));
}

// ---- Events ----

template <class F>
void CVocalonCtrl::Fire(CVoice& voice, int32_t tag, F&& raise) {
  // Once the destructor of a voice has begun, the lock gives null. Otherwise the shared pointer
  // goes into the call and keeps the voice alive for as long as its event waits in the queue.
  std::shared_ptr<CVoice> self = voice.weak_from_this().lock();
  if (!self) return;  // a voice being destroyed raises nothing
  auto call = ctlcommon::MakeFuncCall([this, self, tag, raise = std::forward<F>(raise)] {
    // Checked when the call runs, not when it is made, because the sink may have been changed or
    // taken away while the event was waiting.
    if (sink_ == nullptr) return;
    // Put back afterwards: a sink may let another event run inside this one.
    const int32_t outer = eventTag_;
    eventTag_ = tag;
    // A destructor does the restoring so that the outer tag also comes back when the sink throws.
    struct Restore {
      int32_t& tag;
      int32_t outer;
      ~Restore() { tag = outer; }
    } restore{eventTag_, outer};
    raise(*sink_, self);
  });
  if (!eventsFrozen_)
    call->Invoke();
  else
    eventQueue_.Add(std::move(call));
}

void CVocalonCtrl::OnFreezeEvents(bool freeze) {
  // Set before the test for a running drain, so a sink that freezes events from inside one still
  // stops the loop, and the rest stay queued in order.
  eventsFrozen_ = freeze;
  // An unfreeze from inside an event returns here and leaves the remaining events to the loop
  // already running, which keeps them in order.
  if (draining_) return;
  draining_ = true;
  while (!eventsFrozen_ && eventQueue_.RunNext(false)) {
  }
  draining_ = false;
}

void CVocalonCtrl::FireSpeechStarted(CVoice& voice, int32_t tag) {
  Fire(voice, tag, [](VocalonEvents& s, const std::shared_ptr<CVoice>& v) { s.SpeechStarted(v); });
}

void CVocalonCtrl::FireSpeechStopped(CVoice& voice, int32_t tag) {
  Fire(voice, tag, [](VocalonEvents& s, const std::shared_ptr<CVoice>& v) { s.SpeechStopped(v); });
}

void CVocalonCtrl::FireBookMark(CVoice& voice, int32_t markNum, int32_t tag) {
  // The mark number is captured by value, since the call may run long after this method has
  // returned.
  Fire(voice, tag, [markNum](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.BookMark(v, markNum);
  });
}

void CVocalonCtrl::FireWordPosition(CVoice& voice, int32_t position, int32_t tag) {
  Fire(voice, tag, [position](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.WordPosition(v, position);
  });
}

void CVocalonCtrl::FireMp3Conversion(CVoice& voice, const std::string& src,
                                     const std::string& dest, double progress, int32_t status) {
  // Both paths are copied into the call, because a frozen event can outlast the caller's strings.
  // The event has no speech of its own to refer to, so its tag is 0.
  Fire(voice, 0, [src, dest, progress, status](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.Mp3Conversion(v, src, dest, progress, status);
  });
}

void CVocalonCtrl::FireViseme(CVoice& voice, int32_t duration, int32_t currentViseme,
                              int32_t feature, int32_t nextViseme, int32_t tag) {
  Fire(voice, tag, [=](VocalonEvents& s, const std::shared_ptr<CVoice>& v) {
    s.Viseme(v, duration, currentViseme, feature, nextViseme);
  });
}

}  // namespace vocalon
